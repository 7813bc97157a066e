#pragma once
// A note from the developer to the players: text and close buttons only. The words live in
// "Res/作者的话" beside the privacy policy, so they are edited as text, not as a template.
#include <string>

#include "ui/panel_base.h"

class 作者的话 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = "场景页面/作者的话";
  static constexpr const char* kText = "Res/作者的话";

  void OnCreate() override;
  void OnClick(const std::string& btnName) override;
};
