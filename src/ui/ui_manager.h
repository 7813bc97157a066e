#pragma once
// The UI manager: the one canvas with its five stacked layers, and the panels opened by name from their
// templates (panel_names::ResourcePath(name)), kept in a table so that they can be shown again, looked up and
// closed.
//
// A window class names its own template, and the layer it opens in if not Mid:
//
//   class 升级仓库窗口 : public Mod_ui基类 {
//    public:
//     static constexpr const char* kPath = panel_names::k升级仓库窗口;
//     static constexpr 枚举_UI层级 kLayer = 枚举_UI层级::Mid;  // optional
//   };
//
//   // From another panel: the callback is dropped if this panel has gone by the time the window is
//   // there (the window opens all the same).
//   auto& ui = Mod_单例模式<Mod_ui管理器>::GetInstance();
//   ui.ShowPanel<升级仓库窗口>([](升级仓库窗口* w) { w->SetText("Text_等级", "2级"); }, this);
//   ui.HidePanel<升级仓库窗口>();  // or, inside the window: Close(); its close buttons do that already
//
// Hiding a window whose template is still loading cancels the load: nothing arrives, no callback runs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tree/node.h"
#include "ui/panel_base.h"

enum class 枚举_UI层级 : std::int32_t { Bot = 0, Mid = 1, Top = 2, System = 3, toast = 4 };

// Who asked for a panel: a node or component whose destruction drops the request's callback. It keeps
// a weak reference, not a bare address: the panel may arrive after the asker's memory was freed.
class PanelOwner {
 public:
  PanelOwner() = default;
  PanelOwner(std::nullptr_t) {}
  PanelOwner(Component* owner) : owned_(owner != nullptr), life_(owner ? owner->Life() : nullptr) {}
  PanelOwner(Node* owner) : owned_(owner != nullptr), life_(owner ? owner->Life() : nullptr) {}

  // A destroyed owner reads as gone from the moment it was destroyed (also when it already was).
  bool Gone() const { return owned_ && life_.expired(); }

 private:
  bool owned_ = false;
  std::weak_ptr<LifeToken> life_;
};

class Mod_ui管理器 {
 public:
  Mod_ui管理器();
  // Pending loads are cancelled: their completions would reach a manager that is no more.
  ~Mod_ui管理器();
  Mod_ui管理器(const Mod_ui管理器&) = delete;
  Mod_ui管理器& operator=(const Mod_ui管理器&) = delete;

  // Opens the panel (once loaded, on a later frame) or shows it again if it is open; callBack gets the
  // panel: before its ShowMe when it is new, after it when it was open, never once owner has gone. A
  // second request while the first load is pending makes no second object: it waits for the first
  // and then acts as for an open panel. A template whose root is inactive is made active on arrival,
  // before the callback, so that its controls are gathered by then as an active one's are.
  template <class T>
  void ShowPanel(const std::string& panelName, 枚举_UI层级 layer, std::function<void(T*)> callBack = nullptr,
                 PanelOwner owner = {}) {
    Show(panelName, layer, {Typed<T>(std::move(callBack)), std::move(owner)});
  }
  // The same by the class's kPath, in its kLayer (Mid when it has none).
  template <class T>
  void ShowPanel(std::function<void(T*)> callBack = nullptr, PanelOwner owner = {}) {
    ShowPanel<T>(std::string(T::kPath), LayerOf<T>(), std::move(callBack), std::move(owner));
  }
  // Closes an open panel, or cancels its load if it is still on its way.
  void HidePanel(const std::string& panelName);
  template <class T>
  void HidePanel() {
    HidePanel(std::string(T::kPath));
  }
  // Destroys every open panel at once (no closing animation) and cancels every load: the game starting
  // again in place leaves nothing of the old one on the canvas.
  void CloseAll();
  template <class T>
  T* GetPanel(const std::string& name) {
    Mod_ui基类* panel = Find(name);
    if (!panel) {
      devlog::Warn("没有得到面板{}", name);
      return nullptr;
    }
    return dynamic_cast<T*>(panel);
  }
  template <class T>
  T* GetPanel() {
    return GetPanel<T>(std::string(T::kPath));
  }
  // The panel of T if it is open, else null: for a caller that waits for it to arrive, so a panel
  // still on its way is no warning.
  template <class T>
  T* OpenPanel() {
    return dynamic_cast<T*>(Find(std::string(T::kPath)));
  }
  Node* GetLayerFather(枚举_UI层级 layer) const;
  // Adds a listener of one input-event kind to a control's object.
  static void Fun_自定义事件(Component& control, PointerKind type,
                             std::function<void(const PointerEvent&)> callBack);

  bool IsOpen(const std::string& name) { return Find(name) != nullptr; }
  bool IsLoading(const std::string& name) const { return loading_.contains(name); }
  // A panel on its way or popping in: presses wait until it covers what lies under it.
  bool Opening() const;
  Node* canvas() const { return canvas_.get(); }

 private:
  friend class Mod_ui基类;

  // One request for a panel: show answers whether the panel was of the requested class, and hands it
  // to the callback when deliver is set.
  struct Request {
    std::function<bool(Mod_ui基类*, bool deliver)> show;
    PanelOwner owner;
  };
  struct Loading {
    // The owner of the load, so that HidePanel can cancel it.
    std::unique_ptr<char> ticket = std::make_unique<char>();
    std::vector<Request> waiting;
  };

  template <class T>
  static std::function<bool(Mod_ui基类*, bool)> Typed(std::function<void(T*)> callBack) {
    return [callBack = std::move(callBack)](Mod_ui基类* panel, bool deliver) {
      T* typed = dynamic_cast<T*>(panel);
      if (!typed) return false;
      if (deliver && callBack) callBack(typed);
      return true;
    };
  }
  template <class T>
  static constexpr 枚举_UI层级 LayerOf() {
    if constexpr (requires { T::kLayer; }) {
      return T::kLayer;
    } else {
      return 枚举_UI层级::Mid;
    }
  }

  void Show(const std::string& panelName, 枚举_UI层级 layer, Request request);
  void Arrived(const std::string& panelName, 枚举_UI层级 layer, Node* obj);
  static void Answer(Mod_ui基类* panel, const Request& request);
  // Closes the panel through the table if it is the one registered under its name.
  bool Hide(Mod_ui基类& panel);
  Mod_ui基类* Find(const std::string& name);

  Weak<Node> canvas_;
  Weak<Node> bot_, mid_, top_, system_, toast_;
  std::map<std::string, Weak<Mod_ui基类>> panelDic;
  std::map<std::string, Loading> loading_;
  // Whether a press that would land on hit waits: a window is loading, or one pops in elsewhere.
  bool Holds(const Node* hit) const;
  // Whether a panel pops in that is drawn over `under` (null: over anything).
  bool PopsInOver(const Node* under) const;
  static constexpr double kMaxHoldSeconds = 2.0;
  double held_since_ = -1;  // since when presses have been held, on the loop's clock
};
