#pragma once
// An engine of its own (EngineTest) on SDL's display-less "dummy" video driver, for the tests of the
// window and of what runs it: the engine's renderer and input pump are let go of before the window.
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/engine_fixture.h"

class SdlWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) saved_ = driver;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void TearDown() override {
    engine.SetRenderer(nullptr);
    engine.SetInputPump(nullptr);
    engine.DestroyAll();
    engine.CollectGarbage();
    if (saved_) {
      setenv("SDL_VIDEODRIVER", saved_->c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    EngineTest::TearDown();
  }
  std::optional<std::string> saved_;
};
