/*
 * Forwards requests to whatever the shared AppHooks holds at the moment of the call, so a hook set
 * or cleared later takes effect on the next call.
 */
#include "ui/app_hooks.h"

#include "platform/dev_log.h"

AppHooks& Hooks() {
  return Mod_单例模式<AppHooks>::GetInstance();
}

namespace app_hooks {

void Fun_清除存档(bool 是否自动退出) {
  // Calling an empty std::function would throw std::bad_function_call, hence the test first.
  if (!Hooks().清除存档) {
    devlog::Warn("app hooks: 清除存档 asked for, but no app has set it; nothing done");
    return;
  }
  Hooks().清除存档(是否自动退出);
}

void Fun_存档补偿() {
  if (!Hooks().存档补偿) {
    devlog::Warn("app hooks: 存档补偿 asked for, but no app has set it; nothing done");
    return;
  }
  Hooks().存档补偿();
}

void Quit() {
  if (!Hooks().quit) {
    devlog::Warn("app hooks: quit asked for, but no app has set it; nothing done");
    return;
  }
  Hooks().quit();
}

void Restart() {
  if (!Hooks().restart) {
    devlog::Warn("app hooks: restart asked for, but no app has set it; nothing done");
    return;
  }
  Hooks().restart();
}

Device& TheDevice() {
  AppHooks& hooks = Hooks();
  return hooks.device ? *hooks.device : hooks.headless_device;
}

RewardedAds& TheAds() {
  AppHooks& hooks = Hooks();
  return hooks.ads ? *hooks.ads : hooks.headless_ads;
}

}  // namespace app_hooks
