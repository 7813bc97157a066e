#pragma once
// The mountain, warehouse and open-air panels on the real UI with a new game's stores: each panel made
// from its own template on the game-screen layer, its first frame run, and the records at hand.
#include <string>

#include "app/game_main.h"
#include "platform/event_bus.h"
#include "state/events.h"
#include "state/global_flags.h"
#include "state/mountains.h"
#include "state/player.h"
#include "state/warehouse.h"
#include "ui/app_hooks.h"
#include "ui/info_box.h"
#include "ui/ui_fixture.h"

class SitePanelsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Ui();
    Main::Fun_加载数据();  // no files: a new game
    Hooks().quit = [this] { ++quits_; };
    Hooks().restart = [this] { ++restarts_; };
  }

  // The panel of this template under the game-screen layer, after its first frame.
  static Node* Make(const std::string& path) {
    Node* node = Engine().templates().Instantiate(path, Layer(枚举_UI层级::Bot));
    EXPECT_NE(node, nullptr) << path;
    Frames(2);
    return node;
  }
  static Node* Find(const std::string& name) {
    for (auto layer : {枚举_UI层级::Bot, 枚举_UI层级::Mid, 枚举_UI层级::System}) {
      if (Node* n = Layer(layer)->FindDescendant(name)) return n;
    }
    return nullptr;
  }
  static std::string Shown(const std::string& name) { return TextOf(Find(name)); }
  static void Press(const std::string& name) {
    Click(Find(name));
    Frame();
  }
  // Closes every info box, as the player does before pressing what lies under them.
  static void DismissBoxes() {
    for (int i = 0; i < 20; ++i) {
      Node* box = Layer(枚举_UI层级::System)->FindDescendant("信息框");
      if (!box || !box->ActiveInHierarchy()) break;
      Click(box->FindDescendant("Button_关闭"));
      Frames(30);
    }
  }
  // Whether an info box has shown exactly this text.
  static bool Said(const std::string& text) {
    for (const auto& line : devlog::Captured()) {
      auto at = line.find("信息框: ");
      if (at != std::string::npos && line.substr(at + std::string("信息框: ").size()) == text) return true;
    }
    return false;
  }

  static Date_玩家信息& Player() { return Mod_单例模式<Date_玩家信息>::GetInstance(); }
  static Date_山体信息& Sites() { return Mod_单例模式<Date_山体信息>::GetInstance(); }
  static Date_仓库信息& Store() { return Mod_单例模式<Date_仓库信息>::GetInstance(); }
  static Date_全局信息& Flags() { return Mod_单例模式<Date_全局信息>::GetInstance(); }

  int quits_ = 0;
  int restarts_ = 0;
};
