#include "windows/cart_upgrade_window.h"

#include "state/all_stores.h"

void 升级矿车窗口::OnFirstFrame() {
  rows.Build(*this, 矿车().Date,
             [](升级矿车模板& row, std::int32_t, Zdy_矿车信息& type) { row.Fun_初始化(type); });
}

void 升级矿车窗口::OnDestroy() {
  rows.Clear();
  Mod_ui基类::OnDestroy();
}

void 升级矿车窗口::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName != "Button_停止升级") return;
  全局().G_是否停止升级 = true;
  // Every level-up is paid and done in the press that asks for it: there is never one to stop.
  Float("Button_停止升级", "没有正在进行的升级");
}

CARTLINE_PANEL(升级矿车窗口);
