#include "app/window_loop.h"

#include <algorithm>
#include <thread>

#include "platform/frame_loop.h"
#include "platform/frame_pacer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/tree/ui_engine.h"

WindowLoop::WindowLoop(FrameLoop& loop, UiEngine& engine, SdlWindow& window, FramePacer& pacer)
    : loop_(loop), engine_(engine), window_(window), pacer_(pacer) {
  pacer_.SetRefresh(window_.refresh_seconds());
}

void WindowLoop::Frame() {
  Clock::time_point start = Clock::now();
  double elapsed = std::chrono::duration<double>(start - last_).count();
  last_ = start;
  // A sleep as planned counts in full; a stall beyond it as a quarter of a second at most.
  double credit = std::min(elapsed, planned_sleep_ + kLongestStep);
  if (!moving_) {
    double before = loop_.Now();
    loop_.Skip(credit - FrameLoop::kHeadlessStep);
    credit -= loop_.Now() - before;
  }
  SdlRenderer& renderer = window_.renderer();
  std::uint64_t presented = renderer.frame_stats().presented;
  // A window that does not show draws nothing; the game runs on.
  engine_.SetRenderer(window_.shows() ? &renderer : nullptr);
  loop_.Tick(std::clamp(credit, 0.0, kLongestStep));
  moving_ = engine_.WantsFrames();
  const SdlRenderer::FrameStats& stats = renderer.frame_stats();
  pacer_.FrameDone(Seconds(start), Seconds(Clock::now()), stats.presented != presented,
                   stats.last_present_seconds);
}

bool WindowLoop::FrameIfDue() {
  Clock::time_point now = Clock::now();
  double since = std::chrono::duration<double>(now - last_call_).count();
  last_call_ = now;
  // A frame now would move game time on by what passed since the last one.
  if (!moving_ && !window_.HasEvents() && loop_.NextDueIn() > passed_over_ + since) {
    // A page in the background gets no calls: that gap is a stall, not a sleep.
    passed_over_ += std::min(since, kLongestStep);
    return false;
  }
  planned_sleep_ = passed_over_;
  passed_over_ = 0;
  Frame();
  return true;
}

double WindowLoop::NextFrameIn() const {
  double pace = pacer_.WaitBeforeNextFrame(Seconds(Clock::now()));
  return moving_ ? pace : std::max(pace, loop_.NextDueIn());
}

void WindowLoop::Run(const std::function<bool()>& stop, double end) {
  while (!stop() && !loop_.QuitRequested() && (end < 0 || loop_.Now() < end - 1e-9)) {
    if (window_.input().paused()) {
      window_.WaitWhilePaused(engine_.input());
      last_ = Clock::now();  // the background is no game time
      planned_sleep_ = 0;
    }
    // Frames never come closer than the display shows them; between them, an event wakes the loop.
    double pace = pacer_.WaitBeforeNextFrame(Seconds(Clock::now()));
    double wait = NextFrameIn();
    if (end >= 0) wait = std::min(wait, std::max(0.0, end - loop_.Now()));
    wait = std::min(wait, kLongestSleep);
    if (pace > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(pace, wait)));
    if (wait > pace) window_.WaitForEvent(wait - pace);
    planned_sleep_ = wait;
    Frame();
  }
}
