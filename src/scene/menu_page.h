#pragma once
// The menu page at the foot of the game screen: the buttons that open the management windows, and the
// merchants' selling tick, the game's main source of gold. Every selling interval the merchants take
// stored ore out of the warehouse and pay the price for each cubic metre.
#include <string>

#include "platform/bigint.h"
#include "state/warehouse.h"
#include "ui/panel_base.h"

class 菜单页面 : public Mod_ui基类 {
 public:
  void OnFirstFrame() override;
  void OnClick(const std::string& btnName) override;

  // Starts the selling tick: every 0.1 s until the page is destroyed, a sale once an interval is full.
  void Fun_出售矿石();

  // What one sale moves: the smaller of the stored ore and what the merchants sell per interval, never
  // below zero, so that a negative merchant count or efficiency (or a negative store) cannot make ore
  // out of nothing or take gold.
  static BigInt Fun_出售数量(const BigInt& 已存, const BigInt& 可出售);
  // Whether one of the day's achievements has reached its target and waits to be claimed: the red dot
  // on Button_成就奖励, checked every second.
  static bool Fun_有可领取的成就();
  void Fun_检测_成就奖励();
  // Whole 0.1 s ticks in a selling interval of 出售时间 seconds.
  static long long Fun_出售间隔(float 出售时间);

  Zdy_仓库信息* 仓库信息 = nullptr;
  // Ticks since the last sale. Counted in whole ticks: a float sum of 0.1 s steps falls short of 6.0
  // and sells once every 6.1 s instead of 6.
  long long 临时时间 = 0;

 private:
  void Tick();
  void Fun_出售();
};
