/*
 * Runs a tree of nodes from a frame loop: the constructor ties one callback to each stage, and the
 * methods below do the stages' work. New components go from RunCreationHooks into first_frames_,
 * and async requests go through Queue into loads_; both lists are drained on a later frame, so a
 * request never completes inside the call that made it. Destroyed nodes and components stay in the
 * dead lists until CollectGarbage. Hit testing and drawing walk the tree with the same placements
 * but in opposite orders.
 */
#include "platform/ui_engine.h"

#include <algorithm>

#include "platform/dev_log.h"
#include "platform/widgets.h"

// The callbacks capture this, so the engine has to stay at one address until its destructor takes
// them out again. NullAudio and the plain TextMeasurer are there from the start, so audio() and
// text_measurer() have something to return before a front end sets its own.
UiEngine::UiEngine(FrameLoop& loop)
    : loop_(loop),
      templates_(*this),
      input_(*this),
      audio_(std::make_unique<NullAudio>()),
      measurer_(std::make_unique<TextMeasurer>()) {
  using Stage = FrameLoop::Stage;
  // Garbage goes before the pump: event handlers may destroy nodes, and those must last until the
  // next frame's Input stage.
  loop_.SetStage(Stage::Input, [this](double) {
    CollectGarbage();
    if (input_pump_) input_pump_(input_);
  });
  loop_.SetStage(Stage::AsyncLoads, [this](double) { RunAsyncLoads(); });
  loop_.SetStage(Stage::FirstFrame, [this](double) { RunFirstFrames(); });
  loop_.SetStage(Stage::Tweens, [this](double dt) { tweens_.Update(dt); });
  loop_.SetStage(Stage::Layout, [this](double) { RunLayout(); });
  // RunRender returns early without a renderer, yet the audio device is still updated.
  loop_.SetStage(Stage::Render, [this](double dt) {
    RunRender();
    audio_->Update(dt);
  });
}

UiEngine::~UiEngine() {
  using Stage = FrameLoop::Stage;
  // The loop outlives the engine, so a stage left in place would call into a dead object.
  for (Stage s :
       {Stage::Input, Stage::AsyncLoads, Stage::FirstFrame, Stage::Tweens, Stage::Layout, Stage::Render}) {
    loop_.SetStage(s, nullptr);
  }
  // Owned work captures nodes; it must not outlive them.
  for (auto& root : roots_) {
    std::vector<Node*> subtree;
    root->CollectSubtree(subtree);
    for (Node* n : subtree) {
      // Work may be registered under a node or under one of its components, so both addresses are
      // cancelled. Tweens and pending loads are members and go with the engine.
      loop_.CancelOwner(n);
      for (auto& c : n->components_) loop_.CancelOwner(c.get());
    }
  }
}

// ---------------------------------------------------------------- Tree

Node* UiEngine::CreateRoot(std::string name) {
  // The vector holds owning pointers, so the returned node keeps its address when roots_ grows.
  roots_.push_back(std::unique_ptr<Node>(new Node(this, std::move(name))));
  return roots_.back().get();
}

// Returns a snapshot, so that callers can destroy roots or run hooks while they iterate, even
// though roots_ changes meanwhile.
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
  // "Canvas/Mid/X" looks up the root "Canvas" and hands "Mid/X" to Find. Without a slash the whole
  // path is the root's name.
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
  // A clipping node that misses the point rules out its whole subtree. Without clipping the
  // children are searched anyway, since they may reach beyond their parent.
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
  // A hook may destroy other components of the batch, so each one is held weakly and looked up
  // again before every call.
  std::vector<Weak<Component>> made;
  made.reserve(created.size());
  for (Component* c : created) made.emplace_back(c);
  for (auto& weak : made) {
    Component* c = weak.get();
    // The flag is set before the hook runs, so a nested pass over the same component does not
    // create it twice.
    if (!c || c->created_) continue;
    c->created_ = true;
    c->created_frame_ = loop_.FrameCount();
    c->OnCreate();
  }
  for (auto& weak : made) {
    Component* c = weak.get();
    // Checked at this moment, because an earlier hook may have enabled the component or switched
    // its node off.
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
  // Swapping leaves first_frames_ empty, so components queued by a hook never grow the list being
  // walked.
  due.swap(first_frames_);
  std::vector<Weak<Component>> later;
  for (auto& weak : due) {
    Component* c = weak.get();
    if (!c) continue;
    // A component created on frame 10 waits through frame 10 and gets its hook on frame 11 at the
    // earliest.
    if (c->created_frame_ >= loop_.FrameCount() || !c->node_->ActiveInHierarchy()) {
      later.push_back(weak);
      continue;
    }
    c->OnFirstFrame();
  }
  // Those still waiting go ahead of the ones queued during the loop, which keeps the order of
  // creation.
  first_frames_.insert(first_frames_.begin(), later.begin(), later.end());
}

void UiEngine::CancelOwner(Owner owner) {
  CancelOwners({owner});
}

void UiEngine::CancelOwners(const std::unordered_set<Owner>& owners) {
  for (Owner o : owners) loop_.CancelOwner(o);
  tweens_.KillOwners(owners);
  for (auto& load : loads_) {
    // Only marked, not erased: a completion may land here while RunAsyncLoads is walking loads_ by
    // index. A load without an owner cannot be cancelled this way.
    if (load.owner && owners.contains(load.owner)) load.alive = false;
  }
  if (InputField* field = input_.focused(); field && owners.contains(field)) input_.DropFocus();
}

void UiEngine::CollectGarbage() {
  std::erase_if(first_frames_, [](const Weak<Component>& c) { return !c; });
  dead_components_.clear();
  dead_nodes_.clear();
}

// ---------------------------------------------------------------- Loading

Node* UiEngine::Instantiate(std::string_view path, Node* parent) {
  return templates_.Instantiate(path, parent);
}

std::optional<std::string> UiEngine::LoadText(std::string_view path) {
  return templates_.LoadText(path);
}

void UiEngine::Queue(Owner owner, std::function<void()> complete) {
  loads_.push_back({loop_.FrameCount(), owner, true, std::move(complete)});
}

void UiEngine::InstantiateAsync(std::string path, std::function<void(Node*)> done, Owner owner) {
  // Nothing is loaded at the time of the request; the path is captured by value because the work
  // happens in a later AsyncLoads stage.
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
    // A missing clip is logged, but done still runs, with an empty optional, so the caller learns
    // of the failure.
    if (!clip) devlog::Error("audio clip not found: {}", path);
    if (done) done(std::move(clip));
  });
}

void UiEngine::RunAsyncLoads() {
  // Only loads asked for on an earlier frame finish now. A completion may ask for more (they wait for
  // the next frame) or destroy the owner of another load (which is then dropped).
  std::uint64_t frame = loop_.FrameCount();
  // The count is fixed up front, which leaves out loads added by completions.
  size_t count = loads_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!loads_[i].alive || loads_[i].frame >= frame) continue;
    // Marked finished and moved out before the call: the completion may append to loads_ and
    // relocate its entries, so nothing may refer to this one while it runs.
    loads_[i].alive = false;
    std::function<void()> complete = std::move(loads_[i].complete);
    complete();
  }
  std::erase_if(loads_, [](const PendingLoad& load) { return !load.alive; });
}

// ---------------------------------------------------------------- Layout and drawing

namespace {

void LayoutIn(Node& n) {
  if (!n.ActiveInHierarchy()) return;
  // Indexed, with the size read again each turn, so that an OnLayout that adds components or
  // children does not break the walk.
  for (size_t i = 0; i < n.components().size(); ++i) {
    Component* c = n.components()[i].get();
    if (c->WantsLayout()) c->OnLayout();
  }
  for (size_t i = 0; i < n.ChildCount(); ++i) LayoutIn(*n.Child(i));
}

void DrawIn(const Node& n, const Placement& place, Renderer& r) {
  if (!n.ActiveSelf()) return;
  Rect world = place.World();
  for (auto& c : n.components()) {
    if (auto* image = dynamic_cast<const Image*>(c.get())) r.DrawImage(world, *image, image->DrawColor());
    if (auto* text = dynamic_cast<const Text*>(c.get())) r.DrawText(world, place.scale, *text);
  }
  // Pushed after the node's own image and text, so the clip limits only the children. The inactive
  // case has already returned, so every push meets its pop.
  if (n.clip_children) r.PushClip(world);
  for (size_t i = 0; i < n.ChildCount(); ++i) {
    const Node* child = n.Child(i);
    DrawIn(*child, place.Child(child->rect), r);
  }
  if (n.clip_children) r.PopClip();
}

}  // namespace

void UiEngine::RunLayout() {
  for (Node* root : Roots()) LayoutIn(*root);
}

void UiEngine::RunRender() {
  if (!renderer_) return;
  renderer_->BeginFrame();
  for (auto& root : roots_) DrawIn(*root, Placement::Canvas().Child(root->rect), *renderer_);
  renderer_->EndFrame();
}
