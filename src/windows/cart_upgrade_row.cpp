/*
 * Shows one cart type and turns a typed number of levels into a single purchase. A press is parsed
 * and checked against the level limit before the cart store is asked to upgrade. The typed step
 * stays in the record, so a row bound again can show it.
 */
#include "windows/cart_upgrade_row.h"

#include <spdlog/fmt/fmt.h>

#include "platform/event_bus.h"
#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "state/announce.h"
#include "state/events.h"
#include "ui/feedback.h"
#include "ui/mod_methods.h"
#include "ui/ui_manager.h"
#include "windows/cart_details_window.h"
#include "windows/cart_picture.h"

namespace {

using feedback::Short;

constexpr const char* kHelp =
    "自定义升级等级，在左边的输入框单击，输入你要升级的等级，输入范围<color=red>1-99999</color>，只能是整数，"
    "如果当前需要升级到100级，但是只能升级到90级，那么最终他也会升级，只不过是升级到90级。\n"
    "矿车十分重要，努力提高等级！！！";

}  // namespace

void 升级矿车模板::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_一键升级") {
    Fun_一键升级();
  } else if (btnName == "Button_查看") {
    Fun_查看详情();
  } else if (btnName == "Button_提示") {
    feedback::Say(kHelp);
  }
}

void 升级矿车模板::Fun_初始化(Zdy_矿车信息& 信息) {
  // The address is kept, so the record must outlive the binding.
  矿车信息 = &信息;
  Fun_更新信息();
}

void 升级矿车模板::Fun_更新信息() {
  if (!矿车信息) return;
  const Zdy_矿车信息& r = *矿车信息;
  SetText("Text_矿车", r.矿车名称);
  Fun_画矿车(*Fun_Get控件<Image>("Image_上"), *Fun_Get控件<Image>("Image_下"), r);
  SetText("Text_等级", fmt::format("Lv{}", Short(BigInt(r.矿车等级))));
  SetText("Text_价格", fmt::format("升级：{}￥", Short(矿车().Fun_升级所需金币(r.矿车ID, r.矿车等级))));
  // A step of 100 is not written, as an empty field already means 100.
  if (r.输入的等级_升级 != kDefaultStep)
    Fun_Get控件<InputField>("InputField_输入等级")->SetTextWithoutNotify(std::to_string(r.输入的等级_升级));
}

void 升级矿车模板::Fun_一键升级() {
  if (!矿车信息) return;
  Zdy_矿车信息& r = *矿车信息;
  // Parse before anything changes: a text outside the help's range stops here with a word.
  std::optional<std::int32_t> step =
      Mod_方法::Fun_读取数量(Fun_Get控件<InputField>("InputField_输入等级"), kDefaultStep, k最大步数);
  if (!step) return;
  r.输入的等级_升级 = *step;
  if (*step <= 0) return feedback::Say("输入的等级不能小于0");
  // A level that wrapped would make the price negative and pay the player.
  std::optional<std::int64_t> target = Mod_方法::Fun_目标等级(r.矿车等级, *step);
  if (!target) return feedback::Say("矿车等级已到上限，无法再升级");

  // Reached only with a valid step and target, so refused input leaves the button alone.
  Busy("Button_一键升级", kBusyLabel, kBusyTime);

  // The price of the target level alone: all the levels or none.
  const BigInt cost = 矿车().Fun_升级所需金币(r.矿车ID, *target);
  // At level 5 with step 100, the price of level 105 is quoted and 105 is requested; false is
  // reported as too few coins.
  if (矿车().Fun_矿车升级(r, *target)) {
    Float("Button_一键升级", fmt::format("升级成功,花费金币{}", Short(cost)));
  } else {
    feedback::Say(fmt::format("金币不足,请减少升级次数,需要的金币为{}", Short(cost)));
  }

  // Both calls also run after a refused purchase.
  Fun_更新信息();
  Fun_通知等级变化();
}

void 升级矿车模板::Fun_查看详情() {
  if (!矿车信息) return;
  // The callback holds this copy, so a row rebound during the load still fills the sheet with the
  // type asked for.
  Zdy_矿车信息* 信息 = 矿车信息;
  Mod_单例模式<Mod_ui管理器>::GetInstance().ShowPanel<矿车详情窗口>(
      [信息](矿车详情窗口* window) { window->SetText(*信息); }, this);
}

CARTLINE_PANEL(升级矿车模板);
