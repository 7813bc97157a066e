/*
 * Gives each test a game whose whole state is the single instances in memory and one temporary
 * folder. SetUp makes the folder, lets Restart rebuild and wire the instances, and then turns on
 * log capture; TearDown undoes this. Restart can also be called within a test, and the files in
 * the folder survive it.
 */
#include "support/test_support.h"

#include <fstream>
#include <random>
#include <sstream>

#include "app/instances.h"
#include "platform/dev_log.h"
#include "platform/event_bus.h"
#include "platform/frame_loop.h"
#include "platform/random.h"
#include "platform/saves/save_serializer.h"
#include "platform/wall_clock.h"
#include "state/all_stores.h"
#include "ui/app_hooks.h"
#include "ui/confirm_box.h"
#include "ui/floating_text.h"
#include "ui/info_box.h"
#include "ui/mod_singleton.h"
#include "ui/resources.h"
#include "ui/sound.h"
#include "ui/toast.h"
#include "ui/tutorial_pointer.h"
#include "ui/ui_context.h"
#include "ui/ui_manager.h"

void GameTest::SetUp() {
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("cartline-test-" + std::to_string(rd()));
  std::filesystem::create_directories(dir_);
  Restart(1'800'000'000);
  // Tests read the log through the capture; standard error stays for gtest's own report.
  devlog::Init(std::nullopt, spdlog::level::off);
  devlog::StartCapture();
}

void GameTest::Restart(std::int64_t unixNow) {
  // This has to come first: folder, seed and clocks are set on the instances that exist after the
  // reset.
  ResetAllInstances();
  Mod_单例模式<SaveSerializer>::GetInstance().SetFolder(dir_);
  Mod_单例模式<Random>::GetInstance().Seed(7);
  auto& loop = Mod_单例模式<FrameLoop>::GetInstance();
  // The clock starts at unixNow and follows the frame loop's time, not the machine's.
  Mod_单例模式<WallClock>::GetInstance().Pin(unixNow, [&loop] { return loop.Now(); });
  Mod_单例模式<SaveSerializer>::GetInstance().SetClock(
      [] { return static_cast<std::int64_t>(Mod_单例模式<WallClock>::GetInstance().NowSeconds()); });
}

void GameTest::TearDown() {
  devlog::StopCapture();
  ResetAllInstances();
  // With an error code, a failed removal does not throw out of the teardown.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void GameTest::WriteFile(const std::string& name, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is in the file on return.
  std::ofstream(dir_ / name, std::ios::binary) << text;
}

std::string GameTest::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool GameTest::FileExists(const std::string& name) const {
  return std::filesystem::exists(dir_ / name);
}
