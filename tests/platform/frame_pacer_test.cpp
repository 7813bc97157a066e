// The window's pace: presents that return at once are paced by the loop, presents that wait for the
// display are not, a cap slower than the display wins, and the frames shown are counted per second.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

constexpr double kRefresh = 1.0 / 60;

struct Case {
  const char* what;
  double present;  // how long each present takes
  bool presented;  // whether the last frame presented at all
  double cap;      // --fps; 0: none
  double wait;     // expected wait after a frame that started at 0 and ended at 0.002
};

TEST(FramePacerTest, WaitsOutTheIntervalUnlessThePresentDid) {
  const Case cases[] = {
      {"a driver that does not wait for the display", 0.0005, true, 0, kRefresh - 0.002},
      {"presents that wait for the display", kRefresh * 0.9, true, 0, 0},
      {"a frame that presented nothing waited for nothing", kRefresh * 0.9, false, 0, kRefresh - 0.002},
      {"a cap slower than the display", kRefresh * 0.9, true, 20, 1.0 / 20 - 0.002},
      {"a cap faster than the display changes nothing", 0.0005, true, 240, kRefresh - 0.002},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.SetRefresh(kRefresh);
    pacer.SetCap(c.cap);
    // Earlier frames set the measure of the presents.
    for (int i = 0; i < 30; ++i) pacer.FrameDone(-1 + i * kRefresh, -1 + i * kRefresh, true, c.present);
    pacer.FrameDone(0, 0.002, c.presented, c.present);
    EXPECT_NEAR(pacer.WaitBeforeNextFrame(0.002), c.wait, 1e-9) << c.what;
    EXPECT_EQ(pacer.WaitBeforeNextFrame(1), 0) << c.what << ": a late frame starts at once";
  }
}

TEST(FramePacerTest, CountsTheFramesShownInTheLastWholeSecond) {
  FramePacer pacer;
  EXPECT_EQ(pacer.WaitBeforeNextFrame(0), 0) << "the first frame starts at once";
  double t = 0;
  for (int i = 0; i < 120; ++i, t += kRefresh) pacer.FrameDone(t, t + 0.001, i % 2 == 0, 0.001);
  EXPECT_NEAR(pacer.ShownPerSecond(), 30, 1);
  EXPECT_EQ(pacer.shown(), 60u);
  EXPECT_EQ(pacer.frames(), 120u);
  // A loop that slept through a second with nothing to show showed nothing in it.
  pacer.FrameDone(t + 5, t + 5.001, false, 0);
  EXPECT_EQ(pacer.ShownPerSecond(), 0);
}

}  // namespace
