#pragma once
// The base of every screen, window, list row and dialog. When the panel is created it gathers the
// controls of its (active) tree by the name of the object that carries them, and wires every button,
// toggle and slider to OnClick / OnValueChanged with that name. Derived panels look controls up by name
// and switch on the name in OnClick. Every press plays a click sound; windows may pop in and out.
#include <map>
#include <string>
#include <vector>

#include "platform/dev_log.h"
#include "platform/node.h"

class Mod_ui基类 : public Component {
 public:
  // The creation hook: a derived panel runs this first, then looks up controls and subscribes.
  void OnCreate() override;
  void Load(const Json& params) override;

  virtual void ShowMe();
  virtual void HideMe();
  virtual void OnClick(const std::string& btnName);
  virtual void OnValueChanged(const std::string& toggleName, bool value);
  virtual void OnValueChanged(const std::string& slideName, float value);

  // The first control of kind T carried by an object of that name, or null and a log line.
  template <class T>
  T* Fun_Get控件(const std::string& controlName) {
    auto it = controlDic.find(controlName);
    if (it != controlDic.end()) {
      for (Component* c : it->second) {
        if (auto* t = dynamic_cast<T*>(c)) return t;
      }
    }
    devlog::Warn("{} - 没有获取到这个控件", controlName);
    return nullptr;
  }

  bool 是否开启动画 = false;

 protected:
  void Fun_显示动画();
  void Fun_隐藏动画();
  Node* rectTransform = nullptr;
  float 动画时间 = 0.25f;
  bool 是否在动画 = false;

 private:
  void Init();
  template <class T>
  void FindChildrenControl();

  std::map<std::string, std::vector<Component*>> controlDic;
};
