#pragma once
// The info box: the game's way of telling the player something. Every message also goes to the
// developer log as "信息框: <text>", which bug reports and tests read. Until a screen shows the box,
// the log line is all there is; the UI sets `presenter` to open the real one.
#include <functional>
#include <string>

class Mod_信息框 {
 public:
  std::function<void(const std::string&)> presenter;

  void SetText(const std::string& str);
};
