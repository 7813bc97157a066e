#pragma once
// The all-cleared window, after the last site: start over from nothing, or play the sites again with
// everything else kept.
#include <string>

#include "ui/panel_base.h"
#include "ui/panel_names.h"
#include "ui/ui_manager.h"

class 通关窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k通关窗口;
  static constexpr 枚举_UI层级 kLayer = 枚举_UI层级::System;
  // The endless mode's save has this long to reach the disk before the game starts again from it.
  static constexpr double kRestartDelay = 1.0;

  void OnClick(const std::string& btnName) override;

  // Every site back to its new-game size with nothing dug, the first site current, saved; gold, carts,
  // warehouse and merchants stay. The game starts again in place a second later.
  void Fun_无尽模式();
};
