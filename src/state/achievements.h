#pragma once
// The day's achievements: five targets with a gold reward each, made anew at every midnight.
#include <cstdint>
#include <ctime>
#include <map>
#include <string>

#include "platform/save_serializer.h"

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
  void Fun_删除数据();
  void Fun_存储数据();
  Json StateJson() const;
};
