#pragma once
// The cart catalogue: one record per cart type, and the formulas of the cart economy.
#include <cstdint>
#include <map>
#include <string>

#include "platform/bigint.h"
#include "platform/saves/save_serializer.h"

struct Zdy_矿车信息 {
  std::int32_t 矿车ID = 0;
  std::string 矿车名称;
  std::string 矿车颜色_上;  // RRGGBB
  std::string 矿车颜色_下;
  std::int64_t 矿车等级 = 1;
  std::int32_t 解锁价格 = 0;
  float 路程最大时间 = 0;
  float 路程最小时间 = 0;
  float 返回路程最大时间 = 0;
  float 返回路程最小时间 = 0;
  float 挖矿最大时间 = 0;
  float 挖矿最小时间 = 0;
  float 卸矿最大时间 = 0;
  float 卸矿最小时间 = 0;
  BigInt 每趟运费 = 0;  // freight per trip; follows the level, never saved
  BigInt 装载数量 = 0;  // load per trip; follows the level, never saved
  bool 是否解锁 = true;
  std::int32_t 输入的等级_升级 = 0;
  std::int32_t 输入的数量_派遣 = 0;
};

void to_json(Json& j, const Zdy_矿车信息& r);
void from_json(const Json& j, Zdy_矿车信息& r);

class Date_矿车信息 {
 public:
  std::string key = "Minecarinformation";
  std::string path;
  std::map<std::int32_t, Zdy_矿车信息> Date;

  void Fun_初始化();
  void Fun_数据初始化();
  void Fun_启动数据修正();
  BigInt Fun_升级后的装载量(std::int32_t 矿车ID, std::int64_t 等级) const;
  BigInt Fun_获取运费(const Zdy_矿车信息& 矿车信息) const;
  BigInt Fun_升级所需金币(std::int32_t 矿车ID, std::int64_t 等级) const;
  bool Fun_矿车升级(Zdy_矿车信息& 矿车信息, std::int64_t 目标等级);
  std::int64_t Fun_获取派遣价格(const Zdy_矿车信息& 矿车信息) const;
  void Fun_删除数据();
  void Fun_存储数据();
  Json StateJson() const;
};
