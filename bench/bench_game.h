#pragma once
// The game as `cartline --headless` runs it, for a benchmark: a save folder of its own, fresh single
// instances, a fixed seed and a pinned clock. A benchmark sets what it needs before the game is made
// (a text measurer, a save file), then starts it (Start) or opens the home scene on MakeMain().
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/game_main.h"
#include "app/instances.h"
#include "platform/device.h"
#include "platform/frame_loop.h"
#include "platform/headless/headless_device.h"
#include "platform/random.h"
#include "platform/saves/save_serializer.h"
#include "platform/wall_clock.h"
#include "state/store.h"
#include "ui/mod_singleton.h"
#include "ui/ui_context.h"

class BenchGame {
 public:
  // playerFile: the player record to start from (empty: a new game).
  explicit BenchGame(const std::string& name, const std::string& playerFile = "") {
    dir_ = std::filesystem::temp_directory_path() /
           ("cartline-bench-" + name + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
    if (!playerFile.empty()) std::ofstream(dir_ / "Playerinformation.json") << playerFile;
    ResetAllInstances();
    Mod_单例模式<SaveSerializer>::GetInstance().SetFolder(dir_);
    Mod_单例模式<Random>::GetInstance().Seed(1);
    Mod_单例模式<WallClock>::GetInstance().Pin(1'800'000'000,
                                               [] { return Mod_单例模式<FrameLoop>::GetInstance().Now(); });
  }
  ~BenchGame() {
    Engine().SetRenderer(nullptr);
    store::Saves().Writer().Flush();
    game_.reset();
    ResetAllInstances();
    std::filesystem::remove_all(dir_);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  Main& MakeMain() {
    SetUpGameUi();
    game_ = std::make_unique<Main>(device_);
    return *game_;
  }
  void Start() { MakeMain().Start(); }

 private:
  std::filesystem::path dir_;
  HeadlessDevice device_;
  std::unique_ptr<Main> game_;
};
