/*
 * Registers three panels; the progress window ties its closing to the end of a slider tween.
 */
#include "scene/scene_panels.h"

#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"
#include "ui/mod_singleton.h"
#include "ui/ui_manager.h"

CARTLINE_PANEL(Game);
CARTLINE_PANEL(场景页面);
CARTLINE_PANEL(进度加载窗口);

void 进度加载窗口::Fun_初始化(int 时间, std::function<void()> fun) {
  auto* slider = Fun_Get控件<Slider>("Slider");
  auto finish = [fun = std::move(fun)] {
    Mod_单例模式<Mod_ui管理器>::GetInstance().HidePanel(kPath);
    // An empty fun is allowed: the window then just closes.
    if (fun) fun();
  };
  engine().tweens().SliderValue(*slider, 1.0f, 时间).OnComplete(std::move(finish));
}
