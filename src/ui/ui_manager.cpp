#include "ui/ui_manager.h"

#include <vector>

#include "platform/tree/widgets.h"
#include "ui/panel_names.h"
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
  // Until a window that was asked for is there and has popped in (its mask up and whole), presses on
  // what it will cover are not taken: two quick presses never open two windows.
  // A window that never finishes opening (a load that hangs) must not take the whole screen's presses
  // with it: after kMaxHoldSeconds of held presses they are taken again.
  Engine().input().presses_held = [this](Node* hit) {
    if (!Holds(hit)) {
      held_since_ = -1;
      return false;
    }
    double now = Engine().loop().Now();
    if (held_since_ < 0) held_since_ = now;
    return now - held_since_ < kMaxHoldSeconds;
  };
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

Mod_ui管理器::~Mod_ui管理器() {
  if (!Mod_单例模式<UiEngineHolder>::Exists()) return;
  Engine().input().presses_held = nullptr;
  for (auto& [name, loading] : loading_) Engine().CancelOwner(loading.ticket.get());
}

void Mod_ui管理器::Answer(Mod_ui基类* panel, const Request& request) {
  request.show(panel, !request.owner.Gone());
}

void Mod_ui管理器::Show(const std::string& panelName, 枚举_UI层级 layer, Request request) {
  if (Mod_ui基类* panel = Find(panelName)) {
    panel->ShowMe();
    Answer(panel, request);
    return;
  }
  auto [it, first] = loading_.try_emplace(panelName);
  it->second.waiting.push_back(std::move(request));
  if (!first) return;
  // The load is the manager's own (the panel opens whoever asked); its ticket is there to cancel it.
  Mod_单例模式<Mod_资源加载>::GetInstance().异步加载(
      panel_names::ResourcePath(panelName),
      [this, panelName, layer](Node* obj) { Arrived(panelName, layer, obj); }, it->second.ticket.get());
}

void Mod_ui管理器::Arrived(const std::string& panelName, 枚举_UI层级 layer, Node* obj) {
  std::vector<Request> waiting;
  if (auto it = loading_.find(panelName); it != loading_.end()) {
    waiting = std::move(it->second.waiting);
    loading_.erase(it);
  }
  if (waiting.empty()) {  // hidden while it loaded: the load should not even have finished
    if (obj) obj->Destroy();
    return;
  }
  Node* parent = GetLayerFather(layer);
  if (!obj || !parent) {
    devlog::Error("{}报错", panelName);
    if (obj) obj->Destroy();
    return;
  }
  obj->SetParent(parent);
  obj->SetLocalPosition({0, 0});
  obj->rect.local_scale = {1, 1};
  obj->rect.SetOffsetMin({0, 0});
  obj->rect.SetOffsetMax({0, 0});
  // A template kept inactive is shown all the same: made active before the callback, it has gathered
  // its controls by then, as an active one has.
  obj->SetActive(true);
  auto* panel = obj->GetComponent<Mod_ui基类>();
  if (!panel || !waiting.front().show(panel, !waiting.front().owner.Gone())) {
    devlog::Error("ShowPanel 没有读取到脚本 -- {}", panelName);
    obj->Destroy();
    return;
  }
  // The callback may have closed the panel again: then there is nothing to show or register.
  Weak<Mod_ui基类> alive(panel);
  if (!alive || panel->node().IsDestroyed()) return;
  panel->ShowMe();
  panel->panel_name_ = panelName;
  panelDic[panelName] = panel;
  // Later requests made during the load act as for a panel that was already open.
  for (size_t i = 1; i < waiting.size() && alive; ++i) {
    panel->ShowMe();
    Answer(panel, waiting[i]);
  }
}

void Mod_ui管理器::HidePanel(const std::string& panelName) {
  if (auto it = loading_.find(panelName); it != loading_.end()) {
    Engine().CancelOwner(it->second.ticket.get());
    loading_.erase(it);
    return;
  }
  Mod_ui基类* panel = Find(panelName);
  if (!panel) return;
  panelDic.erase(panelName);
  panel->HideMe();
}

namespace {

// Whether a is drawn before b (under it): earlier in hierarchy order, and not b's ancestor.
bool DrawnBefore(const Node& a, const Node& b) {
  std::vector<const Node*> pa, pb;
  for (const Node* n = &a; n; n = n->parent()) pa.push_back(n);
  for (const Node* n = &b; n; n = n->parent()) pb.push_back(n);
  auto ia = pa.rbegin(), ib = pb.rbegin();
  while (ia != pa.rend() && ib != pb.rend() && *ia == *ib) ++ia, ++ib;
  if (ia == pa.rend() || ib == pb.rend()) return false;  // one holds the other
  return (*ia)->SiblingIndex() < (*ib)->SiblingIndex();
}

}  // namespace

bool Mod_ui管理器::PopsInOver(const Node* under) const {
  for (const auto& [name, panel] : panelDic) {
    const Mod_ui基类* p = panel.get();
    if (p && p->是否在动画 && p->node().ActiveInHierarchy() && (!under || DrawnBefore(*under, p->node())))
      return true;
  }
  return false;
}

bool Mod_ui管理器::Holds(const Node* hit) const {
  // Popping in, a window takes its own presses and those on what opened above it; only what lies
  // under it waits until the window covers it.
  return !loading_.empty() || (hit && PopsInOver(hit));
}

bool Mod_ui管理器::Opening() const {
  return !loading_.empty() || PopsInOver(nullptr);
}

void Mod_ui管理器::CloseAll() {
  for (auto& [name, loading] : loading_) Engine().CancelOwner(loading.ticket.get());
  loading_.clear();
  for (auto& [name, panel] : panelDic) {
    if (panel) panel->node().Destroy();
  }
  panelDic.clear();
  // Boxes and floating texts are no panels of the table; they go with their layers' children.
  for (Node* layer : {bot_.get(), mid_.get(), top_.get(), system_.get(), toast_.get()}) {
    if (!layer) continue;
    for (size_t i = 0; i < layer->ChildCount(); ++i) layer->Child(i)->Destroy();
  }
}

bool Mod_ui管理器::Hide(Mod_ui基类& panel) {
  if (panel.panel_name().empty() || Find(panel.panel_name()) != &panel) return false;
  HidePanel(panel.panel_name());
  return true;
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
