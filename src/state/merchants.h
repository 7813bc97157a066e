#pragma once
// The merchants: how much ore they sell per interval, at what price, and their level's formulas.
#include <cstdint>
#include <string>

#include "platform/bigint.h"
#include "platform/saves/save_serializer.h"

struct Zdy_商人信息 {
  float 出售时间 = 6.0f;
  std::int32_t 出售价格 = 5;
  std::int64_t 商人等级 = 1;
  std::int64_t 商人数量 = 10;
  std::string 出售数量str;
  BigInt 出售数量 = 3;  // ore one merchant sells per interval; follows the level, never saved
  std::int32_t 额外出货效率 = 1;
  std::int32_t 输入的等级 = 0;
  std::int64_t 刷新售价价格 = 0;
  std::int64_t 减少时间价格 = 0;
};

void to_json(Json& j, const Zdy_商人信息& r);
void from_json(const Json& j, Zdy_商人信息& r);

class Date_商人信息 {
 public:
  std::string key = "Saleinformation";
  std::string path;
  Zdy_商人信息 Date;

  void Fun_初始化();
  void Fun_初始化信息();
  void Fun_商人修复();
  Zdy_商人信息& Fun_增加商人(std::int32_t 增加数量);
  BigInt Fun_获取总出售数量() const;
  BigInt Fun_升级后的出售数量(std::int64_t 等级) const;
  BigInt Fun_升级所需金币(std::int64_t 等级) const;
  bool Fun_商人升级(std::int64_t 目标等级);
  void Fun_删除数据();
  void Fun_存储数据();
  Json StateJson() const;
};
