#pragma once
// The forty dig sites, one after the other, with their sizes and how much has been dug.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/bigint.h"
#include "platform/saves/save_serializer.h"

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

// The mountain's rage. Each time a site's 已过时间 of online play reaches its 发怒时间, the mountain rages
// for kRageSeconds (是否发怒) and its count starts again; it is announced kWarnSeconds ahead. When it
// strikes, visible carts digging at that moment are destroyed, at most 发怒损失上限 of them. Offline time
// and hidden carts are never touched.
namespace 山神发怒 {
constexpr float kWarnSeconds = 10;
constexpr float kRageSeconds = 5;
// Carts one rage destroys at most while a player is at the screen (and has not paused).
constexpr int kMaxLoss = 3;
// No press for this long: nobody is watching. An unattended mountain takes at most one cart, and none
// within kAwayGap seconds of play after the last cart it took unattended.
constexpr double kAwaySeconds = 600;
constexpr double kAwayGap = 3600;
// A fleet of this many carts in service or fewer is never touched.
constexpr std::int64_t kSpared = 10;

// How many digging carts this rage may destroy: with a player pressing within kAwaySeconds, kMaxLoss;
// unattended, one if kAwayGap has passed since the last unattended loss, else none; never a cart of a
// fleet of kSpared or fewer, nor so many that it falls below kSpared.
int Fun_损失上限(double 距上次按下, double 距上次无人损失, std::int64_t 派遣总数);
}  // namespace 山神发怒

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
  // Credits ore dug to a site and tells the mountain panel, which redraws or finishes the site.
  void Fun_记入挖取(Zdy_山体信息& site, const BigInt& ore);

  void Fun_初始化();
  void Fun_数据初始化();
  void Fun_删除数据();
  void Fun_存储数据();
  Json StateJson() const;
};
