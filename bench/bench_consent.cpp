// The consent screen's frames after the first, with the whole privacy policy in its scroll view (goal
// 2 ms each): the text is laid out once and kept, so a frame that changes nothing redoes no wrapping.
// Headless with the real font's measures, and drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/game_main.h"
#include "app/instances.h"
#include "bench_game.h"
#include "bench_main.h"
#include "platform/device.h"
#include "platform/frame_loop.h"
#include "platform/random.h"
#include "platform/saves/save_serializer.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/wall_clock.h"
#include "state/store.h"
#include "ui/ui_context.h"

namespace {

namespace fs = std::filesystem;

FrameLoop& Loop() {
  return Mod_单例模式<FrameLoop>::GetInstance();
}

// The program as it opens: the home scene with the policy window shown and its text fitted.
class ConsentScreen : public BenchGame {
 public:
  explicit ConsentScreen(SdlOffscreen* offscreen) : BenchGame("consent") {
    if (offscreen) {
      Engine().SetTextMeasurer(offscreen->renderer()->MakeTextMeasurer());
    } else {
      Engine().SetTextMeasurer(std::make_unique<SdlTextMeasurer>(std::make_shared<SdlFonts>()));
    }
    OpenHomeScene(MakeMain());
    if (offscreen) Engine().SetRenderer(offscreen->renderer());
    // The first frames: the panel arrives, the window shows, the scroll content takes the text's height.
    Loop().RunFor(1);
  }

  bool Showing() const {
    for (Node* root : Engine().Roots()) {
      if (Node* window = root->FindDescendant("隐私政策窗口")) return window->ActiveInHierarchy();
    }
    return false;
  }
};

void BM_ConsentFrame(benchmark::State& state) {
  ConsentScreen screen(nullptr);
  if (!screen.Showing()) {
    state.SkipWithError("the policy window did not show");
    return;
  }
  for (auto _ : state) Loop().Tick(FrameLoop::kHeadlessStep);
}
BENCHMARK(BM_ConsentFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawnConsentFrame(benchmark::State& state) {
  SdlOffscreen offscreen;
  if (!offscreen.error().empty()) {
    state.SkipWithError(offscreen.error().c_str());
    return;
  }
  ConsentScreen screen(&offscreen);
  if (!screen.Showing()) {
    state.SkipWithError("the policy window did not show");
    return;
  }
  SdlRenderer& renderer = *offscreen.renderer();
  std::uint64_t before = renderer.text_renders(), frames = 0;
  for (auto _ : state) {
    Loop().Tick(FrameLoop::kHeadlessStep);
    ++frames;
  }
  // Nothing changes on the screen: no text is drawn anew.
  state.counters["texts_drawn_per_frame"] =
      static_cast<double>(renderer.text_renders() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_DrawnConsentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv);
}
