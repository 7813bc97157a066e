#pragma once
// The details sheet of one cart type: every figure of the moment it was filled, on the System layer
// over whatever opened it (a cart upgrade row or a dispatch row). It is not refreshed while open.
#include <string>

#include "ui/panel_base.h"
#include "ui/panel_names.h"
#include "ui/ui_manager.h"

struct Zdy_矿车信息;

class 矿车详情窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k矿车详情窗口;
  static constexpr 枚举_UI层级 kLayer = 枚举_UI层级::System;

  // Fills the title and the nine lines of figures of this cart type.
  void SetText(const Zdy_矿车信息& 矿车信息);
  using Mod_ui基类::SetText;

  // The nine lines of the sheet, joined by line breaks (none after the last).
  static std::string Fun_详情内容(const Zdy_矿车信息& 矿车信息);
};
