#pragma once
// The floating text: a short coloured text that rises and grows above a UI object and is gone after one
// second ("+1000 金币" over the button that earned it). It is drawn on the topmost layer with a dark
// outline, starts just above its control, and stays inside the screen: a text too long for the screen
// is drawn smaller. Its objects are reused through the pool.
#include <cstdint>
#include <string>

class Node;

enum class 枚举_飘字位置 : std::int32_t { right = 0, left = 1, centre = 2, random = 3 };

class Mod_飘字 {
 public:
  const std::string Path = "常用/飘字";

  // 颜色 is a hexadecimal colour without "#" ("E53C3C"). 是否加粗 is not applied: the template's style
  // stays, so every floating text of the game reads the same.
  void SetText(const std::string& str, Node* 父节点, const std::string& 颜色, int 大小, bool 是否加粗,
               枚举_飘字位置 位置);
};
