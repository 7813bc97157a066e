#pragma once
// One row of the dispatch strip: a cart type with its level, its carts in service and the price of
// one more, the number to buy, and the buttons to buy them and to see the type's details.
//
// The row only checks, charges and announces: the purchase goes out as Event_派遣人物, whose receiver
// on the road adds the carts to the type's dispatch record. Every figure is read from the stores when
// an event asks for it; a row shows the count of a type that has no dispatch record as 0 and leaves the
// table as it is.
#include <cstdint>
#include <optional>
#include <string>

#include "state/events.h"
#include "ui/panel_base.h"
#include "ui/panel_names.h"

struct Zdy_矿车信息;
struct Zdy_玩家信息;

class 派遣模板 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = panel_names::k派遣模板;
  static constexpr const char* kBusyLabel = "派遣中……";
  static constexpr double kBusyTime = 0.2;
  // A purchase that the type's count could not hold.
  static constexpr const char* kFullField = "该矿车数量已达上限,无法继续派遣";

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnClick(const std::string& btnName) override;

  // Shows this cart type (the catalogue's own record) and tells every row to refresh its count.
  void Fun_初始化(Zdy_矿车信息& 数据);
  // Buys the number of carts in the field, cut down to the room the warehouse leaves.
  void Fun_派遣人物();
  void Fun_更新数量(Event_更新数量& e);
  void Fun_更新等级(Event_更新等级& e);
  // Back to the pool: the row forgets its type and hears the events it still receives as nothing.
  void Fun_回收();

  // Carts of this row's type in service; 0 for a type without a dispatch record.
  std::int64_t Fun_派遣数量() const;

  Zdy_矿车信息* 矿车信息 = nullptr;
  Zdy_玩家信息* 玩家信息 = nullptr;

 private:
  void Fun_写等级();
  // The count and price last written: a refresh that finds them unchanged formats nothing, since
  // every row hears every refresh (the strip's set-up alone sends one per row).
  std::optional<std::int64_t> shown_count_;
  std::optional<std::int64_t> shown_price_;
};
