#pragma once
// The UI engine: owns the roots of the object tree, the tweens, the templates, the input system, the
// audio device and (when there is a window) the renderer, and plugs them into the frame loop's stages:
//
//   Input       frees what was destroyed last frame, then lets the front end feed input events
//   AsyncLoads  completes the loads asked for on earlier frames (templates, texts, clips)
//   FirstFrame  first-frame hooks of components created on earlier frames
//   Tweens      advances every tween
//   Layout      text heights, list layout and fitters, then scroll limits (see layout_groups.h)
//   Render      draws the tree (when a renderer is set) and services the audio device
//
// Headless runs have no renderer and a NullAudio; tests make an engine of their own on their own loop.
// The frame loop must outlive the engine.
//
// Ownership: every timer, tween and pending load has an owner (a node, a component, or null for the
// game's own). Destroying a node or component cancels what it owns without running any completion, and
// until its memory is freed (the next frame's Input stage) the owner counts as gone: the frame loop, the
// tween manager and the loaders refuse new work for it, so a late request from a closing window is
// dropped instead of calling into freed memory. Parking a subtree in the pool cancels its work the same
// way (CancelSubtree) but leaves it able to take new work when it is reused.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/audio.h"
#include "platform/frame_loop.h"
#include "platform/render.h"
#include "platform/tree/input.h"
#include "platform/tree/node.h"
#include "platform/tree/rich_text.h"
#include "platform/tree/templates.h"
#include "platform/tree/tween.h"

class LayoutGroup;
class ContentSizeFitter;
class ScrollView;

class UiEngine {
 public:
  explicit UiEngine(FrameLoop& loop);
  UiEngine(const UiEngine&) = delete;
  UiEngine& operator=(const UiEngine&) = delete;
  // Frees the tree without running hooks (use DestroyAll first for an orderly end).
  ~UiEngine();

  FrameLoop& loop() const { return loop_; }
  TweenManager& tweens() { return tweens_; }
  Templates& templates() { return templates_; }
  InputSystem& input() { return input_; }
  AudioDevice& audio() { return *audio_; }
  void SetAudio(std::unique_ptr<AudioDevice> device) { audio_ = std::move(device); }
  // Drawing; without a renderer the Render stage draws nothing.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  const TextMeasurer& text_measurer() const { return *measurer_; }
  void SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer) { measurer_ = std::move(measurer); }
  // Called at the start of every frame's Input stage, for the front end to deliver its events.
  void SetInputPump(std::function<void(InputSystem&)> pump) { input_pump_ = std::move(pump); }

  // --- Tree
  Node* CreateRoot(std::string name);
  std::vector<Node*> Roots() const;
  Node* FindRoot(std::string_view name) const;
  // A node by its full path from a root: "Canvas/Mid/信息框".
  Node* FindByPath(std::string_view path) const;
  // The topmost node that takes presses at a canvas point (later siblings and roots on top; inactive
  // nodes, nodes outside a clipping ancestor and nodes that take no presses are passed over).
  Node* HitTest(Vec2 point) const;
  // Destroys every root not marked keep_across_scenes (a scene change), with hooks.
  void DestroySceneRoots();
  // Destroys every root, with hooks.
  void DestroyAll();

  // --- Loading (paths without extension under the templates' folder)
  // A new instance of a template, its creation hooks already run; null (and a log line) if missing.
  Node* Instantiate(std::string_view path, Node* parent = nullptr);
  // The same on a later frame: done runs in the AsyncLoads stage (null for a missing template), never
  // within this call. An owner destroyed before the load completes cancels it (the instance is never
  // made); an owner that has already gone is refused at once.
  void InstantiateAsync(std::string path, std::function<void(Node*)> done, Owner owner = nullptr);
  std::optional<std::string> LoadText(std::string_view path);
  void LoadTextAsync(std::string path, std::function<void(std::optional<std::string>)> done,
                     Owner owner = nullptr);
  void LoadClipAsync(std::string path, std::function<void(std::optional<AudioClip>)> done,
                     Owner owner = nullptr);

  // --- Ownership
  // Cancels the owner's timers, tweens and pending loads without running their completion.
  void CancelOwner(Owner owner);
  // The same for every node and component of a subtree (its event listeners stay): a pooled object
  // that waits for reuse must not go on ticking.
  void CancelSubtree(Node& node);
  // Whether an owner was destroyed and is not yet freed.
  bool OwnerGone(Owner owner) const { return owner && gone_.contains(owner); }
  // Frees destroyed nodes and components now. Never call it from inside a callback.
  void CollectGarbage();

  // Whether the next frame would change something by itself (per-frame callbacks, tweens, loads and
  // first frames waiting, a caret blinking): else only a timer or an input can, and a window's loop
  // sleeps until one is due.
  bool WantsFrames() const;

  // --- Debugging counts (with FrameLoop::PendingCount, TweenManager::ActiveCount, Bus().TotalCount())
  // Live nodes under every root, the pool's included.
  size_t NodeCount() const;

  // Changes whenever a node is added, moved, reordered, activated, deactivated or destroyed, or a
  // component attached or destroyed: what was found by walking the tree stays good while it stays.
  std::uint64_t tree_version() const { return tree_version_; }

  // --- The stage work (the frame loop calls these; tests may too)
  void RunAsyncLoads();
  void RunFirstFrames();
  void RunLayout();
  void RunRender();

 private:
  friend class Node;
  friend class Component;
  friend class Templates;

  struct PendingLoad {
    std::uint64_t frame = 0;
    Owner owner = nullptr;
    bool alive = true;
    std::function<void()> complete;
  };

  void Queue(Owner owner, std::function<void()> complete);
  // OnCreate for each new component in order, then OnEnable for those on active nodes.
  void RunCreationHooks(const std::vector<Component*>& created);
  // gone: the owners were destroyed, so they take no new work until they are freed.
  void CancelOwners(const std::unordered_set<Owner>& owners, bool gone);
  // Whatever can change the layout stage's work (a node added, moved, reordered, activated, deactivated
  // or destroyed; a component attached or destroyed) says so, and the next Layout stage walks the tree
  // again instead of replaying its plan.
  void TreeChanged() { ++tree_version_; }
  void PlanLayout();
  void Bury(std::unique_ptr<Node> node) { dead_nodes_.push_back(std::move(node)); }
  void Bury(std::unique_ptr<Component> component) { dead_components_.push_back(std::move(component)); }
  std::vector<std::unique_ptr<Node>>& roots() { return roots_; }

  FrameLoop& loop_;
  TweenManager tweens_;
  Templates templates_;
  InputSystem input_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<TextMeasurer> measurer_;
  Renderer* renderer_ = nullptr;
  std::function<void(InputSystem&)> input_pump_;

  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Weak<Component>> first_frames_;
  std::vector<PendingLoad> loads_;
  std::vector<std::unique_ptr<Node>> dead_nodes_;
  std::vector<std::unique_ptr<Component>> dead_components_;
  std::unordered_set<Owner> gone_;  // destroyed since the last collection

  // The layout stage's work as the last walk of the tree found it, in hierarchy order. A game screen
  // holds hundreds of carts with nothing to lay out: walking them all, and asking every one of their
  // components what it is, on every frame would cost more than the rest of the frame together.
  struct LayoutStep {
    Node* node = nullptr;
    LayoutGroup* group = nullptr;  // the first on the node, which arranges its children
    ContentSizeFitter* fitter = nullptr;
    size_t first_call = 0, calls = 0;  // its components with OnLayout, in layout_calls
  };
  struct LayoutPlan {
    std::vector<LayoutStep> steps;
    std::vector<Component*> layout_calls;
    std::vector<ScrollView*> scroll_views;
    std::vector<Node*> template_roots;
  };
  LayoutPlan layout_plan_;
  std::uint64_t tree_version_ = 1;
  std::uint64_t planned_version_ = 0;  // the tree version the plan was made from
};
