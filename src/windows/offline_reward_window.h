#pragma once
// The offline reward window: the ore the fleet dug while the game was closed, taken into the warehouse
// as it is or five-fold after a rewarded video. What is paid is what lies unclaimed at the moment of
// payment, so a claim made while the video plays leaves the video nothing to multiply.
#include <string>

#include "platform/bigint.h"
#include "ui/panel_base.h"
#include "ui/panel_names.h"

class Mod_广告冷却;
struct Zdy_挂机信息;

class 挂机奖励窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k挂机奖励窗口;
  static constexpr int kFiveFold = 5;
  static constexpr const char* kNothingText = "没有挂机奖励领取！！！";

  void OnFirstFrame() override;
  void OnClick(const std::string& btnName) override;

  // Rewrites the three texts from the record.
  void Fun_初始化();
  // Whether anything is unclaimed; says so when nothing is.
  bool Fun_是否可领取();
  // Pays the unclaimed ore (five-fold or not) and rewrites the texts.
  void Fun_领取奖励(bool 是否五倍);
  // The payment on the records alone, so that a video that pays out after the window closed still
  // pays: the unclaimed ore of this moment (times five) into the warehouse, its excess outside. With
  // nothing unclaimed it pays nothing and says so. Answers what was paid.
  static BigInt Fun_发放奖励(bool 是否五倍);

  Zdy_挂机信息* 挂机信息 = nullptr;
  Mod_广告冷却* 五倍领取 = nullptr;
  BigInt M_领取数量 = 0;

 private:
  void Fun_五倍领取();
};
