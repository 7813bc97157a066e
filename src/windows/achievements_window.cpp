#include "windows/achievements_window.h"

#include "state/all_stores.h"

void 成就奖励窗口::OnFirstFrame() {
  Fun_生成行();
  Every(kCheckSeconds, [this] { Fun_检测新的一天(); });
}

void 成就奖励窗口::OnDestroy() {
  rows.Clear();
  Mod_ui基类::OnDestroy();
}

void 成就奖励窗口::Fun_生成行() {
  行的凌晨_ = 成就().下一个凌晨的时间;
  rows.Build(*this, 成就().Date,
             [](成就奖励模板& row, std::int32_t index, Zdy_成就信息&) { row.Fun_初始化(index); });
}

void 成就奖励窗口::Fun_检测新的一天() {
  // The game checks the day every second too; whichever looks first makes the new set, once.
  成就().Fun_检查新的一天();
  if (成就().下一个凌晨的时间 != 行的凌晨_) Fun_生成行();
}

CARTLINE_PANEL(成就奖励窗口);
