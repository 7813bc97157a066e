#include "windows/sell_carts_dialog.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "state/announce.h"
#include "state/events.h"
#include "ui/feedback.h"
#include "ui/info_box.h"
#include "ui/mod_methods.h"
#include "ui/ui_manager.h"
#include "windows/sell_carts_row.h"

CARTLINE_PANEL(出售矿车);

namespace {

using feedback::Short;

constexpr const char* kSlider = "Slider_自带样式";
constexpr const char* kField = "InputField_出售数量";

}  // namespace

std::int64_t 出售矿车::Fun_可出售数量(const Zdy_矿车信息& 信息) {
  std::int64_t n = 矿车显示::Fun_在役数量(信息.矿车ID);
  if (信息.矿车ID == kReservedType) n -= kReserve;
  return std::max<std::int64_t>(n, 0);
}

std::int64_t 出售矿车::Fun_实际出售数量(std::int64_t asked, const Zdy_矿车信息& 信息) {
  return std::clamp<std::int64_t>(asked, 0, Fun_可出售数量(信息));
}

std::int32_t 出售矿车::Fun_取整(float value) {
  if (std::isnan(value)) return 0;
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(std::trunc(static_cast<double>(value)), lo, hi));
}

void 出售矿车::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_出售矿车") {
    Fun_出售矿车();
  }
}

void 出售矿车::OnValueChanged(const std::string& slideName, float value) {
  if (slideName == kSlider) Fun_滑动更新(Fun_取整(value));
}

void 出售矿车::OnFirstFrame() {
  // The field and the slider show one count: typing moves the slider, the end of the edit shows
  // the count the sale would take.
  auto* field = Fun_Get控件<InputField>(kField);
  field->on_value_changed.push_back([this](const std::string& text) { Fun_输入更新(text); });
  field->on_end_edit.push_back([this](const std::string&) { Fun_显示数量(); });
}

void 出售矿车::Fun_输入更新(const std::string& text) {
  if (!矿车信息) return;
  const std::int64_t asked = std::max<std::int32_t>(Mod_方法::Fun_读取整数(text, 0).value_or(0), 0);
  出售数量 = static_cast<std::int32_t>(Fun_实际出售数量(asked, *矿车信息));
  Fun_Get控件<Slider>(kSlider)->SetValueWithoutNotify(static_cast<float>(出售数量));
  Fun_预览(出售数量);
}

void 出售矿车::Fun_显示数量() {
  Fun_Get控件<InputField>(kField)->SetTextWithoutNotify(std::to_string(出售数量));
}

void 出售矿车::Fun_初始化(Zdy_矿车信息& 信息) {
  矿车信息 = &信息;
  SetText("Text_标题文本", 信息.矿车名称);
  出售数量 = 0;
  Fun_显示数量();
  auto* slider = Fun_Get控件<Slider>(kSlider);
  slider->SetValueWithoutNotify(0);
  slider->SetRange(0, static_cast<float>(Fun_可出售数量(信息)));
  // Nothing is chosen yet, so the sale is still refused; the preview already shows the unit price.
  Fun_预览(0);
}

void 出售矿车::Fun_滑动更新(std::int32_t val) {
  出售数量 = val;
  Fun_显示数量();
  Fun_预览(val);
}

// Above 2^24 carts the slider's float maximum lies above the count, so the preview shows what a sale
// would remove, not what the slider reads.
void 出售矿车::Fun_预览(std::int64_t count) {
  if (!矿车信息) return;
  const std::int64_t sold = Fun_实际出售数量(count, *矿车信息);
  const BigInt price = 矿车().Fun_获取派遣价格(*矿车信息);
  SetText("Text_出售单价", fmt::format("单价：{}￥", Short(price)));
  SetText("Text_出售数量", fmt::format("数量：{}", Short(BigInt(sold))));
  SetText("Text_赚取金额", fmt::format("赚取：{}￥³", Short(price * sold)));
}

void 出售矿车::Fun_出售矿车() {
  if (!矿车信息) return;
  // Pays for the carts that leave the fleet, never for more than it holds beyond the reserve.
  const std::int64_t sold = Fun_实际出售数量(出售数量, *矿车信息);
  if (sold <= 0) {
    feedback::Say("出售的数量不能为0");
    return;
  }
  const BigInt amount = BigInt(sold) * 矿车().Fun_获取派遣价格(*矿车信息);
  auto& player = 玩家().Date;
  player.金币Ex(player.金币Ex() + amount);
  // sold ≤ 出售数量, a 32-bit count.
  派遣().Fun_出售矿车(矿车信息->矿车ID, static_cast<std::int32_t>(sold));
  feedback::Say(fmt::format("最终出售{}辆  获利金额{}￥", sold, ToString(amount)));
  Fun_通知出售矿车();
  Close();
}
