#pragma once
// The UI engine: owns the roots of the object tree, the tweens, the templates, the input system, the
// audio device and (when there is a window) the renderer, and plugs them into the frame loop's stages:
//
//   Input       frees what was destroyed last frame, then lets the front end feed input events
//   AsyncLoads  completes the loads asked for on earlier frames (templates, texts, clips)
//   FirstFrame  first-frame hooks of components created on earlier frames
//   Tweens      advances every tween
//   Layout      text heights and scroll limits
//   Render      draws the tree (when a renderer is set) and services the audio device
//
// Headless runs have no renderer and a NullAudio; tests make an engine of their own on their own loop.
// The frame loop must outlive the engine.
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
#include "platform/input.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/rich_text.h"
#include "platform/templates.h"
#include "platform/tween.h"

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
  // within this call. A destroyed owner cancels the load.
  void InstantiateAsync(std::string path, std::function<void(Node*)> done, Owner owner = nullptr);
  std::optional<std::string> LoadText(std::string_view path);
  void LoadTextAsync(std::string path, std::function<void(std::optional<std::string>)> done,
                     Owner owner = nullptr);
  void LoadClipAsync(std::string path, std::function<void(std::optional<AudioClip>)> done,
                     Owner owner = nullptr);

  // --- Ownership
  // Cancels the owner's timers, tweens and pending loads without running their completion.
  void CancelOwner(Owner owner);
  // Frees destroyed nodes and components now. Never call it from inside a callback.
  void CollectGarbage();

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
  void CancelOwners(const std::unordered_set<Owner>& owners);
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
};
