#pragma once
// A note from the developer to the players, opened from the function bar.
#include "ui/panel_names.h"
#include "windows/text_window.h"

class 作者的话 : public Mod_文本窗口 {
 public:
  static constexpr const char* kPath = panel_names::k作者的话;
  static constexpr const char* kText = "Res/作者的话";
  作者的话() : Mod_文本窗口(kText) {}
};
