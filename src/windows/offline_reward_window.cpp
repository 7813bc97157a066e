/*
 * Shows the ore gathered while the game was closed and pays it into the warehouse, plainly or
 * five-fold after a video. Both ways end in the static Fun_发放奖励, which works on the stores alone,
 * and then Fun_初始化 redraws the texts from the record.
 */
#include "windows/offline_reward_window.h"

#include <spdlog/fmt/fmt.h>

#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "ui/ad_cooldown.h"
#include "ui/feedback.h"
#include "ui/info_box.h"
#include "ui/mod_methods.h"
#include "ui/ui_manager.h"

using feedback::Short;
void 挂机奖励窗口::OnFirstFrame() {
  // One controller for the window's life: a claim rewrites the texts but keeps it, so a video still
  // playing reports to the controller that asked for it.
  五倍领取 =
      Mod_广告冷却::Fun_挂上(Fun_Get控件<Button>("Button_五倍领取"), 广告().Fun_获取广告信息("五倍领取"));
  Fun_初始化();
}

void 挂机奖励窗口::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_正常领取") {
    if (Fun_是否可领取()) Fun_领取奖励(false);
  } else if (btnName == "Button_五倍领取") {
    if (Fun_是否可领取()) Fun_五倍领取();
  }
}

void 挂机奖励窗口::Fun_初始化() {
  挂机信息 = &挂机().Date;
  const Zdy_挂机信息& r = *挂机信息;
  SetText("Text_挂机时间", fmt::format("挂机时间：{}", r.挂机时间));
  SetText("Text_本次奖励", fmt::format("本次奖励：{}m³", Short(r.挂机奖励)));
  SetText("Text_未领奖励", fmt::format("未领奖励：{}m³", Short(r.未领取奖励)));
}

// The amount kept here only answers the check; the payment reads the record again.
bool 挂机奖励窗口::Fun_是否可领取() {
  M_领取数量 = 挂机().Date.未领取奖励;
  if (M_领取数量 > 0) return true;
  feedback::Say(kNothingText);
  return false;
}

void 挂机奖励窗口::Fun_领取奖励(bool 是否五倍) {
  M_领取数量 = Fun_发放奖励(是否五倍);
  Fun_初始化();
}

BigInt 挂机奖励窗口::Fun_发放奖励(bool 是否五倍) {
  Zdy_挂机信息& r = 挂机().Date;
  BigInt amount = r.未领取奖励;
  if (amount <= 0) {
    feedback::Say(kNothingText);
    return 0;
  }
  if (是否五倍) amount *= kFiveFold;
  feedback::Say(是否五倍 ? fmt::format("五倍领取奖励{}m³", Short(amount))
                         : fmt::format("领取奖励{}m³", Short(amount)));
  // Cleared with the payment, so a second claim finds nothing: 200 unclaimed pays 1000 five-fold,
  // then 0.
  r.未领取奖励 = 0;
  Zdy_仓库信息& w = 仓库().Date;
  w.已存容量Ex(w.已存容量Ex() + amount);  // what does not fit goes to the open-air store
  return amount;
}

void 挂机奖励窗口::Fun_五倍领取() {
  if (!五倍领取) return;
  Weak<挂机奖励窗口> self(this);
  // The paying callback captures nothing and so needs no window; the redraw goes through the weak
  // handle and is skipped once the window is gone.
  五倍领取->Fun_播放广告([] { 挂机奖励窗口::Fun_发放奖励(true); },
                         [self] {
                           if (挂机奖励窗口* w = self.get()) w->Fun_初始化();
                         });
}

CARTLINE_PANEL(挂机奖励窗口);
