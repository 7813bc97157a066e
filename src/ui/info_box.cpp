#include "ui/info_box.h"

#include "platform/dev_log.h"
#include "platform/tree/widgets.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"
#include "ui/resources.h"
#include "ui/ui_manager.h"

CARTLINE_PANEL(信息框);

void 信息框::Fun_setText(const std::string& str) {
  Fun_Get控件<Text>("Text_内容")->text = str;
}

void Mod_信息框::SetText(const std::string& str) {
  devlog::Info("信息框: {}", str);
  if (!Mod_单例模式<Mod_ui管理器>::Exists()) return;
  Node* obj = Mod_单例模式<Mod_资源加载>::GetInstance().Fun_同步加载(Path);
  if (!obj) return;  // the loader has said which template is missing
  // Shown as it is, without the pop-in: the message must be readable at once.
  obj->SetParent(Mod_单例模式<Mod_ui管理器>::GetInstance().GetLayerFather(枚举_UI层级::System));
  Mod_方法::Fun_UI位置初始化(*obj);
  Mod_方法::Fun_UI缩放初始化(*obj);
  if (auto* box = obj->GetComponent<信息框>()) {
    box->Fun_setText(str);
  } else {
    devlog::Error("{} 没有信息框", Path);
  }
}
