#include "app/instances.h"

#include "platform/dev_log.h"
#include "platform/event_bus.h"
#include "platform/frame_loop.h"
#include "platform/random.h"
#include "platform/saves/save_serializer.h"
#include "platform/wall_clock.h"
#include "state/all_stores.h"
#include "ui/app_hooks.h"
#include "ui/confirm_box.h"
#include "ui/floating_text.h"
#include "ui/info_box.h"
#include "ui/mod_singleton.h"
#include "ui/resources.h"
#include "ui/sound.h"
#include "ui/toast.h"
#include "ui/tutorial_pointer.h"
#include "ui/ui_context.h"
#include "ui/ui_manager.h"

void ResetAllInstances() {
  ResetAllStores();
  // Everything that holds nodes, sources or callbacks into the engine goes before the engine, and the
  // engine before the frame loop it is plugged into.
  Mod_单例模式<AppHooks>::ResetInstance();
  Mod_单例模式<Mod_新手引导>::ResetInstance();
  Mod_单例模式<Mod_toast>::ResetInstance();
  Mod_单例模式<Mod_飘字>::ResetInstance();
  Mod_单例模式<Mod_确定框>::ResetInstance();
  Mod_单例模式<Mod_信息框>::ResetInstance();
  Mod_单例模式<Mod_ui管理器>::ResetInstance();
  Mod_单例模式<Mod_缓存池>::ResetInstance();
  Mod_单例模式<Mod_声音>::ResetInstance();
  Mod_单例模式<Mod_场景>::ResetInstance();
  Mod_单例模式<Mod_资源加载>::ResetInstance();
  Mod_单例模式<UiEngineHolder>::ResetInstance();
  Bus().Clear();
  Mod_单例模式<FrameLoop>::ResetInstance();
  Mod_单例模式<Random>::ResetInstance();
  Mod_单例模式<WallClock>::ResetInstance();
  Mod_单例模式<SaveSerializer>::ResetInstance();
}
