// Long texts, frame by frame: a privacy notice of about 6000 Chinese characters in a scroll view, left
// unchanged between frames (goal: layout stage and drawing under 0.05 ms a frame) and changed on every
// frame (goal under 3 ms), and a report of 301 lines. Each with the engine's own measurer and a reader
// of the kept lines in place of a renderer, and with the font and the software renderer drawing into
// memory. Counters: layouts and text renders per frame; drawn, the glyph pictures the font keeps and
// their bytes (a page of Chinese text has more distinct characters than SDL_ttf's own cache holds).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/dev_log.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/tree/rich_text.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"

namespace {

// About 6000 characters of our own notice, in paragraphs.
std::string Notice() {
  const std::string sentences[] = {
      "本游戏的进度只保存在这台设备上，我们不收集任何个人信息。",
      "观看广告可以获得额外奖励，广告由第三方提供，请留意其说明。",
      "清除存档会删除全部矿车、仓库和金币，且无法恢复，请谨慎操作。",
      "如有疑问，可以在设置中加入交流群，与其他矿工一同讨论。",
  };
  std::string text;
  for (int i = 0; utf8::Length(text) < 6000; ++i) {
    text += sentences[i % 4];
    if (i % 5 == 4) text += "\n";
  }
  return text;
}

std::string Report() {
  std::string text = "<color=#E53C3C>抽奖结果：</color>";
  for (int i = 1; i <= 300; ++i)
    text +=
        "\n第" + std::to_string(i) + "次：金币" + std::to_string(i * 137) + " 矿石" + std::to_string(i * 7);
  return text;
}

// Stands for a renderer: it reads each text's lines, as drawing does.
struct LineReader : Renderer {
  size_t lines = 0;
  void DrawImage(const Rect&, const Image&, Color) override {}
  void DrawText(const Rect&, Vec2, const Text& text) override { lines += text.Lines().size(); }
};

// A scroll view's viewport with the text as its content, growing to its lines.
struct LongText {
  FrameLoop loop;
  UiEngine engine{loop};
  LineReader reader;
  std::unique_ptr<SdlOffscreen> offscreen;
  Text* text = nullptr;

  LongText(const std::string& words, bool sdl) {
    devlog::Init(std::nullopt, spdlog::level::warn);
    if (sdl) {
      offscreen = std::make_unique<SdlOffscreen>();
      if (!offscreen->error().empty() || !offscreen->renderer()->fonts()->ok()) return;
      engine.SetTextMeasurer(offscreen->renderer()->MakeTextMeasurer());
      engine.SetRenderer(offscreen->renderer());
    } else {
      engine.SetRenderer(&reader);
    }
    Node* canvas = engine.CreateRoot("Canvas");
    canvas->rect.Stretch();
    Node* viewport = canvas->AddChild("Viewport");
    viewport->rect.size_delta = {680, 1000};
    viewport->clip_children = true;
    Node* content = viewport->AddChild("Content");
    content->rect.anchor_min = {0, 1};
    content->rect.anchor_max = {1, 1};
    content->rect.pivot = {0.5f, 1};
    text = content->AddComponent<Text>();
    text->font_size = 28;
    text->align = TextAlign::TopLeft;
    text->fit_height = true;
    text->text = words;
    Frame();
  }
  bool ok() const { return text != nullptr; }
  void Frame() {
    engine.RunLayout();
    engine.RunRender();
  }
};

void Run(benchmark::State& state, const std::string& content, bool sdl, bool change) {
  LongText t(content, sdl);
  if (!t.ok()) {
    state.SkipWithError("no software renderer or no CJK font");
    return;
  }
  // Two texts that differ by a last character: every frame is a change.
  std::string other = content + "1";
  auto layouts = t.text->layout_count();
  auto renders = sdl ? t.offscreen->renderer()->text_renders() : 0;
  bool flip = false;
  for (auto _ : state) {
    if (change) t.text->text = (flip = !flip) ? other : content;
    t.Frame();
  }
  double frames = static_cast<double>(state.iterations());
  state.counters["layouts/frame"] = static_cast<double>(t.text->layout_count() - layouts) / frames;
  state.counters["lines"] = static_cast<double>(t.text->Lines().size());
  if (sdl) {
    state.counters["renders/frame"] =
        static_cast<double>(t.offscreen->renderer()->text_renders() - renders) / frames;
    state.counters["textures"] = static_cast<double>(t.offscreen->renderer()->text_textures());
    const SdlGlyphCache& glyphs = t.offscreen->renderer()->fonts()->glyphs();
    state.counters["glyphs"] = static_cast<double>(glyphs.pictures());
    state.counters["glyph_kB"] = static_cast<double>(glyphs.picture_bytes()) / 1024;
  }
}

void BM_NoticeUnchanged(benchmark::State& state) {
  Run(state, Notice(), false, false);
}
void BM_NoticeChanged(benchmark::State& state) {
  Run(state, Notice(), false, true);
}
void BM_ReportUnchanged(benchmark::State& state) {
  Run(state, Report(), false, false);
}
void BM_NoticeUnchangedDrawn(benchmark::State& state) {
  Run(state, Notice(), true, false);
}
void BM_NoticeChangedDrawn(benchmark::State& state) {
  Run(state, Notice(), true, true);
}
void BM_ReportUnchangedDrawn(benchmark::State& state) {
  Run(state, Report(), true, false);
}
// What the software renderer spends on a frame with nothing in the viewport: clearing and handing
// over the picture, to read the drawn figures against.
void BM_EmptyViewportDrawn(benchmark::State& state) {
  Run(state, "", true, false);
}
void BM_ReportChangedDrawn(benchmark::State& state) {
  Run(state, Report(), true, true);
}

// The layout itself, without the cache: what every frame paid before it.
void BM_LayoutNotice(benchmark::State& state) {
  TextMeasurer measurer;
  auto runs = ParseRichText(Notice());
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText(runs, 28, 680, true, 1, measurer));
}

BENCHMARK(BM_NoticeUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoticeChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutNotice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoticeUnchangedDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoticeChangedDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportUnchangedDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportChangedDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyViewportDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
