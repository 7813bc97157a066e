#include "windows/warehouse_upgrade_window.h"

#include <spdlog/fmt/fmt.h>

#include <memory>

#include "platform/event_bus.h"
#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "state/announce.h"
#include "state/events.h"
#include "ui/ad_cooldown.h"
#include "ui/feedback.h"
#include "ui/mod_methods.h"

namespace {

using feedback::Short;

const char* const k等级提示 =
    "自定义升级等级，在左边的输入框单击，输入你要升级的等级，输入范围<color=red>1-999999</color>，"
    "只能是整数，如果当前需要升级到100级，但是只能升级到90级，那么最终他也会升级，只不过是升级到90级。\n"
    "仓库十分重要，努力提高等级，召唤矿车大军！！！";
const char* const k兑换提示 =
    "自定义兑换容量，1000兆金币 == 10兆立方米的容量，在左边的输入框单击，输入你要兑换的容量，输入范围"
    "<color=red>1-999999</color>兆，只能是整数，如果当前需兑换10兆容量，但是只能有5兆的金币，那么最终他也会"
    "兑换，只不过是兑换了5兆。";

}  // namespace

void 升级仓库窗口::OnFirstFrame() {
  仓库信息 = &仓库().Date;
  增加十分之一容量 =
      Mod_广告冷却::Fun_挂上(Fun_Get控件<Button>("Button_增加十分之一"), 广告().Fun_获取广告信息(k广告键));
  Fun_初始化();
}

void 升级仓库窗口::OnDisable() {
  // The dispatch limit may have changed: its views refresh, unless an action's events (which carry
  // the limit's too) are still owed and go out now.
  if (!SettleBusy()) Fun_通知派遣上限();
  Mod_ui基类::OnDisable();
}

void 升级仓库窗口::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_一键升级_提示") return feedback::Say(k等级提示);
  if (btnName == "Button_兑换容量_提示") return feedback::Say(k兑换提示);
  if (!仓库信息) return;  // before the first frame there are no records to act on
  if (btnName == "Button_一键升级") {
    Fun_升级仓库();
  } else if (btnName == "Button_兑换容量") {
    Fun_永久增加容量();
  } else if (btnName == "Button_增加十分之一") {
    Weak<升级仓库窗口> self(this);
    // The gain is read before and after the reward: the message names what the video gave.
    auto before = std::make_shared<BigInt>(仓库信息->增加容量Ex);
    增加十分之一容量->Fun_播放广告(
        [] { Fun_增加容量(); },
        [self, before] {
          if (!self) return;
          self->Fun_初始化();
          self->Float("Button_增加十分之一",
                      fmt::format("容量永久增加{}", Short(self->仓库信息->增加容量Ex - *before)));
        });
  }
}

void 升级仓库窗口::Fun_初始化() {
  auto& store = 仓库();
  const Zdy_仓库信息& w = store.Date;
  SetText("Text_等级", fmt::format("等级：Lv{}", Short(BigInt(w.仓库等级))));
  SetText("Text_仓库容量", fmt::format("仓库容量：{}", Short(store.Fun_升级增加容量(w.仓库等级))));
  SetText("Text_可派矿车", fmt::format("可派矿车：{}", Short(w.最大可派遣)));
  SetText("Text_升级价格", fmt::format("升级价格：{}￥", Short(store.Fun_升级所需金币(w.仓库等级))));
  SetText("Text_兑换容量", fmt::format("兑换容量：{}", Short(w.增加容量Ex)));
  Fun_填写("InputField_输入等级", w.输入的等级, k默认等级);
  Fun_填写("InputField_输入容量", w.输入的容量, k默认容量);
  Fun_通知仓库重绘();
}

void 升级仓库窗口::Fun_升级仓库() {
  // Read before the button turns busy: text outside the help's range leaves the button as it was.
  const auto step =
      Mod_方法::Fun_读取数量(Fun_Get控件<InputField>("InputField_输入等级"), k默认等级, k输入上限);
  if (!step) return;
  // No level lies beyond 64 bits: a step past the top is out of range like a number too long.
  const auto target = Mod_方法::Fun_目标等级(仓库信息->仓库等级, *step);
  if (*step > 0 && !target) return feedback::Say("仓库等级已到上限，无法再升级");
  仓库信息->输入的等级 = *step;
  if (*step <= 0) return feedback::Say("输入的等级不能小于0");
  Fun_稍后恢复("Button_一键升级", k升级中);
  auto& store = 仓库();
  const BigInt paid = store.Fun_仓库升级(*仓库信息, *target);
  if (paid <= 0) {
    feedback::Say(
        fmt::format("金币不足,请减少升级次数,需要的金币为{}", Short(store.Fun_升级所需金币(*target))));
  } else {
    Float("Button_一键升级", fmt::format("升级成功,花费金币{}", Short(paid)));
  }
  Fun_初始化();
}

void 升级仓库窗口::Fun_永久增加容量() {
  const auto units =
      Mod_方法::Fun_读取数量(Fun_Get控件<InputField>("InputField_输入容量"), k默认容量, k输入上限);
  if (!units) return;
  仓库信息->输入的容量 = *units;
  if (*units <= 0) return feedback::Say("输入的容量不能小于0");
  Fun_稍后恢复("Button_兑换容量", k兑换中);
  auto& store = 仓库();
  if (store.Fun_金币兑换容量(*units)) {
    // The bought capacity counts at once, not from the next level.
    仓库信息->最大容量Ex = store.Fun_升级增加容量(仓库信息->仓库等级);
    Float("Button_兑换容量", "兑换成功");
  } else {
    feedback::Say("金币不足,请减少兑换容量");
  }
  Fun_初始化();
}

void 升级仓库窗口::Fun_增加容量() {
  auto& store = 仓库();
  Zdy_仓库信息& w = store.Date;
  // Half of the whole capacity, the bought part included: boosts compound.
  w.增加容量Ex += w.最大容量Ex / 2;
  w.最大容量Ex = store.Fun_升级增加容量(w.仓库等级);
  Fun_通知仓库升级();
}

void 升级仓库窗口::Fun_稍后恢复(const std::string& button, const char* busyLabel) {
  Busy(
      button, busyLabel, k恢复延迟, [](bool) { Fun_通知仓库升级(); }, BusyOrder::OwedFirst);
}

void 升级仓库窗口::Fun_填写(const std::string& field, std::int32_t value, std::int32_t 默认值) {
  // The default is what an empty field means, so it is shown as an empty field.
  if (value == 默认值) return;
  Fun_Get控件<InputField>(field)->SetText(std::to_string(value));
}

CARTLINE_PANEL(升级仓库窗口);
