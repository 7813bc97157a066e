#pragma once
// The dispatch page: the band of the game screen between the warehouse and the menu, where the player
// buys carts. On the left the fleet's totals (carts in service over the warehouse's limit, their load
// and freight, the merchants' sales per interval); on the right a strip that scrolls sideways through
// one row per cart type, 710 apart, with arrows that step from row to row.
//
// It is part of the screen, not a window: nothing opens or closes it, and its rows are made once, on
// its first frame, one per cart type of the catalogue then. They come from the pool and go back to it
// when the page goes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "state/events.h"
#include "ui/panel_base.h"
#include "ui/panel_names.h"
#include "ui/row_list.h"
#include "windows/dispatch_row.h"

class ScrollView;

class 派遣页面 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k派遣页面;
  static constexpr float kRowWidth = 370;
  static constexpr float kRowHeight = 260;
  static constexpr float kRowStep = 710;  // from one row's left edge to the next one's

  void OnCreate() override;
  void OnFirstFrame() override;
  // Back in view, the totals are written afresh.
  void OnEnable() override;
  void OnDestroy() override;
  void OnClick(const std::string& btnName) override;

  // Asks the pool for one row per cart type, then has the totals drawn.
  void Fun_初始化();
  void Fun_更新派遣数量(Event_更新派遣数量& e);
  void Fun_派遣详情更新(Event_派遣详情更新& e);
  void Fun_总量变化(Event_派遣总量变化& e);
  // Every total: carts against the limit, load, freight, and the merchants' sale per interval.
  void Fun_刷新合计();

  // Scrolls the strip so that row index (from 0) is in view.
  void Fun_显示行(int index);
  // The row in view, from 0.
  int Fun_当前行() const;

  // One row per cart type, named "派遣模板_<id>", in the catalogue's order (the strip's).
  RowList<派遣模板> rows{"Viewport/Content"};

 private:
  // The arrows step no further than the first and the last row.
  void Fun_更新箭头();
  void Fun_写车辆总数();
  void Fun_写运输总量();
  void Fun_写销售总量();

  Weak<ScrollView> strip_;
};
