#pragma once
// Cool-downs of the boosts unlocked by a rewarded video, one record per boost key. Kept in memory only:
// after a restart every boost is ready.
#include <cstdint>
#include <map>
#include <string>

#include "platform/saves/save_serializer.h"
#include "ui/ad_cooldown.h"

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
