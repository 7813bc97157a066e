/*
 * Loads the asset named at construction into the window's text; a failed load is only logged.
 */
#include "windows/text_window.h"

#include "platform/dev_log.h"
#include "ui/mod_singleton.h"
#include "ui/resources.h"

void Mod_文本窗口::OnCreate() {
  Mod_ui基类::OnCreate();
  if (auto text = Mod_单例模式<Mod_资源加载>::GetInstance().Fun_同步加载文本(text_)) {
    SetText("Text_内容", *text);
  } else {
    devlog::Error("{} - 没有读取到", text_);
  }
}
