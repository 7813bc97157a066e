#include "windows/dispatch_row.h"

#include <spdlog/fmt/fmt.h>

#include <limits>

#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "state/announce.h"
#include "ui/feedback.h"
#include "ui/mod_methods.h"
#include "ui/ui_manager.h"
#include "windows/cart_details_window.h"
#include "windows/cart_picture.h"

using feedback::Short;
void 派遣模板::OnCreate() {
  Mod_ui基类::OnCreate();
  Listen<Event_更新等级>(&派遣模板::Fun_更新等级);
  Listen<Event_更新数量>(&派遣模板::Fun_更新数量);
}

void 派遣模板::OnFirstFrame() {
  玩家信息 = &玩家().Date;
}

void 派遣模板::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (!矿车信息) return;
  if (btnName == "Button_一键派遣") {
    Fun_派遣人物();
  } else if (btnName == "Button_查看") {
    // The catalogue's record outlives the row; the callback is dropped if the row has gone first.
    Zdy_矿车信息* type = 矿车信息;
    Mod_单例模式<Mod_ui管理器>::GetInstance().ShowPanel<矿车详情窗口>(
        矿车详情窗口::kPath, 枚举_UI层级::Mid, [type](矿车详情窗口* w) { w->SetText(*type); }, this);
  }
  // Button_解锁: every cart type is unlocked from the start; the press only clicks.
}

void 派遣模板::Fun_初始化(Zdy_矿车信息& 数据) {
  矿车信息 = &数据;
  玩家信息 = &玩家().Date;
  shown_count_.reset();
  shown_price_.reset();
  SetText("Text_名称", 数据.矿车名称);
  Fun_写等级();
  Fun_画矿车(*Fun_Get控件<Image>("Image_人物"), *Fun_Get控件<Image>("Image_下"), 数据);
  // 1 stands for the empty field, so a row shows the last count typed unless it was 1.
  Fun_Get控件<InputField>("InputField_派遣数量")
      ->SetTextWithoutNotify(数据.输入的数量_派遣 != 1 ? std::to_string(数据.输入的数量_派遣) : "");
  Fun_通知行数量();
}

void 派遣模板::Fun_回收() {
  矿车信息 = nullptr;
}

std::int64_t 派遣模板::Fun_派遣数量() const {
  return 矿车信息 ? 派遣().Fun_派遣数量(矿车信息->矿车ID) : 0;
}

void 派遣模板::Fun_更新数量(Event_更新数量&) {
  if (!矿车信息) return;
  std::int64_t count = Fun_派遣数量();
  if (shown_count_ != count) {
    SetText("Text_数量", Short(count) + "辆");
    shown_count_ = count;
  }
  std::int64_t price = 矿车().Fun_获取派遣价格(*矿车信息);
  if (shown_price_ != price) {
    SetText("Text_价格", Short(price) + "￥");
    shown_price_ = price;
  }
}

void 派遣模板::Fun_更新等级(Event_更新等级&) {
  if (矿车信息) Fun_写等级();
}

void 派遣模板::Fun_写等级() {
  SetText("Text_等级", "Lv" + Short(矿车信息->矿车等级));
}

void 派遣模板::Fun_派遣人物() {
  // Parsed before anything changes: a text that is no 32-bit number stops here with a word.
  std::optional<std::int32_t> count =
      Mod_方法::Fun_读取数量(Fun_Get控件<InputField>("InputField_派遣数量"), 1);
  if (!count) return;
  矿车信息->输入的数量_派遣 = *count;
  if (*count <= 0) {
    feedback::Say("输入的派遣数量不能小于0");
    return;
  }
  Busy("Button_一键派遣", kBusyLabel, kBusyTime);

  const BigInt& allowed = 仓库().Date.最大可派遣;
  const BigInt total = 派遣().Fun_获取总矿车数量();
  if (allowed <= total) {
    feedback::Say("派遣已满,升级仓库增加可派遣数量");
    return;
  }
  // Cut down to the room left, which is then less than the count asked for and fits in 64 bits.
  std::int64_t n = *count;
  if (allowed < total + n) n = static_cast<std::int64_t>(allowed - total);
  if (n <= 0) return;
  // The type's count is a 64-bit field: a purchase it cannot hold is refused, never wrapped round.
  if (Fun_派遣数量() > std::numeric_limits<std::int64_t>::max() - n) {
    feedback::Say(kFullField);
    return;
  }
  const BigInt cost = BigInt(n) * 矿车().Fun_获取派遣价格(*矿车信息);
  if (cost > 玩家信息->金币Ex()) {
    feedback::Say("金币不足,减少派遣数量");
    return;
  }
  玩家信息->金币Ex(玩家信息->金币Ex() - cost);

  Fun_请求派遣(*矿车信息, true, n);
  Fun_通知派遣变化();
}

CARTLINE_PANEL(派遣模板);
