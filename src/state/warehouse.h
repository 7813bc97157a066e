#pragma once
// The warehouse: ore stored up to the capacity, the excess in the open-air store, the level that sets
// the capacity and the cart limit, and their formulas.
#include <cstdint>
#include <string>

#include "platform/bigint.h"
#include "platform/saves/save_serializer.h"

struct Zdy_仓库信息 {
  std::int64_t 仓库等级 = 1;
  BigInt 最大可派遣 = 101;  // cart limit, always 仓库等级 + 100; never saved
  std::int32_t 输入的等级 = 0;
  std::int32_t 输入的容量 = 0;
  std::string 超出容量str;
  std::string 已存容量str;
  std::string 最大容量str;
  std::string 增加容量str;
  BigInt 超出容量Ex = 0;   // ore in the open-air store
  BigInt 最大容量Ex = 24000;
  BigInt 增加容量Ex = 0;   // capacity bought or won, on top of the level's

  const BigInt& 已存容量Ex() const { return 已存容量_; }
  // Stores v; whatever lies beyond the capacity goes to the open-air store. Always sends
  // Event_仓库更新 with the change asked for.
  void 已存容量Ex(const BigInt& v);
  void SetStoredSilently(const BigInt& v) { 已存容量_ = v; }

 private:
  BigInt 已存容量_ = 0;
};

void to_json(Json& j, const Zdy_仓库信息& r);
void from_json(const Json& j, Zdy_仓库信息& r);

class Date_仓库信息 {
 public:
  std::string key = "Warehouseinformation";
  std::string path;
  Zdy_仓库信息 Date;

  void Fun_初始化();
  void Fun_数据初始化();
  void Fun_数据修正();
  BigInt Fun_升级增加容量(std::int64_t 等级) const;
  BigInt Fun_升级所需金币(std::int64_t 等级) const;
  // Answers the gold paid, or 0 when the gold did not suffice.
  BigInt Fun_仓库升级(Zdy_仓库信息& 仓库信息, std::int64_t 目标等级);
  bool Fun_金币兑换容量(std::int32_t 兑换次数);
  void Fun_删除数据();
  void Fun_存储数据();
  Json StateJson() const;
};
