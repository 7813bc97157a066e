/*
 * Registers its listener on creation, then on the first frame sends the sale announcement itself,
 * so opening and selling rebuild the rows through one handler.
 */
#include "windows/sell_carts_window.h"

#include "state/all_stores.h"
#include "state/announce.h"

CARTLINE_PANEL(出售矿车窗口);

void 出售矿车窗口::OnCreate() {
  Mod_ui基类::OnCreate();
  Listen(&出售矿车窗口::Fun_出售矿车初始化);
}

void 出售矿车窗口::OnFirstFrame() {
  Fun_通知出售列表();
}

void 出售矿车窗口::OnDestroy() {
  rows.Clear();
  Mod_ui基类::OnDestroy();
}

void 出售矿车窗口::Fun_出售矿车初始化(Event_出售矿车初始化&) {
  rows.Build(*this, 矿车().Date,
             [](矿车显示& row, std::int32_t, Zdy_矿车信息& type) { row.Fun_初始化(type); });
}
