#pragma once
// What windows and services ask of the app and of the device, without reaching up into app/: the app
// fills these at start-up (Main), and until it does, or when it has gone, every hook logs and does
// nothing. The device and the ads fall back to the headless stand-ins, which record what was asked, so
// a window tested without the app still works and can be checked.
#include <functional>

#include "platform/ads.h"
#include "platform/device.h"
#include "platform/headless/headless_ads.h"
#include "platform/headless/headless_device.h"
#include "ui/mod_singleton.h"

struct AppHooks {
  // The object that carries the rewarded-ads component.
  static constexpr const char* kRewardedAdsObject = "Guang";

  // Main::Fun_清除存档: saving off, the save files deleted, and the game starts again in place
  // when asked to.
  std::function<void(bool 是否自动退出)> 清除存档;
  // Main::Fun_重新开始: every store saved (unless saving is off), every window closed, and the game
  // started again in place from what is on disk, on the next frame.
  std::function<void()> restart;
  // Main::Fun_存档补偿: the gift of the "存储补偿" redeem code.
  std::function<void()> 存档补偿;
  // The platform's app quit (saving on the way out).
  std::function<void()> quit;
  // Plays a rewarded video and reports its results (see the rewarded-ads component): filled by that
  // component while it lives, for the boost buttons' cool-downs (ad_cooldown.h). Empty: no video.
  std::function<void(std::function<void(int)>)> 播放激励视频;
  // Null: the stand-ins below.
  Device* device = nullptr;
  RewardedAds* ads = nullptr;

  HeadlessDevice headless_device;
  HeadlessAds headless_ads{[]() -> FrameLoop& { return Mod_单例模式<FrameLoop>::GetInstance(); }};
};

// The game's one set of hooks (a single instance: a test starts each case with a fresh one).
AppHooks& Hooks();

namespace app_hooks {
void Fun_清除存档(bool 是否自动退出);
void Fun_存档补偿();
void Quit();
void Restart();
Device& TheDevice();
RewardedAds& TheAds();
}  // namespace app_hooks
