#pragma once
// The pace of a window's frames, not trusting the driver: a present that "waits for vsync" may return
// at once (a software rasteriser, a virtual display, a driver told otherwise), and a loop that relies on
// it spins. The pacer measures how long presents really take; while they return well before the
// display's refresh, the loop waits out the rest of the interval itself. Never more frames than the
// display shows, and never more than the cap (--fps).
//
// It also counts the frames the window showed, over the last whole second and in all.
//
//   pacer.SetRefresh(window.refresh_seconds());
//   … one frame …
//   pacer.FrameDone(start, presented, present_seconds);
//   wait(pacer.WaitBeforeNextFrame(now));
#include <cstdint>

class FramePacer {
 public:
  // The display's refresh interval, in seconds.
  void SetRefresh(double seconds) { refresh_ = seconds > 0 ? seconds : 1.0 / 60; }
  // At most this many frames a second; 0: the display's rate.
  void SetCap(double fps) { cap_ = fps > 0 ? 1.0 / fps : 0; }
  // The least time between two frames.
  double Interval() const { return cap_ > refresh_ ? cap_ : refresh_; }

  // After each frame: when it started and ended (seconds on a steady clock), whether it was presented
  // and how long the present took.
  void FrameDone(double start, double end, bool presented, double present_seconds);
  // Whether presents take about a refresh: the driver waits for the display, and the loop need not.
  bool PresentsWait() const;
  // How long from now until the next frame may start, when the game wants one.
  double WaitBeforeNextFrame(double now) const;

  // Frames presented in the last whole second, and since the start.
  double ShownPerSecond() const { return shown_last_second_; }
  std::uint64_t shown() const { return shown_; }
  // Frames run, presented or not, and the average present time (seconds) since the start.
  std::uint64_t frames() const { return frames_; }
  double AveragePresent() const { return shown_ ? present_total_ / static_cast<double>(shown_) : 0; }

 private:
  double refresh_ = 1.0 / 60;
  double cap_ = 0;
  double last_start_ = -1;
  bool last_presented_ = false;
  double present_average_ = 0;  // recent presents, as a moving average
  double present_total_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t shown_ = 0;
  double second_start_ = -1;
  std::uint64_t shown_in_second_ = 0;
  double shown_last_second_ = 0;
};
