/*
 * Checks number text in both directions: random bit patterns must survive writing and reading, a
 * table pins exact spellings, and the reader must refuse anything but a whole decimal number. The
 * C library reads the random values back, so the writers are judged independently of ReadFloat.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

// Every float text the game writes (saves, figures on screen) must read back as the same float.
TEST(NumberTextTest, ShortestTextReadsBackExactly) {
  // The fixed seed repeats the same values on every run, so a failure can be reproduced.
  std::mt19937 bits(7);
  for (int i = 0; i < 200000; ++i) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
    // Random bits also form infinities and NaNs, and a NaN would fail the equality even against
    // itself.
    if (!std::isfinite(f)) continue;
    const std::string text = ShortestText(f);
    ASSERT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
    const std::string plain = PlainText(f);
    ASSERT_EQ(std::strtof(plain.c_str(), nullptr), f) << plain;
    ASSERT_EQ(plain.find('e'), std::string::npos) << plain;
    const double d = std::bit_cast<double>((std::uint64_t{bits()} << 32) | bits());
    if (std::isfinite(d)) {
      ASSERT_EQ(std::strtod(ShortestText(d).c_str(), nullptr), d) << ShortestText(d);
    }
  }
}

TEST(NumberTextTest, WritesTheShortestDigits) {
  struct Case {
    float value;
    const char* shortest;
    const char* plain;
  };
  // Plain text pads the shortest digits with zeros: 1e20f is exactly 100000002004087734272, yet a
  // 1 and twenty zeros is expected.
  const Case cases[] = {
      {0.1f, "0.1", "0.1"},
      {100.0f, "100", "100"},
      {-3.5f, "-3.5", "-3.5"},
      {1e20f, "1e+20", "100000000000000000000"},
      {1.5e-7f, "1.5e-07", "0.00000015"},
      {123456.79f, "123456.79", "123456.79"},
      {0.0f, "0", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortestText(c.value), c.shortest) << c.plain;
    EXPECT_EQ(PlainText(c.value), c.plain) << c.shortest;
  }
  char buffer[32];
  EXPECT_EQ(std::string(buffer, WriteShortest(buffer, 0.25)), "0.25");
}

TEST(NumberTextTest, ReadsOnlyWholeDecimalText) {
  EXPECT_EQ(ReadFloat("12"), 12.0f);
  EXPECT_EQ(ReadFloat("-0.5"), -0.5f);
  EXPECT_EQ(ReadFloat("1e3"), 1000.0f);
  EXPECT_EQ(ReadFloat("2.5E-1"), 0.25f);
  // "1e99" is well formed but exceeds the float maximum of about 3.4e38, so it gives nullopt, not
  // infinity.
  for (const char* bad :
       {"", " 1", "1 ", "+1", "0x10", "inf", "nan", "1.2.", "--1", "1e", "abc", "1e99", "."}) {
    EXPECT_EQ(ReadFloat(bad), std::nullopt) << '"' << bad << '"';
  }
}
