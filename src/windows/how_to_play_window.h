#pragma once
// How the game is played, from the first cart to the lottery; opened from the settings window.
#include "ui/panel_names.h"
#include "windows/text_window.h"

class 玩法窗口 : public Mod_文本窗口 {
 public:
  static constexpr const char* kPath = panel_names::k玩法窗口;
  static constexpr const char* kText = "Res/玩法说明";
  玩法窗口() : Mod_文本窗口(kText) {}
};
