#pragma once
// The warehouse panel: how full the warehouse is, the full-warehouse and strike warnings, and a short
// "+" / "-" label for the changes of the stored ore, summed over each tenth of a second.
#include <deque>
#include <string>

#include "platform/bigint.h"
#include "state/events.h"
#include "ui/panel_base.h"

struct Zdy_仓库信息;

class 仓库 : public Mod_ui基类 {
 public:
  static constexpr const char* kFullWarning = "仓库已满，多余的矿石全部堆积在露天仓库";
  static constexpr float 过度时间 = 0.1f;  // one tick of the feedback labels
  static constexpr float 显示时间 = 0.5f;  // a label stays this long after its last change

  void OnCreate() override;
  void OnFirstFrame() override;

  // Redraws the full warning and the capacity, and queues the change for its label.
  void Fun_仓库更新(Event_仓库更新& e);
  // Shows the carts' strike warning (empty clears it).
  void Fun_仓库警告(Event_仓库警告& e);

  Zdy_仓库信息* 仓库信息 = nullptr;
  std::deque<BigInt> 队列_仓库反馈_加;
  std::deque<BigInt> 队列_仓库反馈_减;

 private:
  // One label's loop: every tick the queued amounts are summed and shown, and the label is emptied
  // once nothing has come for the display time.
  struct Feedback {
    std::deque<BigInt>* queue;
    std::string control;
    std::string sign;
    float 临时时间 = 0;
  };
  void Fun_仓库反馈();
  void Tick(Feedback& loop);
  std::string TextOf(const std::string& control);

  Feedback 加_{&队列_仓库反馈_加, "Text_反馈加", "+"};
  Feedback 减_{&队列_仓库反馈_减, "Text_反馈减", "-"};
};
