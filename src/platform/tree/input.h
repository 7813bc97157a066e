#pragma once
// The input system: turns pointer and keyboard input into events for the controls, through the hit test.
//
// A press goes to the topmost node that takes presses at the pointer (UiEngine::HitTest) and from there
// up the tree to the nearest node with a control that handles it, the way a label passes its press to
// the button it sits on. A click is a press and a release over the same control; a drag that passes
// drag_threshold starts a drag on the nearest draggable control (a scroll view, a slider) and the
// release then clicks nothing. The control a press lands on becomes the selected one (Select and
// Deselect events; Submit goes to it). Typing goes to the focused input field; a press elsewhere ends
// its edit.
// All positions are canvas units (see layout.h); the SDL front end converts window pixels first.
#include <functional>
#include <limits>
#include <string_view>

#include "platform/tree/node.h"

class InputField;

class InputSystem {
 public:
  explicit InputSystem(UiEngine& engine) : engine_(engine) {}

  void PointerDown(Vec2 position);
  void PointerMove(Vec2 position);
  void PointerUp(Vec2 position);
  void Scroll(Vec2 position, Vec2 amount);
  // A press and release at one point; returns the node whose controls took the click, or null. The
  // click may have destroyed that node (closing its own window): the pointer is still safe to compare
  // and read until the next frame.
  Node* Click(Vec2 position);
  // A click at the centre of a node's rectangle, through the hit test: a covered or inactive control
  // does not get it. Returns what Click returns, for the caller to compare with the node it meant.
  Node* ClickNode(const Node& node);
  // Press at from, move to to in steps, release there.
  void Drag(Vec2 from, Vec2 to, int steps = 5);

  void TypeText(std::string_view utf8_text);
  void Backspace();
  // The Enter key: ends the focused field's edit and sends Submit to the last pressed control.
  void Submit();

  InputField* focused() const { return focus_.get(); }
  // Moves the keyboard focus; the field that had it ends its edit (its end-edit listeners run).
  void SetFocus(InputField* field);
  // Drops the focus without ending the edit (its field was hidden or destroyed).
  void DropFocus();
  // Told when the focus moves, so that a phone can show or hide its keyboard.
  std::function<void(InputField*)> on_focus_changed;
  // While this answers true for the node a press would land on (null: none), the press is not taken: a
  // window on its way will cover what lies under the pointer now, and a second quick press must not
  // reach it. A press already down still ends.
  std::function<bool(Node* hit)> presses_held;
  // When the last press was taken, on the frame loop's clock (−infinity before the first): whether a
  // player is at the screen.
  double LastPressTime() const { return last_press_time_; }

  float drag_threshold = 10;

 private:
  // The nearest node from `from` upwards with a component that handles this kind.
  static Node* HandlerFor(Node* from, PointerKind kind);
  static void Deliver(Node* node, PointerEvent e);

  UiEngine& engine_;
  bool down_ = false;
  bool dragging_ = false;
  Vec2 press_position_;
  Vec2 last_position_;
  Weak<Node> down_target_;
  Weak<Node> click_target_;
  Weak<Node> drag_target_;
  Weak<Node> selected_;
  Node* clicked_ = nullptr;
  double last_press_time_ = -std::numeric_limits<double>::infinity();
  Weak<InputField> focus_;
};
