#pragma once
// How the game is played, from the first cart to the lottery: text and close buttons only. The words live in
// "Res/玩法说明" beside the privacy policy, so they are edited as text, not as a template.
#include <string>

#include "ui/panel_base.h"

class 玩法窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = "场景页面/玩法窗口";
  static constexpr const char* kText = "Res/玩法说明";

  void OnCreate() override;
  void OnClick(const std::string& btnName) override;
};
