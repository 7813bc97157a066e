#pragma once
// The game's UI on the game's own frame loop: the real canvas and the templates under assets/, the
// framework's panel classes registered, and helpers to run frames and press controls as a player would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/dev_log.h"
#include "platform/frame_loop.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"
#include "support/test_support.h"
#include "ui/mod_singleton.h"
#include "ui/panel_registry.h"
#include "ui/ui_context.h"
#include "ui/ui_manager.h"

class UiTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PanelRegistry::RegisterAll(Engine().templates());
  }

  static FrameLoop& Loop() { return Mod_单例模式<FrameLoop>::GetInstance(); }
  static Mod_ui管理器& Ui() { return Mod_单例模式<Mod_ui管理器>::GetInstance(); }
  static void Frame() { Loop().Tick(FrameLoop::kHeadlessStep); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static void RunFor(double seconds) { Loop().RunFor(seconds); }

  // A template kept in memory for this test.
  static void Define(const std::string& path, const std::string& json) {
    Engine().templates().Define(path, Json::parse(json));
  }
  static Node* Layer(枚举_UI层级 layer) { return Ui().GetLayerFather(layer); }

  // Pressed through the hit test, the way a finger would: a covered control does not get it.
  static Node* Click(const Node* node) {
    EXPECT_NE(node, nullptr);
    return node ? Engine().input().ClickNode(*node) : nullptr;
  }

  static NullAudio& Audio() { return dynamic_cast<NullAudio&>(Engine().audio()); }
  // The clips played so far, by resource path.
  static std::vector<std::string> Played() {
    std::vector<std::string> clips;
    for (const auto& p : Audio().played()) clips.push_back(p.clip);
    return clips;
  }

  // The active children of a node, in order.
  static std::vector<Node*> ActiveChildren(const Node* parent) {
    std::vector<Node*> out;
    for (size_t i = 0; parent && i < parent->ChildCount(); ++i) {
      if (parent->Child(i)->ActiveSelf()) out.push_back(parent->Child(i));
    }
    return out;
  }
  static std::string TextOf(const Node* node) {
    const Text* text = node ? node->GetComponent<Text>() : nullptr;
    return text ? text->text : "(no text)";
  }
};
