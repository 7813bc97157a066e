#pragma once
// The player: gold, the current mountain and the save version.
#include <cstdint>
#include <string>

#include "platform/bigint.h"
#include "platform/saves/save_serializer.h"

struct Zdy_玩家信息 {
  std::int32_t 当前山体ID = 0;
  std::int32_t 版本号 = 22;
  std::string 金币str;

  const BigInt& 金币Ex() const { return 金币_; }
  // Stores the gold (never below zero) and announces a change of 20 or more in either direction with
  // Event_更新金币, carrying the change asked for.
  void 金币Ex(const BigInt& v);
  // Sets the backing value directly: loading a save announces nothing.
  void SetGoldSilently(const BigInt& v) { 金币_ = v; }

 private:
  BigInt 金币_ = 0;
};

void to_json(Json& j, const Zdy_玩家信息& r);
void from_json(const Json& j, Zdy_玩家信息& r);

class Date_玩家信息 {
 public:
  static constexpr std::int32_t 版本号 = 22;  // the save version of this build
  // A saved 版本号 as start-up and the state tool both read it: a number no int holds or one with a
  // fraction goes to the next whole number away from this build's version (2^31 and 22.5 read as newer,
  // 21.9 and -1e30 as older), so that it compares with 版本号 as the saved number does. Anything but a
  // number throws.
  static std::int32_t VersionFrom(const Json& saved);
  std::string key = "Playerinformation";
  std::string path;
  Zdy_玩家信息 Date;

  void Fun_初始化();
  void Fun_数据初始化();
  void Fun_删除数据();
  void Fun_存储数据();
  Json StateJson() const;
};
