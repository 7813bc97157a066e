#pragma once
// The sale dialog: a slider chooses how many carts of one type to sell, the preview shows the count
// and the gold, and the sale pays each cart's dispatch price back. One hundred carts of type 1 are
// never for sale: they are the fleet a new game starts with.
#include <cstdint>
#include <string>

#include "platform/bigint.h"
#include "ui/panel_base.h"
#include "ui/panel_names.h"

struct Zdy_矿车信息;

class 出售矿车 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k出售矿车;
  static constexpr std::int32_t kReservedType = 1;
  static constexpr std::int64_t kReserve = 100;

  void OnClick(const std::string& btnName) override;
  void OnValueChanged(const std::string& slideName, float value) override;
  void OnFirstFrame() override;

  void Fun_初始化(Zdy_矿车信息& 信息);
  void Fun_滑动更新(std::int32_t val);
  void Fun_出售矿车();

  // Carts of the type that may be sold: those in service less the reserve, never below zero.
  static std::int64_t Fun_可出售数量(const Zdy_矿车信息& 信息);
  // What a sale of `asked` carts removes: no more than may be sold, never below zero.
  static std::int64_t Fun_实际出售数量(std::int64_t asked, const Zdy_矿车信息& 信息);
  // A slider value as a whole number of carts, cut towards zero; out of the 32-bit range it saturates
  // (the cast of such a float is undefined), and a value that is not a number is none.
  static std::int32_t Fun_取整(float value);

  Zdy_矿车信息* 矿车信息 = nullptr;
  std::int32_t 出售数量 = 0;

 private:
  void Fun_预览(std::int64_t count);
  // The typed count, no more than may be sold, onto the slider and into the preview.
  void Fun_输入更新(const std::string& text);
  void Fun_显示数量();
};
