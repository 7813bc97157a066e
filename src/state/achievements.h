#pragma once
// The day's achievements: five targets with a gold reward each, made anew at every midnight.
#include <cstdint>
#include <ctime>
#include <map>
#include <string>

#include "platform/bigint.h"
#include "platform/saves/save_serializer.h"

struct Zdy_成就信息 {
  std::int32_t 成就奖励 = 0;
  std::string 成就名称;
  float 成就目标 = 0;
  std::string 成就详情;
  bool 是否领取奖励 = false;
  float 已完目标 = 0;
};

void to_json(Json& j, const Zdy_成就信息& r);
void from_json(const Json& j, Zdy_成就信息& r);

// What each of the day's achievements counts, by its index in the set. 成就_死亡 counts the carts the
// mountain's rages destroyed.
enum 成就项 : std::int32_t { 成就_派遣 = 0, 成就_挖矿 = 1, 成就_收益 = 2, 成就_死亡 = 3, 成就_在线 = 4 };

class Date_成就信息 {
 public:
  static constexpr const char* kMidnightKey = "下一个凌晨相差的时间";

  std::map<std::int32_t, Zdy_成就信息> Date;
  std::string key = "Achievementinformation";
  std::string path;
  std::time_t 下一个凌晨的时间 = 0;  // local midnight after the set was made, as Unix seconds
  double 相差的时间 = 0;             // seconds from loading to that midnight; not saved

  void Fun_初始化();
  void Fun_刷新成就();
  // Makes a new set when the game's clock has passed the set's midnight; answers whether it did.
  bool Fun_检查新的一天();
  // Adds an amount (a dispatch, a dig, a sale: any size) to one achievement's progress, which stops at
  // the target: the progress is a float in the save, and an amount beyond its range would turn it into
  // infinity, which the save cannot hold. Nothing happens without the day's set or for an amount <= 0.
  void Fun_增加进度(std::int32_t index, const BigInt& amount);
  void Fun_删除数据();
  void Fun_存储数据();
  Json StateJson() const;
};
