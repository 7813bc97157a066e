#include "ui/mod_numbers.h"

namespace {
BigInt Pow10(unsigned e) { return boost::multiprecision::pow(BigInt(10), e); }
}  // namespace

const BigInt Mod_数值::一万 = Pow10(4);
const BigInt Mod_数值::十万 = Pow10(5);
const BigInt Mod_数值::百万 = Pow10(6);
const BigInt Mod_数值::千万 = Pow10(7);
const BigInt Mod_数值::一亿 = Pow10(8);
const BigInt Mod_数值::十亿 = Pow10(9);
const BigInt Mod_数值::百亿 = Pow10(10);
const BigInt Mod_数值::千亿 = Pow10(11);
const BigInt Mod_数值::一兆 = Pow10(12);
const BigInt Mod_数值::十兆 = Pow10(13);
const BigInt Mod_数值::百兆 = Pow10(14);
const BigInt Mod_数值::千兆 = Pow10(15);
const BigInt Mod_数值::一京 = Pow10(16);
const BigInt Mod_数值::百京 = Pow10(18);
const BigInt Mod_数值::千京 = Pow10(19);
