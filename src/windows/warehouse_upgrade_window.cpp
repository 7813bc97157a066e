#include "windows/warehouse_upgrade_window.h"

#include <spdlog/fmt/fmt.h>

#include "platform/event_bus.h"
#include "platform/widgets.h"
#include "services/ad_cooldown.h"
#include "state/all_stores.h"
#include "state/events.h"
#include "ui/floating_text.h"
#include "ui/info_box.h"
#include "ui/mod_methods.h"
#include "ui/ui_manager.h"

namespace {

const char* const k等级提示 =
    "自定义升级等级，在左边的输入框单击，输入你要升级的等级，输入范围<color=red>1-999999</color>，"
    "只能是整数，如果当前需要升级到100级，但是只能升级到90级，那么最终他也会升级，只不过是升级到90级。\n"
    "仓库十分重要，努力提高等级，召唤矿车大军！！！";
const char* const k兑换提示 =
    "自定义兑换容量，1000兆金币 == 10兆立方米的容量，在左边的输入框单击，输入你要兑换的容量，输入范围"
    "<color=red>1-999999</color>兆，只能是整数，如果当前需兑换10兆容量，但是只能有5兆的金币，那么最终他也会"
    "兑换，只不过是兑换了5兆。";

void Say(const std::string& text) {
  Mod_单例模式<Mod_信息框>::GetInstance().SetText(text);
}
std::string Big(const BigInt& x) {
  return Mod_方法::Fun_大额数值处理(x);
}

}  // namespace

void 升级仓库窗口::OnCreate() {
  是否开启动画 = true;
  Mod_ui基类::OnCreate();
}

void 升级仓库窗口::OnFirstFrame() {
  仓库信息 = &仓库().Date;
  玩家信息 = &玩家().Date;
  增加十分之一容量 =
      Mod_广告冷却::Fun_挂上(Fun_Get控件<Button>("Button_增加十分之一"), 广告().Fun_获取广告信息(k广告键));
  Fun_初始化();
}

void 升级仓库窗口::OnDisable() {
  Mod_ui基类::OnDisable();
  // A window closed within the pause after an action still owes that action's events.
  if (待发事件_) {
    待发事件_ = false;
    Fun_发送更新事件();
  } else {
    Bus().Send<Event_更新派遣数量>();
  }
}

void 升级仓库窗口::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_关闭" || btnName == "Button_关闭2") {
    Mod_单例模式<Mod_ui管理器>::GetInstance().HidePanel(kPath);
    return;
  }
  if (btnName == "Button_一键升级_提示") return Say(k等级提示);
  if (btnName == "Button_兑换容量_提示") return Say(k兑换提示);
  if (!仓库信息) return;  // before the first frame there are no records to act on
  if (btnName == "Button_一键升级") {
    Fun_升级仓库();
  } else if (btnName == "Button_兑换容量") {
    Fun_永久增加容量();
  } else if (btnName == "Button_增加十分之一" && 增加十分之一容量) {
    Weak<升级仓库窗口> self(this);
    增加十分之一容量->Fun_播放广告([] { Fun_增加容量(); },
                                   [self] {
                                     if (self) self->Fun_初始化();
                                   });
  }
}

void 升级仓库窗口::Fun_初始化() {
  auto& store = 仓库();
  const Zdy_仓库信息& w = store.Date;
  SetText("Text_等级", fmt::format("等级：Lv{}", Big(BigInt(w.仓库等级))));
  SetText("Text_仓库容量", fmt::format("仓库容量：{}", Big(store.Fun_升级增加容量(w.仓库等级))));
  SetText("Text_可派矿车", fmt::format("可派矿车：{}", Big(w.最大可派遣)));
  SetText("Text_升级价格", fmt::format("升级价格：{}￥", Big(store.Fun_升级所需金币(w.仓库等级))));
  SetText("Text_兑换容量", fmt::format("兑换容量：{}", Big(w.增加容量Ex)));
  Fun_填写("InputField_输入等级", w.输入的等级, k默认等级);
  Fun_填写("InputField_输入容量", w.输入的容量, k默认容量);
  Bus().Send<Event_仓库更新>();
}

void 升级仓库窗口::Fun_升级仓库() {
  // Read before the button turns busy: text that is no number leaves the button as it was.
  const auto step = Mod_方法::Fun_读取数量(Fun_Get控件<InputField>("InputField_输入等级"), k默认等级);
  if (!step) return;
  // No level lies beyond 64 bits: a step past the top is out of range like a number too long.
  const auto target = Mod_方法::Fun_目标等级(仓库信息->仓库等级, *step);
  if (*step > 0 && !target) {
    devlog::Warn("仓库等级{} + {}超出范围", 仓库信息->仓库等级, *step);
    return;
  }
  Fun_按钮忙碌("Button_一键升级", k升级中);
  仓库信息->输入的等级 = *step;
  if (*step <= 0) {
    Fun_按钮恢复("Button_一键升级", k升级);
    return Say("输入的等级不能小于0");
  }
  auto& store = 仓库();
  const BigInt paid = store.Fun_仓库升级(*仓库信息, *target);
  if (paid <= 0) {
    Say(fmt::format("金币不足,请减少升级次数,需要的金币为{}", Big(store.Fun_升级所需金币(*target))));
  } else {
    Fun_飘字("Button_一键升级", fmt::format("升级成功,花费金币{}", Big(paid)));
  }
  Fun_稍后恢复("Button_一键升级", k升级);
  Fun_初始化();
}

void 升级仓库窗口::Fun_永久增加容量() {
  const auto units = Mod_方法::Fun_读取数量(Fun_Get控件<InputField>("InputField_输入容量"), k默认容量);
  if (!units) return;
  Fun_按钮忙碌("Button_兑换容量", k兑换中);
  仓库信息->输入的容量 = *units;
  if (*units <= 0) {
    Fun_按钮恢复("Button_兑换容量", k兑换);
    return Say("输入的容量不能小于0");
  }
  auto& store = 仓库();
  if (store.Fun_金币兑换容量(*units)) {
    // The bought capacity counts at once, not from the next level.
    仓库信息->最大容量Ex = store.Fun_升级增加容量(仓库信息->仓库等级);
    Fun_飘字("Button_兑换容量", "兑换成功");
  } else {
    Say("金币不足,请减少兑换容量");
  }
  Fun_稍后恢复("Button_兑换容量", k兑换);
  Fun_初始化();
}

void 升级仓库窗口::Fun_增加容量() {
  auto& store = 仓库();
  Zdy_仓库信息& w = store.Date;
  // Half of the whole capacity, the bought part included: boosts compound.
  w.增加容量Ex += w.最大容量Ex / 2;
  w.最大容量Ex = store.Fun_升级增加容量(w.仓库等级);
  Fun_发送更新事件();
}

void 升级仓库窗口::Fun_发送更新事件() {
  Bus().Send<Event_仓库更新>();
  Bus().Send<Event_更新派遣数量>();
  Bus().Send<Event_派遣详情更新>();
}

void 升级仓库窗口::Fun_按钮忙碌(const std::string& button, const char* label) {
  SetInteractable(button, false);
  SetLabel(button, label);
}

void 升级仓库窗口::Fun_按钮恢复(const std::string& button, const char* label) {
  SetInteractable(button, true);
  SetLabel(button, label);
}

void 升级仓库窗口::Fun_稍后恢复(const std::string& button, const char* label) {
  待发事件_ = true;
  After(k恢复延迟, [this, button, label] {
    if (待发事件_) {
      待发事件_ = false;
      Fun_发送更新事件();
    }
    Fun_按钮恢复(button, label);
  });
}

void 升级仓库窗口::Fun_飘字(const std::string& button, const std::string& text) {
  Node* anchor = nullptr;
  if (auto* b = Fun_Get控件<Button>(button)) anchor = &b->node();
  Mod_单例模式<Mod_飘字>::GetInstance().SetText(text, anchor, "E53C3C", 30, false, 枚举_飘字位置::centre);
}

void 升级仓库窗口::Fun_填写(const std::string& field, std::int32_t value, std::int32_t 默认值) {
  // The default is what an empty field means, so it is shown as an empty field.
  if (value == 默认值) return;
  if (auto* input = Fun_Get控件<InputField>(field)) input->SetText(std::to_string(value));
}

CARTLINE_PANEL(升级仓库窗口);
