// One tick of a busy screen (2000 nodes, 200 running tweens, 50 timers, its layout; no renderer, as
// headless runs have none; goal under 0.2 ms), the same screen drawn as well by the software renderer
// into a 720 × 1280 picture, and the opening of a window template of about 100 nodes (goal under 0.5 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "bench_main.h"
#include "platform/dev_log.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"

namespace {

// 20 panels of 9 rows of 10 cells: 2001 nodes with an image each, a text on every row.
Node* BuildScreen(UiEngine& engine, std::vector<Node*>& cells) {
  Node* canvas = engine.CreateRoot("Canvas");
  canvas->rect.Stretch();
  for (int p = 0; p < 20; ++p) {
    Node* panel = canvas->AddChild("panel" + std::to_string(p));
    panel->rect.Stretch();
    panel->AddComponent<Image>();
    for (int r = 0; r < 9; ++r) {
      Node* row = panel->AddChild("row");
      row->rect.anchor_min = {0, 1};
      row->rect.anchor_max = {1, 1};
      row->rect.size_delta = {0, 100};
      // Rows hang from the panel's top edge, one every 100 units: row 0 at 0, row 8 at -800.
      row->rect.anchored_position = {0, -100.0f * r};
      row->AddComponent<Text>()->text = "<color=red>第" + std::to_string(r) + "行</color>";
      for (int c = 0; c < 10; ++c) {
        Node* cell = row->AddChild("cell");
        cell->rect.size_delta = {60, 60};
        // Ten cells at a pitch of 70 run from -315 to 315, centred on the row; being 60 wide, they
        // leave gaps of 10.
        cell->rect.anchored_position = {70.0f * c - 315, 0};
        cell->AddComponent<Image>();
        // Cells are stored in panel, row, column order, so cell c of row r in panel p has index
        // 90p + 10r + c. The callers' strides count on 1800 entries.
        cells.push_back(cell);
      }
    }
  }
  return canvas;
}

// The busy screen's 200 tweens and 50 timers; the timers' runs are counted in ticks.
void Animate(UiEngine& engine, FrameLoop& loop, const std::vector<Node*>& cells, int& ticks) {
  for (int i = 0; i < 200; ++i) {
    Node& cell = *cells[i * 9];
    if (i % 2) {
      engine.tweens().Scale(cell, 1.3f, 1.0 + i * 0.01).SetLoops(-1, LoopType::Yoyo);
    } else {
      engine.tweens().AnchorPosY(cell, 40, 0.5 + i * 0.01).SetLoops(-1, LoopType::Yoyo);
    }
  }
  for (int i = 0; i < 50; ++i) loop.Every(cells[i * 30], 0.1 + 0.01 * i, [&ticks] { ++ticks; });
}

void BM_TickOf2000Nodes(benchmark::State& state) {
  FrameLoop loop;
  UiEngine engine(loop);
  std::vector<Node*> cells;
  BuildScreen(engine, cells);
  int ticks = 0;
  Animate(engine, loop, cells, ticks);
  for (auto _ : state) loop.Tick(FrameLoop::kHeadlessStep);
  benchmark::DoNotOptimize(ticks);
  state.counters["tweens"] = static_cast<double>(engine.tweens().ActiveCount());
}
BENCHMARK(BM_TickOf2000Nodes)->Unit(benchmark::kMicrosecond);

// The same frame drawn too: every image and text through the software renderer of a picture.
void BM_DrawnFrameOf2000Nodes(benchmark::State& state) {
  FrameLoop loop;
  UiEngine engine(loop);
  engine.SetTextMeasurer(std::make_unique<SdlTextMeasurer>(std::make_shared<SdlFonts>()));
  std::vector<Node*> cells;
  BuildScreen(engine, cells);
  int ticks = 0;
  Animate(engine, loop, cells, ticks);
  SdlOffscreen picture;
  if (!picture.error().empty()) {
    state.SkipWithError(picture.error().c_str());
    return;
  }
  engine.SetRenderer(picture.renderer());
  for (auto _ : state) loop.Tick(FrameLoop::kHeadlessStep);
  engine.SetRenderer(nullptr);
  benchmark::DoNotOptimize(ticks);
  state.counters["tweens"] = static_cast<double>(engine.tweens().ActiveCount());
}
BENCHMARK(BM_DrawnFrameOf2000Nodes)->Unit(benchmark::kMicrosecond);

// A window: backdrop, title, a close button from a shared template, and a scrolling list of 15 rows
// from a row template (a picture, two texts and a button with its label): 101 nodes.
Json WindowTemplate() {
  // The 15 rows step down by 100, from 0 to -1400, and fill the content height of 1500; adding a
  // row means raising that height too. The template names are paths below the folder that
  // WriteTemplates fills, without the .json ending.
  return Json::parse(R"({
    "styles": {
      "正文": {"text": {"font_size": 26, "color": "#333333", "align": "left"}},
      "按钮": {"size": [160, 64], "image": {"sprite": "UI/按钮"}, "button": {}}
    },
    "anchors": "stretch",
    "children": [
      {"name": "背景", "anchors": "stretch", "image": {"color": "#00000080"}},
      {"name": "Text_标题", "anchors": "top", "pos": [0, -40], "size": [400, 60], "style": "正文",
       "text": {"text": "升级矿车"}},
      {"template": "常用/关闭按钮", "pos": [-10, -10]},
      {"name": "Scroll View", "anchors": "stretch", "offset_min": [20, 20], "offset_max": [-20, -120],
       "scroll_view": {}, "children": [
        {"name": "Viewport", "anchors": "stretch", "clip": true, "image": {}, "children": [
          {"name": "Content", "anchors": "top-stretch", "pivot": [0.5, 1], "size": [0, 1500], "children": [
            {"template": "行", "pos": [0, 0]},    {"template": "行", "pos": [0, -100]},
            {"template": "行", "pos": [0, -200]}, {"template": "行", "pos": [0, -300]},
            {"template": "行", "pos": [0, -400]}, {"template": "行", "pos": [0, -500]},
            {"template": "行", "pos": [0, -600]}, {"template": "行", "pos": [0, -700]},
            {"template": "行", "pos": [0, -800]}, {"template": "行", "pos": [0, -900]},
            {"template": "行", "pos": [0, -1000]}, {"template": "行", "pos": [0, -1100]},
            {"template": "行", "pos": [0, -1200]}, {"template": "行", "pos": [0, -1300]},
            {"template": "行", "pos": [0, -1400]}]}]}]}
    ]})");
}

Json RowTemplate() {
  // A height of 96 against the window's row step of 100 leaves 4 units between rows.
  return Json::parse(R"({
    "styles": {"正文": {"text": {"font_size": 24, "align": "left"}}},
    "anchors": "top-stretch", "pivot": [0.5, 1], "size": [0, 96], "image": {"sprite": "UI/行"},
    "children": [
      {"name": "Image_人物", "anchors": "left", "pos": [60, 0], "size": [80, 80], "image": {}},
      {"name": "Text_名称", "anchors": "left", "pos": [200, 20], "size": [200, 40], "style": "正文",
       "text": {"text": "矿车"}},
      {"name": "Text_等级", "anchors": "left", "pos": [200, -20], "size": [200, 40], "style": "正文",
       "text": {"text": "等级 <color=red>1</color>"}},
      {"name": "Button_升级", "anchors": "right", "pos": [-100, 0], "size": [160, 64],
       "image": {"sprite": "UI/按钮"}, "button": {}, "children": [
        {"name": "Text", "anchors": "stretch", "style": "正文", "text": {"text": "升级", "align": "center"}}]}
    ]})");
}

Json CloseTemplate() {
  // Anchor and pivot are both the top right corner, so the window's pos of [-10, -10] sets the
  // button 10 units in from the top and right edges.
  return Json::parse(R"({"name": "Button_关闭", "anchors": "top-right", "pivot": [1, 1], "size": [64, 64],
    "image": {"sprite": "UI/关闭"}, "button": {}, "children": [{"name": "Text", "anchors": "stretch",
    "text": {"text": "关闭"}}]})");
}

// The window templates written to a folder of their own, for loads that read and parse files.
std::filesystem::path WriteTemplates() {
  // The random suffix keeps runs at the same time, or a folder left by an aborted run, from
  // sharing files.
  auto folder =
      std::filesystem::temp_directory_path() / ("cartline-bench-" + std::to_string(std::random_device()()));
  // An ofstream does not create missing folders, so both subfolders must exist before the writes
  // below.
  std::filesystem::create_directories(folder / "UI");
  std::filesystem::create_directories(folder / "常用");
  // Each stream is a temporary that closes at the end of its statement, so the whole file is
  // written before a template is loaded.
  std::ofstream(folder / "UI" / "窗口.json") << WindowTemplate().dump(2);
  std::ofstream(folder / "行.json") << RowTemplate().dump(2);
  std::ofstream(folder / "常用" / "关闭按钮.json") << CloseTemplate().dump(2);
  return folder;
}

// Counts the node itself and then its descendants by recursion, so a leaf gives 1.
size_t CountNodes(const Node& n) {
  size_t count = 1;
  for (size_t i = 0; i < n.ChildCount(); ++i) count += CountNodes(*n.Child(i));
  return count;
}

// Opens kBatch windows per timed run and closes them untimed, so that the timer's own cost stays out.
constexpr int kBatch = 20;

void Instantiate(benchmark::State& state, bool from_cache, bool with_frame = false) {
  FrameLoop loop;
  UiEngine engine(loop);
  auto folder = WriteTemplates();
  engine.templates().SetFolder(folder);
  // This untimed opening also loads the templates, so the cached runs start warm. The window is
  // not destroyed in the loop and is still there when the timed frames run.
  size_t nodes = CountNodes(*engine.Instantiate("UI/窗口"));
  std::vector<Node*> windows;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      // Cleared before each window, not once a batch; otherwise only the first of the twenty would
      // read its files.
      if (!from_cache) engine.templates().ClearCache();
      windows.push_back(engine.Instantiate("UI/窗口"));
    }
    // The window's first frame: first-frame hooks, the layout of its list and the measuring of its texts.
    if (with_frame) loop.Tick(FrameLoop::kHeadlessStep);
    state.PauseTiming();
    for (Node* w : windows) w->Destroy();
    // The pointers are dropped before the engine collects the destroyed windows. The vector keeps
    // its capacity, so later batches do not pay for its growth.
    windows.clear();
    engine.CollectGarbage();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["nodes"] = static_cast<double>(nodes);
  // Windows divided by time, then inverted, gives seconds per window: 2000 windows in 1 s come out
  // as 0.0005, which is 500 µs. With with_frame set, each window carries a twentieth of the one
  // frame its batch shares.
  state.counters["per_window_us"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kBatch),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Runs without the cache read these files up to the last iteration, so the folder goes only
  // after the loop.
  std::filesystem::remove_all(folder);
}

void BM_InstantiateWindow(benchmark::State& state) {
  Instantiate(state, true);
}
void BM_InstantiateWindowFromFiles(benchmark::State& state) {
  Instantiate(state, false);
}
// Also uses the cached templates, so its difference from BM_InstantiateWindow is the cost of the
// frame alone.
void BM_OpenWindowWithItsFirstFrame(benchmark::State& state) {
  Instantiate(state, true, true);
}
// The time reported for these three is that of a whole batch of twenty windows; per_window_us is
// the figure to hold against the goal for one.
BENCHMARK(BM_InstantiateWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenWindowWithItsFirstFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantiateWindowFromFiles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv);
}
