#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bigint.h"
#include "platform/random.h"

namespace {

// A save mirror is plain decimal; a damaged one must read as an error, never as some other number.
TEST(ParseBigIntTest, ReadsPlainDecimalTextOnly) {
  const std::vector<std::pair<const char*, const char*>> valid = {
      {"0", "0"},
      {"7", "7"},
      {"-42", "-42"},
      {"-0", "0"},
      {"010", "10"},  // a leading zero is still decimal, not octal
      {"0009", "9"},
      {"-0800", "-800"},
      {"9000000000000000", "9000000000000000"},
      {"123456789012345678901234567890123456789012345678901234567890",
       "123456789012345678901234567890123456789012345678901234567890"},
  };
  for (auto [text, value] : valid) {
    EXPECT_EQ(ToString(ParseBigInt(text)), value) << text;
  }
  for (const char* text : {"", "-", "+5", " 5", "5 ", "1e5", "0x10", "12.5", "--1", "1-", "九"}) {
    EXPECT_THROW(ParseBigInt(text), std::invalid_argument) << '"' << text << '"';
  }
}

// Mirrors of every length around the nineteen-digit chunks read back as the number they were written
// from; a mirror longer than any reachable amount is refused before it is converted, so a damaged file
// of megabytes of digits cannot stall start-up (converting it took hours).
TEST(ParseBigIntTest, EveryLengthUpToTheCapReadsBackAndLongerIsRefused) {
  BigInt value = 1;
  for (std::size_t digits = 1; digits <= kMaxBigIntDigits; ++digits) {
    std::string text = value.str();
    ASSERT_EQ(text.size(), digits);
    ASSERT_EQ(ParseBigInt(text), value) << digits << " digits";
    ASSERT_EQ(ParseBigInt("-" + text), -value) << digits << " digits";
    value = value * 10 + static_cast<int>(digits % 10);
  }
  EXPECT_THROW(ParseBigInt(std::string(kMaxBigIntDigits + 1, '7')), std::invalid_argument);
  EXPECT_THROW(ParseBigInt(std::string(50'000'000, '9')), std::invalid_argument);
  EXPECT_EQ(ParseBigInt("-" + std::string(kMaxBigIntDigits, '9')),
            1 - boost::multiprecision::pow(BigInt(10), 4096));
}

TEST(RandomTest, WholeNumbersStayInTheHalfOpenRange) {
  Random rng;
  rng.Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(rng.Range(1, 6));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(rng.Range(4, 4), 4);  // empty: min
  EXPECT_EQ(rng.Range(4, 2), 4);
}

TEST(RandomTest, FloatsStayInTheClosedRange) {
  Random rng;
  rng.Seed(7);
  for (auto [lo, hi] : {std::pair{1.0f, 100.0f}, {0.0f, 1e-6f}, {3e7f, 3.0000004e7f}}) {
    for (int i = 0; i < 1000; ++i) {
      float v = rng.Range(lo, hi);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, ASeedRepeatsARun) {
  Random a, b;
  a.Seed(123);
  b.Seed(123);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1'000'000), b.Range(0, 1'000'000));
}

}  // namespace
