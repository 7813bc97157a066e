// A save-all as the autosave makes it on the main thread: every record written as the JSON text of its
// file and handed to the writer thread. The frame must not notice it, so the goal is under 200 µs for
// the state of a gift save (the largest numbers a fresh game can hold).
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>
#include <fstream>

#include "app/game_main.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/headless/headless_device.h"
#include "platform/saves/save_serializer.h"
#include "state/all_stores.h"
#include "state/store.h"

namespace fs = std::filesystem;

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_SaveAllSnapshot(benchmark::State& state) {
  devlog::Init(std::nullopt, spdlog::level::off);
  fs::path dir = fs::temp_directory_path() / "cartline-bench-save";
  fs::remove_all(dir);
  fs::create_directories(dir);
  store::Saves().SetFolder(dir);
  // A save of another version turns into the gift save at start-up.
  std::ofstream(dir / "Playerinformation.json") << R"({"Playerinformation": {"版本号": 21, "金币str": "1"}})";
  HeadlessDevice device;
  Main game(device);
  game.Start();

  // The main thread's own time: the writer thread puts the previous snapshot on disk meanwhile.
  for (auto _ : state) {
    double start = ThreadSeconds();
    Main::Fun_存储数据();
    state.SetIterationTime(ThreadSeconds() - start);
    store::Saves().Writer().Flush();
  }
  game.OnQuit();
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveAllSnapshot)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
