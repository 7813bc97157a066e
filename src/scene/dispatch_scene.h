#pragma once
// The fleet on the road: the dispatch records turned into carts. Up to 最大显示数 carts of each type
// drive as visible carts; every cart of a type beyond that number is simulated without an object, one
// bulk trip per type at a time, paying all their freight and crediting all their ore at once.
//
// A cart is either visible or hidden, never both: a type shows as many carts as it has in service, up to
// 最大显示数, counting the carts still loading, and the hidden loop counts only the rest. Carts bought
// while a type's road has room drive at once. When a type's carts in service fall below its visible
// carts (carts sold), its newest visible carts leave the road; when the road falls short (carts lost),
// hidden carts take their places.
#include <cstdint>
#include <map>

#include "state/events.h"
#include "ui/panel_base.h"

struct Zdy_矿车信息;
struct Zdy_派遣数据;
struct Zdy_仓库信息;
struct Zdy_玩家信息;
class Node;

class 派遣 : public Mod_ui基类 {
 public:
  static constexpr const char* kHiddenStrike = "缺少金币，隐藏矿车全部罢工";
  static constexpr double kHiddenPause = 0.1;  // between one hidden trip and the next

  派遣();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

  void Fun_初始化派遣();
  void Fun_派遣人物(Event_派遣人物& e);
  void Fun_添加可显示矿车(Zdy_矿车信息& 矿车信息, std::int64_t 添加数量);
  // The hidden carts of one type: a bulk trip after each simulated trip time, for as long as the panel
  // lives.
  void Fun_隐藏矿车运行(Zdy_矿车信息& 矿车信息);
  // One bulk trip of the type's hidden carts.
  void Fun_隐藏矿车结算(Zdy_矿车信息& 矿车信息);
  // Brings the type's visible carts to what it may show: adds carts up to its carts in service (at most
  // 最大显示数), or takes the newest off the road.
  void Fun_调整显示数量(std::int32_t 矿车ID);
  // Takes the newest visible carts of a type off the road until it shows no more than it has in service.
  void Fun_回收多余矿车(std::int32_t 矿车ID);

  // Carts of the type on the road, and those asked for and not yet arrived.
  std::int64_t Fun_显示数量(std::int32_t 矿车ID) const;
  std::int64_t Fun_加载数量(std::int32_t 矿车ID) const;

  Zdy_仓库信息* 仓库信息 = nullptr;
  Zdy_玩家信息* 玩家信息 = nullptr;
  std::map<std::int32_t, Zdy_派遣数据>& Dict_派遣信息;
  std::map<std::int32_t, Zdy_矿车信息>& Dict_矿车信息;

 private:
  // The most carts of the type that may be visible: its carts in service, up to 最大显示数.
  std::int64_t Fun_可显示上限(std::int32_t 矿车ID) const;
  void Fun_矿车到达(Node* obj, std::int32_t 矿车ID, float 出发延迟);
  void Fun_检查回收();
  void Fun_总量变化(Event_派遣总量变化& e);

  Node* 移动范围 = nullptr;
  bool 检查已排 = false;  // a look at the road is due in the next frame
  std::map<std::int32_t, std::int64_t> 加载中;  // per type, carts asked for that have not arrived
};
