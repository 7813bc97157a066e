#pragma once
// The sell-carts window: one row per cart type of the catalogue, each with its count in service and
// the price one cart fetches. The rows are pooled; the list is rebuilt from the records whenever a
// sale announces itself, and its rows go back to the pool when the window closes.
#include <cstdint>
#include <string>
#include <vector>

#include "state/events.h"
#include "ui/panel_base.h"

struct Zdy_矿车信息;

class 出售矿车窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = "菜单页面/出售矿车窗口";
  static constexpr const char* kRowPool = "UI/菜单页面/出售矿车/矿车显示";
  static constexpr const char* kRowName = "矿车显示";

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

  void Fun_出售矿车初始化(Event_出售矿车初始化& e);
  // Gives every row back to the pool.
  void Fun_更新();

  // The rows of the last build, in the catalogue's order.
  std::vector<Weak<Node>> List_obj;
  Node* 父对象 = nullptr;

 private:
  // A row that arrived for the build numbered `build`, for the type at `order` in the catalogue.
  void Fun_放置(Node* row, Zdy_矿车信息& 信息, size_t order, std::uint64_t build);

  std::vector<size_t> 顺序_;    // catalogue position of each row of List_obj
  std::uint64_t 构建次数_ = 0;  // rows still on their way from an earlier build go back to the pool
};
