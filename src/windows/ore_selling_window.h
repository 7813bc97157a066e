#pragma once
// The merchants' window: the ore in store, the selling price and the merchants with what they sell
// per interval. Gold buys a new price, a shorter interval and many merchant levels at once; three
// video boosts add merchants, double their efficiency and fix the price at 40. The window sells
// nothing itself (the menu page's tick does); its bar only runs through one selling interval.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/bigint.h"
#include "ui/panel_base.h"
#include "ui/panel_names.h"

class Mod_广告冷却;
struct Zdy_商人信息;
struct Zdy_玩家信息;

class 出售矿石窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k出售矿石窗口;
  static constexpr std::int32_t kDefault升级等级 = 100;
  static constexpr std::int32_t k锁定价格 = 20;
  static constexpr std::int32_t k增高价格 = 40;
  static constexpr std::int32_t k翻倍效率 = 2;
  static constexpr std::int32_t k新增商人数量 = 50;
  static constexpr float k最短时间 = 0.5f;
  static constexpr float k每次减少 = 0.1f;
  static constexpr std::int64_t k刷新涨价 = 50000;
  static constexpr std::int64_t k减时涨价 = 10'000'000;  // 千万
  static constexpr double k恢复延时 = 0.2;
  static constexpr const char* k升级中 = "升级中……";

  出售矿石窗口();
  void OnFirstFrame() override;
  void OnClick(const std::string& btnName) override;

  void Fun_初始化出售();
  void Fun_更新UI();
  void slider更新();
  void Fun_刷新价格();
  void Fun_减少出售时间();
  void Fun_一键升级();
  void Fun_效率翻倍();
  void Fun_价格增高();

  // The price a re-roll draws: 1 to 20, the higher the rarer (weight 21 − price).
  static std::int32_t Fun_随机价格();

  // What the video boosts grant. They change the records only, so that a video that pays after the
  // window has closed still grants its boost.
  static void Fun_奖励新增商人();
  static void Fun_奖励效率翻倍();
  static void Fun_奖励价格增高();

  Zdy_商人信息& 商人信息;
  Zdy_玩家信息& 玩家信息;
  Mod_广告冷却* 新增商人 = nullptr;
  Mod_广告冷却* 增加效率 = nullptr;
  Mod_广告冷却* 价格增高 = nullptr;

 private:
  // The boost buttons whose effect is in force (it is permanent) take no more presses.
  void Fun_显示效率翻倍();
  void Fun_显示价格增高();
  // Takes the price in gold and raises it for the next time; refused (with the refusal, whose {} is the
  // price) without enough gold.
  bool Fun_付款(std::int64_t& price, std::int64_t rise, const char* refusal);
};
