#pragma once
// The cart upgrade window: one row per cart type of the catalogue, locked types included, in a
// scrolling list. The rows come from the pool and go back to it when the window goes.
#include <string>

#include "ui/panel_base.h"
#include "ui/panel_names.h"
#include "ui/row_list.h"
#include "windows/cart_upgrade_row.h"

class 升级矿车窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k升级矿车窗口;

  void OnFirstFrame() override;
  void OnDestroy() override;
  void OnClick(const std::string& btnName) override;

  // One row per cart type, named "升级矿车模板_<id>".
  RowList<升级矿车模板> rows{"Scroll View/Viewport/Content"};
};
