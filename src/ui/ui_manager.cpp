#include "ui/ui_manager.h"

#include "platform/widgets.h"
#include "ui/resources.h"
#include "ui/ui_context.h"

Mod_ui管理器::Mod_ui管理器() {
  Node* canvas = Mod_单例模式<Mod_资源加载>::GetInstance().Fun_同步加载("UI/Canvas");
  if (!canvas) canvas = Engine().CreateRoot("Canvas");  // the game goes on; the log says why
  canvas->keep_across_scenes = true;
  canvas_ = canvas;
  bot_ = canvas->Find("Bot");
  mid_ = canvas->Find("Mid");
  top_ = canvas->Find("Top");
  toast_ = canvas->Find("toast");
  system_ = canvas->Find("System");
}

Mod_ui基类* Mod_ui管理器::Find(const std::string& name) {
  auto it = panelDic.find(name);
  if (it == panelDic.end()) return nullptr;
  // A panel destroyed some other way (its parent went) is no longer open.
  if (!it->second) {
    panelDic.erase(it);
    return nullptr;
  }
  return it->second.get();
}

void Mod_ui管理器::Show(const std::string& panelName, 枚举_UI层级 layer, Callback callBack) {
  if (Mod_ui基类* panel = Find(panelName)) {
    panel->ShowMe();
    callBack(panel);
    return;
  }
  auto [it, first] = loading_.try_emplace(panelName);
  it->second.push_back(std::move(callBack));
  if (!first) return;
  Mod_单例模式<Mod_资源加载>::GetInstance().异步加载(
      "UI/" + panelName, [this, panelName, layer](Node* obj) { Arrived(panelName, layer, obj); });
}

void Mod_ui管理器::Arrived(const std::string& panelName, 枚举_UI层级 layer, Node* obj) {
  std::vector<Callback> waiting = std::move(loading_[panelName]);
  loading_.erase(panelName);
  Node* parent = GetLayerFather(layer);
  if (!obj || !parent) {
    devlog::Error("");
    devlog::Error("{}报错", panelName);
    if (obj) obj->Destroy();
    return;
  }
  obj->SetParent(parent);
  obj->SetLocalPosition({0, 0});
  obj->rect.local_scale = {1, 1};
  obj->rect.SetOffsetMin({0, 0});
  obj->rect.SetOffsetMax({0, 0});
  auto* panel = obj->GetComponent<Mod_ui基类>();
  if (!panel || !waiting.front()(panel)) {
    devlog::Error("ShowPanel 没有读取到脚本 -- {}", panelName);
    obj->Destroy();
    return;
  }
  panel->ShowMe();
  panelDic[panelName] = panel;
  // Later requests made during the load act as for a panel that was already open.
  for (size_t i = 1; i < waiting.size(); ++i) {
    panel->ShowMe();
    waiting[i](panel);
  }
}

void Mod_ui管理器::HidePanel(const std::string& panelName) {
  Mod_ui基类* panel = Find(panelName);
  if (!panel) return;
  panelDic.erase(panelName);
  panel->HideMe();
}

Node* Mod_ui管理器::GetLayerFather(枚举_UI层级 layer) const {
  switch (layer) {
    case 枚举_UI层级::Bot:
      return bot_.get();
    case 枚举_UI层级::Mid:
      return mid_.get();
    case 枚举_UI层级::Top:
      return top_.get();
    case 枚举_UI层级::System:
      return system_.get();
    case 枚举_UI层级::toast:
      return toast_.get();
  }
  return nullptr;
}

void Mod_ui管理器::Fun_自定义事件(Component& control, PointerKind type,
                                   std::function<void(const PointerEvent&)> callBack) {
  auto* trigger = control.node().GetComponent<EventTrigger>();
  if (!trigger) trigger = control.node().AddComponent<EventTrigger>();
  trigger->Add(type, std::move(callBack));
}
