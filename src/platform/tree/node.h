#pragma once
// The UI object tree: named nodes with ordered children, their own and inherited active state, a layout
// rectangle, and components (the controls, and the game's panels and behaviours) that receive the
// life-cycle hooks.
//
// Hierarchy order is depth-first: a node, then its first child's subtree, then the next child's. That
// is also the drawing order, so later siblings lie on top of earlier ones.
//
// Life cycle of a component: OnCreate once when it is created (for a template, after the whole tree is
// built), OnEnable / OnDisable each time its node becomes active / inactive in the hierarchy,
// OnFirstFrame on the first frame after its creation on which its node is active (the FirstFrame stage),
// OnDestroy once when it or its node goes.
//
// Destroying a node works top down: the node is marked destroyed and its own components get their hooks
// (OnDisable if enabled, then OnDestroy); only then are its children collected, afresh, and each of them
// goes the same way. So a destroy hook still finds its subtree alive below it and may move parts of it
// out (a list gives its rows back to the pool, which deactivates them): what it moves out survives
// intact. Whatever is left, hooks' additions included, is then marked destroyed; the timers, tweens,
// pending loads and event listeners owned by those nodes and components end without running their
// completion, and the subtree is taken out of the tree at once. The memory is freed at the start of the
// next frame, so a node may destroy itself (or its window) from inside a click handler, a tween callback
// or a hook. Until then a destroyed node or component takes no new work: its After, Every, EachFrame,
// tweens and loads are refused. Destroying twice does nothing. Use Weak<T> to hold a node or component
// across frames.
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/event_bus.h"
#include "platform/frame_loop.h"
#include "platform/tree/layout.h"

using Json = nlohmann::ordered_json;

class Node;
class UiEngine;

// Shared between a node (or component) and the weak references to it; dropped when it is destroyed.
struct LifeToken {};

// A reference to a node or component that reads as null once its target has been destroyed.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* target) : ptr_(target) {
    if (target) life_ = target->Life();
  }
  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

// What the input system tells the controls. Positions are in canvas units.
// Select and Deselect: the last pressed control changes (the one that Submit goes to).
enum class PointerKind { Down, Up, Click, BeginDrag, Drag, EndDrag, Scroll, Submit, Select, Deselect };

struct PointerEvent {
  PointerKind kind = PointerKind::Click;
  Vec2 position;
  Vec2 press_position;  // where the pointer went down
  Vec2 delta;           // movement since the previous drag event
  Vec2 scroll;          // wheel or two-finger scroll amount
  Node* target = nullptr;
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Node& node() const { return *node_; }
  UiEngine& engine() const;
  // The name under which the component class was registered, when a template made it.
  const std::string& type_name() const { return type_name_; }
  bool IsDestroyed() const { return destroyed_; }
  // Whether OnEnable has run without a later OnDisable.
  bool IsEnabled() const { return enabled_; }
  // Takes this component off its node (OnDisable if enabled, OnDestroy, owned work cancelled).
  void Destroy();

  // Settings from a template, before OnCreate; only the keys present are applied, so that a nested
  // template's node can be adjusted by the node that instantiates it.
  virtual void Load(const Json& params);
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  virtual void OnDestroy() {}

  // Input: which pointer events this component reacts to, and the reaction.
  virtual bool Handles(PointerKind) const { return false; }
  virtual void OnPointer(const PointerEvent&) {}
  // Whether a press at a point of this node's rectangle stops at this node (and covers what is below).
  virtual bool TakesPresses() const { return false; }
  // Called in the Layout stage for components that set wants_layout.
  virtual void OnLayout() {}
  bool WantsLayout() const { return wants_layout; }

  // Timers owned by this component: they end when it (or its node) is destroyed or parked in the pool.
  // Once it is destroyed they are refused (0).
  TimerId After(double delay, std::function<void()> fn);
  TimerId Every(double period, std::function<void()> fn);
  TimerId EachFrame(std::function<void(double)> fn);

  // Registers this->*fn on the game's event bus until this component is destroyed (parking in the pool
  // keeps it): Listen<Event_更新金币>(&顶部页面::Fun_更新金币). A destroyed component listens to nothing.
  template <class E, class C>
  void Listen(void (C::*fn)(E&)) {
    static_assert(std::is_base_of_v<Component, C>, "Listen takes an operation of the component's class");
    if (destroyed_) return;
    C* self = static_cast<C*>(this);
    if (Bus().Register(self, fn)) listens_.push_back([self, fn] { Bus().Unregister(self, fn); });
  }

  std::shared_ptr<LifeToken> Life();

 protected:
  bool wants_layout = false;

 private:
  friend class Node;
  friend class UiEngine;
  friend class Templates;
  // OnDisable (if enabled) and OnDestroy, once; the component counts as destroyed from here on.
  void RunDestroyHooks();
  // The end of a destroyed component: its weak references read null, its listeners are unregistered.
  void Retire();

  Node* node_ = nullptr;
  std::string type_name_;
  bool created_ = false;
  bool enabled_ = false;
  bool destroyed_ = false;
  std::uint64_t created_frame_ = 0;
  std::shared_ptr<LifeToken> life_;
  std::vector<std::function<void()>> listens_;  // each unregisters one Listen
};

// Where a node lies on the canvas: its pivot's canvas position, its total scale, and its own rectangle
// around the pivot before scaling. Whole-tree passes (drawing, hit testing) carry it down the tree.
struct Placement {
  Vec2 position;
  Vec2 scale{1, 1};
  Rect local{0, 0, kCanvasWidth, kCanvasHeight};

  Rect World() const;
  // The placement of a child laid out inside this one.
  Placement Child(const RectTransform& rt) const;
  // The canvas itself, the parent of every root.
  static Placement Canvas() { return {}; }
};

class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  RectTransform rect;
  // Children are drawn and take presses only inside this node's rectangle (a scroll view's viewport).
  bool clip_children = false;
  // A root that stays when the scene changes (the canvas, the event system).
  bool keep_across_scenes = false;

  // What the template builder leaves for the layout stage (layout_groups.h).
  struct LayoutInfo {
    std::string template_path;  // set on the root of each template instance
    // The size its template gave that root, on each axis it is not stretched along (−1 on one it is):
    // a list places a pooled row at this size even after the pool's reset zeroed its corner offsets.
    Vec2 design_size;
    bool warned_empty = false;  // its 0×0 warning has been given
  };
  LayoutInfo layout_info;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  UiEngine& engine() const { return *engine_; }

  // --- Tree
  Node* parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  Node* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // A new, empty, active child at the end of the list.
  Node* AddChild(std::string name);
  // Moves this node under new_parent (at the end), or makes it a root when new_parent is null. With
  // keep_world_placement its canvas position and total scale stay as they are; otherwise its layout
  // values do. Moving a node under itself or its own descendant is refused.
  void SetParent(Node* new_parent, bool keep_world_placement = false);
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsAncestorOf(const Node* other) const;

  // "Canvas/Mid/信息框/Button_关闭": the names from the root down to this node.
  std::string Path() const;
  // A descendant by a path of child names relative to this node ("Viewport/Content").
  Node* Find(std::string_view relative_path) const;
  // The first descendant in hierarchy order with this name, active or not.
  Node* FindDescendant(std::string_view name) const;
  // The first of this node and its descendants, in hierarchy order, whose path ends with these names:
  // "具体内容/Scroll View/Viewport/Content" (whole names only; the suffix may reach above this node).
  Node* FindBySuffix(std::string_view path_suffix) const;

  // --- Active state
  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  // --- Components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AddComponent(std::unique_ptr<Component>(std::move(owned)));
    return raw;
  }
  // Attaches and creates the component: OnCreate, then OnEnable if the node is active.
  Component* AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_) {
      if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // Every T on this node and its descendants in hierarchy order; those on inactive nodes only when asked.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    Collect(out, include_inactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // --- Lifetime
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  std::shared_ptr<LifeToken> Life();

  // --- Geometry, in canvas units (see layout.h)
  Vec2 Size() const;  // width and height of this node's rectangle
  // Keeps the anchors and sets size_delta so that the rectangle gets this size.
  void SetSize(Vec2 size);
  Rect LocalRect() const;      // own rectangle around the pivot, unscaled
  Vec2 LocalPosition() const;  // the pivot in the parent's space, whose origin is the parent's pivot
  void SetLocalPosition(Vec2 position);
  Vec2 WorldPosition() const;  // the pivot on the canvas
  void SetWorldPosition(Vec2 position);
  Vec2 WorldScale() const;
  Rect WorldRect() const;
  Placement Place() const;

 private:
  friend class UiEngine;
  friend class Component;
  friend class Templates;
  Node(UiEngine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}

  template <class T>
  void Collect(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (auto& child : children_) child->Collect(out, include_inactive);
  }
  void CollectSubtree(std::vector<Node*>& out);
  // Marks this node destroyed and runs its components' destroy hooks, then its children's, top down.
  void RunDestroyHooks();
  // Runs the hooks of the first node or component of the subtree still waiting for them; false if none.
  static bool RunOneWaitingHook(const std::vector<Node*>& subtree);
  // Attaches without hooks; the template builder runs them once the whole tree exists.
  Component* Attach(std::unique_ptr<Component> component);
  std::unique_ptr<Node> Detach();
  void RefreshActive();
  std::vector<std::unique_ptr<Node>>& Siblings();

  UiEngine* engine_;
  Node* parent_ = nullptr;
  std::string name_;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroyed_ = false;
  std::shared_ptr<LifeToken> life_;
};
