#include "platform/bigint.h"

#include <algorithm>
#include <stdexcept>

BigInt ParseBigInt(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty()) throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
  for (char c : digits) {
    if (c < '0' || c > '9') throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
  }
  // Boost reads a leading 0 as the start of an octal number; a save mirror is always decimal.
  size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
  BigInt value{std::string(digits.substr(first))};
  if (text.front() == '-') value = -value;
  return value;
}

std::string ToString(const BigInt& value) {
  return value.str();
}
