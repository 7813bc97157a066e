#include "platform/frame_loop.h"

#include <algorithm>
#include <limits>

namespace {
constexpr double kEveryFrame = -1;  // the period of a repeating timer that runs once per frame
constexpr double kDueSlack = 1e-9;  // a timer due this close after the frame's time is due in it
}  // namespace

TimerId FrameLoop::Every(Owner owner, double period, std::function<void()> fn) {
  if (OwnerGone(owner)) return 0;
  TimerId id = next_id_++;
  // A period of zero or less would never let the frame end: it runs once per frame instead.
  double step = period > 0 ? period : kEveryFrame;
  timers_.push_back({id, owner, now_ + std::max(step, 0.0), now_, step, 0, frames_, true, std::move(fn)});
  return id;
}

TimerId FrameLoop::After(Owner owner, double delay, std::function<void()> fn) {
  if (OwnerGone(owner)) return 0;
  TimerId id = next_id_++;
  timers_.push_back({id, owner, now_ + std::max(delay, 0.0), now_, 0, 0, frames_, true, std::move(fn)});
  return id;
}

TimerId FrameLoop::EachFrame(Owner owner, std::function<void(double)> fn) {
  if (OwnerGone(owner)) return 0;
  TimerId id = next_id_++;
  frame_callbacks_.push_back({id, owner, true, std::move(fn)});
  return id;
}

void FrameLoop::Cancel(TimerId id) {
  for (auto& t : timers_) t.alive = t.alive && t.id != id;
  for (auto& f : frame_callbacks_) f.alive = f.alive && f.id != id;
}

void FrameLoop::CancelOwner(Owner owner) {
  for (auto& t : timers_) t.alive = t.alive && t.owner != owner;
  for (auto& f : frame_callbacks_) f.alive = f.alive && f.owner != owner;
}

void FrameLoop::CancelOwners(const std::unordered_set<Owner>& owners) {
  for (auto& t : timers_) t.alive = t.alive && !owners.contains(t.owner);
  for (auto& f : frame_callbacks_) f.alive = f.alive && !owners.contains(f.owner);
}

size_t FrameLoop::PendingCount() const {
  auto alive = [](const auto& x) { return x.alive; };
  return std::count_if(timers_.begin(), timers_.end(), alive) +
         std::count_if(frame_callbacks_.begin(), frame_callbacks_.end(), alive);
}

double FrameLoop::NextDueIn() const {
  double next = std::numeric_limits<double>::infinity();
  for (const auto& t : timers_) {
    if (t.alive) next = std::min(next, t.period == kEveryFrame ? 0.0 : std::max(0.0, t.due - now_));
  }
  return next;
}

bool FrameLoop::RunsEveryFrame() const {
  auto every_frame = [](const Timer& t) { return t.alive && t.period == kEveryFrame; };
  return std::any_of(frame_callbacks_.begin(), frame_callbacks_.end(),
                     [](const auto& f) { return f.alive; }) ||
         std::any_of(timers_.begin(), timers_.end(), every_frame);
}

void FrameLoop::SetStage(Stage stage, std::function<void(double)> fn) {
  stages_[static_cast<size_t>(stage)] = std::move(fn);
}

void FrameLoop::RunStage(Stage stage, double dt) {
  auto& fn = stages_[static_cast<size_t>(stage)];
  if (fn) fn(dt);
}

FrameLoop::Timer* FrameLoop::NextDue() {
  Timer* best = nullptr;
  for (auto& t : timers_) {
    // A timer made in this frame waits for the next one, so "no delay" cannot keep a frame from ending.
    if (!t.alive || t.frame >= frames_ || t.due > now_ + kDueSlack) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.id < best->id)) best = &t;
  }
  return best;
}

void FrameLoop::RunDueTimers() {
  // A timer may add or cancel timers while it runs (which can move the vector), so the timer is
  // rescheduled first and the call works on a copy of its function.
  while (Timer* t = NextDue()) {
    std::function<void()> fn = t->fn;
    if (t->period == kEveryFrame) {
      t->due = now_;
      t->frame = frames_;
    } else if (t->period > 0) {
      // Counted from the origin, not added up, so that a long run does not drift off its frames.
      t->due = t->origin + static_cast<double>(++t->runs + 1) * t->period;
    } else {
      t->alive = false;
    }
    fn();
  }
  std::erase_if(timers_, [](const Timer& t) { return !t.alive; });
}

void FrameLoop::RunFrameCallbacks(double dt) {
  size_t count = frame_callbacks_.size();  // callbacks added during this frame start next frame
  for (size_t i = 0; i < count; ++i) {
    if (!frame_callbacks_[i].alive) continue;
    auto fn = frame_callbacks_[i].fn;
    fn(dt);
  }
  std::erase_if(frame_callbacks_, [](const FrameCallback& f) { return !f.alive; });
}

void FrameLoop::Advance(double dt) {
  // Compensated summation: an hour of 1/60 s frames adds up to an hour, to the nanosecond.
  double step = dt - now_error_;
  double sum = now_ + step;
  now_error_ = (sum - now_) - step;
  now_ = sum;
}

void FrameLoop::Skip(double seconds) {
  double most = NextDueIn();
  if (seconds > 0 && most > 0) Advance(std::min(seconds, most));
}

void FrameLoop::Tick(double dt) {
  Advance(dt);
  ++frames_;
  RunStage(Stage::Input, dt);
  RunStage(Stage::AsyncLoads, dt);
  RunStage(Stage::FirstFrame, dt);
  RunDueTimers();
  RunStage(Stage::Tweens, dt);
  RunFrameCallbacks(dt);
  RunStage(Stage::Layout, dt);
  RunStage(Stage::Render, dt);
}

void FrameLoop::RunFor(double seconds, double step) {
  double end = now_ + seconds - 1e-9;
  while (now_ < end && !quit_) Tick(step);
}
