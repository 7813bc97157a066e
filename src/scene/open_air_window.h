#pragma once
// The open-air warehouse window: the ore that did not fit into the warehouse. It can be brought in
// (half of what is moved is lost) or, after a rewarded video, sold off at the open-air price, which
// can be re-rolled for 一亿 gold.
#include <string>

#include "platform/bigint.h"
#include "ui/panel_base.h"
#include "ui/panel_names.h"

class Mod_广告冷却;
struct Zdy_仓库信息;

class 露天仓库窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k露天仓库窗口;
  static constexpr int kLossPercent = 50;

  void OnFirstFrame() override;
  void OnClick(const std::string& btnName) override;

  // Rewrites every text from the records.
  void Fun_初始化();
  // Moves what fits of the open-air ore into the warehouse; without 是否无损 half of it is lost.
  void Fun_提取矿石(bool 是否无损);
  // Whether anything lies outside; says so when nothing does.
  bool Fun_是否有数量出售();
  // Sells the whole pile at the open-air price (the reward of the video). It changes records only, so
  // that a reward arriving after the window closed still pays.
  static void Fun_全部出售();
  // A new open-air price for 一亿 gold.
  void Fun_刷新价格();

  // Why the extraction would move nothing as the records stand now (the window says so), or empty.
  static std::string Fun_提取拒绝(const Zdy_仓库信息& w);
  // The room left in the warehouse, never below zero.
  static BigInt FreeRoom(const Zdy_仓库信息& w);

  Zdy_仓库信息* 仓库信息 = nullptr;
  Mod_广告冷却* 全部出售 = nullptr;
};
