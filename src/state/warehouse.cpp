#include "state/warehouse.h"


#include "platform/dev_log.h"
#include "state/announce.h"
#include "state/dispatch.h"
#include "state/economy.h"
#include "state/events.h"
#include "state/store.h"
#include "ui/mod_numbers.h"

void Zdy_仓库信息::已存容量Ex(const BigInt& v) {
  BigInt change = v - 已存容量_;
  已存容量_ = v;
  // Only the upper bound is kept here; what does not fit waits in the open-air store.
  if (已存容量_ >= 最大容量Ex) {
    超出容量Ex += 已存容量_ - 最大容量Ex;
    已存容量_ = 最大容量Ex;
  }
  // The panels show the whole delivery, also the part that went to the open-air store.
  Event_仓库更新 event;
  event.增多减少 = change;
  store::Bus().Send(event);
}

template <store::RecordOf<Zdy_仓库信息> R, class F>
void RecordFields(R& r, F&& field) {
  field("仓库等级", r.仓库等级);
  field("输入的等级", r.输入的等级);
  field("输入的容量", r.输入的容量);
  field("超出容量str", r.超出容量str);
  field("已存容量str", r.已存容量str);
  field("最大容量str", r.最大容量str);
  field("增加容量str", r.增加容量str);
}

CARTLINE_RECORD_JSON(Zdy_仓库信息)

namespace {

// Levels from 1, counts and amounts from 0. The capacity and the cart limit follow from the level in
// the repair that comes after.
void RepairLoaded(Zdy_仓库信息& r) {
  store::AtLeast("仓库信息.仓库等级", r.仓库等级, std::int64_t{1});
  store::AtLeast("仓库信息.输入的等级", r.输入的等级, 0);
  store::AtLeast("仓库信息.输入的容量", r.输入的容量, 0);
  store::AtLeast("仓库信息.超出容量Ex", r.超出容量Ex, BigInt(0));
  store::AtLeast("仓库信息.增加容量Ex", r.增加容量Ex, BigInt(0));
  BigInt stored = r.已存容量Ex();
  store::AtLeast("仓库信息.已存容量Ex", stored, BigInt(0));
  r.SetStoredSilently(stored);
}

}  // namespace

void Date_仓库信息::Fun_初始化() {
  path = store::PathFor(key);
  store::LoadFile(key,
                  [this](const Json& value) {
                    auto loaded = value.get<Zdy_仓库信息>();
                    store::ReadMirror(value, "超出容量str", loaded.超出容量Ex);
                    // The stored ore goes into its backing field, so loading announces nothing.
                    BigInt stored = loaded.已存容量Ex();
                    store::ReadMirror(value, "已存容量str", stored);
                    loaded.SetStoredSilently(stored);
                    store::ReadMirror(value, "最大容量str", loaded.最大容量Ex);
                    store::ReadMirror(value, "增加容量str", loaded.增加容量Ex);
                    RepairLoaded(loaded);
                    Date = std::move(loaded);
                  },
                  {.defaults = [this] { Fun_数据初始化(); },
                   .error_line = "仓库数据读取错误!",
                   .recompute = [this] { Fun_数据修正(); }});
}

void Date_仓库信息::Fun_数据初始化() {
  // Into the current record. The repair that always follows rebuilds the capacity and the cart limit
  // from the level.
  Date.仓库等级 = 1;
  Date.最大容量Ex = 1000;
  Date.最大可派遣 = 10;
}

void Date_仓库信息::Fun_数据修正() {
  Date.最大容量Ex = Fun_升级增加容量(Date.仓库等级);
  Date.最大可派遣 = Date.仓库等级;
  Date.最大可派遣 += 100;
  Fun_通知总量变化();
}

BigInt Date_仓库信息::Fun_升级增加容量(std::int64_t 等级) const {
  BigInt squares = economy::Series(1, 等级, 2) + 1;  // n² + 1
  if (squares <= 1) squares = 等级;
  // The capacity triples at level 2000, and grows by two more steps every 2000 levels after.
  return squares * (2 * (等级 / 2000) + 1) * 3000 * 4 + Date.增加容量Ex;
}

BigInt Date_仓库信息::Fun_升级所需金币(std::int64_t 等级) const {
  std::int64_t base = 60 * (等级 / 100) + 2 + 等级 / 3000;
  return economy::LevelMultiplier(等级, BigInt(base)) * (economy::Series(1, 等级, 3) + 1) * 1500;
}

BigInt Date_仓库信息::Fun_仓库升级(Zdy_仓库信息& 仓库信息, std::int64_t 目标等级) {
  BigInt cost = Fun_升级所需金币(目标等级);
  if (!economy::CanAfford(cost)) return 0;
  economy::Charge(cost);
  仓库信息.仓库等级 = 目标等级;
  仓库信息.最大可派遣 = 目标等级;
  仓库信息.最大可派遣 += 100;
  仓库信息.最大容量Ex = Fun_升级增加容量(目标等级);
  Fun_通知总量变化();
  return cost;
}

bool Date_仓库信息::Fun_金币兑换容量(std::int32_t 兑换次数) {
  // 1000兆 gold buys 10兆 m³. The caller recomputes the capacity right after.
  BigInt cost = Mod_数值::千兆 * 兑换次数;
  if (!economy::CanAfford(cost)) return false;
  Date.增加容量Ex += Mod_数值::十兆 * 兑换次数;
  economy::Charge(cost);
  return true;
}

void Date_仓库信息::Fun_删除数据() {
  path = store::PathFor(key);
  store::Saves().Delete(key);
}

void Date_仓库信息::Fun_存储数据() {
  store::SaveWithRetry([this] {
    Date.超出容量str = Date.超出容量Ex.str();
    Date.已存容量str = Date.已存容量Ex().str();
    Date.最大容量str = Date.最大容量Ex.str();
    Date.增加容量str = Date.增加容量Ex.str();
    store::SaveRecord(key, Date);
  });
}

Json Date_仓库信息::StateJson() const {
  return Json{{"仓库等级", Date.仓库等级},           {"最大可派遣", Date.最大可派遣.str()},
              {"输入的等级", Date.输入的等级},       {"输入的容量", Date.输入的容量},
              {"超出容量str", Date.超出容量str},     {"已存容量str", Date.已存容量str},
              {"最大容量str", Date.最大容量str},     {"增加容量str", Date.增加容量str},
              {"超出容量Ex", Date.超出容量Ex.str()}, {"已存容量Ex", Date.已存容量Ex().str()},
              {"最大容量Ex", Date.最大容量Ex.str()}, {"增加容量Ex", Date.增加容量Ex.str()}};
}
