#include "ui/confirm_box.h"

#include "platform/dev_log.h"
#include "platform/tree/widgets.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"
#include "ui/resources.h"
#include "ui/ui_manager.h"

CARTLINE_PANEL(确定框);

namespace {

// No-break spaces keep the text widget from breaking lines at the spaces of a long text.
std::string KeepSpaces(const std::string& txt) {
  std::string out;
  out.reserve(txt.size());
  // Going byte by byte is enough for UTF-8: no byte of a multi-byte character equals a space.
  for (char c : txt) {
    if (c == ' ') {
      out += "\u00A0";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string 确定框::Fun_正文(const std::string& txt, bool 是否首行) {
  std::string body = KeepSpaces(txt);
  return 是否首行 ? "\u3000\u3000" + body : body;
}

void 确定框::Fun_setText(const std::string& txt, std::function<void()> Fun_确定,
                         std::function<void()> Fun_取消, bool 是否首行, const std::string& 标题) {
  Fun_Get控件<Text>("Text_标题")->text = 标题;
  Text* text = Fun_Get控件<Text>("Text_具体内容");
  text->text = Fun_正文(txt, 是否首行);
  _Fun_确定 = std::move(Fun_确定);
  _Fun_取消 = std::move(Fun_取消);
  // By then the layout has wrapped the text and given it its height.
  After(0.5, [this, text = Weak<Text>(text)] {
    Node* content = node().FindBySuffix(kContentPath);
    if (!content || !text) return;
    content->rect.size_delta = {0, text->node().Size().y};
  });
}

void 确定框::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName != "Button_确定" && btnName != "Button_取消") return;
  if (closing_) return;
  closing_ = true;
  if (btnName == "Button_取消") {
    // The box is on its way out before the caller reacts to the refusal.
    auto action = _Fun_取消;
    Close();
    if (action) action();
  } else {
    auto action = _Fun_确定;
    if (action) action();
    Close();
  }
}

void Mod_确定框::Fun_确定框_普通(const std::string& str, std::function<void()> Fun_确定,
                                 std::function<void()> Fun_取消, bool 是否首行, const std::string& 标题) {
  if (!Mod_单例模式<Mod_ui管理器>::Exists()) {
    devlog::Warn("确定框 {} without a UI", 标题);
    return;
  }
  Node* obj = Mod_单例模式<Mod_资源加载>::GetInstance().Fun_同步加载(Path);
  if (!obj) return;
  obj->SetParent(Mod_单例模式<Mod_ui管理器>::GetInstance().GetLayerFather(枚举_UI层级::System));
  Mod_方法::Fun_UI位置初始化(*obj);
  Mod_方法::Fun_UI缩放初始化(*obj);
  if (auto* box = obj->GetComponent<确定框>()) {
    box->Fun_setText(str, std::move(Fun_确定), std::move(Fun_取消), 是否首行, 标题);
  } else {
    devlog::Error("{} 没有确定框", Path);
  }
}
