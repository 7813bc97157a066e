#include "scene/dispatch_scene.h"

#include <algorithm>

#include "platform/dev_log.h"
#include "platform/random.h"
#include "platform/tree/ui_engine.h"
#include "scene/cart_run.h"
#include "state/achievements.h"
#include "state/announce.h"
#include "state/carts.h"
#include "state/dispatch.h"
#include "state/mountains.h"
#include "state/player.h"
#include "state/warehouse.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"
#include "ui/resources.h"

namespace {

// The stores by their classes: the panel shares its name with the dispatch store's accessor.
Date_派遣信息& Fleet() {
  return Mod_单例模式<Date_派遣信息>::GetInstance();
}
Date_山体信息& Sites() {
  return Mod_单例模式<Date_山体信息>::GetInstance();
}

float Uniform(float a, float b) {
  return Mod_单例模式<Random>::GetInstance().Range(std::min(a, b), std::max(a, b));
}

}  // namespace

派遣::派遣() : Dict_派遣信息(Fleet().Dict), Dict_矿车信息(Mod_单例模式<Date_矿车信息>::GetInstance().Date) {}

void 派遣::OnCreate() {
  Mod_ui基类::OnCreate();
  Listen<Event_派遣人物>(&派遣::Fun_派遣人物);
  移动范围 = node().FindDescendant("移动范围");
  if (!移动范围) devlog::Warn("移动范围 - 没有获取到这个控件");
}

void 派遣::OnDestroy() {
  // The event listener goes with the component; the carts take themselves off the visible list.
  Mod_ui基类::OnDestroy();
}

void 派遣::OnFirstFrame() {
  玩家信息 = &Mod_单例模式<Date_玩家信息>::GetInstance().Date;
  仓库信息 = &Mod_单例模式<Date_仓库信息>::GetInstance().Date;
  Fun_初始化派遣();
  for (auto& [id, type] : Dict_矿车信息) Fun_隐藏矿车运行(type);
  // Carts sold anywhere leave the road by the next frame, and a road short of carts (carts lost, or
  // bought elsewhere) fills up again: the dispatch store announces every change of a type's count, so
  // the road is looked at then, once per frame at most, and a still scene wakes the loop for nothing.
  Listen<Event_派遣总量变化>(&派遣::Fun_总量变化);
}

void 派遣::Fun_总量变化(Event_派遣总量变化&) {
  if (检查已排) return;
  检查已排 = true;
  After(0, [this] {
    检查已排 = false;
    Fun_检查回收();
  });
}

void 派遣::Fun_初始化派遣() {
  for (const auto& [id, record] : Dict_派遣信息) {
    auto type = Dict_矿车信息.find(id);
    if (type == Dict_矿车信息.end()) {
      devlog::Warn("派遣信息中没有这种矿车: {}, 不派遣", id);
      continue;
    }
    Fun_请求派遣(type->second, false, record.总派遣数量);
  }
}

void 派遣::Fun_派遣人物(Event_派遣人物& e) {
  // The carts always drive with the catalogue's own record, so that upgrades reach them.
  auto type = e.矿车信息 ? Dict_矿车信息.find(e.矿车信息->矿车ID) : Dict_矿车信息.end();
  if (type == Dict_矿车信息.end()) {
    devlog::Warn("派遣了目录中没有的矿车: {}, 不派遣",
                 e.矿车信息 ? std::to_string(e.矿车信息->矿车ID) : "null");
    return;
  }
  Zdy_矿车信息& 矿车信息 = type->second;
  if (e.是否新增) {
    Fleet().Fun_派遣矿车(矿车信息.矿车ID, e.派遣数量);
    // Only carts bought now: the fleet rebuilt at start-up was counted when it was bought.
    Mod_单例模式<Date_成就信息>::GetInstance().Fun_增加进度(成就_派遣, e.派遣数量);
  }
  // Bought or rebuilt, the type's road fills up at once, up to 最大显示数 carts of its own.
  Fun_调整显示数量(矿车信息.矿车ID);
  Fun_通知派遣变化();
}

std::int64_t 派遣::Fun_显示数量(std::int32_t 矿车ID) const {
  const auto& shown = Fleet().Dict_显示矿车;
  auto it = shown.find(矿车ID);
  return it == shown.end() ? 0 : static_cast<std::int64_t>(it->second.size());
}

std::int64_t 派遣::Fun_加载数量(std::int32_t 矿车ID) const {
  auto it = 加载中.find(矿车ID);
  return it == 加载中.end() ? 0 : it->second;
}

std::int64_t 派遣::Fun_可显示上限(std::int32_t 矿车ID) const {
  return std::clamp<std::int64_t>(Fleet().Fun_派遣数量(矿车ID), 0, Fleet().最大显示数);
}

void 派遣::Fun_添加可显示矿车(Zdy_矿车信息& 矿车信息, std::int64_t 添加数量) {
  std::int32_t id = 矿车信息.矿车ID;
  // A type never shows more carts than it has in service, nor more than 最大显示数, counting the carts
  // still loading; the hidden loop counts the rest.
  std::int64_t room = Fun_可显示上限(id) - (Fun_显示数量(id) + Fun_加载数量(id));
  std::int64_t count = std::clamp<std::int64_t>(添加数量, 0, std::max<std::int64_t>(room, 0));
  auto& loader = Mod_单例模式<Mod_资源加载>::GetInstance();
  for (std::int64_t i = 0; i < count; ++i) {
    ++加载中[id];
    // Carts put on the road together each set off at their own moment within the type's drive up, so
    // that they never drive as one wall; a single cart sets off at once.
    float delay = count > 1 ? Uniform(0, 矿车信息.路程最小时间) : 0.0f;
    loader.异步加载(
        panel_names::ResourcePath(矿车运行模板::kPath),
        [this, id, delay](Node* obj) { Fun_矿车到达(obj, id, delay); }, this);
  }
}

void 派遣::Fun_矿车到达(Node* obj, std::int32_t 矿车ID, float 出发延迟) {
  --加载中[矿车ID];
  if (!obj) return;
  auto* cart = obj->GetComponent<矿车运行模板>();
  auto type = Dict_矿车信息.find(矿车ID);
  // Carts sold while this one was loading: it is not needed any more.
  if (!cart || type == Dict_矿车信息.end() || Fun_显示数量(矿车ID) >= Fun_可显示上限(矿车ID)) {
    obj->Destroy();
    return;
  }
  obj->SetParent(移动范围);
  Fleet().Dict_显示矿车[矿车ID].push_back(cart);
  cart->Fun_初始化(type->second, 出发延迟);
}

void 派遣::Fun_检查回收() {
  for (const auto& [id, record] : Dict_派遣信息) Fun_调整显示数量(id);
}

void 派遣::Fun_调整显示数量(std::int32_t 矿车ID) {
  std::int64_t wanted = Fun_可显示上限(矿车ID);
  std::int64_t on_road = Fun_显示数量(矿车ID) + Fun_加载数量(矿车ID);
  auto type = Dict_矿车信息.find(矿车ID);
  if (on_road < wanted && type != Dict_矿车信息.end()) {
    Fun_添加可显示矿车(type->second, wanted - on_road);
  } else if (Fun_显示数量(矿车ID) > wanted) {
    Fun_回收多余矿车(矿车ID);
  }
}

void 派遣::Fun_回收多余矿车(std::int32_t 矿车ID) {
  auto& carts = Fleet().Dict_显示矿车[矿车ID];
  std::int64_t keep = Fun_可显示上限(矿车ID);
  while (static_cast<std::int64_t>(carts.size()) > keep) {
    矿车运行模板* newest = carts.back();
    carts.pop_back();
    newest->Fun_回收();
  }
}

void 派遣::Fun_隐藏矿车运行(Zdy_矿车信息& 矿车信息) {
  // One simulated trip: a dig, the shortest unload and one drive.
  float period = Uniform(矿车信息.挖矿最小时间, 矿车信息.挖矿最大时间) + 矿车信息.卸矿最小时间 +
                 Uniform(矿车信息.路程最小时间, 矿车信息.路程最大时间);
  Zdy_矿车信息* type = &矿车信息;
  After(period, [this, type] {
    Fun_隐藏矿车结算(*type);
    After(kHiddenPause, [this, type] { Fun_隐藏矿车运行(*type); });
  });
}

void 派遣::Fun_隐藏矿车结算(Zdy_矿车信息& 矿车信息) {
  auto entry = Dict_派遣信息.find(矿车信息.矿车ID);
  if (entry == Dict_派遣信息.end()) return;
  // Only the carts beyond the road: those on it, or on their way to it, earn by driving.
  std::int32_t id = 矿车信息.矿车ID;
  BigInt hidden = BigInt(entry->second.总派遣数量) - (Fun_显示数量(id) + Fun_加载数量(id));
  if (hidden <= 0) return;
  // With every site cleared the hidden carts wait too, as the visible ones do: nothing is charged
  // for a trip that has nowhere to dig.
  Zdy_山体信息* site = Sites().Fun_当前山体();
  if (!site) return;
  BigInt cost = hidden * 矿车信息.每趟运费;
  if (玩家信息->金币Ex() < cost) {
    Fun_通知仓库警告(kHiddenStrike);
    return;
  }
  Fun_通知仓库警告();
  玩家信息->金币Ex(玩家信息->金币Ex() - cost);
  BigInt ore = hidden * 矿车信息.装载数量;
  devlog::Info("矿车数量{} 挖矿数量{}", Mod_方法::Fun_大额数值处理(hidden), Mod_方法::Fun_大额数值处理(ore));
  仓库信息->已存容量Ex(仓库信息->已存容量Ex() + ore);
  Mod_单例模式<Date_成就信息>::GetInstance().Fun_增加进度(成就_挖矿, ore);
  Sites().Fun_记入挖取(*site, ore);
}

CARTLINE_PANEL(派遣);
