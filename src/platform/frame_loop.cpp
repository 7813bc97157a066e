#include "platform/frame_loop.h"

#include <algorithm>

TimerId FrameLoop::Every(Owner owner, double period, std::function<void()> fn) {
  TimerId id = next_id_++;
  // A period of zero or less would never let the frame end: it runs once per frame instead.
  double step = period > 0 ? period : 1e-9;
  timers_.push_back({id, owner, now_ + step, step, true, std::move(fn)});
  return id;
}

TimerId FrameLoop::After(Owner owner, double delay, std::function<void()> fn) {
  TimerId id = next_id_++;
  timers_.push_back({id, owner, now_ + std::max(delay, 0.0), 0, true, std::move(fn)});
  return id;
}

TimerId FrameLoop::EachFrame(Owner owner, std::function<void(double)> fn) {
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

size_t FrameLoop::PendingCount() const {
  auto alive = [](const auto& x) { return x.alive; };
  return std::count_if(timers_.begin(), timers_.end(), alive) +
         std::count_if(frame_callbacks_.begin(), frame_callbacks_.end(), alive);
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
    if (!t.alive || t.due > now_ + 1e-9) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.id < best->id)) best = &t;
  }
  return best;
}

void FrameLoop::RunDueTimers() {
  // A timer may add or cancel timers while it runs (which can move the vector), so the timer is
  // rescheduled first and the call works on a copy of its function.
  while (Timer* t = NextDue()) {
    std::function<void()> fn = t->fn;
    if (t->period > 0) {
      t->due += t->period;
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

void FrameLoop::Tick(double dt) {
  now_ += dt;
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
