#pragma once
// The toast: a short text on a dark backdrop in the toast layer that fades out over two seconds. Its
// objects are reused through the pool. Kept for the game's future use: the game says everything in
// info boxes so far.
#include <string>

#include "platform/tree/node.h"

class Mod_toast {
 public:
  Mod_toast();

  const std::string path = "常用/toast";
  // The list node "toast" inside the UI manager's toast layer; toasts are placed under it.
  Weak<Node> toast;

  void SetText(const std::string& str);
};
