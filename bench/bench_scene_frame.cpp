// A frame of the running game screen in which 200 gold events arrive (goal under 0.5 ms, headless),
// and the same frame drawn by the software renderer: the top bar writes its gold once per frame, not
// once per event, so no text is drawn anew more than once a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/game_main.h"
#include "app/instances.h"
#include "bench_game.h"
#include "bench_main.h"
#include "platform/device.h"
#include "platform/event_bus.h"
#include "platform/frame_loop.h"
#include "platform/random.h"
#include "platform/saves/save_serializer.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/wall_clock.h"
#include "scene/top_bar.h"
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

// A new game as `cartline --headless` runs it, on a save folder of its own, the loading bar gone, the
// welcome box closed (unless kept) and the carts on the road.
class World : public BenchGame {
 public:
  // second_type: visible carts of type 0 beside the new game's type 1 (before the scene reads the fleet).
  explicit World(SdlOffscreen* offscreen = nullptr, std::int64_t second_type = 0, bool keep_welcome = false)
      : BenchGame("frame") {
    if (offscreen) Engine().SetTextMeasurer(offscreen->renderer()->MakeTextMeasurer());
    Start();
    if (second_type > 0) 派遣().Dict[0].总派遣数量 = second_type;
    Loop().RunFor(3);
    if (!keep_welcome) CloseInfoBoxes();
    if (offscreen) Engine().SetRenderer(offscreen->renderer());
    for (Node* root : Engine().Roots()) {
      if (Node* bar = root->FindDescendant("顶部页面")) top_bar = bar->GetComponent<顶部页面>();
    }
  }
  顶部页面* top_bar = nullptr;

 private:
  static void CloseInfoBoxes() {
    for (Node* root : Engine().Roots()) {
      for (信息框* box : root->GetComponentsInChildren<信息框>()) box->OnClick("Button_关闭");
    }
    Loop().RunFor(1);  // the boxes shrink away
  }
};

// 200 charges of 25 gold (each one big enough to be announced), then the frame they arrived in.
void FrameWithGoldEvents() {
  auto& player = 玩家().Date;
  for (int i = 0; i < 200; ++i) player.金币Ex(player.金币Ex() - 25);
  Loop().Tick(FrameLoop::kHeadlessStep);
}

void BM_FrameWith200GoldEvents(benchmark::State& state) {
  World world;
  if (!world.top_bar) {
    state.SkipWithError("no top bar on the game screen");
    return;
  }
  玩家().Date.SetGoldSilently(BigInt(5'000'000'000LL));
  std::uint64_t frames = 0, writes = world.top_bar->gold_writes();
  for (auto _ : state) {
    FrameWithGoldEvents();
    ++frames;
  }
  state.counters["gold_writes_per_frame"] =
      static_cast<double>(world.top_bar->gold_writes() - writes) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWith200GoldEvents)->Unit(benchmark::kMicrosecond);

// The same screen's frame without the events, for what they add.
void BM_FrameWithoutGoldEvents(benchmark::State& state) {
  World world;
  for (auto _ : state) Loop().Tick(FrameLoop::kHeadlessStep);
}
BENCHMARK(BM_FrameWithoutGoldEvents)->Unit(benchmark::kMicrosecond);

void BM_DrawnFrameWith200GoldEvents(benchmark::State& state) {
  SdlOffscreen offscreen;
  if (!offscreen.error().empty()) {
    state.SkipWithError(offscreen.error().c_str());
    return;
  }
  World world(&offscreen);
  SdlRenderer& renderer = *offscreen.renderer();
  // "5000.00万" less 5000 a frame: the gold reads differently on every frame.
  玩家().Date.SetGoldSilently(BigInt(50'000'000));
  Loop().Tick(FrameLoop::kHeadlessStep);  // every text drawn once
  std::uint64_t frames = 0, most = 0, total = 0;
  for (auto _ : state) {
    std::uint64_t before = renderer.text_renders();
    FrameWithGoldEvents();
    std::uint64_t drawn = renderer.text_renders() - before;
    most = std::max(most, drawn);
    total += drawn;
    ++frames;
  }
  // The gold, and now and then a feedback label: a handful, however many events came.
  state.counters["texts_drawn_per_frame"] = static_cast<double>(total) / static_cast<double>(frames);
  state.counters["texts_drawn_most"] = static_cast<double>(most);
}
BENCHMARK(BM_DrawnFrameWith200GoldEvents)->Unit(benchmark::kMicrosecond);

// The running scene with 200 carts of two types on the road, drawn by the software renderer, its texts
// cached (goal under 4 ms a frame); with the welcome box kept open, a window and its mask over it all;
// and without the copies of scaled and tinted pictures, for what they save on the same machine and load.
void DrawnFrameWith200Carts(benchmark::State& state, bool welcome_box, bool copies = true) {
  SdlRenderer::Options options;
  if (!copies) options.picture_copy_bytes = 0;
  SdlOffscreen offscreen(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), options);
  if (!offscreen.error().empty()) {
    state.SkipWithError(offscreen.error().c_str());
    return;
  }
  World world(&offscreen, 100, welcome_box);
  SdlRenderer& renderer = *offscreen.renderer();
  // Every text drawn once, every picture loaded, the copies of the scaled and tinted ones made.
  for (int i = 0; i < 3; ++i) Loop().Tick(FrameLoop::kHeadlessStep);
  std::uint64_t frames = 0, texts = renderer.text_renders();
  for (auto _ : state) {
    Loop().Tick(FrameLoop::kHeadlessStep);
    ++frames;
  }
  size_t carts = 0;
  for (const auto& [id, shown] : 派遣().Dict_显示矿车) carts += shown.size();
  state.counters["visible_carts"] = static_cast<double>(carts);
  state.counters["texts_drawn_per_frame"] =
      static_cast<double>(renderer.text_renders() - texts) / static_cast<double>(frames);
  if (const SdlPictureCache* copies = renderer.picture_copies()) {
    state.counters["picture_copies"] = static_cast<double>(copies->copies());
    state.counters["picture_copy_kib"] = static_cast<double>(copies->bytes()) / 1024;
  }
}
void BM_DrawnFrameWith200Carts(benchmark::State& state) {
  DrawnFrameWith200Carts(state, false);
}
BENCHMARK(BM_DrawnFrameWith200Carts)->Unit(benchmark::kMicrosecond);
void BM_DrawnFrameWith200CartsUnderTheWelcomeBox(benchmark::State& state) {
  DrawnFrameWith200Carts(state, true);
}
BENCHMARK(BM_DrawnFrameWith200CartsUnderTheWelcomeBox)->Unit(benchmark::kMicrosecond);
void BM_DrawnFrameWith200CartsWithoutPictureCopies(benchmark::State& state) {
  DrawnFrameWith200Carts(state, false, false);
}
BENCHMARK(BM_DrawnFrameWith200CartsWithoutPictureCopies)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv);
}
