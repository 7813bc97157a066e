// The window's loop called back on every display frame, as a browser's animation frames call it: a
// frame runs only when something moves, a timer is due or an event waits, and the frames passed over
// still count as game time.
#include "app/window_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/frame_pacer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl_window_fixture.h"

namespace {

class WindowLoopTest : public SdlWindowTest {
 protected:
  void SetUp() override {
    SdlWindowTest::SetUp();
    SdlWindow::Options options;
    options.title = "矿车远征";
    options.place.height = 640;
    ASSERT_EQ(window_.Open(options), "");
    engine.SetRenderer(&window_.renderer());
    engine.SetInputPump(window_.InputPump());
    Canvas();
    frames_.emplace(loop, engine, window_, pacer_);
  }
  void TearDown() override {
    frames_.reset();
    SdlWindowTest::TearDown();
  }
  // A display frame's call: answers whether a frame ran.
  bool Call() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return frames_->FrameIfDue();
  }

  SdlWindow window_;
  FramePacer pacer_;
  std::optional<WindowLoop> frames_;
};

TEST_F(WindowLoopTest, AStillScreenRunsNoFramesUntilAnEventOrATimer) {
  ASSERT_TRUE(Call()) << "the first call runs a frame";
  std::uint64_t ran = loop.FrameCount();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Call());
  EXPECT_EQ(loop.FrameCount(), ran);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  SDL_PushEvent(&motion);
  EXPECT_TRUE(Call()) << "an event waits";
  EXPECT_FALSE(SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) << "the frame took it";
  EXPECT_FALSE(Call());

  // The timer fires at its time, the calls passed over before it (longer than a stall's quarter
  // second) counted as game time.
  double asked = loop.Now();
  bool fired = false;
  loop.After(nullptr, 0.4, [&] { fired = true; });
  auto start = std::chrono::steady_clock::now();
  while (!fired && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) Call();
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(fired);
  EXPECT_GE(loop.Now() - asked, 0.4);
  EXPECT_NEAR(loop.Now() - asked, waited, 0.1) << "game time follows the wall clock";
  EXPECT_FALSE(Call());
}

TEST_F(WindowLoopTest, SomethingThatRunsEveryFrameGetsEveryCall) {
  int calls = 0;
  loop.EachFrame(nullptr, [&](double) { ++calls; });
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Call());
  EXPECT_EQ(calls, 4);
}

}  // namespace
