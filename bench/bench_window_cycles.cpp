// Opening and closing a window with pooled rows, each row ticking on its own timer and listening to an
// event, the way the management windows will: 100 cycles through the UI manager. What a cycle leaves
// behind is what leaks: the live timers, tweens, event handlers and nodes are read after the first
// cycle (the pool then holds the rows) and after the last, and reported as counters. They must match.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench_main.h"
#include "platform/dev_log.h"
#include "platform/event_bus.h"
#include "platform/frame_loop.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"
#include "ui/panel_base.h"
#include "ui/panel_registry.h"
#include "ui/resources.h"
#include "ui/ui_context.h"
#include "ui/ui_manager.h"

namespace {

struct Event_测试刷新 {};

constexpr const char* kRowPath = "测试/循环行";
constexpr int kRows = 12;

// A row: a label that counts its own ticks and redraws on the refresh event.
class 循环行 : public Mod_ui基类 {
 public:
  int ticks = 0;
  void OnFirstFrame() override {
    Listen<Event_测试刷新>(&循环行::Fun_刷新);
    Every(1, [this] { ++ticks; });
    engine().tweens().Scale(node(), 1.05f, 0.5).SetLoops(-1, LoopType::Yoyo);
  }
  void Fun_刷新(Event_测试刷新&) { SetText("Text_次数", std::to_string(ticks)); }
};

// The window: asks the pool for its rows on its first frame and gives them back when it goes.
class 循环窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = "测试/循环窗口";
  std::vector<Weak<Node>> rows;

  void OnFirstFrame() override {
    Node* content = node().Find("Scroll View/Viewport/Content");
    for (int i = 0; i < kRows; ++i) {
      Mod_单例模式<Mod_缓存池>::GetInstance().GetObj(
          kRowPath,
          [this, content](Node* row) {
            row->SetParent(content);
            Mod_方法::Fun_UI缩放初始化(*row);
            rows.emplace_back(row);
          },
          this);
    }
  }
  void OnDestroy() override {
    for (auto& row : rows) {
      if (row) Mod_单例模式<Mod_缓存池>::GetInstance().PushObj(kRowPath, row.get());
    }
  }
};

void DefineTemplates(Templates& t) {
  t.RegisterComponent<循环行>("循环行");
  t.RegisterComponent<循环窗口>("循环窗口");
  t.Define(kRowPath, Json::parse(R"({"anchors": "center", "size": [560, 90], "components": ["循环行"],
    "image": {"sprite": "Res/ui/panel_row"},
    "children": [{"name": "Text_次数", "anchors": "stretch", "text": {"text": "0"}}]})"));
  t.Define("UI/测试/循环窗口", Json::parse(R"({"anchors": "stretch", "components": ["循环窗口"],
    "image": {"sprite": "Res/ui/panel_window"},
    "children": [{"template": "常用/控件/滚动列表", "size": [600, 900]}]})"));
}

struct Counts {
  double timers = 0, tweens = 0, handlers = 0, nodes = 0;
};

Counts Read() {
  return {static_cast<double>(Mod_单例模式<FrameLoop>::GetInstance().PendingCount()),
          static_cast<double>(Engine().tweens().ActiveCount()), static_cast<double>(Bus().TotalCount()),
          static_cast<double>(Engine().NodeCount())};
}

void Frames(int n) {
  for (int i = 0; i < n; ++i) Mod_单例模式<FrameLoop>::GetInstance().Tick(FrameLoop::kHeadlessStep);
}

// One cycle: open, let the rows arrive and tick, send one refresh, close, let the frees happen.
void Cycle() {
  auto& ui = Mod_单例模式<Mod_ui管理器>::GetInstance();
  ui.ShowPanel<循环窗口>();
  Frames(4);
  Bus().Send<Event_测试刷新>();
  ui.HidePanel<循环窗口>();
  Frames(2);
}

void BM_WindowOpenCloseCycles(benchmark::State& state) {
  PanelRegistry::RegisterAll(Engine().templates());
  DefineTemplates(Engine().templates());
  Mod_单例模式<Mod_ui管理器>::GetInstance();
  Frames(1);
  Cycle();  // warms the pool
  Counts baseline = Read();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) Cycle();
  }
  Counts after = Read();
  state.counters["timers_base"] = baseline.timers;
  state.counters["timers_after"] = after.timers;
  state.counters["tweens_base"] = baseline.tweens;
  state.counters["tweens_after"] = after.tweens;
  state.counters["handlers_base"] = baseline.handlers;
  state.counters["handlers_after"] = after.handlers;
  state.counters["nodes_base"] = baseline.nodes;
  state.counters["nodes_after"] = after.nodes;
}
BENCHMARK(BM_WindowOpenCloseCycles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv);
}
