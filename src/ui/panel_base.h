#pragma once
// The base of every screen, window, list row and dialog. The panel gathers the controls of its
// (active) tree by the name of the object that carries them, and wires every button, toggle and slider
// to OnClick / OnValueChanged with that name. Derived panels look controls up by name and switch on the
// name in OnClick. Every press plays a click sound; windows may pop in and out.
//
// When the controls are gathered: in the creation hook when the panel's object is active then, else in
// its first enable hook (a window kept inactive in its template until it is needed). A control on an
// object that is inactive at that moment is never wired, even once it is shown. The gathering stops at
// a nested panel: a descendant object that carries a panel of its own, with its subtree, belongs to
// that panel, which hears its presses alone.
//
// Closing: "Button_关闭" (the ✕) and "Button_关闭2" (the bottom button) close any panel through
// Close(), after the click sound; a window writes no close check of its own. Whether the panel pops in
// and out is its template's business: {"type": "升级仓库窗口", "是否开启动画": true} in its components.
//
// Writing a window:
//
//   class 升级仓库窗口 : public Mod_ui基类 {
//    public:
//     static constexpr const char* kPath = panel_names::k升级仓库窗口;  // ShowPanel<升级仓库窗口>()
//     void OnFirstFrame() override {  // the controls are gathered by then
//       SetText("Text_等级", "1级");
//       SetInteractable("Button_升级", false);
//     }
//     void OnClick(const std::string& btnName) override {
//       Mod_ui基类::OnClick(btnName);  // first: the click sound, and the close buttons
//       if (btnName == "Button_升级") Busy("Button_升级", "升级中……", 0.2);
//     }
//   };
//   CARTLINE_PANEL(升级仓库窗口);  // in its .cpp: templates may now name "升级仓库窗口"
//
// The helpers (SetText, SetLabel, SetInteractable, Fun_Get控件 with a parent name) log the game's
// "… - 没有获取到这个控件" for a control that is not there and do nothing else. A game window needs no
// guard after a lookup: a test opens every window and row and fails on that line.
//
// The rest of the window kit: messages, floating texts and short amounts in ui/feedback.h, pooled rows
// in ui/row_list.h, the names windows are opened by in ui/panel_names.h, and the shared window frame
// "常用/窗口框" that every window's template nests.
//
// A panel whose object may be inactive when it is created finds its controls in its enable hook or on
// its first frame instead: an OnEnable override runs Mod_ui基类::OnEnable() first (that is where such a
// panel gathers), and OnFirstFrame always comes after the gathering.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dev_log.h"
#include "platform/tree/node.h"
#include "ui/panel_registry.h"

class Button;
class Mod_ui管理器;
class Text;

class Mod_ui基类 : public Component {
 public:
  // The creation hook: a derived panel runs this first, then looks up controls and subscribes.
  void OnCreate() override;
  // Gathers the controls on the first call if the creation hook could not (the object was inactive).
  void OnEnable() override;
  // A busy button still in its pause settles here (see Busy).
  void OnDisable() override;
  void Load(const Json& params) override;

  virtual void ShowMe();
  virtual void HideMe();
  virtual void OnClick(const std::string& btnName);
  virtual void OnValueChanged(const std::string& toggleName, bool value);
  virtual void OnValueChanged(const std::string& slideName, float value);

  // Closes the panel: through the UI manager by the name it opened the panel with (so that the manager
  // forgets it), or by HideMe for a panel the manager did not open. A second call does nothing.
  void Close();
  // The name the UI manager opened this panel with; empty for a panel made some other way.
  const std::string& panel_name() const { return panel_name_; }
  bool ControlsGathered() const { return gathered_; }

  // The first control of kind T carried by an object of that name, or null and a log line.
  template <class T>
  T* Fun_Get控件(const std::string& controlName) {
    if (T* found = Find<T>(controlName, nullptr)) return found;
    devlog::Warn("{} - 没有获取到这个控件", controlName);
    return nullptr;
  }
  // The same among the objects under an object named parentName (at any depth): a row or button
  // that repeats a control name ("Image_红点" under each of two buttons).
  template <class T>
  T* Fun_Get控件(const std::string& parentName, const std::string& controlName) {
    if (T* found = Find<T>(controlName, &parentName)) return found;
    devlog::Warn("{}//{} - 没有获取到这个控件", parentName, controlName);
    return nullptr;
  }

  // The text of the control named controlName.
  void SetText(const std::string& controlName, const std::string& text);
  // The label of a button: the first text on the button's object or under it.
  void SetLabel(const std::string& buttonName, const std::string& text);
  // Whether the button takes presses; a button that does not is drawn with its disabled tint.
  void SetInteractable(const std::string& buttonName, bool interactable);

  // Where a busy button's owed work runs against its own restore when the pause is over.
  enum class BusyOrder { ButtonFirst, OwedFirst };
  // The button shows busyLabel and takes no presses for `seconds`; then it gets back the label it had
  // and takes presses again, and onRestore(true) runs (after the button, or before it with OwedFirst).
  // A panel that closes or is disabled within the pause (a row going back to the pool) owes only the
  // work: onRestore(false) runs then, at once, and the button is left as it is until the panel is
  // enabled again. The pause is the panel's own, so nothing runs on a panel that has gone.
  void Busy(const std::string& buttonName, const std::string& busyLabel, double seconds,
            std::function<void(bool open)> onRestore = nullptr, BusyOrder order = BusyOrder::ButtonFirst);
  // Runs what every busy button in its pause still owes (onRestore(false)); whether there was any.
  bool SettleBusy();

  // Feedback over one of the panel's controls: the game's floating text, rising from its centre.
  void Float(const std::string& controlName, const std::string& text);

  bool 是否开启动画 = false;

 protected:
  void Fun_显示动画();
  void Fun_隐藏动画();
  Node* rectTransform = nullptr;
  float 动画时间 = 0.25f;
  bool 是否在动画 = false;

 private:
  friend class Mod_ui管理器;

  void Gather();
  void Init();
  template <class T>
  void FindChildrenControl(const std::vector<Node*>& own);
  // This panel's part of its tree: the active objects, less the subtrees of nested panels.
  void CollectOwn(Node& node, std::vector<Node*>& out);
  static bool Under(const Node& node, const std::string& parentName, const Node& panelRoot);

  template <class T>
  T* Find(const std::string& controlName, const std::string* parentName) {
    auto it = controlDic.find(controlName);
    if (it == controlDic.end()) return nullptr;
    for (const Weak<Component>& control : it->second) {
      auto* t = dynamic_cast<T*>(control.get());
      if (t && (!parentName || Under(t->node(), *parentName, node()))) return t;
    }
    return nullptr;
  }

  struct BusyButton {
    Weak<Button> button;
    Weak<Text> label;
    std::string restLabel;
    std::function<void(bool)> onRestore;
    BusyOrder order = BusyOrder::ButtonFirst;
    TimerId timer = 0;
  };
  void EndBusy(size_t index);
  static void RestoreButton(const BusyButton& busy);

  std::vector<BusyButton> busy_;
  // Buttons whose panel closed while they were busy: they take presses again once it is enabled.
  std::vector<BusyButton> leftBusy_;
  // Weak: a control whose object the panel destroyed since is no longer found.
  std::map<std::string, std::vector<Weak<Component>>> controlDic;
  std::string panel_name_;
  bool gathered_ = false;
  bool closed_ = false;
};
