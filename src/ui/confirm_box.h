#pragma once
// The confirm box: a titled, scrollable text with a confirm and a cancel button, each tied to an action.
// A new box opens on the System layer for every request; it closes itself when either button is pressed.
#include <functional>
#include <string>

#include "ui/panel_base.h"

class 确定框 : public Mod_ui基类 {
 public:
  // The scroll content under the body text; its height follows the text so that all of it scrolls.
  static constexpr const char* kContentPath = "确定框/具体内容/Scroll View/Viewport/Content";

  // The body as the box shows it: no line breaks at spaces, and two ideographic spaces in front when
  // the first line is indented. The privacy policy window shows its text the same way.
  static std::string Fun_正文(const std::string& txt, bool 是否首行);

  void OnClick(const std::string& btnName) override;
  void Fun_setText(const std::string& txt, std::function<void()> Fun_确定, std::function<void()> Fun_取消,
                   bool 是否首行, const std::string& 标题);

  std::function<void()> _Fun_确定;
  std::function<void()> _Fun_取消;

 private:
  bool closing_ = false;  // the first press decides; a second one while it shrinks runs nothing twice
};

class Mod_确定框 {
 public:
  const std::string Path = "常用/确定框";

  void Fun_确定框_普通(const std::string& str, std::function<void()> Fun_确定, std::function<void()> Fun_取消,
                       bool 是否首行, const std::string& 标题);
};
