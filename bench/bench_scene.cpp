// The running game screen, headless: one frame of a new game (100 visible carts; goal under 50 µs),
// one frame with 200 visible carts of two types (goal under 100 µs), and one game hour of the gift
// save's fleet (10 100 carts of one type: 100 visible, 10 000 hidden; goal under 3.6 s of wall time,
// with the memory flat).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/game_main.h"
#include "app/instances.h"
#include "bench_game.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/event_bus.h"
#include "platform/frame_loop.h"
#include "platform/random.h"
#include "platform/saves/save_serializer.h"
#include "platform/wall_clock.h"
#include "state/all_stores.h"
#include "state/store.h"
#include "ui/app_hooks.h"
#include "ui/confirm_box.h"
#include "ui/floating_text.h"
#include "ui/info_box.h"
#include "ui/resources.h"
#include "ui/sound.h"
#include "ui/toast.h"
#include "ui/tutorial_pointer.h"
#include "ui/ui_context.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;

FrameLoop& Loop() {
  return Mod_单例模式<FrameLoop>::GetInstance();
}

// Resident memory in kB.
long ResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == "VmRSS:") {
      in >> value;
      return value;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

// The game as `cartline --headless` runs it, on a save folder of its own, with a fixed seed and clock.
class World : public BenchGame {
 public:
  // playerFile: the player record to start from (empty: a new game).
  explicit World(const std::string& playerFile = "") : BenchGame("scene", playerFile) { Start(); }
  // The loading bar gone and every visible cart on the road.
  void Settle() { Loop().RunFor(3); }
};

size_t VisibleCarts() {
  size_t n = 0;
  for (const auto& [id, carts] : 派遣().Dict_显示矿车) n += carts.size();
  return n;
}

void Frames(benchmark::State& state) {
  for (auto _ : state) Loop().Tick(FrameLoop::kHeadlessStep);
  state.counters["visible_carts"] = static_cast<double>(VisibleCarts());
  state.counters["tweens"] = static_cast<double>(Engine().tweens().ActiveCount());
}

void BM_NewGameFrame(benchmark::State& state) {
  World world;
  world.Settle();
  Frames(state);
}
BENCHMARK(BM_NewGameFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWith200CartsOfTwoTypes(benchmark::State& state) {
  World world;
  派遣().Dict[0].总派遣数量 = 100;  // before the scene's first frame reads the fleet
  world.Settle();
  Frames(state);
}
BENCHMARK(BM_FrameWith200CartsOfTwoTypes)->Unit(benchmark::kMicrosecond);

// A save of an earlier build: the version check replaces it with the gift save.
void BM_GiftSaveGameHour(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>(R"({"Playerinformation": {"版本号": 21, "金币str": "0"}})");
    world->Settle();
    long before = ResidentKb();
    state.counters["carts"] = static_cast<double>(派遣().Fun_获取总矿车数量().convert_to<double>());
    state.counters["visible_carts"] = static_cast<double>(VisibleCarts());
    BigInt dug = 山体().Dict[0].已挖取Ex;
    state.ResumeTiming();
    Loop().RunFor(3600);
    state.PauseTiming();
    state.counters["rss_growth_kB"] = static_cast<double>(ResidentKb() - before);
    state.counters["dug_e18"] = (山体().Dict[0].已挖取Ex - dug).convert_to<double>() / 1e18;
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GiftSaveGameHour)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  devlog::Init(std::nullopt, spdlog::level::off);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
