#pragma once
// The settings window: music and effect volumes, redeem codes, the privacy policy, the players' chat
// group and clearing the save. It also leads to the how-to-play window.
#include <cstddef>
#include <string>

#include "ui/panel_base.h"
#include "ui/panel_names.h"

class 设置窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k设置窗口;
  // No code is longer than this; the field takes no more.
  static constexpr std::size_t k兑换码长度上限 = 32;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnClick(const std::string& btnName) override;
  void OnValueChanged(const std::string& slideName, float value) override;
  using Mod_ui基类::OnValueChanged;

  // Redeems the code in the field exactly as typed; a success shows nothing but its reward.
  void Fun_兑换();

  // The chat-group link of this build (from the deployment settings).
  std::string url;

 private:
  void Fun_隐私政策();
  void Fun_一键加群();
  // Pays what the keyword gives and tells the player what that was.
  std::string Fun_发放(const std::string& 关键字);
  // Clearing wipes every store: the player confirms once, in a box that says what goes.
  void Fun_确认清除存档();
};
