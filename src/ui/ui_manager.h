#pragma once
// The UI manager: the one canvas with its five stacked layers, and the panels opened by name from their
// templates ("UI/" + name), kept in a table so that they can be shown again, looked up and closed.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/node.h"
#include "ui/panel_base.h"

enum class 枚举_UI层级 : std::int32_t { Bot = 0, Mid = 1, Top = 2, System = 3, toast = 4 };

class Mod_ui管理器 {
 public:
  Mod_ui管理器();

  // Opens the panel (once loaded, on a later frame) or shows it again if it is open; callBack gets the
  // panel: before its ShowMe when it is new, after it when it was open. A second request while the first
  // load is pending makes no second object: it waits for the first and then acts as for an open panel.
  template <class T>
  void ShowPanel(const std::string& panelName, 枚举_UI层级 layer,
                 std::function<void(T*)> callBack = nullptr) {
    Show(panelName, layer, [callBack](Mod_ui基类* panel) -> bool {
      T* typed = dynamic_cast<T*>(panel);
      if (!typed) return false;
      if (callBack) callBack(typed);
      return true;
    });
  }
  void HidePanel(const std::string& panelName);
  template <class T>
  T* GetPanel(const std::string& name) {
    Mod_ui基类* panel = Find(name);
    if (!panel) {
      devlog::Warn("没有得到面板{}", name);
      return nullptr;
    }
    return dynamic_cast<T*>(panel);
  }
  Node* GetLayerFather(枚举_UI层级 layer) const;
  // Adds a listener of one input-event kind to a control's object.
  static void Fun_自定义事件(Component& control, PointerKind type,
                             std::function<void(const PointerEvent&)> callBack);

  bool IsOpen(const std::string& name) { return Find(name) != nullptr; }
  Node* canvas() const { return canvas_.get(); }

 private:
  // Answers whether the panel was of the requested class.
  using Callback = std::function<bool(Mod_ui基类*)>;
  void Show(const std::string& panelName, 枚举_UI层级 layer, Callback callBack);
  void Arrived(const std::string& panelName, 枚举_UI层级 layer, Node* obj);
  Mod_ui基类* Find(const std::string& name);

  Weak<Node> canvas_;
  Weak<Node> bot_, mid_, top_, system_, toast_;
  std::map<std::string, Weak<Mod_ui基类>> panelDic;
  std::map<std::string, std::vector<Callback>> loading_;
};
