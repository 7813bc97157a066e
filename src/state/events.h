#pragma once
// The game's event records. Whatever changes something that a panel shows sends one of these through
// the event bus, and the panels that registered for its type redraw. The stores send them from their
// setters; the scene and the windows through the announcements of state/announce.h.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/bigint.h"

struct Zdy_矿车信息;

struct Event_仓库更新 {
  BigInt 增多减少 = 0;  // change of the stored ore, as asked for
};
struct Event_仓库警告 {
  std::string log;  // empty clears the warning
};
struct Event_出售矿车初始化 {};
struct Event_山体初始化 {};
struct Event_山体更新 {};
struct Event_更新数量 {};
struct Event_更新标题 {
  std::optional<std::string> title;
};
struct Event_更新派遣数量 {};
struct Event_更新等级 {};
struct Event_更新金币 {
  BigInt 增多减少 = 0;  // change of the gold, as asked for (before the clamp at zero)
};
struct Event_派遣人物 {
  Zdy_矿车信息* 矿车信息 = nullptr;
  bool 是否新增 = false;
  std::int64_t 派遣数量 = 1;
};
// Sent by the stores whenever one of the fleet's totals moves: carts in service, the cart limit, the
// fleet's load or freight, the merchants' sale per interval. Whatever shows those totals redraws them
// all on it, whichever window or code made the change.
struct Event_派遣总量变化 {};
struct Event_派遣详情更新 {
  bool 更新矿车总量 = false;
  bool 更新销售总量 = false;
};
