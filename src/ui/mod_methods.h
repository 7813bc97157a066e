#pragma once
// Number, time and random helpers that the whole game shares.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bigint.h"
#include "platform/tree/color.h"

class InputField;

class Node;
class Random;
class WallClock;

struct Mod_方法 {
  // An amount in myriad units: 12345 → "1.23万", 10^8 → "1.00亿". Digits past the second decimal are cut.
  static std::string Fun_大额数值处理(const BigInt& x);
  static std::string Fun_大额数值处理(std::string_view x);

  // Unix time from the game's wall clock, in seconds (true) or milliseconds (false), to the nearest.
  static std::int64_t Fun_获取时间戳(bool bflag);
  // 3725 → "1：2：5": hours (not limited to 24), minutes and seconds, unpadded.
  static std::string Fun_转换时间(int m);
  // "448aca" → that colour; a text that is no HTML colour gives transparent black.
  static Color Fun_转换颜色(std::string_view color);
  // 2.675 → 2.68: the float as a 7-digit decimal, to two places with halves away from zero.
  static float Fun_保留两位小数(float a);
  // A float for the screen: Fun_保留两位小数, then the shortest decimal that reads back as it: 0.4 →
  // "0.4", 6 → "6", 2.345 → "2.35". A value that rounds to zero shows "0", never "-0".
  static std::string Fun_小数文本(float a);
  // What the player typed into a number field, as a 32-bit integer. An empty field (or only spaces) is
  // the caller's default; anything that is not a whole number in 32 bits ("-", "12a", "99999999999")
  // is nothing, so the caller stops before it changes anything. Negative numbers are read: callers that
  // take none refuse them themselves.
  static std::optional<std::int32_t> Fun_读取整数(std::string_view text, std::int32_t 默认值);
  // The amount in a window's number field, by Fun_读取整数, for a field whose range the window names (1
  // to 上限). A field that is empty because it kept nothing of what the player typed (letters, emoji,
  // spaces) is no blank left for the default: it buys nothing, and the info box asks for a number. A text
  // that is no whole number, or a number above 上限, is refused with the info box
  // "输入范围1-{上限},只能是整数" and read as nothing. Zero and negative numbers are read: each window
  // refuses them in its own words.
  static std::optional<std::int32_t> Fun_读取数量(
      const InputField* field, std::int32_t 默认值,
      std::int32_t 上限 = std::numeric_limits<std::int32_t>::max());
  static constexpr const char* k请输入数字 = "请输入数字";
  // A level after a step the player typed, or nothing when the sum leaves 64 bits (the window then
  // refuses without changing anything).
  static std::optional<std::int64_t> Fun_目标等级(std::int64_t 等级, std::int32_t 步数);

  static std::string Fun_随机生成字母(int Length);
  // True with a chance of a percent.
  static bool Fun_随机概率_单_整(int a);
  static bool Fun_随机概率_单_小(float a);
  // A weighted pick of an index of rate.
  static int Fun_随机记录_多(const std::vector<int>& rate);

  // a1·n + d·(n·(n − 1)/2) in 64 bits.
  static std::int64_t Fun_等差数列求和(std::int64_t a1, std::int64_t n, std::int64_t d);
  // The same sum without a bound, for levels where n·(n − 1) leaves 64 bits.
  static BigInt Fun_等差数列求和Ex(std::int64_t a1, std::int64_t n, std::int64_t d);

  // Resets for an object just loaded and parented: together they leave it at position zero, scale 1
  // and corner offsets zero within its parent (a stretched box then fills its parent exactly).
  static void Fun_UI位置初始化(Node& obj);
  static void Fun_UI缩放初始化(Node& obj);
};
