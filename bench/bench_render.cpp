// One frame of the first screen (the game screen with the loading window over it) drawn by the software
// renderer into memory: with every text drawn again (goal under 4 ms), and with the texts cached as
// they are on every frame after the first (goal under 1.5 ms). Pictures are loaded before timing.
#include <benchmark/benchmark.h>

#include "platform/dev_log.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"

namespace {

struct FirstScreen {
  FrameLoop loop;
  UiEngine engine{loop};
  SdlOffscreen offscreen;
  bool ok = false;

  FirstScreen() {
    devlog::Init(std::nullopt, spdlog::level::warn);
    if (!offscreen.error().empty()) return;
    // The game's panel classes live above the engine; the screen is the same without them.
    for (const char* panel :
         {"Game", "进度加载窗口", "山体", "派遣", "仓库", "功能", "顶部页面", "菜单页面"}) {
      engine.templates().RegisterComponent<Component>(panel);
    }
    engine.SetTextMeasurer(offscreen.renderer()->MakeTextMeasurer());
    Node* canvas = engine.CreateRoot("Canvas");
    canvas->rect.Stretch();
    Node* loading = nullptr;
    if (engine.Instantiate("UI/Game", canvas))
      loading = engine.Instantiate("UI/场景页面/进度加载窗口", canvas);
    if (!loading) return;
    if (auto sliders = loading->GetComponentsInChildren<Slider>(); !sliders.empty())
      sliders[0]->SetValue(0.4f);
    engine.RunLayout();
    engine.SetRenderer(offscreen.renderer());
    engine.RunRender();  // loads the pictures
    ok = true;
  }
};

void BM_FirstScreenTextsRedrawn(benchmark::State& state) {
  FirstScreen screen;
  if (!screen.ok) {
    state.SkipWithError("no first screen (templates, art or font missing)");
    return;
  }
  for (auto _ : state) {
    screen.offscreen.renderer()->ClearTextCache();
    screen.engine.RunRender();
  }
  state.counters["texts"] = static_cast<double>(screen.offscreen.renderer()->cached_texts());
}
BENCHMARK(BM_FirstScreenTextsRedrawn)->Unit(benchmark::kMillisecond);

void BM_FirstScreenTextsCached(benchmark::State& state) {
  FirstScreen screen;
  if (!screen.ok) {
    state.SkipWithError("no first screen (templates, art or font missing)");
    return;
  }
  auto before = screen.offscreen.renderer()->text_renders();
  for (auto _ : state) screen.engine.RunRender();
  state.counters["text_renders"] = static_cast<double>(screen.offscreen.renderer()->text_renders() - before);
}
BENCHMARK(BM_FirstScreenTextsCached)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
