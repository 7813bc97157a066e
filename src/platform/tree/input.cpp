/*
 * Turns pointer presses, moves and releases into events for the components of nodes. PointerDown
 * hit-tests once and climbs from the hit node to fix the targets; PointerMove and PointerUp then
 * send to those stored targets wherever the pointer has gone. The targets are weak because a
 * handler may destroy nodes between events, and Deliver drops an event whose node is gone or
 * inactive. Typing goes to the focused field, while Submit also reaches the selected node.
 */
#include "platform/tree/input.h"

#include <cmath>

#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"

namespace {
PointerEvent Event(PointerKind kind, Vec2 position, Vec2 press_position, Vec2 delta = {}) {
  PointerEvent e;
  e.kind = kind;
  e.position = position;
  e.press_position = press_position;
  e.delta = delta;
  return e;
}
}  // namespace

Node* InputSystem::HandlerFor(Node* from, PointerKind kind) {
  for (Node* n = from; n; n = n->parent()) {
    for (auto& c : n->components()) {
      if (c->Handles(kind)) return n;
    }
  }
  return nullptr;
}

void InputSystem::Deliver(Node* node, PointerEvent e) {
  if (!node || node->IsDestroyed() || !node->ActiveInHierarchy()) return;
  e.target = node;
  // Every control of that node hears it; the list is copied because a handler may change the node.
  std::vector<Weak<Component>> targets;
  // Collected as weak pointers, so a component destroyed by an earlier handler is skipped below.
  for (auto& c : node->components()) {
    if (c->Handles(e.kind)) targets.emplace_back(c.get());
  }
  for (auto& weak : targets) {
    if (Component* c = weak.get()) c->OnPointer(e);
  }
}

void InputSystem::PointerDown(Vec2 position) {
  // A second press without a release first ends the old one where the pointer was last seen.
  if (down_) PointerUp(last_position_);
  Node* hit = engine_.HitTest(position);
  // A held press leaves down_ false, so the moves and the release that follow it are ignored too.
  if (presses_held && presses_held(hit)) {
    clicked_ = nullptr;
    return;
  }
  last_press_time_ = engine_.loop().Now();
  down_ = true;
  clicked_ = nullptr;
  dragging_ = false;
  press_position_ = last_position_ = position;
  down_target_ = HandlerFor(hit, PointerKind::Down);
  click_target_ = HandlerFor(hit, PointerKind::Click);
  drag_target_ = HandlerFor(hit, PointerKind::Drag);
  Node* was_selected = selected_.get();
  // Without a click handler the node that takes the press is selected; with neither, the selection
  // is cleared.
  Node* now_selected = click_target_.get() ? click_target_.get() : down_target_.get();
  if (now_selected != was_selected) {
    selected_ = now_selected;
    Deliver(HandlerFor(was_selected, PointerKind::Deselect),
            Event(PointerKind::Deselect, position, position));
    Deliver(HandlerFor(now_selected, PointerKind::Select), Event(PointerKind::Select, position, position));
  }
  // A press anywhere but on the focused field ends its edit.
  if (InputField* field = focused(); field && click_target_.get() != &field->node()) SetFocus(nullptr);
  Deliver(down_target_.get(), Event(PointerKind::Down, position, press_position_));
}

void InputSystem::PointerMove(Vec2 position) {
  if (!down_) return;
  Vec2 delta = position - last_position_;
  last_position_ = position;
  if (!dragging_) {
    Vec2 moved = position - press_position_;
    // Measured from the press point, not from the last move: with a threshold of 10, being (6, 0)
    // away is no drag yet, but (6, 8) is exactly 10 and starts one.
    if (!drag_target_.get() || std::hypot(moved.x, moved.y) < drag_threshold) return;
    dragging_ = true;
    Deliver(drag_target_.get(), Event(PointerKind::BeginDrag, position, press_position_));
    // The first Drag carries the whole way from the press, so the distance spent under the
    // threshold is not lost.
    delta = moved;
  }
  Deliver(drag_target_.get(), Event(PointerKind::Drag, position, press_position_, delta));
}

void InputSystem::PointerUp(Vec2 position) {
  if (!down_) return;
  // A release at a new place counts as a move first; that may start a drag, and then no click
  // follows.
  if (position != last_position_) PointerMove(position);
  down_ = false;
  clicked_ = nullptr;
  Deliver(down_target_.get(), Event(PointerKind::Up, position, press_position_));
  if (dragging_) {
    Deliver(drag_target_.get(), Event(PointerKind::EndDrag, position, press_position_));
  } else if (Node* target = click_target_.get();
             target && HandlerFor(engine_.HitTest(position), PointerKind::Click) == target) {
    // Noted before delivery, since the handler may destroy the node and Click still returns it.
    clicked_ = target;
    Deliver(target, Event(PointerKind::Click, position, press_position_));
  }
  dragging_ = false;
  down_target_ = click_target_ = drag_target_ = nullptr;
}

void InputSystem::Scroll(Vec2 position, Vec2 amount) {
  PointerEvent e = Event(PointerKind::Scroll, position, position);
  e.scroll = amount;
  Deliver(HandlerFor(engine_.HitTest(position), PointerKind::Scroll), e);
}

Node* InputSystem::Click(Vec2 position) {
  PointerDown(position);
  PointerUp(position);
  return clicked_;
}

Node* InputSystem::ClickNode(const Node& node) {
  if (!node.ActiveInHierarchy()) return nullptr;
  return Click(node.WorldRect().Center());
}

void InputSystem::Drag(Vec2 from, Vec2 to, int steps) {
  PointerDown(from);
  // At least one step, which also keeps the division below from dividing by zero.
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
  PointerUp(to);
}

void InputSystem::TypeText(std::string_view text) {
  if (InputField* field = focused()) field->Type(text);
}

void InputSystem::Backspace() {
  if (InputField* field = focused()) field->Backspace();
}

void InputSystem::Submit() {
  if (InputField* field = focused()) field->EndEdit();
  Deliver(HandlerFor(selected_.get(), PointerKind::Submit),
          Event(PointerKind::Submit, last_position_, last_position_));
}

void InputSystem::SetFocus(InputField* field) {
  InputField* old = focus_.get();
  if (old == field) return;
  // The focus moves before the old field is told, so its end-edit listeners already see the new
  // field as focused.
  focus_ = field;
  if (old) old->NotifyEndEdit();
  if (on_focus_changed) on_focus_changed(field);
}

void InputSystem::DropFocus() {
  focus_ = nullptr;
  if (on_focus_changed) on_focus_changed(nullptr);
}
