#pragma once
// Offline earnings: the time away, turned into unclaimed ore at start-up.
#include <cstdint>
#include <string>

#include "platform/bigint.h"
#include "platform/saves/save_serializer.h"

struct Zdy_挂机信息 {
  BigInt 挂机奖励 = 0;    // ore of the last absence that counted
  BigInt 未领取奖励 = 0;  // ore earned and not yet claimed
  BigInt 每秒收益 = 1000;
  std::string 挂机奖励str;
  std::string 未领取奖励str;
  std::string 每秒收益str;
  std::int64_t 挂机时间 = 0;  // seconds of the last absence that counted, at most 8 hours
  std::int64_t 下线时间 = 0;  // Unix seconds of the last save
  std::int64_t 输入的收益 = 0;
};

void to_json(Json& j, const Zdy_挂机信息& r);
void from_json(const Json& j, Zdy_挂机信息& r);

class Date_挂机信息 {
 public:
  static constexpr std::int64_t kMinSeconds = 100;
  static constexpr std::int64_t kMaxSeconds = 28800;

  std::string key = "guajixinxi";
  std::string path;
  Zdy_挂机信息 Date;

  void Fun_初始化();
  void Fun_初始化数据();
  void Fun_删除数据();
  void Fun_存储数据();
  Json StateJson() const;
};
