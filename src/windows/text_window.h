#pragma once
// A window of one long text and its close buttons. The words live in a text asset beside the privacy
// policy ("Res/…"), so they are edited as text, not as a template.
#include <string>

#include "ui/panel_base.h"

class Mod_文本窗口 : public Mod_ui基类 {
 public:
  void OnCreate() override;

 protected:
  explicit Mod_文本窗口(const char* text) : text_(text) {}

 private:
  const char* text_;
};
