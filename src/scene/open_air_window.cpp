/*
 * Lets the player deal with ore that overflowed the warehouse: move it inside at a loss, sell it
 * all after a video, or pay gold to redraw the selling price. The amounts live in the shared
 * warehouse and player records and the price in the global flags, so they outlast the window.
 * Labels do not follow those records, so each action that leaves the window open redraws them once
 * it has changed something.
 */
#include "scene/open_air_window.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <vector>

#include "platform/random.h"
#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "ui/ad_cooldown.h"
#include "ui/feedback.h"
#include "ui/mod_methods.h"
#include "ui/mod_numbers.h"
#include "ui/ui_manager.h"

namespace {

using feedback::Short;

// A whole number from min to max, both included.
int Between(int min, int max) {
  return Mod_单例模式<Random>::GetInstance().Range(min, max + 1);
}

}  // namespace

void 露天仓库窗口::OnFirstFrame() {
  Fun_初始化();
  全部出售 =
      Mod_广告冷却::Fun_挂上(Fun_Get控件<Button>("Button_全部出售"), 广告().Fun_获取广告信息("全部出售"));
}

void 露天仓库窗口::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_刷新页面") {
    Fun_初始化();
  } else if (btnName == "Button_正常提取") {
    Fun_提取矿石(false);
  } else if (btnName == "Button_全部出售") {
    // The stock check comes first, so an empty yard is reported and no video is played.
    if (Fun_是否有数量出售() && 全部出售) {
      Weak<露天仓库窗口> self(this);
      // The sale changes the records even when the video ends after the window was closed; only
      // closing the window needs the window.
      全部出售->Fun_播放广告([] { 露天仓库窗口::Fun_全部出售(); },
                             [self] {
                               if (self) self->Close();
                             });
    }
  } else if (btnName == "Button_刷新出售价格") {
    Fun_刷新价格();
  }
}

// A store filled past its capacity counts as no room; a negative result would make an extraction
// move ore backwards.
BigInt 露天仓库窗口::FreeRoom(const Zdy_仓库信息& w) {
  BigInt free = w.最大容量Ex - w.已存容量Ex();
  return free > 0 ? free : BigInt(0);
}

// An empty string means extraction may go ahead.
std::string 露天仓库窗口::Fun_提取拒绝(const Zdy_仓库信息& w) {
  if (w.超出容量Ex <= 0) return "露天矿场为0";
  if (FreeRoom(w) == 0) return "仓库已满，多余的矿石全部堆积在露天仓库";
  return {};
}

void 露天仓库窗口::Fun_初始化() {
  仓库信息 = &仓库().Date;
  const Zdy_仓库信息& w = *仓库信息;
  SetText("Text_容量", fmt::format("已存放：{}m³", Short(w.超出容量Ex)));
  SetText("Text_损失", fmt::format("损失：{}%", kLossPercent));
  SetText("Text_仓库空闲", fmt::format("仓库空闲：{}㎡", Short(FreeRoom(w))));
  SetText("Text_提取数量", fmt::format("提取数量：{}m³", 0));
  SetText("Text_全部出售", fmt::format("全部出售【1m³ = {}￥】", 全局().G_露天出售价格));
}

void 露天仓库窗口::Fun_提取矿石(bool 是否无损) {
  Zdy_仓库信息& w = 仓库().Date;
  const BigInt free = FreeRoom(w);
  SetText("Text_仓库空闲", fmt::format("仓库空闲：{}㎡", Short(free)));
  // Nothing to move, or nowhere to put it: say why and leave everything as it is.
  if (std::string refusal = Fun_提取拒绝(w); !refusal.empty()) {
    feedback::Say(refusal);
    return;
  }
  BigInt moved = std::min(free, w.超出容量Ex);
  // The loss comes out of what the free room allows: with 10 free and 30 outside, 10 leave the
  // yard, 5 arrive, 5 are lost and 20 remain.
  BigInt loss = 是否无损 ? BigInt(0) : BigInt(moved / 2);
  moved -= loss;  // of an odd amount the larger half arrives
  w.已存容量Ex(w.已存容量Ex() + moved);
  w.超出容量Ex = w.超出容量Ex - moved - loss;
  feedback::Say(fmt::format("提取成功,已提取{}m³ 本次提取损失{}m³ 剩余{}m³未提取", Short(moved), Short(loss),
                            Short(w.超出容量Ex)));
  Fun_初始化();
}

bool 露天仓库窗口::Fun_是否有数量出售() {
  if (仓库().Date.超出容量Ex > 0) return true;
  feedback::Say("露天矿场为0");
  return false;
}

// Stock and price are read when this runs, not when the button was pressed, so ore piled up during
// the video is sold too.
void 露天仓库窗口::Fun_全部出售() {
  Zdy_仓库信息& w = 仓库().Date;
  const BigInt sold = w.超出容量Ex;
  const BigInt gain = sold * 全局().G_露天出售价格;
  auto& player = 玩家().Date;
  player.金币Ex(player.金币Ex() + gain);
  成就().Fun_增加进度(成就_收益, gain);
  feedback::Say(fmt::format("最终出售{}m³  获利金额{}￥", Short(sold), Short(gain)));
  w.超出容量Ex = 0;
}

void 露天仓库窗口::Fun_刷新价格() {
  auto& player = 玩家().Date;
  if (player.金币Ex() < Mod_数值::一亿) {
    feedback::Say("当前金币不够!!!");
    return;
  }
  Float("Button_刷新出售价格", "金币-1亿");
  player.金币Ex(player.金币Ex() - Mod_数值::一亿);
  std::vector<int> weights;
  for (int w = 20; w >= 1; --w) weights.push_back(w);
  int p = std::max(Mod_方法::Fun_随机记录_多(weights) + 1, 8);
  // A draw of 8 or 9 stands. From 10 up it is replaced by 5 to 10, and an 8 or more there is drawn
  // again as 10 to 15, so the paid price can also end at 5, 6 or 7.
  if (p >= 10) {
    p = Between(5, 10);
    if (p >= 8) p = Between(10, 15);
  }
  全局().G_露天出售价格 = p;
  if (p >= 12) feedback::Say(fmt::format("当前价格已经很不错了{}, 请不要太过于贪心?", p));
  Fun_初始化();
}

CARTLINE_PANEL(露天仓库窗口);
