#pragma once
// The sell-carts window: one row per cart type of the catalogue, each with its count in service and
// the price one cart fetches. The rows are pooled; the list is rebuilt from the records whenever a
// sale announces itself, and its rows go back to the pool when the window closes.
#include "state/events.h"
#include "ui/panel_base.h"
#include "ui/panel_names.h"
#include "ui/row_list.h"
#include "windows/sell_carts_row.h"

class 出售矿车窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k出售矿车窗口;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

  void Fun_出售矿车初始化(Event_出售矿车初始化& e);

  // One row per cart type, named "矿车显示_<id>", in the catalogue's order.
  RowList<矿车显示> rows{"Viewport/Content"};
};
