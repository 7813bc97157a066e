/*
 * Runs the life cycle of components and nodes, moves nodes about the tree, finds them by name and
 * computes where they lie on the canvas. A node owns its children and components through
 * unique_ptr, and a root is owned by the engine's list, so moving or destroying one means taking
 * its pointer out of one list and handing it on. Changes to the tree's structure or active state
 * are reported through TreeChanged, so that lookups cached against the tree version can be
 * renewed. Destruction keeps a fixed order: hooks, retirement, cancelling of owned work, removal
 * from the list, then Bury. Geometry is not cached; each query walks up through the parents.
 */
#include "platform/tree/node.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/dev_log.h"
#include "platform/tree/ui_engine.h"

// ---------------------------------------------------------------- Component

UiEngine& Component::engine() const {
  return node_->engine();
}

void Component::Load(const Json&) {}

// The token is made on first request, so an object nobody refers to weakly costs no allocation.
// After Retire has dropped it, destroyed_ prevents a new one, and a Weak made from a retired
// component reads null from the start.
std::shared_ptr<LifeToken> Component::Life() {
  if (!life_ && !destroyed_) life_ = std::make_shared<LifeToken>();
  return life_;
}

void Component::RunDestroyHooks() {
  if (destroyed_) return;
  // Set before the hooks run, so a hook that calls Destroy on its own component returns at once
  // instead of running the hooks again.
  destroyed_ = true;
  if (enabled_) {
    enabled_ = false;
    OnDisable();
  }
  // A component that was attached but never created gets no OnDestroy, which keeps the two hooks
  // paired.
  if (created_) OnDestroy();
}

void Component::Retire() {
  destroyed_ = true;
  enabled_ = false;
  life_.reset();
  // The list is emptied before the callbacks run, so they work from a local copy and a second
  // Retire finds nothing left to unregister.
  auto listens = std::move(listens_);
  listens_.clear();
  for (auto& unregister : listens) unregister();
}

void Component::Destroy() {
  if (destroyed_) return;
  RunDestroyHooks();
  Retire();
  engine().CancelOwners({this}, true);
  engine().TreeChanged();
  auto& list = node_->components_;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
  if (it == list.end()) return;  // its node is going too and keeps it until then
  // Ownership passes to Bury rather than ending here, because this function may have been called
  // from one of the component's own methods, which still has to return.
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  engine().Bury(std::move(owned));
}

TimerId Component::After(double delay, std::function<void()> fn) {
  if (destroyed_) return 0;
  return engine().loop().After(this, delay, std::move(fn));
}

TimerId Component::Every(double period, std::function<void()> fn) {
  if (destroyed_) return 0;
  return engine().loop().Every(this, period, std::move(fn));
}

TimerId Component::EachFrame(std::function<void(double)> fn) {
  if (destroyed_) return 0;
  return engine().loop().EachFrame(this, std::move(fn));
}

// ---------------------------------------------------------------- Placement

Rect Placement::World() const {
  // Both edges are transformed and then sorted, because a negative scale swaps them. With
  // position.x 100, scale.x -2 and a local rectangle from -10 to 30, x0 is 120 and x1 is 40,
  // giving x 40 and width 80.
  float x0 = position.x + scale.x * local.x;
  float x1 = position.x + scale.x * local.Right();
  float y0 = position.y + scale.y * local.y;
  float y1 = position.y + scale.y * local.Top();
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

namespace {
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
  return a + (b - a) * t;
}

// The pivot of a node with these layout values, in its parent's space.
Vec2 LocalPivot(const Rect& parent_local, const RectTransform& rt) {
  // The pivot picks the point between the two anchors that the node hangs from. In a parent 200
  // wide whose local x is -100, anchors 0 and 1 with pivot 0.25 give -100 + 200 * 0.25 = -50; an
  // anchored_position of 5 makes it -45.
  Vec2 anchor = Lerp(rt.anchor_min, rt.anchor_max, rt.pivot);
  return Vec2{parent_local.x, parent_local.y} + Vec2{parent_local.w, parent_local.h} * anchor +
         rt.anchored_position;
}

// The pivot becomes the origin: a size of 80 by 20 with pivot (0.5, 1) gives x -40, y -20, width
// 80, height 20.
Rect RectAroundPivot(Vec2 size, Vec2 pivot) {
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}
}  // namespace

Placement Placement::Child(const RectTransform& rt) const {
  Placement p;
  // The size comes from the parent's unscaled rectangle; scale enters only through position and
  // p.scale, so it is not applied twice.
  Vec2 size = rt.Size({local.w, local.h});
  p.local = RectAroundPivot(size, rt.pivot);
  p.position = position + scale * LocalPivot(local, rt);
  p.scale = scale * rt.local_scale;
  return p;
}

// ---------------------------------------------------------------- Node: tree

Node::~Node() = default;

std::shared_ptr<LifeToken> Node::Life() {
  if (!life_ && !destroyed_) life_ = std::make_shared<LifeToken>();
  return life_;
}

Node* Node::AddChild(std::string name) {
  // Plain new is used because the constructor is private, which std::make_unique could not reach.
  std::unique_ptr<Node> child(new Node(engine_, std::move(name)));
  child->parent_ = this;
  child->active_in_hierarchy_ = active_in_hierarchy_;
  // A child added under a destroyed node is born destroyed, so it gets no hooks and goes with its
  // parent.
  child->destroyed_ = destroyed_;
  children_.push_back(std::move(child));
  engine_->TreeChanged();
  return children_.back().get();
}

std::vector<std::unique_ptr<Node>>& Node::Siblings() {
  return parent_ ? parent_->children_ : engine_->roots();
}

std::unique_ptr<Node> Node::Detach() {
  // The list must be fetched while parent_ still names the old parent, since Siblings chooses by
  // it. The caller then holds the only owner and has to store it or bury it.
  auto& list = Siblings();
  auto it = std::find_if(list.begin(), list.end(), [this](auto& n) { return n.get() == this; });
  if (it == list.end()) return nullptr;  // already taken out (a buried root)
  std::unique_ptr<Node> owned = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  engine_->TreeChanged();
  return owned;
}

bool Node::IsAncestorOf(const Node* other) const {
  for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_) {
    if (n == this) return true;
  }
  return false;
}

void Node::SetParent(Node* new_parent, bool keep_world_placement) {
  if (destroyed_ || new_parent == this || IsAncestorOf(new_parent)) {
    // new_parent cannot be null here: for a live node this branch needs it to be the node itself
    // or one of its descendants.
    if (!destroyed_) devlog::Error("{} cannot be moved under {}", Path(), new_parent->Path());
    return;
  }
  if (new_parent && new_parent->destroyed_) return;
  // Read before Detach, because both values are computed through the old parent.
  Vec2 world_position = WorldPosition();
  Vec2 world_scale = WorldScale();
  std::unique_ptr<Node> owned = Detach();
  parent_ = new_parent;
  Siblings().push_back(std::move(owned));
  engine_->TreeChanged();
  if (keep_world_placement) {
    Vec2 parent_scale = new_parent ? new_parent->WorldScale() : Vec2{1, 1};
    // An axis on which the parent's scale is zero cannot be divided out and keeps its local scale.
    // Otherwise a world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
    if (parent_scale.x != 0) rect.local_scale.x = world_scale.x / parent_scale.x;
    if (parent_scale.y != 0) rect.local_scale.y = world_scale.y / parent_scale.y;
    SetWorldPosition(world_position);
  }
  // The new parent may differ from the old one in active state, so the flags are worked out again
  // and the enable hooks follow.
  RefreshActive();
}

size_t Node::SiblingIndex() const {
  auto& list = const_cast<Node*>(this)->Siblings();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return i;
  }
  return 0;
}

void Node::SetSiblingIndex(size_t index) {
  if (destroyed_) return;
  auto& list = Siblings();
  size_t from = SiblingIndex();
  // The index is the final position, counted after the node has been taken out: moving A to 1 in
  // A, B, C gives B, A, C. Larger values are cut to the last place.
  index = std::min(index, list.size() - 1);
  std::unique_ptr<Node> owned = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(owned));
  engine_->TreeChanged();
}

void Node::SetAsLastSibling() {
  SetSiblingIndex(Siblings().size() - 1);
}
void Node::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

std::string Node::Path() const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name_;
  }
  return path;
}

namespace {
// Empty parts are dropped, so "/a//b" gives "a" and "b". The parts are views into the caller's
// text and must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    // Without this break the last part would repeat for ever, since npos + 1 wraps to 0 and
    // remove_prefix would then take nothing away.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}
}  // namespace

// Each step commits to the first child with the name and does not go back: if only the second of
// two "Row" children holds "Icon", "Row/Icon" gives null. An empty path gives this node itself.
Node* Node::Find(std::string_view relative_path) const {
  const Node* at = this;
  for (std::string_view part : SplitPath(relative_path)) {
    const Node* next = nullptr;
    for (auto& child : at->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Node*>(at);
}

Node* Node::FindDescendant(std::string_view name) const {
  for (auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (Node* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

namespace {
bool PathEndsWith(const Node* n, const std::vector<std::string_view>& parts) {
  // Compares from the last name upwards while climbing the parents, so a suffix longer than the
  // node's chain fails when n runs out.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it, n = n->parent()) {
    if (!n || n->name() != *it) return false;
  }
  return true;
}

const Node* FindSuffixIn(const Node* n, const std::vector<std::string_view>& parts) {
  if (PathEndsWith(n, parts)) return n;
  for (size_t i = 0; i < n->ChildCount(); ++i) {
    if (const Node* found = FindSuffixIn(n->Child(i), parts)) return found;
  }
  return nullptr;
}
}  // namespace

Node* Node::FindBySuffix(std::string_view path_suffix) const {
  auto parts = SplitPath(path_suffix);
  // An empty list of names would match any node, so it is turned away here.
  if (parts.empty()) return nullptr;
  return const_cast<Node*>(FindSuffixIn(this, parts));
}

void Node::CollectSubtree(std::vector<Node*>& out) {
  out.push_back(this);
  for (auto& child : children_) child->CollectSubtree(out);
}

// ---------------------------------------------------------------- Node: active state and components

void Node::SetActive(bool active) {
  if (destroyed_ || active_self_ == active) return;
  active_self_ = active;
  RefreshActive();
}

void Node::RefreshActive() {
  // The flags of the whole subtree change first, then the hooks run; a hook that changes the tree again
  // is seen by the checks below, so every component ends with the hook matching its node's state.
  engine_->TreeChanged();
  std::vector<Node*> subtree;
  CollectSubtree(subtree);
  std::vector<Component*> flipped;
  for (Node* n : subtree) {
    // CollectSubtree lists parents before their children, so the parent's flag is already up to
    // date when a child reads it.
    bool now = n->active_self_ && (n->parent_ ? n->parent_->active_in_hierarchy_ : true);
    if (now == n->active_in_hierarchy_) continue;
    n->active_in_hierarchy_ = now;
    for (auto& c : n->components_) flipped.push_back(c.get());
  }
  for (Component* c : flipped) {
    // Components not yet created are skipped because their creation step looks after the first
    // OnEnable.
    if (c->destroyed_ || !c->created_) continue;
    bool active = c->node_->active_in_hierarchy_;
    if (active && !c->enabled_) {
      c->enabled_ = true;
      c->OnEnable();
    } else if (!active && c->enabled_) {
      c->enabled_ = false;
      c->OnDisable();
    }
  }
}

Component* Node::Attach(std::unique_ptr<Component> component) {
  component->node_ = this;
  components_.push_back(std::move(component));
  engine_->TreeChanged();
  return components_.back().get();
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
  Component* c = Attach(std::move(component));
  if (destroyed_) {
    c->destroyed_ = true;  // goes with its node, without hooks
  } else {
    engine_->RunCreationHooks({c});
  }
  return c;
}

void Node::RunDestroyHooks() {
  destroyed_ = true;
  // Hooks may add, destroy or move components and children; nothing is freed before the next frame, so
  // the pointers stay valid, and the flags tell what is still to do.
  std::vector<Component*> own;
  for (auto& c : components_) own.push_back(c.get());
  for (Component* c : own) c->RunDestroyHooks();
  std::vector<Node*> children;
  for (auto& child : children_) children.push_back(child.get());
  for (Node* child : children) {
    // A child that an earlier hook moved out (into the pool) is no longer ours to destroy.
    if (child->parent_ == this && !child->destroyed_) child->RunDestroyHooks();
  }
}

// Stops after one hook run because that run may have changed the tree and made the list stale;
// Destroy collects the subtree again before the next call.
bool Node::RunOneWaitingHook(const std::vector<Node*>& subtree) {
  for (Node* n : subtree) {
    if (!n->destroyed_) {
      n->RunDestroyHooks();
      return true;
    }
    for (auto& c : n->components_) {
      if (!c->destroyed_) {
        c->RunDestroyHooks();
        return true;
      }
    }
  }
  return false;
}

void Node::Destroy() {
  if (destroyed_) return;
  RunDestroyHooks();
  // A hook that destroyed an ancestor has already taken this subtree's work away, but parts of it may
  // still wait for their hooks: they run now. What hooks added to nodes already done goes without hooks.
  std::vector<Node*> subtree;
  while (true) {
    subtree.clear();
    CollectSubtree(subtree);
    if (!RunOneWaitingHook(subtree)) break;
  }
  std::unordered_set<Owner> owners;
  for (Node* n : subtree) {
    // Retirement waits until no hook is left to run, so weak references within the subtree stay
    // readable during the hooks. Setting destroyed_ again also covers whatever the hooks added.
    n->destroyed_ = true;
    n->active_in_hierarchy_ = false;
    n->life_.reset();
    owners.insert(n);
    for (auto& c : n->components_) {
      c->Retire();
      owners.insert(c.get());
    }
  }
  engine_->TreeChanged();
  engine_->CancelOwners(owners, true);
  if (auto owned = Detach()) engine_->Bury(std::move(owned));
}

// ---------------------------------------------------------------- Node: geometry

Placement Node::Place() const {
  Placement parent = parent_ ? parent_->Place() : Placement::Canvas();
  return parent.Child(rect);
}

Vec2 Node::Size() const {
  Vec2 parent_size = parent_ ? parent_->Size() : Vec2{kCanvasWidth, kCanvasHeight};
  return rect.Size(parent_size);
}

void Node::SetSize(Vec2 size) {
  // Adding the difference leaves the part of the size that comes from the anchors alone: going
  // from 300 to 120 with a size_delta of -20 gives -200.
  rect.size_delta = rect.size_delta + (size - Size());
}

Rect Node::LocalRect() const {
  return RectAroundPivot(Size(), rect.pivot);
}

Vec2 Node::LocalPosition() const {
  Rect parent_local = parent_ ? parent_->LocalRect() : Placement::Canvas().local;
  return LocalPivot(parent_local, rect);
}

void Node::SetLocalPosition(Vec2 position) {
  // The anchors' share of the position stays, and only the offset takes up the difference: from 40
  // to 55 with an offset of 10 gives 25.
  rect.anchored_position += position - LocalPosition();
}

Vec2 Node::WorldPosition() const {
  return Place().position;
}

void Node::SetWorldPosition(Vec2 position) {
  Placement parent = parent_ ? parent_->Place() : Placement::Canvas();
  Vec2 offset = position - parent.position;
  // Starting from the current position lets an axis with zero parent scale stay where it is.
  // Otherwise a target of 160 under a parent at 100 with scale 2 becomes a local 30.
  Vec2 local = LocalPosition();
  if (parent.scale.x != 0) local.x = offset.x / parent.scale.x;
  if (parent.scale.y != 0) local.y = offset.y / parent.scale.y;
  SetLocalPosition(local);
}

Vec2 Node::WorldScale() const {
  return Place().scale;
}

Rect Node::WorldRect() const {
  return Place().World();
}
