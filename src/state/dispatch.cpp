#include "state/dispatch.h"

#include <algorithm>

#include "platform/dev_log.h"
#include "state/all_stores.h"
#include "state/announce.h"
#include "state/events.h"
#include "state/store.h"
#include "state/table_json.h"

template <store::RecordOf<Zdy_派遣数据> R, class F>
void RecordFields(R& r, F&& field) {
  field("总派遣数量", r.总派遣数量);
}

CARTLINE_RECORD_JSON(Zdy_派遣数据)

namespace {

// One record per cart type of the catalogue, none for a type it does not know, and no count below zero.
void RepairLoaded(std::map<std::int32_t, Zdy_派遣数据>& fleet) {
  const auto& catalogue = 矿车().Date;
  for (auto it = fleet.begin(); it != fleet.end();) {
    if (catalogue.contains(it->first)) {
      store::AtLeast("派遣信息." + std::to_string(it->first) + ".总派遣数量", it->second.总派遣数量,
                     std::int64_t{0});
      ++it;
    } else {
      devlog::Warn("派遣信息中没有这种矿车: {}, 已去掉", it->first);
      it = fleet.erase(it);
    }
  }
  for (const auto& [id, cart] : catalogue) fleet.try_emplace(id);
}

}  // namespace

void Date_派遣信息::Fun_初始化() {
  path = store::PathFor(key);
  store::LoadFile(key,
                  [this](const Json& value) {
                    auto loaded = store::IndexTableFromJson<Zdy_派遣数据>(value);
                    RepairLoaded(loaded);
                    Dict = std::move(loaded);
                  },
                  {.defaults = [this] { Fun_数据初始化(); },
                   .on_failure =
                       [this] {
                         // No defaults here: a damaged file leaves the fleet without carts rather than
                         // handing out 100 free ones. Every type still has its record, as after any load, so
                         // that what is saved now reads back the same.
                         Dict.clear();
                         RepairLoaded(Dict);
                       },
                   .error_line = "派遣数据读取错误!"});
}

void Date_派遣信息::Fun_数据初始化() {
  for (const auto& [id, cart] : 矿车().Date) Dict.try_emplace(id);
  // Earlier builds kept the fleet under the old key; its file goes, and the fleet starts as new.
  if (store::Saves().HasKey(kOldKey, kOldKey)) {
    Dict.try_emplace(1);
    store::Saves().Delete(kOldKey);
  }
  Dict[1].总派遣数量 = 100;
}

void Date_派遣信息::Fun_存档补偿() {
  Fun_补足到上限(1);
  store::Saves().Delete(kOldKey);
}

void Date_派遣信息::Fun_补足到上限(std::int32_t 矿车ID) {
  // The fleet as a whole reaches the warehouse's limit: the other types' carts count against it too,
  // so the limit is never passed. A fleet already at or beyond the limit keeps every cart.
  auto& count = Dict[矿车ID].总派遣数量;
  BigInt others = Fun_获取总矿车数量() - count;
  BigInt room = 仓库().Date.最大可派遣 - others;
  if (room > count) count = room.convert_to<std::int64_t>();
  Fun_通知总量变化();
}

void Date_派遣信息::Fun_派遣矿车(std::int32_t 矿车ID, std::int64_t 派遣数量) {
  Dict[矿车ID].总派遣数量 += 派遣数量;
  Fun_通知总量变化();
}

void Date_派遣信息::Fun_出售矿车(std::int32_t 矿车ID, std::int64_t 出售数量) {
  auto it = Dict.find(矿车ID);
  if (it == Dict.end()) return;
  it->second.总派遣数量 -= 出售数量;
  if (it->second.总派遣数量 <= 0) it->second.总派遣数量 = 0;
  Fun_通知总量变化();
}

std::int64_t Date_派遣信息::Fun_派遣数量(std::int32_t 矿车ID) const {
  auto it = Dict.find(矿车ID);
  return it == Dict.end() ? 0 : it->second.总派遣数量;
}

BigInt Date_派遣信息::Fun_获取总矿车数量() const {
  BigInt total = 0;
  for (const auto& [id, record] : Dict) total += record.总派遣数量;
  return total;
}

namespace {

// Σ over the fleet of (a value of the cart type) × (carts of that type). A type the catalogue does not
// know has no load and no freight.
template <class Field>
BigInt SumOverFleet(const std::map<std::int32_t, Zdy_派遣数据>& fleet, Field field) {
  const auto& catalogue = 矿车().Date;
  BigInt total = 0;
  for (const auto& [id, record] : fleet) {
    auto cart = catalogue.find(id);
    if (cart != catalogue.end()) total += field(cart->second) * record.总派遣数量;
  }
  return total;
}

}  // namespace

BigInt Date_派遣信息::Fun_获取总装载量() const {
  return SumOverFleet(Dict, [](const Zdy_矿车信息& c) -> const BigInt& { return c.装载数量; });
}

BigInt Date_派遣信息::Fun_获取运费() const {
  return SumOverFleet(Dict, [](const Zdy_矿车信息& c) -> const BigInt& { return c.每趟运费; });
}

void Date_派遣信息::Fun_删除数据() {
  path = store::PathFor(key);
  store::Saves().Delete(key);
}

void Date_派遣信息::Fun_存储数据() {
  store::SaveWithRetry([this] {
    store::SaveMember(key, 32 * Dict.size(), [this](JsonWriter& out) { store::WriteTable(out, Dict); });
  });
}

Json Date_派遣信息::StateJson() const {
  return store::IndexTableToJson(Dict);
}
