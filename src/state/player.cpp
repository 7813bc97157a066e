#include "state/player.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "state/events.h"
#include "state/mountains.h"
#include "state/store.h"
#include "ui/mod_numbers.h"

void Zdy_玩家信息::金币Ex(const BigInt& v) {
  BigInt change = v - 金币_;
  // Gold never goes below zero; the event still tells the whole change asked for.
  if (v < 0) {
    金币_ = 0;
  } else {
    金币_ = v;
  }
  if (boost::multiprecision::abs(change) >= 20) {
    Event_更新金币 event;
    event.增多减少 = change;
    store::Bus().Send(event);
  }
}

template <store::RecordOf<Zdy_玩家信息> R, class F>
void RecordFields(R& r, F&& field) {
  field("当前山体ID", r.当前山体ID);
  field("版本号", r.版本号);
  field("金币str", r.金币str);
}

CARTLINE_RECORD_JSON(Zdy_玩家信息)

std::int32_t Date_玩家信息::VersionFrom(const Json& saved) {
  if (!saved.is_number()) throw std::invalid_argument("版本号 is no number: " + saved.dump());
  const double v = saved.get<double>();
  if (saved.is_number_integer() && saved.get<std::int64_t>() == 版本号) return 版本号;
  const double away = v < 版本号 ? std::floor(v) : std::ceil(v);
  if (!(away > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (!(away < std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(away);
}

void Date_玩家信息::Fun_初始化() {
  path = store::PathFor(key);
  // A missing or unreadable player file both start a new game, without a word.
  store::LoadFile(
      key,
      [this](const Json& value) {
        Zdy_玩家信息 loaded = value.get<Zdy_玩家信息>();
        if (value.contains("版本号")) loaded.版本号 = VersionFrom(value["版本号"]);
        BigInt gold = ParseBigInt(loaded.金币str);
        store::AtLeast("玩家信息.金币", gold, BigInt(0));  // the setter's promise holds for a loaded save too
        loaded.SetGoldSilently(gold);
        // One past the last site is a game with every site cleared (the all-cleared window opens again).
        if (loaded.当前山体ID != Date_山体信息::kSiteCount) {
          store::Within("玩家信息.当前山体ID", loaded.当前山体ID, 0, Date_山体信息::kSiteCount - 1);
        }
        Date = loaded;
      },
      {.defaults = [this] { Fun_数据初始化(); }});
}

void Date_玩家信息::Fun_数据初始化() {
  Date = Zdy_玩家信息{};
  Date.版本号 = 版本号;
  Date.金币Ex(Mod_数值::千兆 * 9);
}

void Date_玩家信息::Fun_删除数据() {
  path = store::PathFor(key);
  store::Saves().Delete(key);
}

void Date_玩家信息::Fun_存储数据() {
  store::SaveWithRetry([this] {
    Date.金币str = Date.金币Ex().str();
    store::SaveRecord(key, Date);
  });
}

Json Date_玩家信息::StateJson() const {
  Json j = Date;
  j["金币Ex"] = Date.金币Ex().str();
  return j;
}
