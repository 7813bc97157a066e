#pragma once
// The info box: the game's way of telling the player something ("存档已保存!!!"). Every message goes to
// the developer log first, as "信息框: <text>", which bug reports and tests read. When the UI is up, a
// new box opens on the System layer for each message, so several can be stacked; the player closes
// each with its ✕ or its 确定 button. Without the UI (the state tool, state tests) the log line is all.
#include <string>

#include "ui/panel_base.h"

// The box itself: "Text_内容" shows the message; "Button_关闭" and "Button_关闭2" close it, as they
// close every panel.
class 信息框 : public Mod_ui基类 {
 public:
  void Fun_setText(const std::string& str);
};

class Mod_信息框 {
 public:
  const std::string Path = "常用/信息框";

  void SetText(const std::string& str);
};
