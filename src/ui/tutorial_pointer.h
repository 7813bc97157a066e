#pragma once
// The tutorial pointer: a small hand on a UI object that nudges twice towards the lower left and goes
// away again after two seconds, or when it is closed. Its object is reused through the pool; only the
// pointer shown last is remembered. Kept for the game's future use: no screen points at anything yet.
#include <string>

#include "platform/tree/node.h"
#include "platform/tree/tween.h"

class Mod_新手引导 {
 public:
  const std::string Path = "常用/新手引导";

  void Fun_引导(Node* 父节点);
  // Stops the nudging where it is and gives the pointer back at once; nothing if it has gone already.
  void Fun_关闭引导();

  Sequence twe;
  Weak<Node> zz;

 private:
  void GiveBack(Node* obj);
};
