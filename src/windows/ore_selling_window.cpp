/*
 * Drives the merchants' window, where gold or a video improves how ore is sold. Clicks either
 * spend gold through Fun_付款 or the level upgrade, or start a video whose reward is a static grant
 * on the stores. The handlers change the merchant record first and then call Fun_更新UI, which
 * rewrites the texts from it. The progress bar runs apart from all this, restarting itself after
 * each cycle.
 */
#include "windows/ore_selling_window.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/event_bus.h"
#include "platform/tree/tween.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "state/announce.h"
#include "state/dispatch.h"
#include "state/events.h"
#include "ui/ad_cooldown.h"
#include "ui/feedback.h"
#include "ui/mod_methods.h"

namespace {

using feedback::Short;

}  // namespace

// Both references are bound for the window's whole life, so the two records must stay at the same
// address while it exists.
出售矿石窗口::出售矿石窗口() : 商人信息(商人().Date), 玩家信息(玩家().Date) {}

void 出售矿石窗口::OnFirstFrame() {
  Fun_初始化出售();
  Fun_更新UI();
  slider更新();
  新增商人 =
      Mod_广告冷却::Fun_挂上(Fun_Get控件<Button>("Button_新增商人"), 广告().Fun_获取广告信息("新增商人"));
  增加效率 =
      Mod_广告冷却::Fun_挂上(Fun_Get控件<Button>("Button_增加效率"), 广告().Fun_获取广告信息("增加效率"));
  价格增高 =
      Mod_广告冷却::Fun_挂上(Fun_Get控件<Button>("Button_价格增高"), 广告().Fun_获取广告信息("价格增高"));
}

void 出售矿石窗口::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  Weak<出售矿石窗口> self(this);
  if (btnName == "Button_刷新价格") {
    Fun_刷新价格();
  } else if (btnName == "Button_减少出售时间") {
    Fun_减少出售时间();
  } else if (btnName == "Button_一键升级") {
    Fun_一键升级();
  } else if (btnName == "Button_新增商人") {
    // Each video takes two callbacks: a static grant that needs no window, and a redraw that does
    // nothing once the window is gone. Adding merchants is not repeatable, so this redraw must not
    // grant again; the other two set a fixed value, and repeating that changes nothing.
    新增商人->Fun_播放广告(&Fun_奖励新增商人, [self] {
      if (!self) return;
      self->Fun_更新UI();
      self->Float("Button_新增商人", fmt::format("获得{}个商人", k新增商人数量));
    });
  } else if (btnName == "Button_增加效率") {
    增加效率->Fun_播放广告(&Fun_奖励效率翻倍, [self] {
      if (!self) return;
      self->Fun_效率翻倍();
      self->Float("Button_增加效率", fmt::format("出货效率提高到x{}", k翻倍效率));
    });
  } else if (btnName == "Button_价格增高") {
    价格增高->Fun_播放广告(&Fun_奖励价格增高, [self] {
      if (!self) return;
      self->Fun_价格增高();
      self->Float("Button_价格增高", fmt::format("出售价格提高到{}金币", k增高价格));
    });
  }
}

// Boosts already in the record are shown as taken when the window opens, so their buttons cannot
// be pressed again.
void 出售矿石窗口::Fun_初始化出售() {
  Fun_更新UI();
  if (商人信息.额外出货效率 >= k翻倍效率) Fun_显示效率翻倍();
  if (商人信息.出售价格 >= k增高价格) Fun_显示价格增高();
}

// More than a redraw: it also blocks the interval button once the floor is reached and announces
// the sales total, so call it after the record has changed.
void 出售矿石窗口::Fun_更新UI() {
  const Date_商人信息& store = 商人();
  SetText("Text_库存矿石", fmt::format("库存矿石：{}m³", Short(仓库().Date.已存容量Ex())));
  SetText("Text_市场价格", fmt::format("1m³={}金币", 商人信息.出售价格));
  SetText("Text_标题文本", fmt::format("商人数量： {}", 商人信息.商人数量));
  SetText("Text_出售间隔", fmt::format("{}秒出售：{}m³", Mod_方法::Fun_小数文本(商人信息.出售时间),
                                       Short(store.Fun_获取总出售数量())));
  SetText("Text_商人效率", fmt::format("效率：x{}", 商人信息.额外出货效率));
  SetText("Text_升级花费", fmt::format("下一级需要： {}", Short(store.Fun_升级所需金币(商人信息.商人等级))));
  SetText("Text_商人等级", fmt::format("商人等级： {}", Short(BigInt(商人信息.商人等级))));
  if (商人信息.出售时间 <= k最短时间) {
    SetText("Text_减少出售时间", "时间已最短");
    SetInteractable("Button_减少出售时间", false);
  }
  Fun_通知销售总量();
}

// Runs the bar from full to empty over one selling interval, then calls itself again. The interval
// is read at the start of each cycle, so a shortened one shows from the next cycle on.
void 出售矿石窗口::slider更新() {
  auto* slider = Fun_Get控件<Slider>("Slider_出售进度");
  slider->SetValue(1);
  // Never a zero-length cycle: a bar that restarts within its own frame would never let the frame end.
  const double seconds = std::max(static_cast<double>(商人信息.出售时间), 0.05);
  Weak<出售矿石窗口> self(this);
  engine().tweens().SliderValue(*slider, 0, seconds).OnComplete([self] {
    if (self) self->slider更新();
  });
}

// The weights run 20, 19, … 1 and add up to 210. Index 0 has weight 20 and becomes price 1; index
// 19 has weight 1 and becomes price 20.
std::int32_t 出售矿石窗口::Fun_随机价格() {
  std::vector<int> weights;
  for (int w = k锁定价格; w >= 1; --w) weights.push_back(w);
  return Mod_方法::Fun_随机记录_多(weights) + 1;
}

void 出售矿石窗口::Fun_刷新价格() {
  // A price of 20, the best a roll can give, is locked, and so is the boosted 40; no gold is taken
  // for either.
  if (商人信息.出售价格 >= k锁定价格) {
    feedback::Say(fmt::format("当前出售价格{} 已经锁死", 商人信息.出售价格));
    return;
  }
  if (!Fun_付款(商人信息.刷新售价价格, k刷新涨价, "对不起，刷新售价需要金币{} 你的金币不足以刷新！！！"))
    return;
  // The new price replaces the old one even when it is lower, which is why a roll of 15 or more
  // brings a warning below.
  商人信息.出售价格 = Fun_随机价格();
  Float("Button_刷新价格", "价格在1 - 20随机浮动,价格越高概率越小");
  if (商人信息.出售价格 >= 15)
    feedback::Say(fmt::format("当前出售价格{} 确定还要刷新吗?", 商人信息.出售价格));
  Fun_更新UI();
}

void 出售矿石窗口::Fun_减少出售时间() {
  if (商人信息.出售时间 <= k最短时间) {
    SetText("Text_减少出售时间", "时间已最短");
    SetInteractable("Button_减少出售时间", false);
    return;
  }
  if (!Fun_付款(商人信息.减少时间价格, k减时涨价, "对不起，减少出售时间需要金币{} 你的金币不足！！！"))
    return;
  // In float steps, as the record keeps it: the 55th step leaves 0.500003, still above the floor.
  商人信息.出售时间 -= k每次减少;
  Fun_通知总量变化();  // the sale per interval on the dispatch page
  Fun_更新UI();
}

// price refers to the record's own field, so the rise lasts beyond this call: a re-roll that cost
// 100000 asks 150000 next time. A refusal changes neither the gold nor the price, and gold exactly
// equal to the cost is enough.
bool 出售矿石窗口::Fun_付款(std::int64_t& price, std::int64_t rise, const char* refusal) {
  const BigInt cost(price);
  if (玩家信息.金币Ex() < cost) {
    feedback::Say(fmt::format(fmt::runtime(refusal), Short(cost)));
    return false;
  }
  玩家信息.金币Ex(玩家信息.金币Ex() - cost);
  price += rise;
  return true;
}

void 出售矿石窗口::Fun_一键升级() {
  // Parsed before anything changes: a field that holds no 32-bit number stops here, button untouched.
  const auto step = Mod_方法::Fun_读取数量(Fun_Get控件<InputField>("InputField_提升等级"), kDefault升级等级);
  if (!step) return;
  // The typed number is remembered even if it is refused just below.
  商人信息.输入的等级 = *step;
  if (*step <= 0) {
    feedback::Say("输入升级的等级不能小于0");
    return;
  }
  // A wrapped level would be negative, and so would its price: the player would be paid to upgrade.
  const auto target = Mod_方法::Fun_目标等级(商人信息.商人等级, *step);
  if (!target) {
    feedback::Say("商人等级已到上限，无法再升级");
    return;
  }
  // A window closed within the pause owes only the sales total; an open one redraws as well.
  Busy("Button_一键升级", k升级中, k恢复延时, [this](bool open) {
    Fun_通知销售总量();
    if (open) Fun_更新UI();
  });
  // Worked out before the upgrade changes the level, so both messages quote the price of this
  // request.
  const BigInt cost = 商人().Fun_升级所需金币(*target);
  if (商人().Fun_商人升级(*target)) {
    Float("Button_一键升级", fmt::format("升级成功,花费金币{}", Short(cost)));
  } else {
    feedback::Say(fmt::format("金币不足,请减少升级次数,需要的金币为{}", Short(cost)));
  }
}

void 出售矿石窗口::Fun_奖励新增商人() {
  商人().Fun_增加商人(k新增商人数量);
}
// The efficiency counts in the sale per interval, so the totals shown elsewhere are told to
// refresh.
void 出售矿石窗口::Fun_奖励效率翻倍() {
  商人().Date.额外出货效率 = k翻倍效率;
  Fun_通知总量变化();
}
// 40 lies above the lock at 20, so this also ends re-rolling.
void 出售矿石窗口::Fun_奖励价格增高() {
  商人().Date.出售价格 = k增高价格;
}

void 出售矿石窗口::Fun_效率翻倍() {
  Fun_奖励效率翻倍();
  Fun_显示效率翻倍();
  Fun_更新UI();
}

void 出售矿石窗口::Fun_价格增高() {
  Fun_奖励价格增高();
  Fun_显示价格增高();
  Fun_更新UI();
}

void 出售矿石窗口::Fun_显示效率翻倍() {
  SetInteractable("Button_增加效率", false);
  SetLabel("Button_增加效率", "已增两倍效率");
}

void 出售矿石窗口::Fun_显示价格增高() {
  SetInteractable("Button_价格增高", false);
  SetLabel("Button_价格增高", "价格已是40");
}

CARTLINE_PANEL(出售矿石窗口);
