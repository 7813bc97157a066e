#include "state/save_cycle.h"

#include "platform/frame_loop.h"
#include "state/all_stores.h"
#include "state/store.h"
#include "ui/app_hooks.h"

namespace save_cycle {

void DeleteAllButPlayer() {
  矿车().Fun_删除数据();
  仓库().Fun_删除数据();
  山体().Fun_删除数据();
  派遣().Fun_删除数据();
  商人().Fun_删除数据();
  兑换().Fun_删除数据();
  挂机().Fun_删除数据();
  设置().Fun_删除数据();
  成就().Fun_删除数据();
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
  玩家().Fun_删除数据();
  DeleteAllButPlayer();
  // The game starts again in place as a new game; it never closes itself.
  if (是否自动退出) app_hooks::Restart();
}

}  // namespace save_cycle
