/*
 * Binds a pooled row to an achievement index and redraws it once a second. Name and reward are
 * written only at binding; each tick looks the record up again and redraws progress, dot and
 * stamp. A claim pays into the player's store and marks the record, which the stamp then follows.
 */
#include "windows/achievement_row.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <string_view>

#include "platform/number_text.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "ui/feedback.h"
#include "ui/info_box.h"

namespace {

void Show(Mod_ui基类& panel, const std::string& name, bool shown) {
  // Asked again on every tick, so SetActive is called only when the state really changes.
  Node& image = panel.Fun_Get控件<Image>(name)->node();
  if (image.ActiveSelf() != shown) image.SetActive(shown);
}

}  // namespace

void 成就奖励模板::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_领取成就奖励") {
    Fun_领取奖励();
  } else if (btnName == "Button_详情") {
    if (const Zdy_成就信息* r = 成就信息()) feedback::Say(r->成就详情);
  }
}

Zdy_成就信息* 成就奖励模板::成就信息() const {
  auto& set = 成就().Date;
  auto it = set.find(成就索引);
  return it == set.end() ? nullptr : &it->second;
}

// The label and the claim both use this: a stored -50 shows and pays 0.
std::int32_t 成就奖励模板::Fun_应付奖励(const Zdy_成就信息& 信息) {
  return 信息.成就奖励 > 0 ? 信息.成就奖励 : 0;
}

std::string 成就奖励模板::Fun_进度文本(float 值) {
  if (值 == 0 || !std::isfinite(值)) return "0";  // also -0
  // The shortest digits that read back as the float, written out plainly.
  return PlainText(值);
}

void 成就奖励模板::Fun_初始化(std::int32_t 索引) {
  成就索引 = 索引;
  // One refresh per row: a row bound again (or back from the pool) drops the one it had.
  if (刷新计时_) engine().loop().Cancel(刷新计时_);
  // Cleared before the early return below, so a row without a record keeps no cancelled id.
  刷新计时_ = 0;
  const Zdy_成就信息* r = 成就信息();
  if (!r) return;
  SetText("Text_成就", r->成就名称);
  SetText("Text_奖励", fmt::format("奖励：{}￥", Fun_应付奖励(*r)));
  Fun_成就更新();
  Fun_成就检测();
  刷新计时_ = Every(kRefreshSeconds, [this] { Fun_成就更新(); });
}

void 成就奖励模板::Fun_成就更新() {
  Fun_成就检测();
  Zdy_成就信息* r = 成就信息();
  if (!r) return;
  const bool reached = r->已完目标 >= r->成就目标;
  // The cap is written into the store: 120 against a target of 100 becomes 100.
  if (reached) r->已完目标 = r->成就目标;
  Show(*this, "Image_红点", reached);
  SetText("Text_进度", fmt::format("进度：{}/{}", Fun_进度文本(r->已完目标), Fun_进度文本(r->成就目标)));
}

void 成就奖励模板::Fun_成就检测() {
  const Zdy_成就信息* r = 成就信息();
  Show(*this, "Image_已完成", r && r->已完目标 >= r->成就目标 && r->是否领取奖励);
}

void 成就奖励模板::Fun_领取奖励() {
  Zdy_成就信息* r = 成就信息();
  if (!r) return;
  if (r->已完目标 < r->成就目标) {
    feedback::Say("还没有到达领取的条件哦!");
    return;
  }
  if (r->是否领取奖励) return;
  const std::int32_t paid = Fun_应付奖励(*r);
  auto& player = 玩家().Date;
  player.金币Ex(player.金币Ex() + paid);
  // Set with the payment, so a second press stops at the check above.
  r->是否领取奖励 = true;
  feedback::Say(fmt::format("恭喜获得奖励 {}￥", paid));
  Fun_成就检测();
}

CARTLINE_PANEL(成就奖励模板);
