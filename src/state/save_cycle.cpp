#include "state/save_cycle.h"

#include "platform/dev_log.h"
#include "platform/saves/save_transaction.h"
#include "state/all_stores.h"
#include "state/store.h"
#include "ui/app_hooks.h"

namespace fs = std::filesystem;

namespace save_cycle {

std::vector<std::string> StoreFiles() {
  std::vector<std::string> keys = {玩家().key, 兑换().key, 矿车().key, 仓库().key, 山体().key,
                                   派遣().key, 商人().key, 挂机().key, 设置().key, 成就().key};
  for (auto& k : keys) k += ".json";
  return keys;
}

namespace {

// Moves the store files aside in one transaction, after the writes still queued have landed.
void SetAside(const std::string& aside, std::vector<std::string> kept) {
  SaveSerializer& saves = store::Saves();
  if (saves.ReadOnly()) return;
  saves.Writer().Drain();
  savetx::Change change;
  change.files = StoreFiles();
  change.kept = std::move(kept);
  change.aside = aside;
  fs::path moved = savetx::Apply(saves.Folder(), change, saves.UnixNow());
  if (!moved.empty()) devlog::Info("旧存档已移到 {}", moved.filename().string());
}

}  // namespace

void SetAsideAllButPlayer(const std::string& aside) {
  SetAside(aside, {玩家().key + ".json", 玩家().key + ".json.bak"});
}

void SaveAllButPlayer() {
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

void Fun_存储数据() {
  if (!全局().G_保存存档) return;
  玩家().Fun_存储数据();
  SaveAllButPlayer();
}

void Fun_存储数据_等待写完() {
  Fun_存储数据();
  store::Saves().Writer().Flush();
}

void Fun_清除存档(bool 是否自动退出) {
  全局().G_保存存档 = false;
  SetAside("cleared", {});
  // The game starts again in place as a new game; it never closes itself.
  if (是否自动退出) app_hooks::Restart();
}

}  // namespace save_cycle
