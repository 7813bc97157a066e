/*
 * Keeps the single merchant record: loads and repairs it, prices and applies level upgrades, and
 * works out how much is sold per interval. The sale per merchant, 出售数量, follows from the level
 * alone and is not among the saved fields, so Fun_商人修复 rebuilds it from the level. Upgrades and
 * new merchants end in Fun_通知总量变化, so that the views of the totals redraw.
 */
#include "state/merchants.h"

#include <cmath>

#include "platform/dev_log.h"
#include "state/announce.h"
#include "state/dispatch.h"
#include "state/economy.h"
#include "state/store.h"
#include "ui/feedback.h"

template <store::RecordOf<Zdy_商人信息> R, class F>
void RecordFields(R& r, F&& field) {
  field("出售时间", r.出售时间);
  field("出售价格", r.出售价格);
  field("商人等级", r.商人等级);
  field("商人数量", r.商人数量);
  field("出售数量str", r.出售数量str);
  field("额外出货效率", r.额外出货效率);
  field("输入的等级", r.输入的等级);
  field("刷新售价价格", r.刷新售价价格);
  field("减少时间价格", r.减少时间价格);
}

CARTLINE_RECORD_JSON(Zdy_商人信息)

namespace {

void RepairFloats(Zdy_商人信息& r) {
  // Infinity would pass the > 0 test alone, hence isfinite; NaN, zero and negative times also fall
  // back to 6.
  store::Repair("商人信息.出售时间", r.出售时间, std::isfinite(r.出售时间) && r.出售时间 > 0, 6.0f);
}

void RepairLoaded(Zdy_商人信息& r) {
  RepairFloats(r);
  store::AtLeast("商人信息.出售价格", r.出售价格, 1);
  store::AtLeast("商人信息.商人等级", r.商人等级, std::int64_t{1});
  store::AtLeast("商人信息.商人数量", r.商人数量, std::int64_t{0});
  store::AtLeast("商人信息.额外出货效率", r.额外出货效率, 1);
  store::AtLeast("商人信息.输入的等级", r.输入的等级, 0);
  store::AtLeast("商人信息.刷新售价价格", r.刷新售价价格, std::int64_t{0});
  store::AtLeast("商人信息.减少时间价格", r.减少时间价格, std::int64_t{0});
}

}  // namespace

void Date_商人信息::Fun_初始化() {
  path = store::PathFor(key);
  store::LoadFile(key,
                  [this](const Json& value) {
                    auto loaded = value.get<Zdy_商人信息>();
                    // Parsed and repaired in a local first, so a parse that throws leaves Date as
                    // it was.
                    RepairLoaded(loaded);
                    Date = std::move(loaded);
                  },
                  {.defaults = [this] { Fun_初始化信息(); },
                   .on_failure =
                       [this] {
                         // The one read error the player is told about: their income starts over.
                         feedback::Say("商人信息读取错误");
                         Fun_初始化信息();
                       },
                   .error_line = "商人数据读取错误!",
                   .recompute = [this] { Fun_商人修复(); }});
}

void Date_商人信息::Fun_初始化信息() {
  // Into the current record; the prices of the next re-roll and shortening keep their values.
  Date.出售价格 = 5;
  Date.商人等级 = 1;
  Date.商人数量 = 10;
  Date.额外出货效率 = 1;
  Date.出售时间 = 6.0f;
}

void Date_商人信息::Fun_商人修复() {
  Date.出售数量 = Fun_升级后的出售数量(Date.商人等级);
  Fun_通知总量变化();
}

Zdy_商人信息& Date_商人信息::Fun_增加商人(std::int32_t 增加数量) {
  Date.商人数量 += 增加数量;
  Fun_通知总量变化();
  return Date;
}

BigInt Date_商人信息::Fun_获取总出售数量() const {
  // With the starting values this is 3 × 10 × 1 = 30.
  return Date.出售数量 * Date.商人数量 * Date.额外出货效率;
}

BigInt Date_商人信息::Fun_升级后的出售数量(std::int64_t 等级) const {
  BigInt half = economy::Series(1, 等级, 1) / 2;  // (n·(n + 1)/2) / 2, truncated
  // Levels 1 and 2 halve to 0 and 1, so the level itself stands in; level 3 gives 6 / 2 = 3, and
  // the amount keeps rising.
  if (half <= 1) half = 等级;
  // The bracket is 1 below level 3500, 3 from there and 5 from 7000.
  return half * (2 * (等级 / 3500) + 1) * 3;
}

BigInt Date_商人信息::Fun_升级所需金币(std::int64_t 等级) const {
  std::int64_t base = 30 * (等级 / 200) + 1 + 等级 / 3000;
  // The series 1 + 3 + 5 + … sums to 等级², so level 200 costs 31 × 40,000 × 150 = 186,000,000.
  return economy::LevelMultiplier(等级, BigInt(base)) * economy::Series(1, 等级, 2) * 150;
}

bool Date_商人信息::Fun_商人升级(std::int64_t 目标等级) {
  // Priced by the target level alone; levels skipped on the way add nothing.
  BigInt cost = Fun_升级所需金币(目标等级);
  if (!economy::CanAfford(cost)) return false;
  Date.商人等级 = 目标等级;
  Date.出售数量 = Fun_升级后的出售数量(目标等级);
  // Charged after the record is updated, so a listener to the gold event already finds the new
  // level and sale.
  economy::Charge(cost);
  Fun_通知总量变化();
  return true;
}

void Date_商人信息::Fun_删除数据() {
  path = store::PathFor(key);
  store::Saves().Delete(key);
}

void Date_商人信息::Fun_存储数据() {
  store::SaveWithRetry([this] {
    // Repaired again within each attempt, because JSON has no number for NaN or infinity.
    RepairFloats(Date);
    store::SaveRecord(key, Date);
  });
}

Json Date_商人信息::StateJson() const {
  return Json{{"出售时间", Date.出售时间},         {"出售价格", Date.出售价格},
              {"商人等级", Date.商人等级},         {"商人数量", Date.商人数量},
              {"出售数量str", Date.出售数量str},   {"出售数量", Date.出售数量.str()},
              {"额外出货效率", Date.额外出货效率}, {"输入的等级", Date.输入的等级},
              {"刷新售价价格", Date.刷新售价价格}, {"减少时间价格", Date.减少时间价格}};
}
