#pragma once
// The keyboard on the front box or window (a message, a confirmation, the privacy policy, a management
// window; the game screen when none is open):
//   Return, Space press the button that has the focus, else its default button: 确定 or 同意
//                 (Button_确定), or the 确定 at the foot of a message or window (Button_关闭2);
//   Tab           moves the focus to its next button (Shift+Tab: the one before), shown by a ring.
// The focus is dropped whenever another box or window comes to the front. (Escape, which closes the
// front box or window as its ✕ does, is the app's back key.)
#include "platform/tree/node.h"
#include "platform/tree/widgets.h"

class KeyboardNavigation {
 public:
  void Confirm();
  void MoveFocus(bool backwards);
  // The button that has the focus, or null.
  Button* focused() const;

 private:
  void Focus(Button* button);

  Weak<Node> front_;  // the panel the focus belongs to
  Weak<Button> focus_;
  Weak<Node> ring_;
};
