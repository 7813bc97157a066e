#include "state/achievements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "platform/dev_log.h"
#include "platform/random.h"
#include "state/store.h"
#include "state/table_json.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"

namespace {

struct Target {
  const char* 名称;
  const char* 详情;
  float 目标;
};

// The day's five targets, in index order.
constexpr Target kTargets[] = {
    {"派遣", "派遣任意一款矿车算一次", 100}, {"挖矿", "挖取的矿石数量，包括挂机挖取的矿石", 10000},
    {"收益", "出售矿石获得的收益", 10000},   {"死亡", "在山神发怒下毁灭的矿车", 100},
    {"在线", "在线时间 秒为单位", 1800},
};

// The midnight that starts the local day after the one containing `now`. mktime normalises the 32nd of
// a month and finds the right offset on a day when the clocks change.
std::time_t NextLocalMidnight(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_mday += 1;
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = 0;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// Local time as "YYYY-MM-DDTHH:MM:SS", the way the midnight is kept in the save.
std::string ToLocalIso(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

std::time_t FromLocalIso(const std::string& text) {
  std::tm local{};
  int used = 0;
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &local.tm_year, &local.tm_mon,
                      &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &used);
  if (n != 6 || used != static_cast<int>(text.size())) {
    throw std::invalid_argument("not a local date-time: \"" + text + "\"");
  }
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

void RepairLoaded(std::map<std::int32_t, Zdy_成就信息>& table);

// The table and its midnight from the one file. A table without its midnight is as broken as an
// unreadable file.
SaveSerializer::Outcome ReadSet(const std::string& key, std::map<std::int32_t, Zdy_成就信息>& table,
                                std::time_t& midnight) {
  using Outcome = SaveSerializer::Outcome;
  auto readTable = [&] {
    return store::Saves()
        .Load(key, key,
              [&](const Json& value) {
                auto loaded = store::IndexTableFromJson<Zdy_成就信息>(value);
                RepairLoaded(loaded);
                table = std::move(loaded);
              })
        .outcome;
  };
  Outcome tableRead = readTable();
  if (tableRead != Outcome::Loaded) return tableRead;
  auto midnightRead = store::Saves().Load(key, Date_成就信息::kMidnightKey, [&](const Json& value) {
    midnight = FromLocalIso(value.get<std::string>());
  });
  if (midnightRead.outcome != Outcome::Loaded) return Outcome::Failed;
  // A midnight that had to come from the backup put the backup back in place: take its table too.
  if (midnightRead.from_backup && readTable() != Outcome::Loaded) return Outcome::Failed;
  return Outcome::Loaded;
}

// The day's five records by index, each from the file when it is there; the rewards within their draw.
void RepairFloats(std::int32_t index, Zdy_成就信息& r) {
  std::string name = "成就信息." + std::to_string(index) + ".";
  float target =
      index >= 0 && index < static_cast<std::int32_t>(std::size(kTargets)) ? kTargets[index].目标 : 1;
  store::Repair(name + "成就目标", r.成就目标, std::isfinite(r.成就目标) && r.成就目标 > 0, target);
  store::FiniteWithin(name + "已完目标", r.已完目标, 0.0f, 0.0f, std::numeric_limits<float>::max());
}

Zdy_成就信息 NewRecord(std::int32_t index) {
  const Target& target = kTargets[index];
  Zdy_成就信息 record;
  record.成就名称 = target.名称;
  record.成就详情 = target.详情;
  record.成就目标 = target.目标;
  record.成就奖励 = Mod_单例模式<Random>::GetInstance().Range(5000, 20000);
  return record;
}

void RepairLoaded(std::map<std::int32_t, Zdy_成就信息>& table) {
  constexpr auto kCount = static_cast<std::int32_t>(std::size(kTargets));
  for (auto it = table.begin(); it != table.end();) {
    if (it->first >= 0 && it->first < kCount) {
      store::Within("成就信息." + std::to_string(it->first) + ".成就奖励", it->second.成就奖励, 5000, 19999);
      RepairFloats(it->first, it->second);
      ++it;
    } else {
      devlog::Warn("成就信息多出的第{}项已去掉", it->first);
      it = table.erase(it);
    }
  }
  for (std::int32_t index = 0; index < kCount; ++index) {
    if (!table.contains(index)) table[index] = NewRecord(index);
  }
}

double NowSeconds() {
  return static_cast<double>(Mod_方法::Fun_获取时间戳(false)) / 1000.0;
}

}  // namespace

template <store::RecordOf<Zdy_成就信息> R, class F>
void RecordFields(R& r, F&& field) {
  field("成就奖励", r.成就奖励);
  field("成就名称", r.成就名称);
  field("成就目标", r.成就目标);
  field("成就详情", r.成就详情);
  field("是否领取奖励", r.是否领取奖励);
  field("已完目标", r.已完目标);
}

CARTLINE_RECORD_JSON(Zdy_成就信息)

void Date_成就信息::Fun_初始化() {
  path = store::PathFor(key);
  std::map<std::int32_t, Zdy_成就信息> table;
  std::time_t midnight = 0;
  switch (ReadSet(key, table, midnight)) {
    case SaveSerializer::Outcome::Absent:
      Fun_刷新成就();
      break;
    case SaveSerializer::Outcome::Loaded:
      Date = std::move(table);
      下一个凌晨的时间 = midnight;
      break;
    case SaveSerializer::Outcome::Failed:
      Fun_刷新成就();
      devlog::Error("成就数据读取错误!");
      break;
  }
  // A set loaded after its midnight stays in use until Fun_检查新的一天 replaces it.
  相差的时间 = static_cast<double>(下一个凌晨的时间) - NowSeconds();
  devlog::Info("距离下一个凌晨相差的时间{}", 相差的时间);
}

void Date_成就信息::Fun_刷新成就() {
  下一个凌晨的时间 = NextLocalMidnight(static_cast<std::time_t>(Mod_方法::Fun_获取时间戳(true)));
  Date.clear();
  for (std::int32_t index = 0; index < static_cast<std::int32_t>(std::size(kTargets)); ++index) {
    Date[index] = NewRecord(index);
  }
}

bool Date_成就信息::Fun_检查新的一天() {
  if (Mod_方法::Fun_获取时间戳(true) < 下一个凌晨的时间) return false;
  Fun_刷新成就();
  return true;
}

void Date_成就信息::Fun_增加进度(std::int32_t index, const BigInt& amount) {
  auto it = Date.find(index);
  if (it == Date.end() || amount <= 0) return;
  Zdy_成就信息& r = it->second;
  if (!(r.已完目标 < r.成就目标)) return;
  // What is left to the target, in whole units up: an amount that reaches it completes the target
  // exactly, and a smaller one is small enough for a float.
  BigInt room(std::ceil(static_cast<double>(r.成就目标) - static_cast<double>(r.已完目标)));
  if (amount >= room) {
    r.已完目标 = r.成就目标;
    return;
  }
  double sum = static_cast<double>(r.已完目标) + amount.convert_to<double>();
  r.已完目标 = std::min(r.成就目标, static_cast<float>(sum));
}

void Date_成就信息::Fun_删除数据() {
  path = store::PathFor(key);
  store::Saves().Delete(key);
}

void Date_成就信息::Fun_存储数据() {
  store::SaveWithRetry([this] {
    for (auto& [index, record] : Date) RepairFloats(index, record);
    // The set's one file holds the table and, beside it, its midnight.
    JsonWriter out(256 * Date.size() + 128);
    out.BeginObject();
    out.Key(key);
    store::WriteTable(out, Date);
    out.Key(kMidnightKey);
    out.Value(ToLocalIso(下一个凌晨的时间));
    out.EndObject();
    store::Saves().SaveText(key, out.Take());
  });
}

Json Date_成就信息::StateJson() const {
  return Json{{"Date", store::IndexTableToJson(Date)},
              {"下一个凌晨的时间", ToLocalIso(下一个凌晨的时间)},
              {"相差的时间", 相差的时间}};
}
