#pragma once
// The main thread's frame loop on a virtual clock. A frame runs, in order: input, finished asynchronous
// loads, first-frame hooks, due timers and delayed calls (in due-time order), tweens, per-frame callbacks,
// layout and render. Every timer belongs to an owner; cancelling the owner drops them without running them.
//
// An owner that has gone (a destroyed node or component, whose memory lives until the engine frees it at
// the start of the next frame) takes no new work: After, Every and EachFrame on it return 0 and schedule
// nothing, so a panel that closes itself and then asks for a delayed call never gets it. The engine tells
// the loop which owners have gone; an owner of null is the game's own and never goes.
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

using Owner = const void*;
using TimerId = std::uint64_t;

class FrameLoop {
 public:
  // Hooks that the engine plugs in around the built-in timers and per-frame callbacks.
  enum class Stage { Input, AsyncLoads, FirstFrame, Tweens, Layout, Render, Count };
  static constexpr double kHeadlessStep = 1.0 / 60.0;

  double Now() const { return now_; }
  std::uint64_t FrameCount() const { return frames_; }

  // Calls fn every period seconds, the first time one period from now; a period of zero or less
  // means once per frame, from the next frame on. Each of these returns 0 for an owner that has gone.
  TimerId Every(Owner owner, double period, std::function<void()> fn);
  // Calls fn once, delay seconds from now (at the earliest on the next frame).
  TimerId After(Owner owner, double delay, std::function<void()> fn);
  // Calls fn once per frame with the frame's duration.
  TimerId EachFrame(Owner owner, std::function<void(double)> fn);

  void Cancel(TimerId id);
  void CancelOwner(Owner owner);
  void CancelOwners(const std::unordered_set<Owner>& owners);
  // Live timers, delayed calls and per-frame callbacks.
  size_t PendingCount() const;
  // Seconds from now until the next timer or delayed call is due (0 when one is due or runs every
  // frame; infinity when there is none): a loop with nothing else to do may sleep that long.
  double NextDueIn() const;
  // Whether a per-frame callback (or a timer of period zero) is waiting for the next frame.
  bool RunsEveryFrame() const;

  // Whether an owner has gone (null: none ever goes).
  void SetOwnerGone(std::function<bool(Owner)> gone) { owner_gone_ = std::move(gone); }
  bool OwnerGone(Owner owner) const { return owner && owner_gone_ && owner_gone_(owner); }

  void SetStage(Stage stage, std::function<void(double)> fn);

  void Tick(double dt);
  // Moves the clock on without a frame, at most to the next due timer: for a loop that slept with
  // nothing to run (no per-frame callbacks, tweens or loads), so that its next frame is a frame's step
  // and not the whole sleep.
  void Skip(double seconds);
  // Runs whole fixed frames until `seconds` of game time have passed (or a quit was asked for).
  void RunFor(double seconds, double step = kHeadlessStep);

  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

 private:
  struct Timer {
    TimerId id = 0;
    Owner owner = nullptr;
    double due = 0;
    double origin = 0;        // a repeating timer's n-th run is due at origin + n · period
    double period = 0;        // 0: runs once; below 0: once per frame
    std::uint64_t runs = 0;   // runs of a repeating timer so far
    std::uint64_t frame = 0;  // runs no earlier than the frame after this one
    bool alive = true;
    std::function<void()> fn;
  };
  struct FrameCallback {
    TimerId id = 0;
    Owner owner = nullptr;
    bool alive = true;
    std::function<void(double)> fn;
  };

  void Advance(double dt);
  void RunStage(Stage stage, double dt);
  void RunDueTimers();
  void RunFrameCallbacks(double dt);
  Timer* NextDue();

  double now_ = 0;
  double now_error_ = 0;  // what the sum of frame times has lost to rounding, put back next frame
  std::uint64_t frames_ = 0;
  TimerId next_id_ = 1;
  bool quit_ = false;
  std::vector<Timer> timers_;
  std::vector<FrameCallback> frame_callbacks_;
  std::array<std::function<void(double)>, static_cast<size_t>(Stage::Count)> stages_;
  std::function<bool(Owner)> owner_gone_;
};
