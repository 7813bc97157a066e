#pragma once
// How many carts of each type are in service, and the fleet's totals.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/bigint.h"
#include "platform/saves/save_serializer.h"

class 矿车运行模板;  // a visible cart on the road, made by the scene

struct Zdy_派遣数据 {
  std::int64_t 总派遣数量 = 0;
};

void to_json(Json& j, const Zdy_派遣数据& r);
void from_json(const Json& j, Zdy_派遣数据& r);

class Date_派遣信息 {
 public:
  std::map<std::int32_t, Zdy_派遣数据> Dict;
  // Visible carts per type, filled by the scene at run time (never saved). The scene owns the carts;
  // this only lists them.
  std::map<std::int32_t, std::vector<矿车运行模板*>> Dict_显示矿车;
  std::string key = "Dispatchinformation1";
  std::int32_t 最大显示数 = 100;
  std::string path;

  // The key of earlier builds, whose file is deleted when found.
  static constexpr const char* kOldKey = "Dispatchinformation";

  void Fun_初始化();
  void Fun_数据初始化();
  void Fun_存档补偿();
  // Raises the type's count so that the whole fleet reaches the warehouse's cart limit; never lowers it.
  void Fun_补足到上限(std::int32_t 矿车ID);
  void Fun_派遣矿车(std::int32_t 矿车ID, std::int64_t 派遣数量);
  void Fun_出售矿车(std::int32_t 矿车ID, std::int64_t 出售数量);
  // Carts of a type in service; looking never adds a record (a type whose data could not be read).
  std::int64_t Fun_派遣数量(std::int32_t 矿车ID) const;
  BigInt Fun_获取总矿车数量() const;
  BigInt Fun_获取总装载量() const;
  BigInt Fun_获取运费() const;
  void Fun_删除数据();
  void Fun_存储数据();
  Json StateJson() const;
};
