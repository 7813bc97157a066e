/*
 * Reads the system clock until pinned, then adds elapsed game time to the pinned moment: pinned at
 * 1000 with game time 5, a reading at game time 8 gives 1003.
 */
#include "platform/wall_clock.h"

#include <chrono>

void WallClock::Pin(std::int64_t unixSeconds, std::function<double()> gameSeconds) {
  double game = gameSeconds ? gameSeconds() : 0.0;
  pinned_ = Pinned{static_cast<double>(unixSeconds), game, std::move(gameSeconds)};
}

void WallClock::Advance(double seconds) {
  if (pinned_) pinned_->unix_at_pin += seconds;
}

double WallClock::NowSeconds() const {
  if (pinned_) {
    double game = pinned_->game_seconds ? pinned_->game_seconds() : pinned_->game_at_pin;
    return pinned_->unix_at_pin + (game - pinned_->game_at_pin);
  }
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}
