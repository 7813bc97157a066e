#include "state/carts.h"

#include <cmath>
#include <stdexcept>

#include "platform/dev_log.h"
#include "state/announce.h"
#include "state/dispatch.h"
#include "state/economy.h"
#include "state/store.h"
#include "state/table_json.h"

namespace {

// A type of speed a (1 for the first, 2 for the second) takes 1/a of the first type's time per phase.
Zdy_矿车信息 DefaultType(std::int32_t id, const char* name, const char* top, const char* bottom) {
  Zdy_矿车信息 r;
  float a = static_cast<float>(id + 1);
  r.矿车ID = id;
  r.矿车名称 = name;
  r.矿车颜色_上 = top;
  r.矿车颜色_下 = bottom;
  r.路程最大时间 = 12 / a;
  r.路程最小时间 = 6 / a;
  r.返回路程最大时间 = 16 / a;
  r.返回路程最小时间 = 8 / a;
  r.挖矿最大时间 = 8 / a;
  r.挖矿最小时间 = 4 / a;
  r.卸矿最大时间 = 8 / a;
  r.卸矿最小时间 = 4 / a;
  return r;
}

constexpr std::int32_t kTypeCount = 2;  // the types of the default catalogue

// The default catalogue's type for an id, or a blank type for ids the game does not know.
Zdy_矿车信息 DefaultFor(std::int32_t id) {
  if (id == 0) return DefaultType(0, "UP-48矿车", "448aca", "244767");
  if (id == 1) return DefaultType(1, "J-27矿车", "ec6941", "7b3722");
  Zdy_矿车信息 r;
  r.矿车ID = id;
  return r;
}

// A phase time that is no number, infinite or not positive goes back to the type's own default.
void RepairTimes(Zdy_矿车信息& r) {
  const Zdy_矿车信息 d = DefaultFor(r.矿车ID);
  std::string name = "矿车信息." + std::to_string(r.矿车ID) + ".";
  auto time = [&](const char* field, float& value, float fallback) {
    store::Repair(name + field, value, std::isfinite(value) && value > 0, fallback);
  };
  time("路程最大时间", r.路程最大时间, d.路程最大时间);
  time("路程最小时间", r.路程最小时间, d.路程最小时间);
  time("返回路程最大时间", r.返回路程最大时间, d.返回路程最大时间);
  time("返回路程最小时间", r.返回路程最小时间, d.返回路程最小时间);
  time("挖矿最大时间", r.挖矿最大时间, d.挖矿最大时间);
  time("挖矿最小时间", r.挖矿最小时间, d.挖矿最小时间);
  time("卸矿最大时间", r.卸矿最大时间, d.卸矿最大时间);
  time("卸矿最小时间", r.卸矿最小时间, d.卸矿最小时间);
}

void RepairType(Zdy_矿车信息& r) {
  std::string name = "矿车信息." + std::to_string(r.矿车ID) + ".";
  store::AtLeast(name + "矿车等级", r.矿车等级, std::int64_t{1});
  store::AtLeast(name + "输入的等级_升级", r.输入的等级_升级, 0);
  store::AtLeast(name + "输入的数量_派遣", r.输入的数量_派遣, 0);
  RepairTimes(r);
}

// Each saved type is read over its default, so a field missing from the file keeps the catalogue's
// value. The table key is the id: the other stores and the scene address the types by it, and several
// parts walk the types by the keys 0 to count − 1. So the catalogue is always the game's types, each
// from the file when it is there: a missing type comes back as a new game has it, a type the game does
// not know is dropped.
std::map<std::int32_t, Zdy_矿车信息> CatalogueFromJson(const Json& j) {
  if (!j.is_object()) throw std::invalid_argument("the cart catalogue must be a JSON object");
  std::map<std::int32_t, Zdy_矿车信息> table;
  for (const auto& [text, value] : j.items()) {
    std::int32_t id = store::ParseIndex(text);
    Zdy_矿车信息 r = DefaultFor(id);
    from_json(value, r);
    if (id < 0 || id >= kTypeCount) {
      devlog::Warn("矿车信息多出的第{}种矿车已去掉", id);
      continue;
    }
    r.矿车ID = id;
    RepairType(r);
    table[id] = std::move(r);
  }
  for (std::int32_t id = 0; id < kTypeCount; ++id) {
    if (table.contains(id)) continue;
    devlog::Warn("矿车信息缺少第{}种矿车, 按新游戏补上", id);
    table[id] = DefaultFor(id);
  }
  return table;
}

}  // namespace

// Every field in record order; the load and the freight only for the state dump, since a save
// recomputes them from the level.
template <store::RecordOf<Zdy_矿车信息> R, class F>
void RecordFields(R& r, F&& field, bool withDerived = false) {
  field("矿车ID", r.矿车ID);
  field("矿车名称", r.矿车名称);
  field("矿车颜色_上", r.矿车颜色_上);
  field("矿车颜色_下", r.矿车颜色_下);
  field("矿车等级", r.矿车等级);
  field("解锁价格", r.解锁价格);
  field("路程最大时间", r.路程最大时间);
  field("路程最小时间", r.路程最小时间);
  field("返回路程最大时间", r.返回路程最大时间);
  field("返回路程最小时间", r.返回路程最小时间);
  field("挖矿最大时间", r.挖矿最大时间);
  field("挖矿最小时间", r.挖矿最小时间);
  field("卸矿最大时间", r.卸矿最大时间);
  field("卸矿最小时间", r.卸矿最小时间);
  if (withDerived) {
    field("每趟运费", r.每趟运费);
    field("装载数量", r.装载数量);
  }
  field("是否解锁", r.是否解锁);
  field("输入的等级_升级", r.输入的等级_升级);
  field("输入的数量_派遣", r.输入的数量_派遣);
}

CARTLINE_RECORD_JSON(Zdy_矿车信息)

void Date_矿车信息::Fun_初始化() {
  path = store::PathFor(key);
  // A missing catalogue is a new game; an unreadable one is replaced by the default catalogue, silently.
  store::LoadFile(key, [this](const Json& value) { Date = CatalogueFromJson(value); },
                  {.defaults = [this] { Fun_数据初始化(); }, .recompute = [this] { Fun_启动数据修正(); }});
}

void Date_矿车信息::Fun_数据初始化() {
  Date.clear();
  Date[0] = DefaultFor(0);
  Date[1] = DefaultFor(1);
  // The load and the freight are filled at once, so the catalogue is complete without the repair too.
  Fun_启动数据修正();
}

void Date_矿车信息::Fun_启动数据修正() {
  std::int32_t count = static_cast<std::int32_t>(Date.size());
  for (std::int32_t k = 0; k < count; ++k) {
    auto it = Date.find(k);
    if (it == Date.end()) continue;
    Zdy_矿车信息& r = it->second;
    r.装载数量 = Fun_升级后的装载量(r.矿车ID, r.矿车等级);
    r.每趟运费 = Fun_获取运费(r);
  }
  Fun_通知总量变化();
}

BigInt Date_矿车信息::Fun_升级后的装载量(std::int32_t 矿车ID, std::int64_t 等级) const {
  BigInt a = economy::Series(1, 等级, 1);
  // Quartering the triangle number makes the load dip once, at level 4 (3 → 2).
  BigInt load = a < 8 ? BigInt(等级) : BigInt(a / 4);
  return load * (2 * (等级 / 2000) + 矿车ID + 1);
}

BigInt Date_矿车信息::Fun_获取运费(const Zdy_矿车信息& 矿车信息) const {
  // A tenth of the load, never less than 1.
  BigInt freight = 矿车信息.装载数量 / 10;
  return freight <= 0 ? BigInt(1) : freight;
}

BigInt Date_矿车信息::Fun_升级所需金币(std::int32_t 矿车ID, std::int64_t 等级) const {
  std::int64_t base = 40 * (等级 / 300) + (矿车ID + 1) + 等级 / 3000;
  return economy::LevelMultiplier(等级, BigInt(base)) * economy::Series(1, 等级, 5) * 300;
}

bool Date_矿车信息::Fun_矿车升级(Zdy_矿车信息& 矿车信息, std::int64_t 目标等级) {
  BigInt cost = Fun_升级所需金币(矿车信息.矿车ID, 目标等级);
  if (!economy::CanAfford(cost)) return false;
  矿车信息.矿车等级 = 目标等级;
  矿车信息.装载数量 = Fun_升级后的装载量(矿车信息.矿车ID, 目标等级);
  矿车信息.每趟运费 = Fun_获取运费(矿车信息);
  economy::Charge(cost);
  Fun_通知总量变化();
  return true;
}

std::int64_t Date_矿车信息::Fun_获取派遣价格(const Zdy_矿车信息&) const {
  return 100'000'000;  // 一亿 for every type at every level
}

void Date_矿车信息::Fun_删除数据() {
  path = store::PathFor(key);
  store::Saves().Delete(key);
}

void Date_矿车信息::Fun_存储数据() {
  store::SaveWithRetry([this] {
    for (auto& [id, type] : Date) RepairTimes(type);
    store::SaveMember(key, 512 * Date.size(), [this](JsonWriter& out) { store::WriteTable(out, Date); });
  });
}

Json Date_矿车信息::StateJson() const {
  Json j = Json::object();
  auto& rows = j.get_ref<Json::object_t&>();
  for (const auto& [id, record] : Date)
    rows.emplace_back(std::to_string(id), store::RecordToJson(record, true));
  return j;
}
