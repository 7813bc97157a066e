#pragma once
// The named powers of ten that the economy and the windows use. There is no name for 10^17.
#include "platform/bigint.h"

struct Mod_数值 {
  static const BigInt 一万;
  static const BigInt 十万;
  static const BigInt 百万;
  static const BigInt 千万;
  static const BigInt 一亿;
  static const BigInt 十亿;
  static const BigInt 百亿;
  static const BigInt 千亿;
  static const BigInt 一兆;
  static const BigInt 十兆;
  static const BigInt 百兆;
  static const BigInt 千兆;
  static const BigInt 一京;
  static const BigInt 百京;
  static const BigInt 千京;
};
