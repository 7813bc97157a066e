#include "app/sim_bot.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/frame_loop.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"
#include "scene/function_bar.h"
#include "scene/mountain_rage.h"
#include "scene/open_air_window.h"
#include "state/all_stores.h"
#include "ui/ad_cooldown.h"
#include "ui/info_box.h"
#include "ui/mod_methods.h"
#include "ui/ui_context.h"
#include "ui/ui_manager.h"
#include "windows/cart_upgrade_row.h"
#include "windows/cart_upgrade_window.h"
#include "windows/dispatch_page.h"
#include "windows/dispatch_row.h"
#include "windows/ore_selling_window.h"
#include "windows/warehouse_upgrade_window.h"

namespace {

// Frames a window may take to load and lay out its rows, and a busy button to come back.
constexpr int kWaitFrames = 120;
// The steps the bot types into a level field: within what every level field's help allows.
constexpr std::int32_t kSteps[] = {99999, 10000, 1000, 100, 10, 1};

FrameLoop& Loop() {
  return Mod_单例模式<FrameLoop>::GetInstance();
}
Mod_ui管理器& Ui() {
  return Mod_单例模式<Mod_ui管理器>::GetInstance();
}
double D(const BigInt& x) {
  return x.convert_to<double>();
}

void Frame() {
  Loop().Tick(FrameLoop::kHeadlessStep);
}

// The T on the shown objects below root, in the order of the tree.
template <class T>
std::vector<T*> Under(Node* root) {
  return root ? root->GetComponentsInChildren<T>() : std::vector<T*>{};
}

void Close(std::string& open) {
  if (!open.empty() && Ui().IsOpen(open)) Ui().HidePanel(open);
  open.clear();
}

// The window of T, ready to take presses: the one the bot has open (no frames pass), or else, with the
// other one closed, opened now and waited for. Null when it never gets ready.
template <class T>
T* Open(std::string& open, const std::function<bool(T*)>& ready) {
  if (open == T::kPath) {
    if (T* w = Ui().OpenPanel<T>(); w && ready(w)) return w;
  }
  Close(open);
  Ui().ShowPanel<T>(std::string(T::kPath), 枚举_UI层级::Mid);
  open = T::kPath;
  for (int i = 0; i < kWaitFrames; ++i) {
    if (T* w = Ui().OpenPanel<T>(); w && ready(w)) return w;
    Frame();
  }
  return nullptr;
}

// The button, when a finger could press it now: not busy, disabled or hidden.
Button* Pressable(Mod_ui基类& panel, const std::string& button) {
  Button* b = panel.Fun_Get控件<Button>(button);
  return b && b->interactable && b->node().ActiveInHierarchy() ? b : nullptr;
}

// A press as a player's finger makes it: nothing happens on a busy, disabled or hidden button.
bool Press(Mod_ui基类& panel, const std::string& button) {
  Button* b = Pressable(panel, button);
  if (b) b->Press();
  return b != nullptr;
}

void Type(Mod_ui基类& panel, const std::string& field, std::int64_t value) {
  if (auto* f = panel.Fun_Get控件<InputField>(field)) f->SetText(std::to_string(value));
}

// A press through the screen, as a finger makes it: a covered button does not get it.
bool Tap(Mod_ui基类& panel, const std::string& button) {
  Button* b = Pressable(panel, button);
  return b && Engine().input().ClickNode(b->node()) == &b->node();
}

// Closes every message box on the screen with its own button.
void DismissBoxes() {
  for (信息框* box : Under<信息框>(Ui().GetLayerFather(枚举_UI层级::System))) Press(*box, "Button_关闭");
}

// Runs frames until the button takes presses again (the windows keep it busy for a moment).
void WaitUntilFree(Mod_ui基类& panel, const std::string& button) {
  Weak<Mod_ui基类> alive(&panel);
  for (int i = 0; i < kWaitFrames; ++i) {
    Button* b = alive ? alive->Fun_Get控件<Button>(button) : nullptr;
    if (!b || b->interactable) return;
    Frame();
  }
}

double CycleSeconds(const Zdy_矿车信息& t) {
  auto mean = [](float a, float b) { return (static_cast<double>(a) + b) / 2; };
  double s = mean(t.路程最小时间, t.路程最大时间) + mean(t.挖矿最小时间, t.挖矿最大时间) +
             mean(t.返回路程最小时间, t.返回路程最大时间) + mean(t.卸矿最小时间, t.卸矿最大时间);
  return std::max(s, 0.1);
}

std::int64_t CartsOf(std::int32_t id) {
  return 派遣().Fun_派遣数量(id);
}

// Ore per second the carts bring and gold per second their freight costs, with one type changed.
struct Flow {
  double ore = 0;
  double freight = 0;
};
Flow FleetFlow(std::int32_t changed = -1, double load = 0, std::int64_t carts = 0) {
  Flow f;
  for (const auto& [id, t] : 矿车().Date) {
    double n = static_cast<double>(id == changed ? carts : CartsOf(id));
    double l = id == changed ? load : D(t.装载数量);
    double cycle = CycleSeconds(t);
    f.ore += n * l / cycle;
    f.freight += n * std::max(1.0, std::floor(l / 10)) / cycle;
  }
  return f;
}

double SellPerSecond(double perMerchant) {
  const auto& m = 商人().Date;
  double interval = std::max(static_cast<double>(m.出售时间), 0.1);
  return perMerchant * static_cast<double>(m.商人数量) * m.额外出货效率 / interval;
}

double Income(const Flow& f, double sell) {
  return std::max(0, 商人().Date.出售价格) * std::min(f.ore, sell) - f.freight;
}

// What came of going for a purchase.
enum class Deal {
  Pressed,    // the window's button was pressed (whether it bought anything shows in the gold)
  Withdrawn,  // with the window up the records no longer pay for it: not pressed
  NoButton,   // the window or its row never took a press
};

struct Candidate {
  std::string what;
  double cost = 0;  // gold, with what else the gain needs (the carts a warehouse level makes room for)
  double gain = 0;  // gold per second
  std::function<Deal(std::string& open)> buy;
};

BigInt Gold() {
  return 玩家().Date.金币Ex();
}

// The largest step whose level the gold pays for, with that level; nothing when none is affordable.
std::optional<std::pair<std::int32_t, std::int64_t>> BestStep(
    std::int64_t level, const std::function<BigInt(std::int64_t)>& price) {
  const BigInt gold = Gold();
  for (std::int32_t step : kSteps) {
    if (level > INT64_MAX - step) continue;
    if (price(level + step) <= gold) return std::make_pair(step, level + step);
  }
  return std::nullopt;
}

// Whether the gold pays for `step` levels on top of the level the records hold now.
bool StepPaid(std::int64_t level, std::int32_t step, const std::function<BigInt(std::int64_t)>& price) {
  return level <= INT64_MAX - step && price(level + step) <= Gold();
}

// Types the step into the field and presses the button, if the records, looked at in this very frame,
// still pay for it.
Deal PressLevelUp(Mod_ui基类& panel, const std::string& field, std::int32_t step,
                  const std::function<bool()>& paid) {
  if (!paid()) return Deal::Withdrawn;
  Type(panel, field, step);
  if (!Press(panel, "Button_一键升级")) return Deal::NoButton;
  WaitUntilFree(panel, "Button_一键升级");
  return Deal::Pressed;
}

// A level-up through the cart upgrade window's row of the type.
Deal BuyCartLevels(std::string& open, std::int32_t id, std::int32_t step) {
  auto* w = Open<升级矿车窗口>(
      open, [](升级矿车窗口* w) { return Under<升级矿车模板>(&w->node()).size() >= 矿车().Date.size(); });
  if (!w) return Deal::NoButton;
  for (升级矿车模板* row : Under<升级矿车模板>(&w->node())) {
    if (!row->矿车信息 || row->矿车信息->矿车ID != id) continue;
    return PressLevelUp(*row, "InputField_输入等级", step, [id, step] {
      return StepPaid(矿车().Date.at(id).矿车等级, step,
                      [id](std::int64_t l) { return 矿车().Fun_升级所需金币(id, l); });
    });
  }
  return Deal::NoButton;
}

Deal BuyWarehouseLevels(std::string& open, std::int32_t step) {
  auto* w = Open<升级仓库窗口>(open, [](升级仓库窗口* w) { return w->仓库信息 != nullptr; });
  if (!w) return Deal::NoButton;
  return PressLevelUp(*w, "InputField_输入等级", step, [step] {
    return StepPaid(仓库().Date.仓库等级, step, [](std::int64_t l) { return 仓库().Fun_升级所需金币(l); });
  });
}

Deal BuyMerchantLevels(std::string& open, std::int32_t step) {
  auto* w = Open<出售矿石窗口>(open, [](出售矿石窗口* w) { return w->新增商人 != nullptr; });
  if (!w) return Deal::NoButton;
  return PressLevelUp(*w, "InputField_提升等级", step, [step] {
    return StepPaid(商人().Date.商人等级, step, [](std::int64_t l) { return 商人().Fun_升级所需金币(l); });
  });
}

// The dispatch strip is part of the game screen, under any window: the bot closes its window first,
// as a player's finger would have to, and the strip's row of the type takes the purchase.
Deal BuyCarts(std::string& open, std::int32_t id, std::int64_t count) {
  Close(open);
  for (派遣页面* page : Under<派遣页面>(Ui().GetLayerFather(枚举_UI层级::Bot))) {
    for (派遣模板* row : page->rows.Rows()) {
      if (!row->矿车信息 || row->矿车信息->矿车ID != id) continue;
      const BigInt room = 仓库().Date.最大可派遣 - 派遣().Fun_获取总矿车数量();
      const BigInt n = room < count ? room : BigInt(count);
      if (n <= 0 || n * 矿车().Fun_获取派遣价格(*row->矿车信息) > Gold()) return Deal::Withdrawn;
      Type(*row, "InputField_派遣数量", count);
      if (!Press(*row, "Button_一键派遣")) return Deal::NoButton;
      WaitUntilFree(*row, "Button_一键派遣");
      return Deal::Pressed;
    }
  }
  return Deal::NoButton;
}

void AddLevelCandidates(std::vector<Candidate>& out, double sell, const Flow& now, double base) {
  for (const auto& [type, t] : 矿车().Date) {
    // A plain copy for the lambdas below: capturing a structured binding is C++20 that clang 14 (and
    // the web build's compiler) do not have.
    const std::int32_t id = type;
    std::int64_t n = CartsOf(id);
    if (n == 0) continue;
    auto step = BestStep(t.矿车等级, [id](std::int64_t l) { return 矿车().Fun_升级所需金币(id, l); });
    if (!step) continue;
    double load = D(矿车().Fun_升级后的装载量(id, step->second));
    double gain = Income(FleetFlow(id, load, n), sell) - base;
    out.push_back({"矿车" + std::to_string(id) + "升级" + std::to_string(step->first),
                   D(矿车().Fun_升级所需金币(id, step->second)), gain,
                   [id, s = step->first](std::string& open) { return BuyCartLevels(open, id, s); }});
  }
  const auto& m = 商人().Date;
  if (auto step = BestStep(m.商人等级, [](std::int64_t l) { return 商人().Fun_升级所需金币(l); })) {
    double gain = Income(now, SellPerSecond(D(商人().Fun_升级后的出售数量(step->second)))) - base;
    out.push_back({"商人升级" + std::to_string(step->first), D(商人().Fun_升级所需金币(step->second)), gain,
                   [s = step->first](std::string& open) { return BuyMerchantLevels(open, s); }});
  }
}

// The type whose cart brings the most ore per second, with that ore per second.
std::pair<std::int32_t, double> BestCartType() {
  std::pair<std::int32_t, double> best{-1, 0};
  for (const auto& [id, t] : 矿车().Date) {
    double rate = D(t.装载数量) / CycleSeconds(t);
    if (t.是否解锁 && rate > best.second) best = {id, rate};
  }
  return best;
}

void AddFleetCandidates(std::vector<Candidate>& out, double sell, double base) {
  const double price = static_cast<double>(矿车().Fun_获取派遣价格({}));
  const BigInt room = 仓库().Date.最大可派遣 - 派遣().Fun_获取总矿车数量();
  // A plain variable, not a structured binding: the lambdas below capture it (see above).
  const std::int32_t type = BestCartType().first;
  if (type < 0) return;
  const auto& t = 矿车().Date.at(type);
  auto gainOf = [&](std::int64_t more) {
    return Income(FleetFlow(type, D(t.装载数量), CartsOf(type) + more), sell) - base;
  };
  if (room > 0) {
    std::int64_t affordable = static_cast<std::int64_t>(std::min(D(room), std::floor(D(Gold()) / price)));
    if (affordable > 0) {
      out.push_back({"派遣" + std::to_string(affordable), affordable * price, gainOf(affordable),
                     [type, affordable](std::string& open) { return BuyCarts(open, type, affordable); }});
    }
    return;
  }
  // No room: a warehouse level is worth the carts it makes room for, and costs them too.
  const auto& w = 仓库().Date;
  auto step = BestStep(w.仓库等级, [](std::int64_t l) { return 仓库().Fun_升级所需金币(l); });
  if (!step) return;
  out.push_back({"仓库升级" + std::to_string(step->first),
                 D(仓库().Fun_升级所需金币(step->second)) + step->first * price, gainOf(step->first),
                 [s = step->first](std::string& open) { return BuyWarehouseLevels(open, s); }});
}

// What the purchases buy: levels and carts. Gold is no fingerprint of a purchase, as the selling and
// the freight move it on every frame a window takes to open.
std::vector<BigInt> Holdings() {
  std::vector<BigInt> h{BigInt(仓库().Date.仓库等级), BigInt(商人().Date.商人等级),
                        派遣().Fun_获取总矿车数量()};
  for (const auto& [id, t] : 矿车().Date) h.emplace_back(t.矿车等级);
  return h;
}

}  // namespace

double IncomePerSecond() {
  return Income(FleetFlow(), SellPerSecond(D(商人().Date.出售数量)));
}

void GreedyBot::Turn() {
  Extract();
  TakeAdBoosts();
  for (int i = 0; i < kPurchasesPerTurn; ++i) {
    if (!BuyBest()) break;
  }
  CloseWindow();
}

void GreedyBot::CloseWindow() {
  Close(open_);
}

void GreedyBot::WatchRage(山体发怒& rage) {
  // Home from the announcement to the end of the rage, out again after it.
  if (rage.是否危险() == rage.是否暂停()) return;
  // A message box over the screen is read and closed first, as a player would before pressing.
  if (!Tap(rage, "Button_暂停继续")) DismissBoxes();
}

void GreedyBot::Refused(const std::string& what) {
  ++tally_.refusals;
  if (tally_.refused.size() < 10) tally_.refused.push_back(what);
}

bool GreedyBot::BuyBest() {
  const Flow now = FleetFlow();
  const double sell = SellPerSecond(D(商人().Date.出售数量));
  const double base = Income(now, sell);
  std::vector<Candidate> candidates;
  AddLevelCandidates(candidates, sell, now, base);
  AddFleetCandidates(candidates, sell, base);
  const Candidate* best = nullptr;
  for (const Candidate& c : candidates) {
    if (c.gain <= 0 || c.cost <= 0) continue;
    if (!best || c.gain / c.cost > best->gain / best->cost) best = &c;
  }
  if (!best) return false;
  const auto before = Holdings();
  const Deal deal = best->buy(open_);
  if (deal == Deal::Withdrawn) return false;
  if (deal == Deal::Pressed && Holdings() != before) {
    ++tally_.purchases;
    return true;
  }
  Refused(best->what);
  return false;
}

void GreedyBot::Extract() {
  const auto& w = 仓库().Date;
  if (!露天仓库窗口::Fun_提取拒绝(w).empty()) return;
  auto* win = Open<露天仓库窗口>(open_, [](露天仓库窗口* win) { return win->仓库信息 != nullptr; });
  // While it opened, the carts may have filled the last of the room.
  if (!win || !露天仓库窗口::Fun_提取拒绝(w).empty()) return;
  const BigInt before = w.超出容量Ex;
  if (!Press(*win, "Button_正常提取") || w.超出容量Ex == before) Refused("露天提取");
}

namespace {

// Frames the ad stand-in may take to answer.
constexpr int kAnswerFrames = 30;

// When the boost's last ad result came (0: none, or its cool-down display has ended).
std::int64_t Stamp(const char* key) {
  const auto& records = 广告().Date;
  auto it = records.find(key);
  return it == records.end() ? 0 : it->second.时间戳;
}

// Whether the boost's record says its cool-down is over, so its window is worth opening; the press
// itself still asks the button's own cool-down.
bool Ready(const char* key) {
  const std::int64_t stamp = Stamp(key);
  return stamp == 0 || Mod_方法::Fun_获取时间戳(true) - stamp >= Mod_广告冷却::kDefault冷却时间;
}

// Presses a boost button whose cool-down is over.
bool PressBoost(Mod_ui基类& panel, const std::string& button) {
  Button* b = panel.Fun_Get控件<Button>(button);
  auto* cooldown = b ? b->node().GetComponent<Mod_广告冷却>() : nullptr;
  if (!cooldown || !cooldown->Fun_冷却是否到达时间()) return false;
  return Press(panel, button);
}

// Runs frames until the ad's result has stamped the boost's record: the reward is paid by then.
void AwaitResult(const char* key, std::int64_t before) {
  for (int i = 0; i < kAnswerFrames && Stamp(key) == before; ++i) Frame();
}

}  // namespace

void GreedyBot::TakeAdBoosts() {
  auto take = [this](Mod_ui基类& panel, const char* button, const char* key) {
    const std::int64_t before = Stamp(key);
    if (!PressBoost(panel, button)) return;
    ++tally_.ads;
    AwaitResult(key, before);
  };
  // What is left outside after the extraction is sold off through the open-air window's video.
  if (仓库().Date.超出容量Ex > 0 && Ready("全部出售")) {
    if (auto* w = Open<露天仓库窗口>(open_, [](露天仓库窗口* w) { return w->全部出售 != nullptr; }))
      take(*w, "Button_全部出售", "全部出售");
  }
  // The function bar lies under the windows.
  if (Ready("领取金币")) {
    Close(open_);
    for (功能* bar : Under<功能>(Ui().GetLayerFather(枚举_UI层级::Bot)))
      take(*bar, "Button_奖励金币", "领取金币");
  }
  const std::pair<const char*, const char*> merchants[] = {
      {"Button_新增商人", "新增商人"}, {"Button_增加效率", "增加效率"}, {"Button_价格增高", "价格增高"}};
  if (std::any_of(std::begin(merchants), std::end(merchants), [](auto& m) { return Ready(m.second); })) {
    if (auto* w = Open<出售矿石窗口>(open_, [](出售矿石窗口* w) { return w->新增商人 != nullptr; })) {
      for (const auto& [button, key] : merchants) take(*w, button, key);
    }
  }
  if (Ready(升级仓库窗口::k广告键)) {
    if (auto* w = Open<升级仓库窗口>(open_, [](升级仓库窗口* w) { return w->增加十分之一容量 != nullptr; }))
      take(*w, "Button_增加十分之一", 升级仓库窗口::k广告键);
  }
}
