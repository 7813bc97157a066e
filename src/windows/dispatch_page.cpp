#include "windows/dispatch_page.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "state/announce.h"
#include "ui/feedback.h"
#include "ui/mod_methods.h"
#include "windows/dispatch_row.h"

using feedback::Short;

void 派遣页面::OnCreate() {
  Mod_ui基类::OnCreate();
  Listen<Event_更新派遣数量>(&派遣页面::Fun_更新派遣数量);
  Listen<Event_派遣详情更新>(&派遣页面::Fun_派遣详情更新);
  // The stores announce every change of the fleet's totals, and only then are they written afresh:
  // the gold that moves with every trip changes none of them.
  Listen<Event_派遣总量变化>(&派遣页面::Fun_总量变化);
  ScrollView* strip = Fun_Get控件<ScrollView>("Scroll View");
  strip_ = strip;
  // Dragged or stepped, the arrows follow the row in view.
  strip->on_value_changed.push_back([this](Vec2) { Fun_更新箭头(); });
  rows.place = [](Node& row) {
    Mod_方法::Fun_UI位置初始化(row);
    Mod_方法::Fun_UI缩放初始化(row);
    row.SetSize({kRowWidth, kRowHeight});
  };
  // The rows outlive the page in the pool; forgetting their type keeps them from redrawing there.
  rows.recycle = [](派遣模板& row) { row.Fun_回收(); };
}

void 派遣页面::OnFirstFrame() {
  Fun_初始化();
  Fun_通知派遣详情();
}

void 派遣页面::Fun_总量变化(Event_派遣总量变化&) {
  if (ControlsGathered()) Fun_刷新合计();
}

void 派遣页面::OnEnable() {
  Mod_ui基类::OnEnable();
  if (ControlsGathered()) Fun_刷新合计();
}

void 派遣页面::OnDestroy() {
  rows.Clear();
  Mod_ui基类::OnDestroy();
}

void 派遣页面::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_上一个") {
    Fun_显示行(Fun_当前行() - 1);
  } else if (btnName == "Button_下一个") {
    Fun_显示行(Fun_当前行() + 1);
  }
}

void 派遣页面::Fun_初始化() {
  rows.Build(*this, 矿车().Date, [this](派遣模板& row, std::int32_t, Zdy_矿车信息& type) {
    row.Fun_初始化(type);
    Fun_更新箭头();
  });
  // The rows need not be there yet: each one tells every row to refresh when it arrives.
  Fun_通知派遣上限();
}

void 派遣页面::Fun_显示行(int index) {
  ScrollView* strip = strip_.get();
  if (!strip || rows.size() == 0) return;
  index = std::clamp(index, 0, static_cast<int>(rows.size()) - 1);
  strip->SetScrollOffset({static_cast<float>(index) * kRowStep, 0});
  Fun_更新箭头();
}

int 派遣页面::Fun_当前行() const {
  ScrollView* strip = strip_.get();
  if (!strip) return 0;
  // Rounds to the nearest row, so a drag of 1.4 steps counts as row 1 and one of 1.6 as row 2.
  return static_cast<int>(std::lround(strip->ScrollOffset().x / kRowStep));
}

void 派遣页面::Fun_更新箭头() {
  int current = Fun_当前行();
  int last = static_cast<int>(rows.size()) - 1;
  SetInteractable("Button_上一个", current > 0);
  SetInteractable("Button_下一个", current < last);
}

void 派遣页面::Fun_更新派遣数量(Event_更新派遣数量&) {
  // A fleet of another size carries and costs another total too.
  Fun_写车辆总数();
  Fun_写运输总量();
  Fun_通知行数量();
}

void 派遣页面::Fun_派遣详情更新(Event_派遣详情更新& e) {
  if (e.更新矿车总量) Fun_写运输总量();
  if (e.更新销售总量) Fun_写销售总量();
}

void 派遣页面::Fun_刷新合计() {
  Fun_写车辆总数();
  Fun_写运输总量();
  Fun_写销售总量();
}

void 派遣页面::Fun_写车辆总数() {
  SetText("Text_标题", fmt::format("矿车总量（{}/{}）", Short(派遣().Fun_获取总矿车数量()),
                                   Short(仓库().Date.最大可派遣)));
}

void 派遣页面::Fun_写运输总量() {
  SetText("Text_矿车总量", fmt::format("矿车装载总量：{}m³", Short(派遣().Fun_获取总装载量())));
  SetText("Text_矿车成本", fmt::format("矿车运费总和：{}￥", Short(派遣().Fun_获取运费())));
}

void 派遣页面::Fun_写销售总量() {
  SetText("Text_出售效率",
          fmt::format("商人每{}秒出售总量：{}m³", Mod_方法::Fun_小数文本(商人().Date.出售时间),
                      Short(商人().Fun_获取总出售数量())));
}

CARTLINE_PANEL(派遣页面);
