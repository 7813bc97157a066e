#include "scene/menu_page.h"

#include <cmath>

#include "scene/function_bar.h"
#include "state/all_stores.h"
#include "ui/feedback.h"
#include "ui/info_box.h"
#include "ui/panel_names.h"
#include "ui/ui_manager.h"

CARTLINE_PANEL(菜单页面);

namespace {

// The windows behind the menu buttons, by their template paths.
const char* WindowOf(const std::string& btnName) {
  if (btnName == "Button_升级仓库") return panel_names::k升级仓库窗口;
  if (btnName == "Button_升级矿车") return panel_names::k升级矿车窗口;
  if (btnName == "Button_出售矿石") return panel_names::k出售矿石窗口;
  if (btnName == "Button_出售矿车") return panel_names::k出售矿车窗口;
  if (btnName == "Button_成就奖励") return panel_names::k成就奖励窗口;
  return nullptr;
}

}  // namespace

void 菜单页面::OnFirstFrame() {
  Fun_出售矿石();
  Fun_检测_成就奖励();
  Every(1.0, [this] { Fun_检测_成就奖励(); });
}

bool 菜单页面::Fun_有可领取的成就() {
  for (const auto& [index, a] : 成就().Date) {
    if (!a.是否领取奖励 && a.成就目标 > 0 && a.已完目标 >= a.成就目标) return true;
  }
  return false;
}

void 菜单页面::Fun_检测_成就奖励() {
  功能::Fun_红点(*this, "Button_成就奖励", Fun_有可领取的成就());
}

void 菜单页面::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (const char* window = WindowOf(btnName)) {
    Mod_单例模式<Mod_ui管理器>::GetInstance().ShowPanel<Mod_ui基类>(window, 枚举_UI层级::Mid);
  } else if (btnName == "Button_称号系统") {
    feedback::Say("还没写好,下次一定!!!");
  }
}

BigInt 菜单页面::Fun_出售数量(const BigInt& 已存, const BigInt& 可出售) {
  BigInt sold = 已存 < 可出售 ? 已存 : 可出售;
  return sold < 0 ? BigInt(0) : sold;
}

long long 菜单页面::Fun_出售间隔(float 出售时间) {
  // 5.9f is a hair above 5.9: without the tolerance it would take 60 ticks, not 59.
  double ticks = std::ceil(static_cast<double>(出售时间) * 10.0 - 1e-3);
  if (!(ticks > 0)) return 0;  // no time at all (or not a number): a sale on every tick
  return ticks > 1e12 ? static_cast<long long>(1e12) : static_cast<long long>(ticks);
}

void 菜单页面::Fun_出售矿石() {
  仓库信息 = &仓库().Date;
  临时时间 = 0;
  Every(0.1, [this] { Tick(); });
}

void 菜单页面::Tick() {
  // The interval is read afresh: a shorter selling time applies from this tick on.
  if (临时时间 >= Fun_出售间隔(商人().Date.出售时间)) {
    临时时间 = 0;
    Fun_出售();
  }
  ++临时时间;
}

void 菜单页面::Fun_出售() {
  BigInt sold = Fun_出售数量(仓库信息->已存容量Ex(), 商人().Fun_获取总出售数量());
  仓库信息->已存容量Ex(仓库信息->已存容量Ex() - sold);  // announces the change, even when it is 0
  // A price below zero would turn a sale into a charge.
  BigInt price = 商人().Date.出售价格 > 0 ? BigInt(商人().Date.出售价格) : BigInt(0);
  BigInt income = sold * price;
  玩家().Date.金币Ex(玩家().Date.金币Ex() + income);
  成就().Fun_增加进度(成就_收益, income);
}
