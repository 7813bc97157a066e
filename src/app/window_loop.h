#pragma once
// The window's main loop, in two halves. Frame() is one frame: the window's events, the game's tick on
// the frame loop (timers, tweens, per-frame callbacks), and drawing and presenting what changed (nothing
// when nothing did, nothing at all while the window does not show). Any main loop can call it — the
// desktop's Run() below, or a browser's, once per its own frame. NextFrameIn() says when the next one is
// due, and Run() sleeps until then, waking early for an event:
//
//   - while something moves (per-frame callbacks, tweens, loads), at the display's rate, paced by the
//     FramePacer when presents do not wait for the display, and at most --fps;
//   - otherwise until the next timer is due, or an event arrives.
//
// A loop that is called back on every display frame (a browser's animation frames) calls
// FrameIfDue() instead: a frame only when one is due (something moves, a timer is due, an event
// waits), the calls passed over counting as the desktop's sleep.
//
// Game time stays exact however long the loop sleeps: after a sleep with nothing moving, the clock is
// moved on quietly up to a frame before now (never past a due timer, so timers fire at their times in
// frames of their own), and the frame that follows is an ordinary frame's step, so an input that
// arrived during the sleep starts its animation from its first frame. A stall (a dragged window, a
// suspended machine) counts as a quarter of a second, as before.
#include <chrono>
#include <functional>

class FrameLoop;
class UiEngine;
class SdlWindow;
class FramePacer;

class WindowLoop {
 public:
  // The longest step of one frame: a stall beyond it is not played as game time.
  static constexpr double kLongestStep = 0.25;
  // The longest sleep between two looks at whether to stop (signals do not wake SDL's wait).
  static constexpr double kLongestSleep = 0.25;

  WindowLoop(FrameLoop& loop, UiEngine& engine, SdlWindow& window, FramePacer& pacer);

  // One frame, now.
  void Frame();
  // One frame if one is due now; answers whether it ran.
  bool FrameIfDue();
  // Seconds until the next frame is due.
  double NextFrameIn() const;
  // Frames until stop() answers true; at most until game time `end` (below 0: no end).
  void Run(const std::function<bool()>& stop, double end = -1);

 private:
  using Clock = std::chrono::steady_clock;
  double Seconds(Clock::time_point t) const { return std::chrono::duration<double>(t - origin_).count(); }

  FrameLoop& loop_;
  UiEngine& engine_;
  SdlWindow& window_;
  FramePacer& pacer_;
  Clock::time_point origin_ = Clock::now();
  Clock::time_point last_ = origin_;
  Clock::time_point last_call_ = origin_;  // FrameIfDue's last call
  double passed_over_ = 0;                 // the calls passed over since the last frame, in seconds
  double planned_sleep_ = 0;               // what the loop meant to sleep before this frame
  bool moving_ = true;                     // the last frame left something that runs every frame
};
