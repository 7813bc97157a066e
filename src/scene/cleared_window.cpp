#include "scene/cleared_window.h"

#include "state/all_stores.h"
#include "state/save_cycle.h"
#include "ui/app_hooks.h"

void 通关窗口::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_重玩一次") {
    save_cycle::Fun_清除存档(true);
  } else if (btnName == "Button_无尽模式") {
    Fun_无尽模式();
  }
}

void 通关窗口::Fun_无尽模式() {
  山体().Fun_数据初始化();
  玩家().Date.当前山体ID = 0;
  // Saved at once, then the game starts again in place on the first site.
  save_cycle::Fun_存储数据();
  After(kRestartDelay, [] { app_hooks::Restart(); });
}

CARTLINE_PANEL(通关窗口);
