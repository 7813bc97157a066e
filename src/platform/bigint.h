#pragma once
// The one arbitrary-precision integer of the game: gold, ore, capacities, loads and mountain sizes.
#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <string>
#include <string_view>

using BigInt = boost::multiprecision::cpp_int;

// The longest number a save mirror may hold, far beyond any amount the game can reach (10^4096). A
// longer mirror is damage, and reading it would cost time out of all proportion.
inline constexpr std::size_t kMaxBigIntDigits = 4096;

// Plain decimal text: an optional '-' and at most kMaxBigIntDigits digits, nothing else. Throws
// std::invalid_argument otherwise, so that a damaged save mirror reads as an error instead of as some
// other number.
BigInt ParseBigInt(std::string_view text);
std::string ToString(const BigInt& value);
