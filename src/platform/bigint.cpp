#include "platform/bigint.h"

#include <stdexcept>

BigInt ParseBigInt(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty()) throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
  for (char c : digits) {
    if (c < '0' || c > '9') throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
  }
  BigInt value{std::string(digits)};
  if (text.front() == '-') value = -value;
  return value;
}

std::string ToString(const BigInt& value) { return value.str(); }
