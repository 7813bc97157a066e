#include "scene/function_bar.h"

#include <exception>
#include <memory>

#include "platform/dev_log.h"
#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "state/save_cycle.h"
#include "ui/ad_cooldown.h"
#include "ui/feedback.h"
#include "ui/info_box.h"
#include "ui/mod_methods.h"
#include "ui/panel_names.h"
#include "ui/ui_manager.h"

CARTLINE_PANEL(功能);

namespace {

// The windows behind the side buttons, by their template paths.
const char* WindowOf(const std::string& btnName) {
  if (btnName == "Button_作者的话") return panel_names::k作者的话;
  if (btnName == "Button_露天仓库") return panel_names::k露天仓库窗口;
  if (btnName == "Button_神秘抽奖") return panel_names::k神秘抽奖;
  if (btnName == "Button_挂机奖励") return panel_names::k挂机奖励窗口;
  return nullptr;
}

}  // namespace

void 功能::OnFirstFrame() {
  仓库信息 = &仓库().Date;
  挂机信息 = &挂机().Date;
  领取金币 =
      Mod_广告冷却::Fun_挂上(Fun_Get控件<Button>("Button_奖励金币"), 广告().Fun_获取广告信息("领取金币"));
  Fun_每秒检测();
}

void 功能::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (const char* window = WindowOf(btnName)) {
    Mod_单例模式<Mod_ui管理器>::GetInstance().ShowPanel<Mod_ui基类>(window, 枚举_UI层级::Mid);
  } else if (btnName == "Button_保存存档") {
    Fun_保存存档();
  } else if (btnName == "Button_奖励金币_查看") {
    feedback::Say("获取当前装载量挖取二小时矿石，按3块钱 1立方米的价格出售，最终您能获取金币" +
                  Mod_方法::Fun_大额数值处理(Fun_奖励金币()));
  } else if (btnName == "Button_奖励金币") {
    Fun_领取金币();
  }
}

BigInt 功能::Fun_奖励金币() {
  return 派遣().Fun_获取总装载量() * 120 * 4 * 3;
}

void 功能::Fun_领取金币() {
  if (!领取金币) return;
  // The gold goes into the records even if the video ends after the screen has gone; only the message
  // needs the bar.
  auto granted = std::make_shared<BigInt>(0);
  领取金币->Fun_播放广告(
      [granted] {
        *granted = Fun_奖励金币();
        玩家().Date.金币Ex(玩家().Date.金币Ex() + *granted);
      },
      [granted] { feedback::Say("最终获取金币" + Mod_方法::Fun_大额数值处理(*granted)); });
}

void 功能::Fun_保存存档() {
  // The records are written out here, on the frame loop, and the bytes go to disk on the save writer's
  // thread: the screen does not wait for the disk, and no record changes while it is copied.
  try {
    save_cycle::Fun_存储数据();
  } catch (const std::exception& e) {
    devlog::Error("存档失败: {}", e.what());
  }
  feedback::Say("存档已保存!!!");
}

void 功能::Fun_每秒检测() {
  Fun_检测_是否有超出库存();
  Fun_检测_是否有挂机奖励();
  Every(1.0, [this] {
    Fun_检测_是否有超出库存();
    Fun_检测_是否有挂机奖励();
  });
}

void 功能::Fun_检测_是否有超出库存() {
  if (仓库信息) Fun_红点(*this, "Button_露天仓库", 仓库信息->超出容量Ex > 0);
}

void 功能::Fun_检测_是否有挂机奖励() {
  if (挂机信息) Fun_红点(*this, "Button_挂机奖励", 挂机信息->未领取奖励 > 0);
}

void 功能::Fun_红点(Mod_ui基类& panel, const std::string& buttonName, bool due) {
  Node& obj = panel.Fun_Get控件<Image>(buttonName, "Image_红点")->node();
  bool shown = obj.ActiveSelf();
  if (due && !shown) obj.SetActive(true);
  if (shown && !due) obj.SetActive(false);
}
