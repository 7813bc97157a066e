/*
 * Turns clicks and slider moves into changes of the stored records and calls to the sound, the
 * boxes and the app hooks. Creation reads the group link and limits the code field; the first
 * frame then brings record, sound and sliders to the same volumes, and each later slider move
 * writes record and sound together. A redeemed code is looked up, marked used and paid by its
 * keyword, and the text that comes back floats at the button.
 */
#include "windows/settings_window.h"

#include <spdlog/fmt/fmt.h>

#include "platform/deploy_settings.h"
#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "state/save_cycle.h"
#include "ui/app_hooks.h"
#include "ui/confirm_box.h"
#include "ui/feedback.h"
#include "ui/info_box.h"
#include "ui/mod_numbers.h"
#include "ui/resources.h"
#include "ui/sound.h"
#include "ui/ui_manager.h"

namespace {

Mod_声音& Sound() {
  return Mod_单例模式<Mod_声音>::GetInstance();
}

// The gold behind each gold keyword; the merchant and compensation keywords pay in kind.
BigInt GoldOf(const std::string& 关键字) {
  if (关键字 == "百亿") return Mod_数值::百亿;
  if (关键字 == "千亿") return Mod_数值::千亿;
  if (关键字 == "百兆") return Mod_数值::百兆;
  if (关键字 == "千兆") return Mod_数值::千兆;
  if (关键字 == "百京") return Mod_数值::百京;
  if (关键字 == "千京") return Mod_数值::千京;
  // Converted first, so that the product is formed as a BigInt whatever the constant's own type
  // can hold.
  if (关键字 == "六千京金") return BigInt(Mod_数值::千京) * 6;
  // Zero stands for a keyword that names no gold; Fun_发放 turns it into the no-reward message.
  return 0;
}

constexpr const char* kClearWarning =
    "确定要清除存档吗？\n金币、仓库、矿车、商人、成就和设置都会被删除，游戏将从头开始，删除后无法恢复。"
    "\n按“确定”清除，按“取消”保留。";

}  // namespace

void 设置窗口::OnCreate() {
  Mod_ui基类::OnCreate();
  url = LoadDeploySettings().chat_group_url;
  Fun_Get控件<InputField>("InputField_兑换码")->character_limit = k兑换码长度上限;
}

void 设置窗口::OnFirstFrame() {
  Zdy_设置信息& s = 设置().Date;
  Sound().Fun_改变背景大小(s.背景声音大小);
  Sound().Fun_改变音效大小(s.音效声音大小);
  // A stored value out of range is kept as the volume it plays at.
  s.背景声音大小 = Sound().bkValue;
  s.音效声音大小 = Sound().soundValue;
  Fun_Get控件<Slider>("Slider_背景音乐")->SetValue(s.背景声音大小);
  Fun_Get控件<Slider>("Slider_音效声音")->SetValue(s.音效声音大小);
}

void 设置窗口::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  auto& ui = Mod_单例模式<Mod_ui管理器>::GetInstance();
  if (btnName == "Button_兑换") {
    Fun_兑换();
  } else if (btnName == "Button_隐私政策") {
    Fun_隐私政策();
  } else if (btnName == "Button_一键加群") {
    Fun_一键加群();
  } else if (btnName == "Button_清除存档") {
    Fun_确认清除存档();
  } else if (btnName == "Button_查看玩法") {
    // Opened by its panel name as the plain base type, since nothing has to be passed to it.
    ui.ShowPanel<Mod_ui基类>(panel_names::k玩法窗口, 枚举_UI层级::Mid);
  }
}

void 设置窗口::OnValueChanged(const std::string& slideName, float value) {
  auto& s = 设置().Date;
  if (slideName == "Slider_背景音乐") {
    s.背景声音大小 = value;
    Sound().Fun_改变背景大小(value);
  } else if (slideName == "Slider_音效声音") {
    s.音效声音大小 = value;
    Sound().Fun_改变音效大小(value);
  }
}

void 设置窗口::Fun_兑换() {
  const std::string code = Fun_Get控件<InputField>("InputField_兑换码")->text();
  auto& table = 兑换().Dict;
  auto it = table.find(code);
  if (it == table.end()) return feedback::Say("兑换码错误,加群获取!!!");
  // A reference, so that the mark below lands in the store's own record; on a copy the code could
  // be redeemed again.
  Zdy_兑换信息& record = it->second;
  if (record.是否使用) return feedback::Say("兑换码已经使用,加群获取新兑换码!!!");
  // Used up first: whatever the keyword pays (or does not), the code is gone.
  record.是否使用 = true;
  Float("Button_兑换", Fun_发放(record.关键字));
}

std::string 设置窗口::Fun_发放(const std::string& 关键字) {
  if (关键字 == "五商人" || 关键字 == "十商人") {
    const int n = 关键字 == "五商人" ? 5 : 10;
    商人().Fun_增加商人(n);
    return fmt::format("兑换成功,获得{}个商人", n);
  }
  if (关键字 == "存储补偿") {
    app_hooks::Fun_存档补偿();
    return "兑换成功,存档补偿已发放";
  }
  const BigInt gold = GoldOf(关键字);
  // Reached with the code already marked used, so a keyword without a reward still costs the
  // player the code.
  if (gold <= 0) return "兑换成功,这个兑换码没有奖励";
  auto& player = 玩家().Date;
  player.金币Ex(player.金币Ex() + gold);
  return fmt::format("兑换成功,获得金币{}", feedback::Short(gold));
}

void 设置窗口::Fun_隐私政策() {
  auto text = Mod_单例模式<Mod_资源加载>::GetInstance().Fun_同步加载文本("Res/隐私政策");
  if (!text) {
    devlog::Error("Res/隐私政策 - 没有读取到");
    return;
  }
  // Read and closed: either button only closes the box.
  Mod_单例模式<Mod_确定框>::GetInstance().Fun_确定框_普通(
      *text, [] {}, [] {}, true, "隐私政策");
}

void 设置窗口::Fun_确认清除存档() {
  // The wipe sits in the first callback alone; the second is empty, so declining leaves the stores
  // as they are.
  Mod_单例模式<Mod_确定框>::GetInstance().Fun_确定框_普通(
      kClearWarning, [] { save_cycle::Fun_清除存档(true); }, [] {}, false, "清除存档");
}

void 设置窗口::Fun_一键加群() {
  // Only the deployment's own link; the device refuses anything that is no web address.
  if (url.empty()) {
    devlog::Warn("加群链接没有设置");
    return;
  }
  app_hooks::TheDevice().OpenUrl(url);
}

CARTLINE_PANEL(设置窗口);
