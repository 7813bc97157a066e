#pragma once
// The clock that time stamps read. By default the system's; `--clock UNIX_SECONDS` pins it to a moment,
// from which it advances with game time, so offline earnings and cool-downs can be replayed exactly.
#include <cstdint>
#include <functional>
#include <optional>

class WallClock {
 public:
  // The latest moment --clock may pin: the first second of the year 9999, so that a year of game time
  // after it still has a four-digit year and milliseconds stay far inside 64 bits.
  static constexpr std::int64_t kLatestPin = 253'370'764'800;

  // gameSeconds: the frame loop's virtual time, read when the clock is pinned.
  void Pin(std::int64_t unixSeconds, std::function<double()> gameSeconds);
  void Unpin() { pinned_.reset(); }
  bool IsPinned() const { return pinned_.has_value(); }
  // Moves a pinned clock (tests: "the player comes back three days later").
  void Advance(double seconds);

  // Unix time in seconds, with fractions.
  double NowSeconds() const;

 private:
  struct Pinned {
    double unix_at_pin = 0;
    double game_at_pin = 0;
    std::function<double()> game_seconds;
  };
  std::optional<Pinned> pinned_;
};
