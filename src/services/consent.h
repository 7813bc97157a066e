#pragma once
// The home scene and the privacy consent in front of the game. 首页Main opens the consent panel when the
// home scene is built; the panel shows the policy window on its first frame. Agreeing enters the game
// scene "Game" (where start-up runs), refusing keeps the player here with a message. Nothing of the
// choice is saved: every start asks again.
#include <functional>
#include <string>

#include "platform/tree/node.h"
#include "ui/confirm_box.h"
#include "ui/panel_base.h"
#include "ui/panel_names.h"

// On the home scene's root object.
class 首页Main : public Component {
 public:
  void OnCreate() override;
};

// The policy window, a child of the consent panel: a confirm box (its text, title and actions set the
// same way), but pressing either button only hides it, so that the panel can show it again.
class Mod_隐私政策窗口 : public 确定框 {
 public:
  void OnClick(const std::string& btnName) override;
};

// The consent panel "隐私政策/隐私政策" on the Bot layer. It stays registered after the game has
// started: the game screen, opened later on the same layer, covers it.
class Mod_各种认证 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k隐私政策;
  static constexpr const char* kWindowName = "隐私政策窗口";
  static constexpr const char* kPermission = "android.permission.READ_PHONE_STATE";
  static constexpr const char* kRefusal = "抱歉,你没同意隐私政策,暂时不能进入游戏,需要同意后才能进入.";

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnClick(const std::string& btnName) override;

  void Fun_隐私政策();
  // Asks for the phone-state permission unless it is granted already. Kept for the game's future use:
  // the start asks for nothing.
  void Fun_权限同意();

  // Whether agreeing has asked for the game scene (once per run).
  bool 已同意() const { return 已同意_; }

 private:
  void Fun_同意();
  bool 已同意_ = false;
};
