/*
 * Turns a cart type's record into the title and text of the details sheet. The record is read only
 * during the call.
 */
#include "windows/cart_details_window.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>

#include "state/all_stores.h"
#include "ui/feedback.h"
#include "ui/mod_methods.h"

namespace {

using feedback::Short;

// A phase's bounds, the shorter first, each to two decimals without trailing zeros.
std::string Range(float a, float b) {
  // Bounds stored in either order read the same: 5 and 3 give 3~5.
  return fmt::format("{}~{}", Mod_方法::Fun_小数文本(std::min(a, b)), Mod_方法::Fun_小数文本(std::max(a, b)));
}

}  // namespace

void 矿车详情窗口::SetText(const Zdy_矿车信息& 矿车信息) {
  SetText("Text_标题文本", 矿车信息.矿车名称);
  SetText("Text_具体内容", Fun_详情内容(矿车信息));
}

std::string 矿车详情窗口::Fun_详情内容(const Zdy_矿车信息& r) {
  // The arguments fill the placeholders by position, so a moved line needs its argument moved too.
  return fmt::format(
      "矿车ID：{}\n矿车等级：Lv{}\n派遣价格：{}￥\n到达目标时间：{} 秒\n返回基地时间：{} 秒\n"
      "开采所需时间：{} 秒\n卸货所需时间：{} 秒\n开采数量：{}m³\n出车运费：{}￥",
      r.矿车ID, Short(BigInt(r.矿车等级)), Short(BigInt(矿车().Fun_获取派遣价格(r))),
      Range(r.路程最小时间, r.路程最大时间), Range(r.返回路程最小时间, r.返回路程最大时间),
      Range(r.挖矿最小时间, r.挖矿最大时间), Range(r.卸矿最小时间, r.卸矿最大时间), Short(r.装载数量),
      Short(r.每趟运费));
}

CARTLINE_PANEL(矿车详情窗口);
