#include "state/offline.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/dev_log.h"
#include "state/all_stores.h"
#include "state/store.h"
#include "ui/feedback.h"
#include "ui/mod_methods.h"

namespace {

// One trip of the whole fleet per whole minute away, for at most eight hours; a short absence (or a
// clock that went back) earns nothing and leaves the unclaimed ore as it was.
void CountAbsence(Zdy_挂机信息& r, std::int64_t t) {
  if (t < Date_挂机信息::kMinSeconds) {
    r.挂机奖励 = 0;
    r.挂机时间 = 0;
    return;
  }
  r.挂机时间 = std::min(t, Date_挂机信息::kMaxSeconds);
  r.挂机奖励 = BigInt(r.挂机时间 / 60) * 派遣().Fun_获取总装载量();
  r.未领取奖励 += r.挂机奖励;
  devlog::Info("挂机奖励{}", r.挂机奖励.str());
}

// Seconds from the last save to now, saturating instead of overflowing: a save time far in the past is
// simply a very long absence. A save time in the future (the clock went back) is no absence at all,
// never a negative one.
std::int64_t SecondsSince(std::int64_t now, std::int64_t then) {
  std::int64_t t = 0;
  if (__builtin_sub_overflow(now, then, &t)) t = then < 0 ? std::numeric_limits<std::int64_t>::max() : 0;
  return std::max<std::int64_t>(t, 0);
}

void RepairLoaded(Zdy_挂机信息& r) {
  store::AtLeast("挂机信息.挂机奖励", r.挂机奖励, BigInt(0));
  store::AtLeast("挂机信息.未领取奖励", r.未领取奖励, BigInt(0));
  store::AtLeast("挂机信息.每秒收益", r.每秒收益, BigInt(0));
  store::Within("挂机信息.挂机时间", r.挂机时间, std::int64_t{0}, Date_挂机信息::kMaxSeconds);
}

void TellPlayer(std::int64_t t, const BigInt& reward) {
  feedback::Say(
      "本次挂机" + std::to_string(t) + "秒 获得奖励" + Mod_方法::Fun_大额数值处理(reward) +
      "m³ 挂机时间低于100秒不计算在挂机范围内，最多获取8小时的挂机奖励，离线挖取的矿石不在计算到已挖取"
      "里面，也就是那个山还是得在线挖，请前往挂机奖励窗口领取奖励");
}

}  // namespace

template <store::RecordOf<Zdy_挂机信息> R, class F>
void RecordFields(R& r, F&& field) {
  field("挂机奖励str", r.挂机奖励str);
  field("未领取奖励str", r.未领取奖励str);
  field("每秒收益str", r.每秒收益str);
  field("挂机时间", r.挂机时间);
  field("下线时间", r.下线时间);
  field("输入的收益", r.输入的收益);
}

CARTLINE_RECORD_JSON(Zdy_挂机信息)

void Date_挂机信息::Fun_初始化() {
  path = store::PathFor(key);
  // The unclaimed ore and the last save time of an unreadable file are lost; the next save stamps the
  // time again.
  auto forget = [this] {
    Date = Zdy_挂机信息{};
    Date.每秒收益 = 0;
  };
  auto outcome = store::LoadFile(
      key,
      [this](const Json& value) {
        Zdy_挂机信息 loaded = value.get<Zdy_挂机信息>();
        loaded.挂机奖励 = ParseBigInt(loaded.挂机奖励str);
        loaded.每秒收益 = ParseBigInt(loaded.每秒收益str);
        loaded.未领取奖励 = ParseBigInt(loaded.未领取奖励str);
        RepairLoaded(loaded);
        Date = std::move(loaded);
      },
      {.defaults = [this] { Fun_初始化数据(); }, .on_failure = forget, .error_line = "挂机数据读取错误!"});
  if (outcome == SaveSerializer::Outcome::Absent) return;  // a new game: nothing earned, nothing to say
  std::int64_t t = 0;
  if (outcome == SaveSerializer::Outcome::Loaded) {
    try {
      t = SecondsSince(Mod_方法::Fun_获取时间戳(true), Date.下线时间);
      devlog::Info("每秒收益{}", Date.每秒收益.str());
      CountAbsence(Date, t);
    } catch (const std::exception& e) {
      forget();
      t = 0;
      devlog::Error("{}", e.what());
      devlog::Error("挂机数据读取错误!");
    }
  }
  TellPlayer(t, Date.挂机奖励);
}

void Date_挂机信息::Fun_初始化数据() {
  Date = Zdy_挂机信息{};
  Date.每秒收益 = 1000;
}

void Date_挂机信息::Fun_删除数据() {
  path = store::PathFor(key);
  store::Saves().Delete(key);
}

void Date_挂机信息::Fun_存储数据() {
  store::SaveWithRetry([this] {
    Date.下线时间 = Mod_方法::Fun_获取时间戳(true);
    Date.挂机奖励str = Date.挂机奖励.str();
    Date.未领取奖励str = Date.未领取奖励.str();
    Date.每秒收益str = Date.每秒收益.str();
    store::SaveRecord(key, Date);
  });
}

Json Date_挂机信息::StateJson() const {
  Json j = Date;
  j["挂机奖励"] = Date.挂机奖励.str();
  j["未领取奖励"] = Date.未领取奖励.str();
  j["每秒收益"] = Date.每秒收益.str();
  return j;
}
