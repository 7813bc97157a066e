#pragma once
// The named powers of ten that the economy and the windows use. There is no name for 10^17.
// Defined here, inline, so that every file that includes this header gets them made before its own
// constants: a table of defaults built from them at start-up never reads one that is not made yet.
#include "platform/bigint.h"

struct Mod_数值 {
 private:
  static BigInt Pow10(unsigned e) { return boost::multiprecision::pow(BigInt(10), e); }

 public:
  static inline const BigInt 一万 = Pow10(4);
  static inline const BigInt 十万 = Pow10(5);
  static inline const BigInt 百万 = Pow10(6);
  static inline const BigInt 千万 = Pow10(7);
  static inline const BigInt 一亿 = Pow10(8);
  static inline const BigInt 十亿 = Pow10(9);
  static inline const BigInt 百亿 = Pow10(10);
  static inline const BigInt 千亿 = Pow10(11);
  static inline const BigInt 一兆 = Pow10(12);
  static inline const BigInt 十兆 = Pow10(13);
  static inline const BigInt 百兆 = Pow10(14);
  static inline const BigInt 千兆 = Pow10(15);
  static inline const BigInt 一京 = Pow10(16);
  static inline const BigInt 百京 = Pow10(18);
  static inline const BigInt 千京 = Pow10(19);
};
