/*
 * Each key press searches the layers afresh for the front panel and its pressable buttons, so no
 * list of buttons is kept between presses. Tab stores the panel and the chosen button as weak
 * references, and Confirm trusts that pair only while the panel is still in front and the button
 * still pressable. Otherwise it falls back to the panel's default button.
 */
#include "ui/keyboard_navigation.h"

#include <algorithm>
#include <vector>

#include "ui/mod_singleton.h"
#include "ui/panel_base.h"
#include "ui/ui_manager.h"

namespace {

// The buttons a player could press now under a node, in the order the window lays them out.
void CollectButtons(Node* node, std::vector<Button*>& out) {
  // An inactive node hides its whole subtree, while a disabled button is left out but its children
  // are still visited.
  if (!node->ActiveInHierarchy()) return;
  if (auto* button = node->GetComponent<Button>(); button && button->interactable) out.push_back(button);
  for (size_t i = 0; i < node->ChildCount(); ++i) CollectButtons(node->Child(i), out);
}

Button* Named(const std::vector<Button*>& buttons, const char* name) {
  auto it = std::find_if(buttons.begin(), buttons.end(), [&](Button* b) { return b->node().name() == name; });
  return it == buttons.end() ? nullptr : *it;
}

struct Front {
  Node* panel = nullptr;
  std::vector<Button*> buttons;
  Button* default_button = nullptr;
};

// The front box or window: layer by layer from the front, the last shown panel that has a default or
// a close button; behind them all, the game screen itself.
Front FindFront() {
  auto& ui = Mod_单例模式<Mod_ui管理器>::GetInstance();
  Front screen;
  for (枚举_UI层级 layer : {枚举_UI层级::System, 枚举_UI层级::Top, 枚举_UI层级::Mid, 枚举_UI层级::Bot}) {
    Node* father = ui.GetLayerFather(layer);
    // Counts down from the last child; a missing layer gives zero rounds.
    for (size_t i = father ? father->ChildCount() : 0; i-- > 0;) {
      Node* child = father->Child(i);
      if (!child->ActiveInHierarchy() || !child->GetComponent<Mod_ui基类>()) continue;
      Front front;
      front.panel = child;
      CollectButtons(child, front.buttons);
      front.default_button = Named(front.buttons, "Button_确定");
      // Only pressable buttons were collected, so a disabled Button_确定 also falls through to this
      // one.
      if (!front.default_button) front.default_button = Named(front.buttons, "Button_关闭2");
      if (front.default_button || Named(front.buttons, "Button_关闭")) return front;
      // Keeps the frontmost panel without such buttons; a later one, further back, does not
      // replace it.
      if (!screen.panel) screen = std::move(front);
    }
  }
  return screen;
}

}  // namespace

Button* KeyboardNavigation::focused() const {
  return focus_.get();
}

void KeyboardNavigation::Focus(Button* button) {
  // The old ring goes first, so at most one is shown.
  if (Node* ring = ring_.get()) ring->Destroy();
  focus_ = button;
  ring_ = nullptr;
  if (!button) return;
  // A yellow frame a little outside the button, drawn over it, taking no presses.
  Node* ring = button->node().AddChild("键盘焦点");
  ring->rect.Stretch();
  // On top of the stretched size: 12 units wider and taller than the button.
  ring->rect.size_delta = {12, 12};
  struct Edge {
    Vec2 anchor_min, anchor_max, pivot, size;
  };
  for (const Edge& e : {Edge{{0, 1}, {1, 1}, {0.5f, 1}, {0, 4}}, Edge{{0, 0}, {1, 0}, {0.5f, 0}, {0, 4}},
                        Edge{{0, 0}, {0, 1}, {0, 0.5f}, {4, 0}}, Edge{{1, 0}, {1, 1}, {1, 0.5f}, {4, 0}}}) {
    Node* edge = ring->AddChild("边");
    edge->rect.anchor_min = e.anchor_min;
    edge->rect.anchor_max = e.anchor_max;
    edge->rect.pivot = e.pivot;
    edge->rect.anchored_position = {0, 0};
    edge->rect.size_delta = e.size;
    auto* image = edge->AddComponent<Image>();
    image->color = {1.0f, 0.85f, 0.1f, 1};
    image->raycast_target = false;
  }
  ring_ = ring;
}

void KeyboardNavigation::Confirm() {
  Front front = FindFront();
  Button* focus = focus_.get();
  // A button that was disabled or hidden since the last Tab is no longer in the list and loses the
  // focus here.
  const bool ours = front.panel == front_.get() &&
                    std::find(front.buttons.begin(), front.buttons.end(), focus) != front.buttons.end();
  Button* target = ours ? focus : front.default_button;
  if (!ours) Focus(nullptr);
  // Pressed last, since the handler may close the panel that holds the button.
  if (target) target->Press();
}

void KeyboardNavigation::MoveFocus(bool backwards) {
  Front front = FindFront();
  if (front.buttons.empty()) return Focus(nullptr);
  auto it = std::find(front.buttons.begin(), front.buttons.end(), focus_.get());
  const auto count = static_cast<std::ptrdiff_t>(front.buttons.size());
  std::ptrdiff_t index = 0;
  if (front.panel == front_.get() && it != front.buttons.end()) {
    // Adding count - 1 steps back without going negative: of 3 buttons, index 0 gives (0 + 2) % 3
    // = 2.
    index = ((it - front.buttons.begin()) + (backwards ? count - 1 : 1)) % count;
  } else if (backwards) {
    index = count - 1;
  }
  front_ = front.panel;
  Focus(front.buttons[static_cast<size_t>(index)]);
}
