#include "platform/bigint.h"

#include <cstdint>
#include <stdexcept>

namespace {

[[noreturn]] void NotANumber(std::string_view text) {
  constexpr std::size_t kShown = 40;  // a damaged mirror can be megabytes long; the log gets its start
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "…";
  throw std::invalid_argument("not a number: \"" + shown + "\"");
}

}  // namespace

BigInt ParseBigInt(std::string_view text) {
  std::string_view digits = text;
  bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  if (digits.size() > kMaxBigIntDigits) {
    throw std::invalid_argument("a number of " + std::to_string(digits.size()) + " digits is too long");
  }
  if (digits.empty()) NotANumber(text);
  for (char c : digits) {
    if (c < '0' || c > '9') NotANumber(text);
  }
  // Nineteen digits at a time fit in 64 bits: one big multiplication per chunk instead of per digit.
  // (Leading zeros simply add nothing; the text is always decimal, never octal.)
  constexpr std::uint64_t kChunkScale = 10'000'000'000'000'000'000ull;
  BigInt value = 0;
  std::size_t head = digits.size() % 19;
  std::size_t at = 0;
  auto chunk = [&](std::size_t n, std::uint64_t scale) {
    std::uint64_t part = 0;
    for (std::size_t i = 0; i < n; ++i) part = part * 10 + static_cast<std::uint64_t>(digits[at + i] - '0');
    at += n;
    value *= scale;
    value += part;
  };
  if (head > 0) {
    std::uint64_t scale = 1;
    for (std::size_t i = 0; i < head; ++i) scale *= 10;
    chunk(head, scale);
  }
  while (at < digits.size()) chunk(19, kChunkScale);
  if (negative) value = -value;
  return value;
}

std::string ToString(const BigInt& value) {
  return value.str();
}
