#include "ui/panel_base.h"

#include "platform/ui_engine.h"
#include "platform/widgets.h"
#include "ui/mod_singleton.h"
#include "ui/sound.h"

void Mod_ui基类::OnCreate() {
  rectTransform = &node();
  Init();
}

void Mod_ui基类::Load(const Json& params) {
  Component::Load(params);
  if (auto it = params.find("是否开启动画"); it != params.end()) 是否开启动画 = it->get<bool>();
}

void Mod_ui基类::Init() {
  FindChildrenControl<Button>();
  FindChildrenControl<Image>();
  FindChildrenControl<Text>();
  FindChildrenControl<Toggle>();
  FindChildrenControl<Slider>();
  FindChildrenControl<ScrollView>();
  FindChildrenControl<InputField>();
}

template <class T>
void Mod_ui基类::FindChildrenControl() {
  // Only controls on active objects: an inactive button is never wired, even once it is shown.
  for (T* control : node().GetComponentsInChildren<T>()) {
    const std::string name = control->node().name();
    controlDic[name].push_back(control);
    if constexpr (std::is_same_v<T, Button>) {
      control->AddListener([this, name] { OnClick(name); });
    } else if constexpr (std::is_same_v<T, Toggle>) {
      control->AddListener([this, name](bool value) { OnValueChanged(name, value); });
    } else if constexpr (std::is_same_v<T, Slider>) {
      control->AddListener([this, name](float value) { OnValueChanged(name, value); });
    }
  }
}

void Mod_ui基类::ShowMe() {
  node().SetActive(true);
  if (是否开启动画) Fun_显示动画();
}

void Mod_ui基类::HideMe() {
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
}

void Mod_ui基类::OnValueChanged(const std::string&, bool) {}
void Mod_ui基类::OnValueChanged(const std::string&, float) {}

void Mod_ui基类::Fun_显示动画() {
  是否在动画 = true;
  rectTransform->rect.local_scale = {0, 0};
  engine().tweens().Scale(*rectTransform, 1.0f, 动画时间).OnComplete([this] { 是否在动画 = false; });
}

void Mod_ui基类::Fun_隐藏动画() {
  Node* panel = rectTransform;
  engine().tweens().Scale(*panel, 0.0f, 动画时间).OnComplete([panel] { panel->Destroy(); });
}
