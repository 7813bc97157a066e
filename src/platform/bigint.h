#pragma once
// The one arbitrary-precision integer of the game: gold, ore, capacities, loads and mountain sizes.
#include <boost/multiprecision/cpp_int.hpp>
#include <string>
#include <string_view>

using BigInt = boost::multiprecision::cpp_int;

// Plain decimal text: an optional '-' and digits, nothing else. Throws std::invalid_argument otherwise,
// so that a damaged save mirror reads as an error instead of as some other number.
BigInt ParseBigInt(std::string_view text);
std::string ToString(const BigInt& value);
