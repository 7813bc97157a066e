#include "app/game_main.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/dev_log.h"
#include "platform/frame_loop.h"
#include "platform/saves/save_transaction.h"
#include "scene/scene_panels.h"
#include "services/rewarded_ads.h"
#include "state/all_stores.h"
#include "state/save_cycle.h"
#include "state/store.h"
#include "ui/app_hooks.h"
#include "ui/feedback.h"
#include "ui/info_box.h"
#include "ui/mod_numbers.h"
#include "ui/panel_registry.h"
#include "ui/resources.h"
#include "ui/sound.h"
#include "ui/ui_context.h"
#include "ui/ui_manager.h"

namespace {

FrameLoop& Loop() {
  return Mod_单例模式<FrameLoop>::GetInstance();
}
const char* const kGiftMessage =
    "<color=red>因为一些问题 导致存档问题 现在赠送您 66京金币 以及200个商人5000级商人 仓库1w级 "
    "矿车1w</color>";

// Reads the saved version straight from the player file, outside the player store. Nothing when there
// is no saved game; throws when the file (and its backup) cannot be read.
std::optional<int> SavedVersion() {
  const std::string key = 玩家().key;
  std::optional<int> version;
  auto result = store::Saves().Load(key, key, [&](const Json& value) {
    // A record without a version is no player record.
    version = Date_玩家信息::VersionFrom(value.at("版本号"));
  });
  if (result.outcome == SaveSerializer::Outcome::Failed) throw std::runtime_error(result.error);
  return version;
}

// The save cycle itself lives with the stores, where the scene and the windows reach it too.
using save_cycle::SaveAllButPlayer;

}  // namespace

void SetUpGameUi() {
  PanelRegistry::RegisterAll(Engine().templates());
  Mod_单例模式<Mod_ui管理器>::GetInstance();
}

namespace {

// The component on the game scene's object: start-up runs when the scene is built.
class GameSceneMain : public Component {
 public:
  explicit GameSceneMain(Main& game) : game_(game) {}
  void OnCreate() override { game_.Start(); }

 private:
  Main& game_;
};

}  // namespace

void OpenHomeScene(Main& game) {
  Engine().templates().RegisterComponent("Main", [&game] { return std::make_unique<GameSceneMain>(game); });
  Mod_单例模式<Mod_场景>::GetInstance().LoadScene("首页");
}

Main::Main(Device& device) : device_(device) {
  // Windows reach these through the hooks, since they may not include app/.
  AppHooks& hooks = Hooks();
  hooks.清除存档 = [](bool 是否自动退出) { Fun_清除存档(是否自动退出); };
  hooks.存档补偿 = [] { Fun_存档补偿(); };
  hooks.quit = [] { Loop().RequestQuit(); };
  hooks.restart = [this] { Loop().After(this, 0, [this] { Fun_重新开始(); }); };
  hooks.device = &device_;
}

Main::~Main() {
  Loop().CancelOwner(this);
  // Hooks into a game that has gone would call into nothing; a fresh set of hooks has nothing of ours.
  if (Mod_单例模式<AppHooks>::Exists() && Hooks().device == &device_) {
    AppHooks& hooks = Hooks();
    hooks.清除存档 = nullptr;
    hooks.存档补偿 = nullptr;
    hooks.quit = nullptr;
    hooks.restart = nullptr;
    hooks.device = nullptr;
  }
}

std::optional<std::string> Main::NewerSaveRefusal() {
  // Only a look: a damaged player file is set aside by the version check proper, if the save is ours.
  SaveSerializer& saves = store::Saves();
  const bool readOnly = saves.ReadOnly();
  saves.SetReadOnly(true);
  std::optional<int> version;
  try {
    version = SavedVersion();
  } catch (const std::exception&) {
  }
  saves.SetReadOnly(readOnly);
  if (!version || *version <= Date_玩家信息::版本号) return std::nullopt;
  return "这个存档来自更新版本的游戏（存档版本 " + std::to_string(*version) + "，本游戏版本 " +
         std::to_string(Date_玩家信息::版本号) + "），请用新版本打开。存档没有任何改动。";
}

void Main::Start() {
  if (started_) return;
  started_ = true;
  // A newer build's save is left exactly as it is: no gift, no load, nothing saved on the way out.
  if (auto refusal = NewerSaveRefusal()) {
    devlog::Error("{}", *refusal);
    Loop().RequestQuit();
    return;
  }
  device_.SetScreenSleepTimeout(-1);
  // An import, a clearing or a gift cut short by a crash is finished before anything is read.
  if (!store::Saves().ReadOnly()) savetx::Recover(store::Saves().Folder());
  Fun_存档清空_补偿存档();
  Fun_加载数据();
  if (重建玩家_) Fun_重建玩家信息();
  stores_loaded_ = true;
  // An absence that spans midnight counts into the new day's set.
  成就().Fun_检查新的一天();
  成就().Fun_增加进度(成就_挖矿, 挂机().Date.挂机奖励);
  // Records are serialised on the main thread; the bytes go to disk on the writer thread.
  store::Saves().Writer().StartThread();
  Loop().Every(this, kAutosaveSeconds, [this] { Fun_自动存档(); });
  Loop().Every(this, 1.0, [this] {
    Fun_成就刷新();
    Fun_存档失败提示();
  });
  if (!Mod_单例模式<Mod_ui管理器>::Exists()) return;
  Fun_初始界面加载();
  Loop().After(this, 0, [this] { Fun_首帧(); });
}

void Main::Fun_初始界面加载() {
  // The rewarded-video object every boost button plays through.
  Guang::Fun_创建(Engine());
  auto& ui = Mod_单例模式<Mod_ui管理器>::GetInstance();
  ui.ShowPanel<进度加载窗口>(进度加载窗口::kPath, 枚举_UI层级::System, [](进度加载窗口* window) {
    window->Fun_初始化(2, [] { feedback::Say("加群获得1000京金币兑换码，新手开发BUG很多……"); });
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
  save_cycle::Fun_存储数据();
}

void Main::Fun_存储数据_等待写完() {
  save_cycle::Fun_存储数据_等待写完();
}

void Main::Fun_清除存档(bool 是否自动退出) {
  save_cycle::Fun_清除存档(是否自动退出);
}

void Main::Fun_重新开始() {
  // Whatever is on disk now is the game that starts: every store saved (nothing after clearing the
  // save, whose saving is off), every file written, and then the running game let go entirely.
  save_cycle::Fun_存储数据_等待写完();
  store::Saves().Writer().StopThread();
  Loop().CancelOwner(this);
  if (Mod_单例模式<Mod_ui管理器>::Exists()) Mod_单例模式<Mod_ui管理器>::GetInstance().CloseAll();
  ResetAllStores();
  started_ = false;
  stores_loaded_ = false;
  重建玩家_ = false;
  devlog::Info("重新开始");
  // The game scene's object runs start-up again: the loading bar, the boxes of a start, the carts.
  // Without that scene (a game run without its templates) start-up runs here.
  Mod_单例模式<Mod_场景>::GetInstance().LoadScene("Game");
  if (!started_) Start();
}

void Main::Fun_存档清空_补偿存档() {
  std::optional<int> version;
  try {
    version = SavedVersion();
  } catch (const std::exception& e) {
    // Neither the player file nor its backup can be read (the serializer has set the file aside). Only
    // the player record is lost: the other stores keep their files and backups, and the player record
    // is rebuilt once they are loaded.
    devlog::Warn("存档版本读取失败: {}", e.what());
    重建玩家_ = true;
    return;
  }
  if (!version || *version == Date_玩家信息::版本号) return;
  feedback::Say("如果遇到蓝屏,就重启");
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
  // One transaction. The player file keeps the old version until every other store's new file is on
  // disk, and is written last: a start cut short at any point before finds the old version again and
  // runs the whole gift once more, and a player file with this build's version means the gift is whole.
  全局().G_保存存档 = false;
  save_cycle::SetAsideAllButPlayer("before-gift");
  Fun_加载数据();
  玩家().Fun_数据初始化();  // a new game's player, not the old record
  全局().G_保存存档 = true;
  GiveGift(5000, 10000, kGiftMessage, true);
  SaveAllButPlayer();
  store::Saves().Writer().Flush();
  玩家().Fun_存储数据();
  store::Saves().Writer().Flush();
}

void Main::Fun_重建玩家信息() {
  // What was lost is the gold: the gift's gold makes up for it. The site is the first one not dug out.
  重建玩家_ = false;
  auto& player = 玩家().Date;
  player.金币Ex(player.金币Ex() + Mod_数值::千兆 * 666);
  const auto& sites = 山体().Dict;
  player.当前山体ID = sites.empty() ? 0 : sites.rbegin()->first;
  for (const auto& [k, site] : sites) {
    if (site.已挖取Ex < site.山体大小Ex) {
      player.当前山体ID = k;
      break;
    }
  }
  feedback::Say(kGiftMessage);
  try {
    玩家().Fun_存储数据();
    store::Saves().Writer().Flush();
  } catch (const std::exception& e) {
    devlog::Error("玩家信息存档失败: {}", e.what());  // the autosave tries again
  }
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
  // A gift only ever raises: a player already past its levels and counts keeps them. The amount sold
  // follows the merchant level from the next start-up on.
  auto& merchants = 商人().Date;
  merchants.商人等级 = std::max(merchants.商人等级, merchantLevel);
  feedback::Say(message);
  仓库().Date.仓库等级 = std::max(仓库().Date.仓库等级, warehouseLevel);
  仓库().Fun_数据修正();
  auto& last = 矿车().Date.at(static_cast<std::int32_t>(矿车().Date.size()) - 1);
  if (fillLastType) 派遣().Fun_补足到上限(last.矿车ID);
  last.矿车等级 = std::max<std::int64_t>(last.矿车等级, 10000);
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

void Main::Fun_存档失败提示() {
  auto failure = store::Saves().Writer().TakeNewFailure();
  if (!failure) return;
  const bool full = failure->find(std::strerror(ENOSPC)) != std::string::npos;
  feedback::Say(std::string(full ? kDiskFullMessage : kSaveFailedMessage));
}

void Main::Fun_成就刷新() {
  // A second that ends after midnight is the new day's.
  成就().Fun_检查新的一天();
  成就().Fun_增加进度(成就_在线, 1);
}

void Main::OnPause() {
  SaveForStop("暂停");
}

bool Main::OnQuit() {
  bool saved = SaveForStop("退出");
  store::Saves().Writer().StopThread();
  return saved;
}

bool Main::SaveForStop(const char* moment) {
  // Before start-up the records are new-game values that were never loaded: saving them would write
  // over the player's files.
  if (!stores_loaded_) return true;
  // The app is going away or into the background: the save must be on disk, but a failure must not
  // crash the way out.
  try {
    Fun_存储数据_等待写完();
    return true;
  } catch (const std::exception& e) {
    devlog::Error("{}时存档失败: {}", moment, e.what());
    return false;
  }
}
