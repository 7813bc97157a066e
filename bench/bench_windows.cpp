// The management windows on the running game, headless: what it costs to open each one, from the
// request to the frame in which it stands complete (rows and first-frame texts included). Goal: under
// 1 ms of CPU for the frame it arrives in. Every window benchmark shares the game below; add one
// function per window.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "app/instances.h"
#include "bench_game.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/event_bus.h"
#include "platform/frame_loop.h"
#include "platform/random.h"
#include "platform/saves/save_serializer.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"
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
#include "windows/achievements_window.h"
#include "windows/author_note_window.h"
#include "windows/cart_upgrade_row.h"
#include "windows/cart_upgrade_window.h"
#include "windows/dispatch_page.h"
#include "windows/dispatch_row.h"
#include "windows/how_to_play_window.h"
#include "windows/lottery_window.h"
#include "windows/offline_reward_window.h"
#include "windows/ore_selling_window.h"
#include "windows/sell_carts_dialog.h"
#include "windows/sell_carts_window.h"
#include "windows/settings_window.h"
#include "windows/warehouse_upgrade_window.h"

namespace {

namespace fs = std::filesystem;

FrameLoop& Loop() {
  return Mod_单例模式<FrameLoop>::GetInstance();
}
Mod_ui管理器& Ui() {
  return Mod_单例模式<Mod_ui管理器>::GetInstance();
}

// CPU time of this thread, in seconds.
double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A new game as `cartline --headless` runs it, on a save folder of its own, with a fixed seed and
// clock, the loading bar gone and the carts on the road.
class WindowsWorld : public BenchGame {
 public:
  WindowsWorld() : BenchGame("windows") {
    Start();
    Loop().RunFor(3);
  }

  static void Frame() { Loop().Tick(FrameLoop::kHeadlessStep); }
};

// Opens a window and runs frames until ready() says it stands complete, timed by the thread's CPU
// clock (manual time): the request and every frame up to then, the game's own work in those frames
// included. The slowest of those frames is reported too. The window is then closed untimed, its
// closing animation run out, so that every iteration opens it afresh (with its rows from the pool
// after the first).
void MeasureOpening(benchmark::State& state, const std::function<void()>& open,
                    const std::function<bool()>& ready, const std::function<void()>& close) {
  double worstFrame = 0;
  double frames = 0;
  for (auto _ : state) {
    const double start = CpuNow();
    open();
    int n = 0;
    while (!ready() && n < 20) {
      const double before = CpuNow();
      WindowsWorld::Frame();
      worstFrame = std::max(worstFrame, CpuNow() - before);
      ++n;
    }
    state.SetIterationTime(CpuNow() - start);
    frames = n;
    close();
    for (int k = 0; k < 30; ++k) WindowsWorld::Frame();
  }
  state.counters["frames"] = frames;
  state.counters["worst_frame_us"] = worstFrame * 1e6;
}

// The cart upgrade window with a row for every cart type, their texts written.
void BM_OpenCartUpgradeWindow(benchmark::State& state) {
  WindowsWorld world;
  const size_t types = 矿车().Date.size();
  MeasureOpening(
      state, [] { Ui().ShowPanel<升级矿车窗口>(); },
      [types] {
        auto* w = Ui().OpenPanel<升级矿车窗口>();
        return w && w->rows.size() == types;
      },
      [] { Ui().HidePanel<升级矿车窗口>(); });
  state.counters["rows"] = static_cast<double>(types);
}
BENCHMARK(BM_OpenCartUpgradeWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The warehouse upgrade window, its texts and fields written from the records on its first frame.
void BM_OpenWarehouseUpgradeWindow(benchmark::State& state) {
  WindowsWorld world;
  MeasureOpening(
      state, [] { Ui().ShowPanel<升级仓库窗口>(); },
      [] {
        auto* w = Ui().OpenPanel<升级仓库窗口>();
        return w && w->仓库信息 != nullptr;
      },
      [] { Ui().HidePanel<升级仓库窗口>(); });
}
BENCHMARK(BM_OpenWarehouseUpgradeWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The ore selling window: every text written, its bar started and its three boost buttons wired on
// its first frame (the last thing it does there is attach the boosts' cool-downs).
void BM_OpenOreSellingWindow(benchmark::State& state) {
  WindowsWorld world;
  MeasureOpening(
      state, [] { Ui().ShowPanel<出售矿石窗口>(); },
      [] {
        auto* w = Ui().OpenPanel<出售矿石窗口>();
        return w && w->价格增高 != nullptr;
      },
      [] { Ui().HidePanel<出售矿石窗口>(); });
}
BENCHMARK(BM_OpenOreSellingWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- selling carts

// The sell-carts window with a row for every cart type, their counts and prices written.
void BM_OpenSellCartsWindow(benchmark::State& state) {
  WindowsWorld world;
  const size_t types = 矿车().Date.size();
  MeasureOpening(
      state, [] { Ui().ShowPanel<出售矿车窗口>(); },
      [types] {
        auto* w = Ui().OpenPanel<出售矿车窗口>();
        return w && w->rows.size() == types;
      },
      [] { Ui().HidePanel<出售矿车窗口>(); });
  state.counters["rows"] = static_cast<double>(types);
}
BENCHMARK(BM_OpenSellCartsWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One step of a drag on the sale dialog's slider: a new whole value, heard by the dialog, which
// rewrites its preview (unit price, count and gold in myriad units). Goal: under 10 µs. A fleet of a
// million carts of type 0, so that every step lands on a new count with large amounts to format.
void BM_SellCartsSliderStep(benchmark::State& state) {
  WindowsWorld world;
  派遣().Dict[0].总派遣数量 = 1'000'000;
  出售矿车* dialog = nullptr;
  Ui().ShowPanel<出售矿车>([&dialog](出售矿车* d) {
    d->Fun_初始化(矿车().Date.at(0));
    dialog = d;
  });
  for (int k = 0; k < 10 && !dialog; ++k) WindowsWorld::Frame();
  Slider* slider = dialog ? dialog->Fun_Get控件<Slider>("Slider_自带样式") : nullptr;
  if (!slider) {
    state.SkipWithError("no sale dialog");
    return;
  }
  float value = 1;
  for (auto _ : state) {
    value = value >= 999'999 ? 1 : value + 7;
    slider->SetValue(value);
  }
  benchmark::DoNotOptimize(dialog->出售数量);
}
BENCHMARK(BM_SellCartsSliderStep)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the dispatch strip

// The catalogue grown to this many cart types (copies of the second type under new ids), so that the
// strip has that many rows; the dispatch table gets a record for each.
void GrowCatalogue(int types) {
  auto& carts = 矿车().Date;
  const Zdy_矿车信息 model = carts.at(1);
  for (int id = 0; id < types; ++id) {
    if (carts.contains(id)) continue;
    Zdy_矿车信息 copy = model;
    copy.矿车ID = id;
    copy.矿车名称 = "矿车" + std::to_string(id);
    carts[id] = copy;
    派遣().Dict.try_emplace(id);
  }
}

Node* DispatchPageNode() {
  for (Node* root : Engine().Roots()) {
    if (Node* page = root->FindDescendant("派遣页面")) return page;
  }
  return nullptr;
}

// The game screen's dispatch page made anew, as the screen makes it: the rows come from the pool
// (after the first iteration) and every arriving row tells every row to refresh, so the work grows
// with the square of the rows. Timed from the page's creation to the frame in which the last row
// has arrived and drawn its figures.
void BM_DispatchStripSetUp(benchmark::State& state) {
  WindowsWorld world;
  const int types = static_cast<int>(state.range(0));
  GrowCatalogue(types);
  Node* page = DispatchPageNode();
  if (!page) {
    state.SkipWithError("no dispatch page on the game screen");
    return;
  }
  Node* screen = page->parent();
  page->Destroy();
  WindowsWorld::Frame();
  double worstFrame = 0;
  for (auto _ : state) {
    const double start = CpuNow();
    auto* fresh = Engine().templates().Instantiate("UI/派遣页面/派遣页面", screen)->GetComponent<派遣页面>();
    int n = 0;
    while (static_cast<int>(fresh->rows.Rows().size()) < types && n < 20) {
      const double before = CpuNow();
      WindowsWorld::Frame();
      worstFrame = std::max(worstFrame, CpuNow() - before);
      ++n;
    }
    state.SetIterationTime(CpuNow() - start);
    fresh->node().Destroy();
    WindowsWorld::Frame();
  }
  state.counters["rows"] = types;
  state.counters["worst_frame_us"] = worstFrame * 1e6;
}
BENCHMARK(BM_DispatchStripSetUp)->Arg(2)->Arg(40)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The fan-out alone: every row of a standing strip set up again, each one's refresh reaching all.
void BM_DispatchStripFanOut(benchmark::State& state) {
  WindowsWorld world;
  const int types = static_cast<int>(state.range(0));
  GrowCatalogue(types);
  Node* old = DispatchPageNode();
  Node* screen = old->parent();
  old->Destroy();
  Engine().templates().Instantiate("UI/派遣页面/派遣页面", screen);
  for (int k = 0; k < 5; ++k) WindowsWorld::Frame();
  auto* page = DispatchPageNode()->GetComponent<派遣页面>();
  std::vector<派遣模板*> rows = page->rows.Rows();
  for (auto _ : state) {
    for (派遣模板* row : rows) row->Fun_初始化(*row->矿车信息);
  }
  state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_DispatchStripFanOut)->Arg(40)->Unit(benchmark::kMicrosecond);

// One purchase of one cart with 40 rows: the charge and the four events, every row refreshed by each
// refresh event. The fleet is past the visible hundred, so no cart is loaded for the road; the frame
// between purchases (its busy label's restore) is not timed.
void BM_DispatchPurchase(benchmark::State& state) {
  WindowsWorld world;
  GrowCatalogue(40);
  Node* old = DispatchPageNode();
  Node* screen = old->parent();
  old->Destroy();
  Engine().templates().Instantiate("UI/派遣页面/派遣页面", screen);
  for (int k = 0; k < 5; ++k) WindowsWorld::Frame();
  auto* page = DispatchPageNode()->GetComponent<派遣页面>();
  仓库().Date.最大可派遣 = BigInt("1000000000000");
  玩家().Date.SetGoldSilently(BigInt("900000000000000000000"));
  派遣模板* row = page->rows.Rows().at(5);
  row->node().FindDescendant("InputField_派遣数量")->GetComponent<InputField>()->SetText("1");
  for (auto _ : state) {
    const double start = CpuNow();
    row->Fun_派遣人物();
    state.SetIterationTime(CpuNow() - start);
    for (int k = 0; k < 13; ++k) WindowsWorld::Frame();
  }
  state.counters["rows"] = static_cast<double>(page->rows.Rows().size());
}
BENCHMARK(BM_DispatchPurchase)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A hundred carts bought at once into an empty fleet: the scene puts a hundred visible carts on the
// road. Reports the slowest frame from the purchase until the last of them has arrived (goal: none
// over 5 ms) and the frames it took. The carts are sold off again, untimed, between iterations.
void BM_DispatchHundredCarts(benchmark::State& state) {
  WindowsWorld world;
  auto* page = DispatchPageNode()->GetComponent<派遣页面>();
  仓库().Date.最大可派遣 = 1000;
  玩家().Date.SetGoldSilently(BigInt("900000000000000000000"));
  派遣模板* row = page->rows.Rows().at(1);
  auto& shown = 派遣().Dict_显示矿车;
  auto empty = [&] {
    for (auto& [id, r] : 派遣().Dict) r.总派遣数量 = 0;
    for (int k = 0; k < 120 && !shown[1].empty(); ++k) WindowsWorld::Frame();
  };
  double worstFrame = 0, frames = 0, most = 0;
  for (auto _ : state) {
    empty();
    row->node().FindDescendant("InputField_派遣数量")->GetComponent<InputField>()->SetText("100");
    const double start = CpuNow();
    row->Fun_派遣人物();
    worstFrame = std::max(worstFrame, CpuNow() - start);
    int n = 0;
    while (shown[1].size() < 100 && n < 600) {
      const double before = CpuNow();
      WindowsWorld::Frame();
      worstFrame = std::max(worstFrame, CpuNow() - before);
      ++n;
    }
    // A few frames more: the carts' first frames and their first tweens.
    for (int k = 0; k < 3; ++k) {
      const double before = CpuNow();
      WindowsWorld::Frame();
      worstFrame = std::max(worstFrame, CpuNow() - before);
    }
    frames = n;
    most = static_cast<double>(shown[1].size());
    state.SetIterationTime(CpuNow() - start);
  }
  state.counters["frames_to_arrive"] = frames;
  state.counters["carts_shown"] = most;
  state.counters["worst_frame_us"] = worstFrame * 1e6;
}
BENCHMARK(BM_DispatchHundredCarts)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- rewards

// The achievements window with its five rows from the pool, their texts written and their refresh
// timers running.
void BM_OpenAchievementsWindow(benchmark::State& state) {
  WindowsWorld world;
  const size_t rows = 成就().Date.size();
  MeasureOpening(
      state, [] { Ui().ShowPanel<成就奖励窗口>(); },
      [rows] {
        auto* w = Ui().OpenPanel<成就奖励窗口>();
        return w && w->rows.size() == rows;
      },
      [] { Ui().HidePanel<成就奖励窗口>(); });
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenAchievementsWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The offline reward window: its three texts and the five-fold button's cool-down on its first frame.
void BM_OpenOfflineRewardWindow(benchmark::State& state) {
  WindowsWorld world;
  挂机().Date.未领取奖励 = BigInt("123456789012345678901234");
  MeasureOpening(
      state, [] { Ui().ShowPanel<挂机奖励窗口>(); },
      [] {
        auto* w = Ui().OpenPanel<挂机奖励窗口>();
        return w && w->挂机信息 != nullptr;
      },
      [] { Ui().HidePanel<挂机奖励窗口>(); });
}
BENCHMARK(BM_OpenOfflineRewardWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

struct LiveCounts {
  double timers = 0, tweens = 0, handlers = 0, nodes = 0;
};
LiveCounts ReadCounts() {
  return {static_cast<double>(Loop().PendingCount()), static_cast<double>(Engine().tweens().ActiveCount()),
          static_cast<double>(Bus().TotalCount()), static_cast<double>(Engine().NodeCount())};
}

// 100 openings and closings of the achievements window on the running game, each open long enough
// for every row to tick, each closing run out (its animation, the frees). The live timers, tweens,
// event handlers and objects after the first cycle (the pool then holds the rows) and after the last
// must match.
void BM_AchievementsWindowCycles(benchmark::State& state) {
  WindowsWorld world;
  auto cycle = [] {
    Ui().ShowPanel<成就奖励窗口>();
    for (int k = 0; k < 70; ++k) WindowsWorld::Frame();  // a little over a second: every row ticks
    Ui().HidePanel<成就奖励窗口>();
    for (int k = 0; k < 50; ++k) WindowsWorld::Frame();
  };
  cycle();
  const LiveCounts base = ReadCounts();
  LiveCounts after;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) cycle();
    after = ReadCounts();
  }
  state.counters["timers_base"] = base.timers;
  state.counters["timers_after"] = after.timers;
  state.counters["tweens_base"] = base.tweens;
  state.counters["tweens_after"] = after.tweens;
  state.counters["handlers_base"] = base.handlers;
  state.counters["handlers_after"] = after.handlers;
  state.counters["nodes_base"] = base.nodes;
  state.counters["nodes_after"] = after.nodes;
}
BENCHMARK(BM_AchievementsWindowCycles)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------- lottery, settings, text windows

// The first batch of a long run: 1000 draws, the first 301 of them written as lines. Goal: under 1 ms.
void BM_LotteryBatch(benchmark::State& state) {
  Mod_单例模式<Random>::GetInstance().Seed(5);
  for (auto _ : state) {
    Zdy_抽奖运行 run;
    run.循环次数 = 神秘抽奖::k每批次数;
    lottery::Fun_抽一批(run);
    benchmark::DoNotOptimize(run.奖励金币);
  }
}
BENCHMARK(BM_LotteryBatch)->Unit(benchmark::kMicrosecond);

// The result list standing still: 301 lines on screen, the text's layout asked for again as every
// frame's layout stage does. Goal: under 0.05 ms a frame.
void BM_LotteryResultTextUnchanged(benchmark::State& state) {
  WindowsWorld world;
  Ui().ShowPanel<神秘抽奖>();
  for (int k = 0; k < 5; ++k) WindowsWorld::Frame();
  auto* lottery = Ui().GetPanel<神秘抽奖>();
  lottery->Fun_一键抽奖("Button_抽10000次", 10000);
  for (int k = 0; k < 90; ++k) WindowsWorld::Frame();
  Text* text = lottery->Fun_Get控件<Text>("Text_抽奖内容");
  const auto laidOut = text->layout_count();
  for (auto _ : state) {
    text->OnLayout();
    benchmark::DoNotOptimize(text->Lines().size());
    benchmark::DoNotOptimize(text->PreferredHeight());
  }
  state.counters["lines"] = static_cast<double>(text->Lines().size());
  state.counters["relayouts"] = static_cast<double>(text->layout_count() - laidOut);
}
BENCHMARK(BM_LotteryResultTextUnchanged)->Unit(benchmark::kMicrosecond);

template <class W>
void OpenPlain(benchmark::State& state, const char* control) {
  WindowsWorld world;
  MeasureOpening(
      state, [] { Ui().ShowPanel<W>(); },
      [control] {
        auto* w = Ui().OpenPanel<W>();
        return w && w->ControlsGathered() && w->node().FindDescendant(control);
      },
      [] { Ui().HidePanel<W>(); });
}

void BM_OpenLotteryWindow(benchmark::State& state) {
  OpenPlain<神秘抽奖>(state, "Text_抽奖内容");
}
BENCHMARK(BM_OpenLotteryWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Its first frame applies the volumes and sets both sliders.
void BM_OpenSettingsWindow(benchmark::State& state) {
  OpenPlain<设置窗口>(state, "Slider_音效声音");
}
BENCHMARK(BM_OpenSettingsWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The text windows read their words from Res/ as they are made.
void BM_OpenAuthorNote(benchmark::State& state) {
  OpenPlain<作者的话>(state, "Text_内容");
}
BENCHMARK(BM_OpenAuthorNote)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_OpenHowToPlay(benchmark::State& state) {
  OpenPlain<玩法窗口>(state, "Text_内容");
}
BENCHMARK(BM_OpenHowToPlay)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  devlog::Init(std::nullopt, spdlog::level::off);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
