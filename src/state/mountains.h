#pragma once
// The forty dig sites, one after the other, with their sizes and how much has been dug.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/bigint.h"
#include "platform/save_serializer.h"

struct Zdy_山体信息 {
  std::int32_t ID = 0;
  float 发怒时间 = 600;
  std::string 山体名称;
  bool 是否发怒 = false;
  float 已过时间 = 0;
  std::string 山体大小str;
  std::string 已挖取str;
  BigInt 山体大小Ex = 0;
  BigInt 已挖取Ex = 0;
};

void to_json(Json& j, const Zdy_山体信息& r);
void from_json(const Json& j, Zdy_山体信息& r);

class Date_山体信息 {
 public:
  static constexpr std::int32_t kSiteCount = 40;

  Date_山体信息();

  std::map<std::int32_t, Zdy_山体信息> Dict;
  std::string key = "Mountaininformation";
  std::string path;
  std::vector<std::string> List_山体名称;  // the 40 names; never saved

  // Site k as a new game has it.
  Zdy_山体信息 NewSite(std::int32_t k) const;

  // The record of site id, or null for an index outside the list of sites (negative, or past the
  // last site: everything is cleared). Nothing is credited to a site that is not there.
  Zdy_山体信息* Fun_山体(std::int32_t id);
  // The site the player digs now (the player's 当前山体ID), or null as above.
  Zdy_山体信息* Fun_当前山体();

  void Fun_初始化();
  void Fun_数据初始化();
  void Fun_删除数据();
  void Fun_存储数据();
  Json StateJson() const;
};
