#include "services/rewarded_ads.h"

#include <filesystem>
#include <system_error>

#include "platform/deploy_settings.h"
#include "platform/dev_log.h"
#include "platform/tree/ui_engine.h"
#include "state/store.h"
#include "ui/ad_cooldown.h"
#include "ui/app_hooks.h"

Guang* Guang::Fun_查找(UiEngine& engine) {
  Node* object = engine.FindRoot(kObjectName);
  return object && !object->IsDestroyed() ? object->GetComponent<Guang>() : nullptr;
}

Guang* Guang::Fun_创建(UiEngine& engine) {
  if (Guang* existing = Fun_查找(engine)) return existing;
  Node* object = engine.CreateRoot(kObjectName);
  // The ad service belongs to the app, not to a scene.
  object->keep_across_scenes = true;
  return object->AddComponent<Guang>();
}

RewardedAds& Guang::Ads() const {
  return app_hooks::TheAds();
}

bool Guang::Fun_是否安卓() const {
  return app_hooks::TheDevice().IsAndroid();
}

void Guang::OnCreate() {
  const DeploySettings settings = LoadDeploySettings();
  appid = settings.ad_app_id;
  appkey = settings.ad_app_key;
  广告位 = settings.ad_placement;
  Ads().Init(appid, appkey);
  LoadVideo(广告位);
  Fun_清理下载文件夹();
  Hooks().播放激励视频 = [self = Weak<Guang>(this)](std::function<void(int)> fun) {
    if (Guang* g = self.get()) g->播放广告(std::move(fun));
  };
}

void Guang::Fun_清理下载文件夹() {
  namespace fs = std::filesystem;
  // An older phone build downloaded into its private folder; nothing reads that any more. A desktop
  // "Download" is the player's own, and so is a folder named on the command line: neither is touched.
  Device& device = app_hooks::TheDevice();
  if (!device.IsAndroid()) return;
  const fs::path own = device.DataFolder();
  std::error_code error;
  if (own.empty() || !fs::equivalent(own, store::Saves().Folder(), error)) return;
  const fs::path download = own / "Download";
  // A link is left alone, whatever it points at; remove_all takes links inside as links.
  if (!fs::is_directory(fs::symlink_status(download, error))) return;
  fs::remove_all(download, error);
  if (error) devlog::Warn("删除Download失败: {}", error.message());
}

void Guang::OnDestroy() {
  if (listening_) Ads().SetListener({});
  listening_ = false;
  Hooks().播放激励视频 = nullptr;
}

void Guang::LoadVideo(const std::string& id) {
  if (!listening_) {
    listening_ = true;
    Weak<Guang> self(this);
    auto forward = [self](int android, int elsewhere) {
      if (Guang* g = self.get()) g->Fun_结果(g->Fun_是否安卓() ? android : elsewhere);
    };
    RewardedVideoListener listen;
    listen.on_load_failed = [forward](const std::string& placement, int code, const std::string& message) {
      devlog::Info("广告加载失败 {} {} {}", placement, code, message);
      forward(-1, 1);
    };
    listen.on_play_failed = [forward](const std::string& placement, int code, const std::string& message) {
      devlog::Info("广告播放失败 {} {} {}", placement, code, message);
      forward(0, 1);
    };
    listen.on_reward = [forward](const std::string&) { forward(1, 1); };
    listen.on_closed = [forward](const std::string&, bool rewarded) {
      if (!rewarded) forward(Mod_广告冷却::kClosedEarly, Mod_广告冷却::kClosedEarly);
    };
    Ads().SetListener(std::move(listen));
  }
  Ads().Load(id);
}

void Guang::播放广告(std::function<void(int)> fun) {
  M_fun = std::move(fun);
  Ads().Show(广告位);
  // The next video loads while this one plays.
  LoadVideo(广告位);
}

void Guang::Fun_结果(int x) {
  // A load failure at start has nobody to tell.
  if (!M_fun) return;
  // Copied: the handler may start another play, which replaces M_fun.
  auto fun = M_fun;
  fun(x);
}
