#include "services/consent.h"

#include "platform/ads.h"
#include "platform/dev_log.h"
#include "platform/tree/widgets.h"
#include "ui/app_hooks.h"
#include "ui/confirm_box.h"
#include "ui/feedback.h"
#include "ui/info_box.h"
#include "ui/mod_singleton.h"
#include "ui/resources.h"
#include "ui/ui_manager.h"

CARTLINE_PANEL(首页Main);
CARTLINE_PANEL(Mod_隐私政策窗口);
CARTLINE_PANEL(Mod_各种认证);

void 首页Main::OnCreate() {
  Mod_单例模式<Mod_ui管理器>::GetInstance().ShowPanel<Mod_各种认证>(Mod_各种认证::kPath, 枚举_UI层级::Bot,
                                                                    [](Mod_各种认证*) {});
}

void Mod_隐私政策窗口::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);  // the click sound; not the box's own closing
  std::function<void()> action;
  if (btnName == "Button_取消") {
    action = _Fun_取消;
  } else if (btnName == "Button_确定") {
    action = _Fun_确定;
  } else {
    return;
  }
  if (action) action();
  // Hidden, not destroyed: the panel's 查看隐私政策 shows it again.
  node().SetActive(false);
}

void Mod_各种认证::OnCreate() {
  Mod_ui基类::OnCreate();
  app_hooks::TheAds().RestrictCollection({AdDeviceId::Mac, AdDeviceId::Imei, AdDeviceId::AndroidId,
                                          AdDeviceId::UserAgent, AdDeviceId::Gaid, AdDeviceId::Oaid,
                                          AdDeviceId::Mnc, AdDeviceId::Mcc});
}

void Mod_各种认证::OnFirstFrame() {
  Fun_隐私政策();
}

void Mod_各种认证::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_查看隐私政策") Fun_隐私政策();
}

void Mod_各种认证::Fun_隐私政策() {
  Node* child = node().FindDescendant(kWindowName);
  auto* window = child ? child->GetComponent<Mod_隐私政策窗口>() : nullptr;
  if (!window) {
    devlog::Error("{} - 没有获取到隐私政策窗口", kPath);
    return;
  }
  child->SetActive(true);
  std::string text = Mod_单例模式<Mod_资源加载>::GetInstance().Fun_同步加载文本("Res/隐私政策").value_or("");
  window->Fun_setText(
      text, [this] { Fun_同意(); }, [] { feedback::Say(kRefusal); }, true, "隐私政策");
}

void Mod_各种认证::Fun_同意() {
  // The press that agrees is still on its way through this frame's input; the scene goes on the next
  // frame, and a second press meanwhile (the panel is still there) asks for nothing more.
  if (已同意_) return;
  已同意_ = true;
  After(0, [] { Mod_单例模式<Mod_场景>::GetInstance().LoadScene("Game"); });
}

void Mod_各种认证::Fun_权限同意() {
  Device& device = app_hooks::TheDevice();
  devlog::Info("RequestUserPermission: {}", kPermission);
  if (device.HasPermission(kPermission)) {
    devlog::Info("it has RequestUserPermission: {}", kPermission);
    return;
  }
  device.RequestPermission(kPermission);
  devlog::Info("add RequestUserPermission: {}", kPermission);
}
