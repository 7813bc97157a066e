#pragma once
// The game screen and its frame: the root panel opened on the Bot layer, the scene page, and the
// progress window that fills its bar over a given time and then closes itself.
#include <functional>

#include "ui/panel_base.h"
#include "ui/panel_names.h"

class Game : public Mod_ui基类 {};

class 场景页面 : public Mod_ui基类 {};

class 进度加载窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k进度加载窗口;
  // Fills the bar over 时间 seconds, closes the window and then calls fun.
  void Fun_初始化(int 时间, std::function<void()> fun);
};
