/*
 * Loads one text asset into the panel at creation; the derived class supplies the panel path and
 * asset name as bare pointers that must outlive the window, and an asset that cannot be read is
 * logged.
 */
#include "windows/text_window.h"

#include "platform/dev_log.h"
#include "ui/mod_singleton.h"
#include "ui/resources.h"
#include "ui/ui_manager.h"

void Mod_文本窗口::OnCreate() {
  是否开启动画 = true;
  Mod_ui基类::OnCreate();
  if (auto text = Mod_单例模式<Mod_资源加载>::GetInstance().Fun_同步加载文本(text_)) {
    SetText("Text_内容", *text);
  } else {
    devlog::Error("{} - 没有读取到", text_);
  }
}

void Mod_文本窗口::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_关闭" || btnName == "Button_关闭2") {
    Mod_单例模式<Mod_ui管理器>::GetInstance().HidePanel(path_);
  }
}
