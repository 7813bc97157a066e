/*
 * Takes gold and title events and turns them into the bar's texts. A gold event queues its amount
 * and marks the total dirty; the layout stage then writes the total once, however many events
 * came. Two repeating ticks, started on the first frame, drain the queues into the plus and minus
 * labels.
 */
#include "scene/top_bar.h"

#include "platform/event_bus.h"
#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "state/announce.h"
#include "ui/mod_methods.h"
#include "ui/panel_names.h"
#include "ui/ui_manager.h"

CARTLINE_PANEL(顶部页面);

顶部页面::顶部页面() : 玩家信息(玩家().Date) {
  wants_layout = true;
}

void 顶部页面::OnCreate() {
  Mod_ui基类::OnCreate();
  Listen<Event_更新金币>(&顶部页面::Fun_更新金币);
  Listen<Event_更新标题>(&顶部页面::Fun_更新标题);
}

void 顶部页面::OnFirstFrame() {
  gold_text_ = Fun_Get控件<Text>("Text_金币数量");
  Fun_通知金币重绘();
  Fun_金币反馈();
}

void 顶部页面::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_设置") {
    Mod_单例模式<Mod_ui管理器>::GetInstance().ShowPanel<Mod_ui基类>(panel_names::k设置窗口, 枚举_UI层级::Mid);
  }
}

void 顶部页面::Fun_更新金币(Event_更新金币& e) {
  // Zero takes the minus branch, adding nothing to that label's sum.
  if (e.增多减少 > 0) {
    队列_金币反馈_加.push_back(e.增多减少);
  } else {
    队列_金币反馈_减.push_back(-e.增多减少);
  }
  gold_dirty_ = true;
}

void 顶部页面::Fun_更新标题(Event_更新标题& e) {
  SetText("Text_标题", e.title.value_or(""));
}

void 顶部页面::OnLayout() {
  if (gold_dirty_) WriteGold();
}

void 顶部页面::WriteGold() {
  gold_dirty_ = false;
  if (!gold_text_) return;
  gold_text_->text = Mod_方法::Fun_大额数值处理(玩家信息.金币Ex());
  ++gold_writes_;
}

void 顶部页面::Fun_金币反馈() {
  Every(过度时间, [this] { Tick(加_); });
  Every(过度时间, [this] { Tick(减_); });
}

void 顶部页面::Tick(Feedback& loop) {
  BigInt sum = 0;
  for (const BigInt& amount : *loop.queue) sum += amount;
  loop.queue->clear();
  int x = loop.idle_ticks;
  if (sum != 0) {
    SetText(loop.label, loop.sign + Mod_方法::Fun_大额数值处理(sum));
    x = 0;
  }
  // The tick that shows an amount leaves idle_ticks at 1, so the next five quiet ticks read 1 to 5
  // and the fifth empties the label.
  if (x >= kDisplayTicks) {
    if (auto* label = Fun_Get控件<Text>(loop.label); !label->text.empty()) label->text.clear();
    x = 0;
  }
  loop.idle_ticks = x + 1;
}
