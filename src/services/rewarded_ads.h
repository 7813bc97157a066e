#pragma once
// The rewarded-video component, on the scene object "Guang" that start-up makes. It starts the ad
// library with the deployment's ids, keeps one video loaded, plays on request and turns the library's
// callbacks into one integer result for whoever asked last:
//   1   reward earned (and, off the phone, every load or play failure: there is no video to watch)
//   0   the video failed to play (phone)
//  -1   a video failed to load (phone)
//   2   the video was closed before its reward (the player may try again at once)
// A load starts right after every show, so a failed preload reaches the handler of the play that
// started it; one play may report several results, and the requester decides what each means
// (Mod_广告冷却 grants at most once per request).
#include <functional>
#include <string>

#include "platform/ads.h"
#include "platform/tree/node.h"
#include "ui/app_hooks.h"

class UiEngine;

class Guang : public Component {
 public:
  static constexpr const char* kObjectName = AppHooks::kRewardedAdsObject;

  // The component of the scene object "Guang", or null.
  static Guang* Fun_查找(UiEngine& engine);
  // Makes the object "Guang" (a root that stays across scenes) with its component, unless there is one.
  static Guang* Fun_创建(UiEngine& engine);

  // Takes the ids from the deployment settings, starts the library and loads the first video; clears
  // a left-over "Download" folder (see Fun_清理下载文件夹). From now on the boost buttons play through it.
  void OnCreate() override;
  // The library calls nothing of a component that has gone, and the boost buttons find no video.
  void OnDestroy() override;

  void LoadVideo(const std::string& id);
  void 播放广告(std::function<void(int)> fun);
  // Deletes "Download" in the app's own data folder: only on the phone, only while the saves live in
  // that folder (not in one given on the command line), and only a real folder, never a link.
  void Fun_清理下载文件夹();

  std::string appid;
  std::string appkey;
  std::string 广告位;
  // The handler of the last play request; never cleared.
  std::function<void(int)> M_fun;

 private:
  void Fun_结果(int x);
  RewardedAds& Ads() const;
  bool Fun_是否安卓() const;

  bool listening_ = false;
};
