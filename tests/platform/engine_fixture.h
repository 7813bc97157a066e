#pragma once
// An engine of its own on a frame loop of its own, with the developer log captured, for the engine's tests.
#include <string>
#include <vector>

#include "platform/frame_loop.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"
#include "support/test_support.h"

class EngineTest : public GameTest {
 protected:
  FrameLoop loop;
  UiEngine engine{loop};

  void Frame() { loop.Tick(FrameLoop::kHeadlessStep); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A node of a fixed size at a fixed place: anchored at the lower-left corner of its parent.
  static Node* Box(Node* parent, const std::string& name, Rect r) {
    Node* n = parent->AddChild(name);
    n->rect.anchor_min = n->rect.anchor_max = {0, 0};
    n->rect.pivot = {0, 0};
    n->rect.anchored_position = {r.x, r.y};
    n->rect.size_delta = {r.w, r.h};
    return n;
  }
  Node* Canvas() {
    Node* canvas = engine.CreateRoot("Canvas");
    canvas->rect.Stretch();
    return canvas;
  }
};

// Writes every hook it receives into a shared log, as "<tag>:<hook>".
struct HookRecorder : Component {
  std::vector<std::string>* log = nullptr;
  std::string tag;

  HookRecorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  void OnCreate() override { log->push_back(tag + ":create"); }
  void OnEnable() override { log->push_back(tag + ":enable"); }
  void OnDisable() override { log->push_back(tag + ":disable"); }
  void OnFirstFrame() override { log->push_back(tag + ":first"); }
  void OnDestroy() override { log->push_back(tag + ":destroy"); }
};
