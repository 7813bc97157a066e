#include "platform/frame_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/wall_clock.h"

namespace {

constexpr double kStep = FrameLoop::kHeadlessStep;

class FrameLoopTest : public ::testing::Test {
 protected:
  FrameLoop loop;
  std::vector<std::string> log;
  int panel = 0, other = 0;  // two owners
  Owner Panel() const { return &panel; }
  Owner Other() const { return &other; }
  auto Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
};

TEST_F(FrameLoopTest, RepeatingTimerFirstRunsOnePeriodAfterItWasMade) {
  std::vector<std::uint64_t> frames;
  loop.RunFor(0.25);  // made at some moment other than zero
  std::uint64_t start = loop.FrameCount();
  loop.Every(Panel(), 0.5, [&] { frames.push_back(loop.FrameCount() - start); });
  loop.RunFor(2.0);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{30, 60, 90, 120}));
}

TEST_F(FrameLoopTest, DelayedCallRunsOnceWhenDue) {
  int calls = 0;
  double at = -1;
  loop.After(Panel(), 0.5, [&] {
    ++calls;
    at = loop.Now();
  });
  loop.RunFor(0.5 - kStep);
  EXPECT_EQ(calls, 0);
  loop.RunFor(2.0);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(at, 0.5, 1e-9);
  EXPECT_EQ(loop.PendingCount(), 0u);
}

// "Next frame" calls: a delay of zero waits for the next frame, also when it is made inside a frame, so
// a call that re-arms itself with no delay runs once per frame instead of locking the frame up.
TEST_F(FrameLoopTest, NoDelayMeansTheNextFrame) {
  std::vector<std::uint64_t> frames;
  std::function<void()> again = [&] {
    frames.push_back(loop.FrameCount());
    if (frames.size() < 3) loop.After(Panel(), 0, again);
  };
  loop.After(Panel(), 0, again);
  EXPECT_TRUE(frames.empty());
  loop.SetStage(FrameLoop::Stage::Input, [&](double) {
    if (loop.FrameCount() == 5) loop.After(Panel(), -1, Note("made in frame 5"));
  });
  for (int i = 0; i < 6; ++i) {
    loop.Tick(kStep);
    if (loop.FrameCount() == 5) {
      EXPECT_TRUE(log.empty());
    }
  }
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(log, (std::vector<std::string>{"made in frame 5"}));
}

TEST_F(FrameLoopTest, RepeatingTimerWithoutAPeriodRunsOncePerFrame) {
  for (double period : {0.0, -1.0}) {
    FrameLoop fresh;
    int calls = 0;
    fresh.Every(Panel(), period, [&] { ++calls; });
    fresh.RunFor(1.0);
    EXPECT_EQ(calls, 60) << "period " << period;
  }
}

TEST_F(FrameLoopTest, DueTimersRunInDueTimeOrderWithinAFrame) {
  loop.After(Panel(), 0.7, Note("after 0.7"));
  loop.Every(Panel(), 0.4, Note("every 0.4"));
  loop.After(Other(), 0.3, Note("after 0.3"));
  loop.After(Other(), 0.4, Note("after 0.4"));  // same moment as the timer: made later, runs later
  loop.Tick(1.0);                               // one long frame, as after the app was paused
  EXPECT_EQ(log, (std::vector<std::string>{"after 0.3", "every 0.4", "after 0.4", "after 0.7", "every 0.4"}));
}

TEST_F(FrameLoopTest, CancellingTheOwnerDropsEverythingItOwnsWithoutRunningIt) {
  int frames_seen = 0;
  loop.Every(Panel(), 0.1, Note("panel timer"));
  loop.After(Panel(), 0.1, Note("panel completion"));
  loop.EachFrame(Panel(), [&](double) { ++frames_seen; });
  loop.Every(Other(), 0.1, Note("other timer"));
  EXPECT_EQ(loop.PendingCount(), 4u);
  loop.CancelOwner(Panel());
  EXPECT_EQ(loop.PendingCount(), 1u);
  loop.RunFor(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"other timer"}));
  EXPECT_EQ(frames_seen, 0);
}

TEST_F(FrameLoopTest, CancelByIdRemovesExactlyThatOne) {
  TimerId first = loop.Every(Panel(), 0.1, Note("first"));
  loop.Every(Panel(), 0.1, Note("second"));
  TimerId frame = loop.EachFrame(Panel(), [&](double) { log.push_back("frame"); });
  loop.Cancel(first);
  loop.Cancel(frame);
  loop.RunFor(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

TEST_F(FrameLoopTest, TimersMadeOrCancelledInsideATimer) {
  TimerId victim = 0, self = 0;
  self = loop.Every(Panel(), 0.2, [&] {
    log.push_back("self");
    loop.Cancel(self);    // a repeating timer that stops itself runs no more
    loop.Cancel(victim);  // due in this same frame, but cancelled before its turn
    loop.Every(Other(), 0.5,
               [&] { log.push_back("child at " + std::to_string(std::lround(loop.Now() * 10))); });
  });
  victim = loop.After(Panel(), 0.3, Note("victim"));
  loop.Tick(0.3);  // both due; the earlier one cancels the later one
  loop.RunFor(1.1);
  EXPECT_EQ(log, (std::vector<std::string>{"self", "child at 8", "child at 13"}));
}

// A panel destroyed by its own timer: the rest of what it owns must not run, not even in this frame.
TEST_F(FrameLoopTest, AnOwnerCancelledByItsOwnTimerStopsAtOnce) {
  loop.After(Panel(), 0.1, [&] {
    log.push_back("close");
    loop.CancelOwner(Panel());
  });
  loop.After(Panel(), 0.15, Note("later completion"));
  loop.Every(Panel(), 0.1, Note("tick"));
  loop.EachFrame(Panel(), [&](double) { log.push_back("frame"); });
  loop.Tick(0.2);
  loop.RunFor(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"close"}));
  EXPECT_EQ(loop.PendingCount(), 0u);
}

TEST_F(FrameLoopTest, PerFrameCallbacksGetTheFrameTimeAndNewOnesStartNextFrame) {
  std::vector<double> steps;
  TimerId first = 0;
  first = loop.EachFrame(Panel(), [&](double dt) {
    steps.push_back(dt);
    if (steps.size() == 1) loop.EachFrame(Panel(), [&](double) { log.push_back("added"); });
    if (steps.size() == 3) loop.Cancel(first);
  });
  loop.Tick(0.25);
  EXPECT_TRUE(log.empty());
  loop.Tick(0.5);
  loop.Tick(0.125);
  loop.Tick(1.0);
  EXPECT_EQ(steps, (std::vector<double>{0.25, 0.5, 0.125}));
  EXPECT_EQ(log, (std::vector<std::string>{"added", "added", "added"}));
}

TEST_F(FrameLoopTest, AFrameRunsItsStagesInOrder) {
  using Stage = FrameLoop::Stage;
  for (auto [stage, name] : {std::pair{Stage::Render, "render"},
                             {Stage::Input, "input"},
                             {Stage::Layout, "layout"},
                             {Stage::Tweens, "tweens"},
                             {Stage::FirstFrame, "first frame"},
                             {Stage::AsyncLoads, "loads"}}) {
    loop.SetStage(stage, [this, name = std::string(name)](double) { log.push_back(name); });
  }
  loop.After(Panel(), 0, Note("timers"));
  loop.EachFrame(Panel(), [&](double) { log.push_back("per frame"); });
  loop.Tick(kStep);
  EXPECT_EQ(log, (std::vector<std::string>{"input", "loads", "first frame", "timers", "tweens", "per frame",
                                           "layout", "render"}));
}

TEST_F(FrameLoopTest, RunForStepsWholeFixedFramesAndStopsOnQuit) {
  loop.RunFor(1.0);
  EXPECT_EQ(loop.FrameCount(), 60u);
  EXPECT_NEAR(loop.Now(), 1.0, 1e-9);
  loop.RunFor(0.02);  // a part of a frame still takes a whole one... and no more than needed
  EXPECT_EQ(loop.FrameCount(), 62u);

  loop.After(Panel(), 0.5, [&] { loop.RequestQuit(); });
  loop.RunFor(10.0);
  EXPECT_TRUE(loop.QuitRequested());
  EXPECT_NEAR(loop.Now(), 1.0 + 2 * kStep + 0.5, kStep);
}

// An hour of fixed frames, one second at a time (the driver's "wait 1"): every second is exactly 60
// frames and timers fire on their frame, not a frame late because the clock drifted.
TEST_F(FrameLoopTest, AnHourOfFramesKeepsTimersOnTheirFrames) {
  std::uint64_t late_seconds = 0, late_tenths = 0, seconds = 0, tenths = 0;
  loop.Every(Panel(), 1.0, [&] { late_seconds += loop.FrameCount() != 60 * ++seconds; });
  loop.Every(Panel(), 0.1, [&] { late_tenths += loop.FrameCount() != 6 * ++tenths; });
  for (int i = 0; i < 3600; ++i) loop.RunFor(1.0);
  EXPECT_EQ(loop.FrameCount(), 216000u);
  EXPECT_EQ(seconds, 3600u);
  EXPECT_EQ(tenths, 36000u);
  EXPECT_EQ(late_seconds, 0u);
  EXPECT_EQ(late_tenths, 0u);
  EXPECT_NEAR(loop.Now(), 3600.0, 1e-9);
}

TEST(WallClockTest, APinnedClockAdvancesWithGameTime) {
  FrameLoop loop;
  loop.RunFor(5.0);  // pinned after the game has run a while: the pin is the moment of pinning
  WallClock clock;
  clock.Pin(1'800'000'000, [&loop] { return loop.Now(); });
  EXPECT_TRUE(clock.IsPinned());
  EXPECT_DOUBLE_EQ(clock.NowSeconds(), 1'800'000'000.0);
  loop.RunFor(2.5);
  EXPECT_NEAR(clock.NowSeconds(), 1'800'000'002.5, 1e-6);
  clock.Advance(3 * 86400.0);  // the player comes back three days later
  EXPECT_NEAR(clock.NowSeconds(), 1'800'259'202.5, 1e-6);
  loop.RunFor(1.0);
  EXPECT_NEAR(clock.NowSeconds(), 1'800'259'203.5, 1e-6);
}

TEST(WallClockTest, UnpinnedItIsTheSystemClock) {
  WallClock clock;
  clock.Pin(1, nullptr);  // without game time a pinned clock stands still
  EXPECT_DOUBLE_EQ(clock.NowSeconds(), 1.0);
  clock.Unpin();
  EXPECT_FALSE(clock.IsPinned());
  double system = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(clock.NowSeconds(), system, 5.0);
}

}  // namespace

// A window's loop that sleeps asks when the next timer is due and moves the clock on without frames,
// never past a timer: the timer still runs in a frame, at its time.
TEST_F(FrameLoopTest, ASleepingLoopSkipsToTheNextTimerAndNoFurther) {
  FrameLoop idle;
  EXPECT_EQ(idle.NextDueIn(), std::numeric_limits<double>::infinity());
  EXPECT_FALSE(idle.RunsEveryFrame());
  std::vector<double> runs;
  idle.Every(nullptr, 2.0, [&] { runs.push_back(idle.Now()); });
  idle.After(nullptr, 0.5, [&] { runs.push_back(-idle.Now()); });
  EXPECT_DOUBLE_EQ(idle.NextDueIn(), 0.5);
  idle.Skip(10);  // as far as the delayed call, not beyond it
  EXPECT_DOUBLE_EQ(idle.Now(), 0.5);
  EXPECT_TRUE(runs.empty()) << "skipping runs nothing";
  idle.Skip(10);
  EXPECT_DOUBLE_EQ(idle.Now(), 0.5) << "a due timer stops the skip where it is";
  idle.Tick(kStep);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0], -(0.5 + kStep), 1e-12);
  idle.Skip(100);
  EXPECT_DOUBLE_EQ(idle.Now(), 2.0);
  idle.Tick(kStep);
  idle.Skip(1.0);
  idle.Skip(1.0);
  idle.Tick(kStep);  // the repeating timer's second run keeps its period from its origin
  EXPECT_EQ(runs.size(), 3u);
  EXPECT_DOUBLE_EQ(idle.NextDueIn(), 6.0 - idle.Now());

  TimerId each = idle.EachFrame(nullptr, [](double) {});
  EXPECT_TRUE(idle.RunsEveryFrame());
  idle.Cancel(each);
  idle.Every(nullptr, 0, [] {});
  EXPECT_TRUE(idle.RunsEveryFrame()) << "a timer without a period runs every frame";
  EXPECT_EQ(idle.NextDueIn(), 0);
}
