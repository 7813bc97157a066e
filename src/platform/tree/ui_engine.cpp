#include "platform/tree/ui_engine.h"

#include <algorithm>

#include "platform/dev_log.h"
#include "platform/tree/layout_groups.h"
#include "platform/tree/widgets.h"

UiEngine::UiEngine(FrameLoop& loop)
    : loop_(loop),
      templates_(*this),
      input_(*this),
      audio_(std::make_unique<NullAudio>()),
      measurer_(std::make_unique<TextMeasurer>()) {
  using Stage = FrameLoop::Stage;
  loop_.SetStage(Stage::Input, [this](double) {
    CollectGarbage();
    if (input_pump_) input_pump_(input_);
  });
  loop_.SetStage(Stage::AsyncLoads, [this](double) { RunAsyncLoads(); });
  loop_.SetStage(Stage::FirstFrame, [this](double) { RunFirstFrames(); });
  loop_.SetStage(Stage::Tweens, [this](double dt) { tweens_.Update(dt); });
  loop_.SetStage(Stage::Layout, [this](double) { RunLayout(); });
  loop_.SetStage(Stage::Render, [this](double dt) {
    RunRender();
    audio_->Update(dt);
  });
  auto gone = [this](Owner owner) { return OwnerGone(owner); };
  loop_.SetOwnerGone(gone);
  tweens_.SetOwnerGone(gone);
}

UiEngine::~UiEngine() {
  using Stage = FrameLoop::Stage;
  for (Stage s :
       {Stage::Input, Stage::AsyncLoads, Stage::FirstFrame, Stage::Tweens, Stage::Layout, Stage::Render}) {
    loop_.SetStage(s, nullptr);
  }
  loop_.SetOwnerGone(nullptr);
  // Owned work captures nodes; it must not outlive them.
  for (auto& root : roots_) {
    std::vector<Node*> subtree;
    root->CollectSubtree(subtree);
    for (Node* n : subtree) {
      loop_.CancelOwner(n);
      for (auto& c : n->components_) loop_.CancelOwner(c.get());
    }
  }
}

// ---------------------------------------------------------------- Tree

Node* UiEngine::CreateRoot(std::string name) {
  roots_.push_back(std::unique_ptr<Node>(new Node(this, std::move(name))));
  TreeChanged();
  return roots_.back().get();
}

std::vector<Node*> UiEngine::Roots() const {
  std::vector<Node*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

Node* UiEngine::FindRoot(std::string_view name) const {
  for (auto& r : roots_) {
    if (r->name() == name) return r.get();
  }
  return nullptr;
}

Node* UiEngine::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  Node* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

namespace {

bool TakesPresses(const Node& n) {
  for (auto& c : n.components()) {
    if (c->TakesPresses()) return true;
  }
  return false;
}

// Children are searched last to first (the last drawn lies on top), before the node itself.
Node* HitIn(Node& n, const Placement& place, Vec2 point) {
  if (!n.ActiveSelf()) return nullptr;
  Rect world = place.World();
  if (!n.clip_children || world.Contains(point)) {
    for (size_t i = n.ChildCount(); i-- > 0;) {
      Node* child = n.Child(i);
      if (Node* hit = HitIn(*child, place.Child(child->rect), point)) return hit;
    }
  }
  return TakesPresses(n) && world.Contains(point) ? &n : nullptr;
}

}  // namespace

Node* UiEngine::HitTest(Vec2 point) const {
  for (size_t i = roots_.size(); i-- > 0;) {
    Node& root = *roots_[i];
    if (Node* hit = HitIn(root, Placement::Canvas().Child(root.rect), point)) return hit;
  }
  return nullptr;
}

void UiEngine::DestroySceneRoots() {
  for (Node* root : Roots()) {
    if (!root->keep_across_scenes) root->Destroy();
  }
}

void UiEngine::DestroyAll() {
  for (Node* root : Roots()) root->Destroy();
}

// ---------------------------------------------------------------- Life cycle

void UiEngine::RunCreationHooks(const std::vector<Component*>& created) {
  std::vector<Weak<Component>> made;
  made.reserve(created.size());
  for (Component* c : created) made.emplace_back(c);
  for (auto& weak : made) {
    Component* c = weak.get();
    if (!c || c->created_) continue;
    c->created_ = true;
    c->created_frame_ = loop_.FrameCount();
    c->OnCreate();
  }
  for (auto& weak : made) {
    Component* c = weak.get();
    if (!c || c->enabled_ || !c->node_->ActiveInHierarchy()) continue;
    c->enabled_ = true;
    c->OnEnable();
  }
  for (auto& weak : made) {
    if (weak) first_frames_.push_back(weak);
  }
}

void UiEngine::RunFirstFrames() {
  // Components made during this stage, or before it on this frame, wait for the next frame; so do
  // those on inactive nodes, until a frame finds them active.
  std::vector<Weak<Component>> due;
  due.swap(first_frames_);
  std::vector<Weak<Component>> later;
  for (auto& weak : due) {
    Component* c = weak.get();
    if (!c) continue;
    if (c->created_frame_ >= loop_.FrameCount() || !c->node_->ActiveInHierarchy()) {
      later.push_back(weak);
      continue;
    }
    c->OnFirstFrame();
  }
  first_frames_.insert(first_frames_.begin(), later.begin(), later.end());
}

void UiEngine::CancelOwner(Owner owner) {
  CancelOwners({owner}, false);
}

void UiEngine::CancelSubtree(Node& node) {
  std::vector<Node*> subtree;
  node.CollectSubtree(subtree);
  std::unordered_set<Owner> owners;
  for (Node* n : subtree) {
    owners.insert(n);
    for (auto& c : n->components_) owners.insert(c.get());
  }
  CancelOwners(owners, false);
}

void UiEngine::CancelOwners(const std::unordered_set<Owner>& owners, bool gone) {
  if (gone) gone_.insert(owners.begin(), owners.end());
  loop_.CancelOwners(owners);
  tweens_.KillOwners(owners);
  for (auto& load : loads_) {
    if (load.owner && owners.contains(load.owner)) load.alive = false;
  }
  if (InputField* field = input_.focused(); field && owners.contains(field)) input_.DropFocus();
}

void UiEngine::CollectGarbage() {
  std::erase_if(first_frames_, [](const Weak<Component>& c) { return !c; });
  dead_components_.clear();
  dead_nodes_.clear();
  // Their addresses may now be reused by new objects, which must be able to take work.
  gone_.clear();
}

namespace {
size_t LiveNodesIn(const Node& n) {
  if (n.IsDestroyed()) return 0;
  size_t count = 1;
  for (size_t i = 0; i < n.ChildCount(); ++i) count += LiveNodesIn(*n.Child(i));
  return count;
}
}  // namespace

size_t UiEngine::NodeCount() const {
  size_t count = 0;
  for (auto& root : roots_) count += LiveNodesIn(*root);
  return count;
}

// ---------------------------------------------------------------- Loading

Node* UiEngine::Instantiate(std::string_view path, Node* parent) {
  return templates_.Instantiate(path, parent);
}

std::optional<std::string> UiEngine::LoadText(std::string_view path) {
  return templates_.LoadText(path);
}

void UiEngine::Queue(Owner owner, std::function<void()> complete) {
  if (OwnerGone(owner)) return;
  loads_.push_back({loop_.FrameCount(), owner, true, std::move(complete)});
}

void UiEngine::InstantiateAsync(std::string path, std::function<void(Node*)> done, Owner owner) {
  Queue(owner, [this, path = std::move(path), done = std::move(done)] {
    Node* node = templates_.Instantiate(path);
    if (done) done(node);
  });
}

void UiEngine::LoadTextAsync(std::string path, std::function<void(std::optional<std::string>)> done,
                             Owner owner) {
  Queue(owner, [this, path = std::move(path), done = std::move(done)] {
    auto text = templates_.LoadText(path);
    if (done) done(std::move(text));
  });
}

void UiEngine::LoadClipAsync(std::string path, std::function<void(std::optional<AudioClip>)> done,
                             Owner owner) {
  Queue(owner, [this, path = std::move(path), done = std::move(done)] {
    auto clip = audio_->LoadClip(path);
    if (!clip) devlog::Error("audio clip not found: {}", path);
    if (done) done(std::move(clip));
  });
}

void UiEngine::RunAsyncLoads() {
  // Only loads asked for on an earlier frame finish now. A completion may ask for more (they wait for
  // the next frame) or destroy the owner of another load (which is then dropped).
  std::uint64_t frame = loop_.FrameCount();
  size_t count = loads_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!loads_[i].alive || loads_[i].frame >= frame) continue;
    loads_[i].alive = false;
    std::function<void()> complete = std::move(loads_[i].complete);
    complete();
  }
  std::erase_if(loads_, [](const PendingLoad& load) { return !load.alive; });
}

// ---------------------------------------------------------------- Layout and drawing

namespace {

// A window or row that collapsed to nothing is invisible and cannot be pressed: say so, once. A
// template made to be a point (a floating text's anchor) is left alone.
void WarnEmptyRoots(const std::vector<Node*>& template_roots) {
  // Rows and carts come in runs of siblings: their parent is measured once per run.
  const Node* parent = nullptr;
  Vec2 parent_size{kCanvasWidth, kCanvasHeight};
  for (Node* n : template_roots) {
    Node::LayoutInfo& info = n->layout_info;
    if (info.warned_empty || n->IsDestroyed() || !n->ActiveInHierarchy()) continue;
    if (info.design_size == Vec2{0, 0}) continue;
    if (n->parent() != parent) {
      parent = n->parent();
      parent_size = parent ? parent->Size() : Vec2{kCanvasWidth, kCanvasHeight};
    }
    Vec2 size = n->rect.Size(parent_size);
    if (size.x > 0 || size.y > 0) continue;
    info.warned_empty = true;
    devlog::Warn("layout: {} (template {}) is 0×0", n->Path(), info.template_path);
  }
}

void DrawIn(const Node& n, const Placement& place, Renderer& r) {
  if (!n.ActiveSelf()) return;
  Rect world = place.World();
  for (auto& c : n.components()) {
    if (auto* image = dynamic_cast<const Image*>(c.get())) r.DrawImage(world, *image, image->DrawColor());
    if (auto* text = dynamic_cast<const Text*>(c.get())) r.DrawText(world, place.scale, *text);
  }
  if (n.clip_children) r.PushClip(world);
  for (size_t i = 0; i < n.ChildCount(); ++i) {
    const Node* child = n.Child(i);
    DrawIn(*child, place.Child(child->rect), r);
  }
  if (n.clip_children) r.PopClip();
}

}  // namespace

void UiEngine::PlanLayout() {
  LayoutPlan& plan = layout_plan_;
  plan.steps.clear();
  plan.layout_calls.clear();
  plan.scroll_views.clear();
  plan.template_roots.clear();
  // Hierarchy order, inactive subtrees left out: walking the steps backwards visits children before
  // their parents.
  auto visit = [&](auto& self, Node& n) -> void {
    if (!n.ActiveInHierarchy()) return;
    LayoutStep step{&n, nullptr, nullptr, plan.layout_calls.size(), 0};
    for (auto& owned : n.components()) {
      Component* c = owned.get();
      if (c->IsDestroyed()) continue;
      if (auto* g = dynamic_cast<LayoutGroup*>(c); g && !step.group) step.group = g;
      if (auto* f = dynamic_cast<ContentSizeFitter*>(c); f && !step.fitter) step.fitter = f;
      if (auto* view = dynamic_cast<ScrollView*>(c)) {
        plan.scroll_views.push_back(view);
      } else if (c->WantsLayout()) {
        plan.layout_calls.push_back(c);
      }
    }
    step.calls = plan.layout_calls.size() - step.first_call;
    if (step.group || step.fitter || step.calls) plan.steps.push_back(step);
    if (!n.layout_info.template_path.empty()) plan.template_roots.push_back(&n);
    for (size_t i = 0; i < n.ChildCount(); ++i) self(self, *n.Child(i));
  };
  for (auto& root : roots_) visit(visit, *root);
  planned_version_ = tree_version_;
}

void UiEngine::RunLayout() {
  if (planned_version_ != tree_version_) PlanLayout();
  // Nothing in the layout stage adds, moves or activates nodes; what it destroys is passed over.
  auto live = [](const Node* n) { return !n->IsDestroyed() && n->ActiveInHierarchy(); };
  const LayoutPlan& plan = layout_plan_;
  // Pass 1, top-down: texts fit their height at the width their list gave them.
  for (const LayoutStep& step : plan.steps) {
    if (!live(step.node)) continue;
    for (size_t i = step.first_call; i < step.first_call + step.calls; ++i) {
      if (Component* c = plan.layout_calls[i]; !c->IsDestroyed()) c->OnLayout();
    }
    if (step.group && !step.group->IsDestroyed()) step.group->SizeChildren();
  }
  // Pass 2, bottom-up: a nested fitted content has its size before its parent arranges it.
  for (size_t i = plan.steps.size(); i-- > 0;) {
    const LayoutStep& step = plan.steps[i];
    if (!live(step.node)) continue;
    if (step.group && !step.group->IsDestroyed()) {
      step.group->Arrange();
    } else if (step.fitter && !step.fitter->IsDestroyed()) {
      step.fitter->FitAlone();
    }
  }
  // Pass 3: the limits of a scroll view follow its content as fitted on this frame.
  for (ScrollView* view : plan.scroll_views) {
    if (!view->IsDestroyed() && view->node().ActiveInHierarchy()) view->OnLayout();
  }
  WarnEmptyRoots(plan.template_roots);
}

bool UiEngine::WantsFrames() const {
  // A component on an inactive node waits for its first frame until its node shows, which only a frame
  // (an input, a timer, a tween) can bring about: it is no reason to run the next one.
  auto due = [](const Weak<Component>& weak) {
    const Component* c = weak.get();
    return c && c->node_->ActiveInHierarchy();
  };
  return loop_.RunsEveryFrame() || tweens_.ActiveCount() > 0 || !loads_.empty() ||
         std::any_of(first_frames_.begin(), first_frames_.end(), due) || !dead_nodes_.empty() ||
         !dead_components_.empty() || input_.focused() != nullptr;
}

void UiEngine::RunRender() {
  if (!renderer_) return;
  renderer_->BeginFrame();
  for (auto& root : roots_) DrawIn(*root, Placement::Canvas().Child(root->rect), *renderer_);
  renderer_->EndFrame();
}
