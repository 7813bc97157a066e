#pragma once
// Cool-downs of the boosts unlocked by a rewarded video, one record per boost key. Kept in memory only:
// after a restart every boost is ready.
#include <cstdint>
#include <map>
#include <string>

#include "platform/save_serializer.h"

struct Zdy_广告信息 {
  std::int32_t 已过时间 = 0;  // seconds since the last ad result, as of the last check
  std::int64_t 时间戳 = 0;    // when the last ad result arrived; 0: no cool-down running
};

struct Date_广告信息 {
  std::map<std::string, Zdy_广告信息> Date;

  // The record of a boost, made on first request; every caller with that key shares it.
  Zdy_广告信息& Fun_获取广告信息(const std::string& key) { return Date[key]; }

  Json StateJson() const {
    Json j = Json::object();
    for (const auto& [key, r] : Date) j[key] = Json{{"已过时间", r.已过时间}, {"时间戳", r.时间戳}};
    return j;
  }
};
