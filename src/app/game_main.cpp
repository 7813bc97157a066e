#include "app/game_main.h"

#include <stdexcept>

#include "platform/dev_log.h"
#include "platform/frame_loop.h"
#include "state/all_stores.h"
#include "state/store.h"
#include "ui/info_box.h"
#include "scene/scene_panels.h"
#include "ui/mod_numbers.h"
#include "ui/sound.h"
#include "ui/ui_context.h"
#include "ui/ui_manager.h"
#include "ui/ui_setup.h"

namespace {

FrameLoop& Loop() { return Mod_单例模式<FrameLoop>::GetInstance(); }
void InfoBox(const std::string& text) { Mod_单例模式<Mod_信息框>::GetInstance().SetText(text); }

// Reads the saved version straight from the player file, outside the player store. Nothing when there
// is no saved game; throws when the file cannot be read.
std::optional<int> SavedVersion() {
  const std::string key = 玩家().key;
  std::optional<int> version;
  auto result = store::Saves().Load(key, key, [&](const Json& value) {
    // A record without a version was not written by this build.
    version = value.at("版本号").get<int>();
  });
  if (result.outcome == SaveSerializer::Outcome::Failed) throw std::runtime_error(result.error);
  return version;
}

}  // namespace

void SetUpGameUi() {
  RegisterFrameworkPanels(Engine().templates());
  RegisterScenePanels(Engine().templates());
  Mod_单例模式<Mod_ui管理器>::GetInstance();
}

Main::Main(Device& device) : device_(device) {}

Main::~Main() { Loop().CancelOwner(this); }

void Main::Start() {
  device_.SetScreenSleepTimeout(-1);
  Fun_存档清空_补偿存档();
  Fun_加载数据();
  // Records are serialised on the main thread; the bytes go to disk on the writer thread.
  store::Saves().Writer().StartThread();
  Loop().Every(this, kAutosaveSeconds, [this] { Fun_自动存档(); });
  Loop().Every(this, 1.0, [this] { Fun_成就刷新(); });
  if (!Mod_单例模式<Mod_ui管理器>::Exists()) return;
  Fun_初始界面加载();
  Loop().After(this, 0, [this] { Fun_首帧(); });
}

void Main::Fun_初始界面加载() {
  auto& ui = Mod_单例模式<Mod_ui管理器>::GetInstance();
  ui.ShowPanel<进度加载窗口>(进度加载窗口::kPath, 枚举_UI层级::System, [](进度加载窗口* window) {
    window->Fun_初始化(2, [] { InfoBox("加群获得1000京金币兑换码，新手开发BUG很多……"); });
  });
  ui.ShowPanel<Game>("Game", 枚举_UI层级::Bot);
}

void Main::Fun_首帧() {
  auto& sound = Mod_单例模式<Mod_声音>::GetInstance();
  sound.Fun_改变背景大小(设置().Date.背景声音大小);
  sound.Fun_改变音效大小(设置().Date.音效声音大小);
  sound.Fun_播放背景音乐("背景音乐");
}

void Main::Fun_加载数据() {
  try {
    玩家().Fun_初始化();
    兑换().Fun_初始化();
    矿车().Fun_初始化();
    仓库().Fun_初始化();
    山体().Fun_初始化();
    派遣().Fun_初始化();
    商人().Fun_初始化();
    挂机().Fun_初始化();
    设置().Fun_初始化();
    兑换().Fun_初始化();
    成就().Fun_初始化();
  } catch (const std::exception& e) {
    devlog::Error("加载数据失败: {}", e.what());
    throw;
  }
}

void Main::Fun_存储数据() {
  if (!全局().G_保存存档) return;
  玩家().Fun_存储数据();
  兑换().Fun_存储数据();
  矿车().Fun_存储数据();
  仓库().Fun_存储数据();
  山体().Fun_存储数据();
  派遣().Fun_存储数据();
  商人().Fun_存储数据();
  挂机().Fun_存储数据();
  设置().Fun_存储数据();
  兑换().Fun_存储数据();
  成就().Fun_存储数据();
}

void Main::Fun_存储数据_等待写完() {
  Fun_存储数据();
  store::Saves().Writer().Flush();
}

void Main::Fun_清除存档(bool 是否自动退出) {
  全局().G_保存存档 = false;
  玩家().Fun_删除数据();
  矿车().Fun_删除数据();
  仓库().Fun_删除数据();
  山体().Fun_删除数据();
  派遣().Fun_删除数据();
  商人().Fun_删除数据();
  兑换().Fun_删除数据();
  挂机().Fun_删除数据();
  设置().Fun_删除数据();
  成就().Fun_删除数据();
  if (是否自动退出) Loop().RequestQuit();
}

void Main::Fun_存档清空_补偿存档() {
  try {
    std::optional<int> version = SavedVersion();
    if (!version || *version == Date_玩家信息::版本号) return;
    InfoBox("如果遇到蓝屏,就重启");
  } catch (const std::exception& e) {
    devlog::Warn("存档版本读取失败: {}", e.what());
  }
  for (int attempt = 1;; ++attempt) {
    try {
      Fun_赠送存档();
      return;
    } catch (const std::exception& e) {
      devlog::Error("赠送存档失败 (第{}次): {}", attempt, e.what());
      if (attempt == kGiftAttempts) throw;
    }
  }
}

void Main::Fun_赠送存档() {
  Fun_清除存档(false);
  Fun_加载数据();
  全局().G_保存存档 = true;
  GiveGift(5000, 10000,
           "<color=red>因为一些问题 导致存档问题 现在赠送您 66京金币 以及200个商人5000级商人 仓库1w级 "
           "矿车1w</color>",
           true);
  Fun_存储数据();
}

void Main::Fun_存档补偿() {
  GiveGift(10000, 100000,
           "<color=red>因为一些问题 导致存档问题 现在赠送您 66京金币 以及200个商人1w级商人 仓库10w级 "
           "矿车10w</color>",
           false);
}

void Main::GiveGift(std::int64_t merchantLevel, std::int64_t warehouseLevel, const std::string& message,
                    bool fillLastType) {
  玩家().Date.金币Ex(玩家().Date.金币Ex() + Mod_数值::千兆 * 666);
  商人().Fun_增加商人(200);
  // Set, not raised; the amount sold follows the new level from the next start-up on.
  商人().Date.商人等级 = merchantLevel;
  InfoBox(message);
  仓库().Date.仓库等级 = warehouseLevel;
  仓库().Fun_数据修正();
  auto& last = 矿车().Date.at(static_cast<std::int32_t>(矿车().Date.size()) - 1);
  if (fillLastType) 派遣().Dict[last.矿车ID].总派遣数量 = static_cast<std::int64_t>(仓库().Date.最大可派遣);
  last.矿车等级 = 10000;
  矿车().Fun_启动数据修正();
  派遣().Fun_存档补偿();
}

void Main::Fun_自动存档() {
  // A failed autosave must not stop the game; the next one tries again.
  try {
    Fun_存储数据();
  } catch (const std::exception& e) {
    devlog::Error("自动存档失败: {}", e.what());
  }
}

void Main::Fun_成就刷新() { 成就().Fun_检查新的一天(); }

void Main::OnPause() { SaveForStop("暂停"); }

void Main::OnQuit() {
  SaveForStop("退出");
  store::Saves().Writer().StopThread();
}

void Main::SaveForStop(const char* moment) {
  // The app is going away or into the background: the save must be on disk, but a failure must not
  // crash the way out.
  try {
    Fun_存储数据_等待写完();
  } catch (const std::exception& e) {
    devlog::Error("{}时存档失败: {}", moment, e.what());
  }
}
