/*
 * Turns warehouse events into text: one refreshes the capacity line and the full warning, another
 * the strike warning. Changes of the stored ore also enter a plus or minus queue, which repeating
 * ticks sum into a short-lived label. Listening begins in OnCreate and the ticks on the first
 * frame, so earlier changes wait in the queues.
 */
#include "scene/warehouse_panel.h"

#include <spdlog/fmt/fmt.h>

#include "platform/tree/widgets.h"
#include "state/announce.h"
#include "state/warehouse.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"

namespace {

// By its class: the store function of the same name would hide this panel's class.
Date_仓库信息& Store() {
  return Mod_单例模式<Date_仓库信息>::GetInstance();
}

}  // namespace

void 仓库::OnCreate() {
  Mod_ui基类::OnCreate();
  Listen<Event_仓库更新>(&仓库::Fun_仓库更新);
  Listen<Event_仓库警告>(&仓库::Fun_仓库警告);
}

void 仓库::OnFirstFrame() {
  仓库信息 = &Store().Date;
  SetText("Text_警告1", "");
  Fun_通知仓库警告();
  Fun_仓库反馈();
  Fun_通知仓库重绘();
}

std::string 仓库::TextOf(const std::string& control) {
  return Fun_Get控件<Text>(control)->text;
}

void 仓库::Fun_仓库更新(Event_仓库更新& e) {
  // Taken from the store because an event can arrive before OnFirstFrame sets 仓库信息.
  const Zdy_仓库信息& w = Store().Date;
  // Room is left only while the capacity is above the stored ore: a warehouse filled exactly is full.
  const bool full = !(w.最大容量Ex > w.已存容量Ex());
  const bool shown = !TextOf("Text_警告1").empty();
  if (full != shown) SetText("Text_警告1", full ? kFullWarning : "");
  if (e.增多减少 > 0) {
    队列_仓库反馈_加.push_back(e.增多减少);
  } else {
    // Kept as a magnitude: -30 is queued as 30, and the label's own sign goes in front.
    队列_仓库反馈_减.push_back(-e.增多减少);
  }
  SetText("Text_仓库信息", fmt::format("容量 {}/{}m³", Mod_方法::Fun_大额数值处理(w.已存容量Ex()),
                                       Mod_方法::Fun_大额数值处理(w.最大容量Ex)));
}

void 仓库::Fun_仓库警告(Event_仓库警告& e) {
  if (e.log != TextOf("Text_警告2")) SetText("Text_警告2", e.log);
}

void 仓库::Fun_仓库反馈() {
  Every(过度时间, [this] { Tick(加_); });
  Every(过度时间, [this] { Tick(减_); });
}

void 仓库::Tick(Feedback& loop) {
  BigInt sum = 0;
  for (const BigInt& amount : *loop.queue) sum += amount;
  loop.queue->clear();
  float x = loop.临时时间;
  if (sum != 0) {
    SetText(loop.control, loop.sign + Mod_方法::Fun_大额数值处理(sum));
    x = 0;
  }
  // A shown change leaves 0.1 in the timer, and each quiet tick adds 0.1 until the limit empties
  // the label.
  if (x >= 显示时间) {
    if (!TextOf(loop.control).empty()) SetText(loop.control, "");
    x = 0;
  }
  loop.临时时间 = x + 过度时间;
}

CARTLINE_PANEL(仓库);
