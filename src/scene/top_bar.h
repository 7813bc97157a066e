#pragma once
// The top bar of the game screen: the player's gold in myriad units, a short-lived "+{0}" / "-{0}" label
// for the changes of gold, the title and the settings button.
//
// A busy frame can bring hundreds of gold changes (every cart that sets off pays its freight). Each one
// is queued for its label at once, but the gold itself is written out once per frame, in the layout
// stage, so the amount is formatted and its text laid out and drawn again at most once a frame.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/bigint.h"
#include "state/events.h"
#include "state/player.h"
#include "ui/panel_base.h"

class Text;

class 顶部页面 : public Mod_ui基类 {
 public:
  顶部页面();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnClick(const std::string& btnName) override;
  // Writes the gold if it changed since the last frame.
  void OnLayout() override;

  void Fun_更新金币(Event_更新金币& e);
  void Fun_更新标题(Event_更新标题& e);
  // Starts the two feedback loops, every 0.1 s until the bar is destroyed.
  void Fun_金币反馈();

  Zdy_玩家信息& 玩家信息;
  std::deque<BigInt> 队列_金币反馈_加;
  std::deque<BigInt> 队列_金币反馈_减;

  static constexpr float 过度时间 = 0.1f;
  static constexpr float 显示时间 = 0.5f;
  // The display time in whole ticks of the loop: an idle label empties on the fifth quiet tick, where a
  // float sum of 0.1 s steps could fall just short of 0.5 and keep it a tick longer.
  static constexpr int kDisplayTicks = 5;

  // How many times the gold text was written (the frame benchmark checks it stays at one per frame).
  std::uint64_t gold_writes() const { return gold_writes_; }

 private:
  struct Feedback {
    std::deque<BigInt>* queue;
    const char* label;
    const char* sign;
    int idle_ticks = 0;  // 临时时间_1 / 临时时间_2, in ticks
  };
  void Tick(Feedback& loop);
  void WriteGold();

  Feedback 加_{&队列_金币反馈_加, "Text_反馈加", "+"};
  Feedback 减_{&队列_金币反馈_减, "Text_反馈减", "-"};
  Text* gold_text_ = nullptr;
  bool gold_dirty_ = false;
  std::uint64_t gold_writes_ = 0;
};
