/*
 * Turns a template's node tree into a panel whose controls are found by object name and whose
 * presses arrive in one virtual call. Creation or the first enable runs Gather, which fills
 * controlDic once and attaches the listeners; the text, label and busy helpers all look controls
 * up there. Busy entries wait in busy_ until their timer or SettleBusy takes them, and settled
 * ones move to leftBusy_ until the next enable. Close goes through the UI manager when it can, and
 * HideMe settles busy work before the node is destroyed.
 */
#include "ui/panel_base.h"

#include "platform/tree/templates.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"
#include "ui/feedback.h"
#include "ui/mod_singleton.h"
#include "ui/sound.h"
#include "ui/ui_manager.h"

// A plain panel for templates that only need their controls gathered and their presses sounded.
CARTLINE_PANEL(Mod_ui基类);

void Mod_ui基类::OnCreate() {
  // Set even for an inactive object, because both animations dereference it.
  rectTransform = &node();
  // An inactive object has no active controls yet: the first enable hook gathers them instead.
  if (node().ActiveInHierarchy()) Gather();
}

void Mod_ui基类::OnEnable() {
  Gather();
  for (const BusyButton& busy : leftBusy_) RestoreButton(busy);
  leftBusy_.clear();
}

void Mod_ui基类::OnDisable() {
  SettleBusy();
}

void Mod_ui基类::Load(const Json& params) {
  Component::Load(params);
  tmpl::Read(params, "是否开启动画", 是否开启动画);
}

void Mod_ui基类::Gather() {
  // Creation and every enable may call this; a second pass would add each listener again, so one
  // press would call OnClick twice.
  if (gathered_) return;
  gathered_ = true;
  Init();
}

void Mod_ui基类::Init() {
  // One walk serves all seven kinds. Under a shared name the controls are stored kind by kind, and
  // Find's cast picks the wanted one, so an object with both a Button and an Image answers to
  // either lookup.
  std::vector<Node*> own;
  CollectOwn(node(), own);
  FindChildrenControl<Button>(own);
  FindChildrenControl<Image>(own);
  FindChildrenControl<Text>(own);
  FindChildrenControl<Toggle>(own);
  FindChildrenControl<Slider>(own);
  FindChildrenControl<ScrollView>(own);
  FindChildrenControl<InputField>(own);
}

void Mod_ui基类::CollectOwn(Node& n, std::vector<Node*>& out) {
  if (!n.ActiveInHierarchy()) return;
  // The panel's own node is exempt from the test below, since it carries this panel and would
  // otherwise end the walk at once.
  if (&n != &node()) {
    for (const auto& c : n.components()) {
      // A nested panel wires its own controls; wiring them here too would answer every press twice.
      if (!c->IsDestroyed() && dynamic_cast<const Mod_ui基类*>(c.get())) return;
    }
  }
  out.push_back(&n);
  for (size_t i = 0; i < n.ChildCount(); ++i) CollectOwn(*n.Child(i), out);
}

template <class T>
void Mod_ui基类::FindChildrenControl(const std::vector<Node*>& own) {
  for (Node* n : own) {
    for (const auto& c : n->components()) {
      auto* control = dynamic_cast<T*>(c.get());
      if (!control) continue;
      // The listeners keep their own copy, so renaming the object later changes neither the lookup
      // key nor the name OnClick receives.
      const std::string name = n->name();
      controlDic[name].emplace_back(control);
      if constexpr (std::is_same_v<T, Button>) {
        control->AddListener([this, name] { OnClick(name); });
      } else if constexpr (std::is_same_v<T, Toggle>) {
        control->AddListener([this, name](bool value) { OnValueChanged(name, value); });
      } else if constexpr (std::is_same_v<T, Slider>) {
        control->AddListener([this, name](float value) { OnValueChanged(name, value); });
      }
    }
  }
}

bool Mod_ui基类::Under(const Node& n, const std::string& parentName, const Node& panelRoot) {
  // Starts at the parent, so a control's own name never counts as its parent's. The panel root's
  // name is compared before the loop stops, so it does count.
  for (const Node* p = n.parent(); p; p = p->parent()) {
    if (p->name() == parentName) return true;
    if (p == &panelRoot) break;
  }
  return false;
}

void Mod_ui基类::SetText(const std::string& controlName, const std::string& text) {
  if (auto* control = Fun_Get控件<Text>(controlName)) control->text = text;
}

void Mod_ui基类::SetLabel(const std::string& buttonName, const std::string& text) {
  auto* button = Fun_Get控件<Button>(buttonName);
  if (!button) return;
  std::vector<Text*> labels = button->node().GetComponentsInChildren<Text>(true);
  if (labels.empty()) {
    devlog::Warn("{}//Text - 没有获取到这个控件", buttonName);
    return;
  }
  labels.front()->text = text;
}

void Mod_ui基类::SetInteractable(const std::string& buttonName, bool interactable) {
  if (auto* button = Fun_Get控件<Button>(buttonName)) button->interactable = interactable;
}

void Mod_ui基类::Close() {
  if (closed_) return;
  // Set before the hiding starts, so a Close made from within it returns at once.
  closed_ = true;
  if (Mod_单例模式<Mod_ui管理器>::Exists() && Mod_单例模式<Mod_ui管理器>::GetInstance().Hide(*this)) return;
  HideMe();
}

void Mod_ui基类::ShowMe() {
  node().SetActive(true);
  if (是否开启动画) Fun_显示动画();
}

void Mod_ui基类::HideMe() {
  // With the animation on, the node lives until the tween completes, so owed work is settled here
  // rather than left to the disable hook. A later SettleBusy finds busy_ empty and repeats
  // nothing.
  SettleBusy();
  if (是否开启动画) {
    Fun_隐藏动画();
  } else {
    node().Destroy();
  }
}

void Mod_ui基类::OnClick(const std::string& btnName) {
  static const std::map<std::string, std::string> kSounds = {{"Button_人物", "派遣声音"},
                                                             {"Button_出售矿石1", "出售声音"},
                                                             {"Button_升级", "升级声音"},
                                                             {"Button_领取成就奖励", "领取声音"}};
  auto it = kSounds.find(btnName);
  Mod_单例模式<Mod_声音>::GetInstance().Fun_播放音效(it == kSounds.end() ? "点击声音" : it->second, false,
                                                     nullptr);
  if (btnName == "Button_关闭" || btnName == "Button_关闭2") Close();
}

void Mod_ui基类::Busy(const std::string& buttonName, const std::string& busyLabel, double seconds,
                      std::function<void(bool)> onRestore, BusyOrder order) {
  auto* button = Fun_Get控件<Button>(buttonName);
  if (!button) return;
  std::vector<Text*> labels = button->node().GetComponentsInChildren<Text>(true);
  BusyButton busy;
  busy.button = button;
  if (!labels.empty()) {
    busy.label = labels.front();
    busy.restLabel = labels.front()->text;
    labels.front()->text = busyLabel;
  }
  button->interactable = false;
  busy.onRestore = std::move(onRestore);
  busy.order = order;
  const Button* key = button;
  // The timer looks its entry up by button because indexes shift as other entries end. The raw
  // pointer is only compared, never dereferenced.
  busy.timer = After(seconds, [this, key] {
    for (size_t i = 0; i < busy_.size(); ++i) {
      if (busy_[i].button.get() == key) return EndBusy(i);
    }
  });
  busy_.push_back(std::move(busy));
}

void Mod_ui基类::EndBusy(size_t index) {
  // Taken out of busy_ before the callback runs: a callback that closes the panel reaches
  // SettleBusy, which would otherwise run the same work again with false.
  BusyButton busy = std::move(busy_[index]);
  busy_.erase(busy_.begin() + static_cast<std::ptrdiff_t>(index));
  if (busy.order == BusyOrder::ButtonFirst) RestoreButton(busy);
  if (busy.onRestore) busy.onRestore(true);
  if (busy.order == BusyOrder::OwedFirst) RestoreButton(busy);
}

void Mod_ui基类::RestoreButton(const BusyButton& busy) {
  if (Text* label = busy.label.get()) label->text = busy.restLabel;
  if (Button* button = busy.button.get()) button->interactable = true;
}

bool Mod_ui基类::SettleBusy() {
  if (busy_.empty()) return false;
  std::vector<BusyButton> owed = std::move(busy_);
  // Leaves the list surely empty after the move, so a callback below can add to busy_ without
  // disturbing the loop over owed.
  busy_.clear();
  for (BusyButton& busy : owed) {
    engine().loop().Cancel(busy.timer);
    if (busy.onRestore) busy.onRestore(false);
    busy.onRestore = nullptr;
    leftBusy_.push_back(std::move(busy));
  }
  return true;
}

void Mod_ui基类::Float(const std::string& controlName, const std::string& text) {
  Node* at = nullptr;
  if (auto* button = Fun_Get控件<Button>(controlName)) at = &button->node();
  feedback::Float(text, at);
}

void Mod_ui基类::OnValueChanged(const std::string&, bool) {}
void Mod_ui基类::OnValueChanged(const std::string&, float) {}

void Mod_ui基类::Fun_显示动画() {
  是否在动画 = true;
  // Starts from zero so that the tween has something to grow from.
  rectTransform->rect.local_scale = {0, 0};
  engine().tweens().Scale(*rectTransform, 1.0f, 动画时间).OnComplete([this] { 是否在动画 = false; });
}

void Mod_ui基类::Fun_隐藏动画() {
  Node* panel = rectTransform;
  engine().tweens().Scale(*panel, 0.0f, 动画时间).OnComplete([panel] { panel->Destroy(); });
}
