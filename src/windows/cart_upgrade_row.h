#pragma once
// One row of the cart upgrade list: a cart type's name, level and the price of its current level, and
// a bulk level-up by the number of levels typed into the row. The row works on the catalogue's own
// record, so a level-up reaches every cart of the type at once.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/bigint.h"
#include "ui/panel_base.h"
#include "ui/panel_names.h"

struct Zdy_矿车信息;

class 升级矿车模板 : public Mod_ui基类 {
 public:
  // The row template, also the pool bucket of the rows (see RowList).
  static constexpr const char* kPath = panel_names::k升级矿车模板;
  // What an empty field stands for, and what the record holds for "nothing typed".
  static constexpr std::int32_t kDefaultStep = 100;
  // The range the help names.
  static constexpr std::int32_t k最大步数 = 99999;
  static constexpr double kBusyTime = 0.2;
  static constexpr const char* kBusyLabel = "升级中……";

  void OnClick(const std::string& btnName) override;

  // Binds the row to a cart type (the catalogue's record) and shows it.
  void Fun_初始化(Zdy_矿车信息& 信息);
  void Fun_更新信息();
  // Raises the level by the typed step at once, or not at all.
  void Fun_一键升级();
  void Fun_查看详情();

  Zdy_矿车信息* 矿车信息 = nullptr;
};
