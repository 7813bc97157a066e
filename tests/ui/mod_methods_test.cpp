/*
 * Checks the shared helper functions: amounts written in myriad units, time stamps and time texts,
 * colours, rounding, integer parsing, random draws, arithmetic series and the resets of UI
 * objects. Pure functions are mostly run against tables of inputs and expected results, with the
 * failing input printed. Helpers that read the clock or the random source are tested through
 * GameTest, whose accessors reach the shared singletons, so pinning or seeding those steers the
 * helper under test. The large-amount checks also turn the text back into a number to compare it
 * with its source.
 */
#include "ui/mod_methods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/frame_loop.h"
#include "platform/random.h"
#include "platform/tree/node.h"
#include "platform/tree/ui_engine.h"
#include "platform/wall_clock.h"
#include "support/test_support.h"
#include "ui/mod_numbers.h"
#include "ui/mod_singleton.h"

namespace {

// A constant made from the named powers before main() runs, as a store's table of defaults might be.
const BigInt kNewGameGold = Mod_数值::千兆 * 9;

// Exact at any exponent, since the power is computed in BigInt; a double would lose digits long
// before the 61-digit amounts used below.
BigInt Pow10(unsigned e) {
  return boost::multiprecision::pow(BigInt(10), e);
}

TEST(Mod_数值Test, ThePowersOfTenAreReadyBeforeFirstUse) {
  // kNewGameGold is computed during static initialisation, and C++ fixes no order for that between
  // source files. Getting 9 · 10^15 here shows the named power already held its value when another
  // file's constant used it.
  EXPECT_EQ(kNewGameGold, 9 * Pow10(15));
  const std::vector<std::pair<const BigInt*, unsigned>> powers = {
      {&Mod_数值::一万, 4},  {&Mod_数值::十万, 5},  {&Mod_数值::百万, 6},  {&Mod_数值::千万, 7},
      {&Mod_数值::一亿, 8},  {&Mod_数值::十亿, 9},  {&Mod_数值::百亿, 10}, {&Mod_数值::千亿, 11},
      {&Mod_数值::一兆, 12}, {&Mod_数值::十兆, 13}, {&Mod_数值::百兆, 14}, {&Mod_数值::千兆, 15},
      {&Mod_数值::一京, 16}, {&Mod_数值::百京, 18}, {&Mod_数值::千京, 19}};
  for (auto [value, exponent] : powers) EXPECT_EQ(*value, Pow10(exponent)) << "10^" << exponent;
}

// ---- Myriad units ----

struct Shown {
  // Kept as decimal text because the longest amounts have 52 and 53 digits, beyond any built-in
  // integer literal.
  const char* digits;
  const char* text;
};
// Below 10000 there is neither unit nor decimals. From there the amount is cut to hundredths of
// its unit: 12345 is 123 hundredths of 万, so 1.23万. The last row shows that 极 has no successor:
// its leading group simply grows to five digits.
const std::vector<Shown> kShown = {
    {"0", "0"},
    {"1234", "1234"},
    {"9999", "9999"},
    {"10000", "1.00万"},
    {"12345", "1.23万"},
    {"19999", "1.99万"},  // cut, never rounded up
    {"99999999", "9999.99万"},
    {"100000000", "1.00亿"},
    {"123450000000", "1234.50亿"},
    {"1000000000000", "1.00兆"},
    {"9000000000000000", "9000.00兆"},  // a new game's gold
    {"10000000000000000", "1.00京"},
    {"1000000000000000000000000000000000000000000000000", "1.00极"},
    {"9999999999999999999999999999999999999999999999999999", "9999.99极"},
    {"10000000000000000000000000000000000000000000000000000", "10000.00极"},
};

TEST(Fun_大额数值处理Test, WritesAmountsInMyriadUnits) {
  for (const auto& c : kShown) {
    EXPECT_EQ(Mod_方法::Fun_大额数值处理(BigInt(c.digits)), c.text) << c.digits;
    // The overload taking digits as text must agree with the BigInt one on every row.
    EXPECT_EQ(Mod_方法::Fun_大额数值处理(std::string_view(c.digits)), c.text) << c.digits;
  }
}

TEST(Fun_大额数值处理Test, EveryUnitInTurn) {
  const char* units[] = {"万", "亿", "兆", "京", "垓", "秭", "穰", "沟", "涧", "正", "载", "极"};
  // In ascending order, each unit 10^4 times the one before, so units[i] stands for 10^(4(i + 1)).
  for (unsigned i = 0; i < 12; ++i) {
    EXPECT_EQ(Mod_方法::Fun_大额数值处理(Pow10(4 * (i + 1))), std::string("1.00") + units[i]);
    // One less than the next unit's start must still use the current unit: for i = 0, 10^8 - 1
    // gives 9999.99万, not 1.00亿.
    EXPECT_EQ(Mod_方法::Fun_大额数值处理(Pow10(4 * (i + 2)) - 1), std::string("9999.99") + units[i]);
  }
}

TEST(Fun_大额数值处理Test, ANegativeAmountKeepsItsSign) {
  // The cut goes towards zero, so -12345 gives -1.23万 and not -1.24万.
  EXPECT_EQ(Mod_方法::Fun_大额数值处理(BigInt(-12345)), "-1.23万");
  EXPECT_EQ(Mod_方法::Fun_大额数值处理(BigInt(-20)), "-20");
}

// The amount a text stands for: "1234.56亿" → 123456 · 10^6. Units are three bytes of UTF-8.
BigInt ValueOf(const std::string& text) {
  static const std::vector<std::string> units = {"万", "亿", "兆", "京", "垓", "秭",
                                                 "穰", "沟", "涧", "正", "载", "极"};
  size_t dot = text.find('.');
  // A text without a dot has no unit and is the plain amount.
  if (dot == std::string::npos) return BigInt(text);
  // Skips the dot and exactly two decimals; what is left is the unit.
  std::string unit = text.substr(dot + 3);
  auto it = std::find(units.begin(), units.end(), unit);
  EXPECT_NE(it, units.end()) << text;
  // The unit's own exponent less 2, because the two decimals are joined to the whole part as
  // digits. For 1.00万 that is 4 - 2 = 2, and 100 · 10^2 gives back 10000.
  unsigned exponent = 4 * static_cast<unsigned>(it - units.begin() + 1) - 2;
  return BigInt(text.substr(0, dot) + text.substr(dot + 1, 2)) * Pow10(exponent);
}

// Past the last unit the text goes on with "极" and a growing leading group. Whatever it shows, a
// larger amount never reads smaller, and the text is the amount cut to its grid, never more.
TEST(Fun_大额数值处理Test, PastTheLastUnitALargerAmountNeverReadsSmaller) {
  std::vector<BigInt> amounts;
  // Neighbouring digit counts put 10^n - 1 right beside 10^n after sorting, so the order is
  // checked across boundaries such as 9999.99载 to 1.00极 at 10^48.
  for (unsigned digits : {47u, 48u, 49u, 51u, 52u, 53u, 54u, 56u, 57u, 59u, 60u, 61u}) {
    BigInt low = Pow10(digits - 1);
    amounts.push_back(low);
    amounts.push_back(low + 1);
    amounts.push_back(low * 5 + 12345);
    amounts.push_back(Pow10(digits) - 1);
  }
  std::sort(amounts.begin(), amounts.end());
  // Below any shown amount, so the first comparison passes.
  BigInt previous = -1;
  for (const BigInt& x : amounts) {
    std::string text = Mod_方法::Fun_大额数值处理(x);
    SCOPED_TRACE(x.str() + " → " + text);
    BigInt shown = ValueOf(text);
    EXPECT_LE(shown, x);
    // A loose floor only: the shown value may not fall much below a hundredth of the amount. Exact
    // texts are checked after the loop.
    EXPECT_GE(shown * 10001 / 10000, x / 100);  // no wild undercount
    EXPECT_GE(shown, previous);
    previous = shown;
  }
  EXPECT_EQ(Mod_方法::Fun_大额数值处理(Pow10(59)), "100000000000.00极");  // 60 digits
  EXPECT_EQ(Mod_方法::Fun_大额数值处理(Pow10(60) - 1), "999999999999.99极");
}

// ---- Time stamps and time texts ----

class Mod_方法Test : public GameTest {
 protected:
  // These return the same instances the helpers draw on, so a test changes their behaviour by
  // moving, pinning or seeding them.
  FrameLoop& loop() { return Mod_单例模式<FrameLoop>::GetInstance(); }
  WallClock& clock() { return Mod_单例模式<WallClock>::GetInstance(); }
  Random& rng() { return Mod_单例模式<Random>::GetInstance(); }
};

TEST_F(Mod_方法Test, TimeStampsInSecondsAndMillisecondsFollowTheGameClock) {
  EXPECT_EQ(Mod_方法::Fun_获取时间戳(true), 1'800'000'000);
  EXPECT_EQ(Mod_方法::Fun_获取时间戳(false), 1'800'000'000'000);
  loop().RunFor(1.3);
  std::int64_t seconds = Mod_方法::Fun_获取时间戳(true);
  std::int64_t millis = Mod_方法::Fun_获取时间戳(false);
  EXPECT_EQ(seconds, 1'800'000'001);
  EXPECT_NEAR(static_cast<double>(millis), 1'800'000'001'300.0, 1.0);
  // Integer division cuts the milliseconds while the seconds stamp is rounded, so past the half
  // second the two may differ by one.
  EXPECT_LE(std::abs(millis / 1000 - seconds), 1);
}

TEST_F(Mod_方法Test, TimeStampsTakeAnExactHalfToTheEvenNeighbour) {
  struct Case {
    double at;  // seconds since the pin at Unix 0
    bool seconds;
    std::int64_t stamp;
  };
  // Halves go to the even side: 1.5 and 2.5 both give 2, while anything past the half, such as
  // 2.5000001, goes up to 3. The millisecond rows do the same after scaling: 0.0035 s is 3.5 ms
  // and gives 4.
  const std::vector<Case> cases = {{0.5, true, 0},
                                   {1.5, true, 2},
                                   {2.5, true, 2},
                                   {2.5000001, true, 3},
                                   {0.0025, false, 2},
                                   {0.0035, false, 4},
                                   {0.0026, false, 3},
                                   {1800000000.5, true, 1800000000},
                                   {1800000001.5, true, 1800000002}};
  double game = 0;
  // The clock reads game by reference, so each assignment in the loop sets the time directly
  // without running frames.
  clock().Pin(0, [&game] { return game; });
  for (const auto& c : cases) {
    game = c.at;
    EXPECT_EQ(Mod_方法::Fun_获取时间戳(c.seconds), c.stamp) << c.at << (c.seconds ? " s" : " ms");
  }
}

TEST(Fun_转换时间Test, HoursMinutesAndSecondsUnpadded) {
  const std::vector<std::pair<int, const char*>> cases = {
      {0, "0：0：0"},    {59, "0：0：59"},  {60, "0：1：0"},     {3599, "0：59：59"},
      {3600, "1：0：0"}, {3725, "1：2：5"}, {90000, "25：0：0"}, {363599, "100：59：59"}};
  // 3725 splits into 1 · 3600 + 2 · 60 + 5. Hours do not wrap into days: 90000 reads as 25 hours.
  for (auto [m, text] : cases) EXPECT_EQ(Mod_方法::Fun_转换时间(m), text) << m;
}

// ---- Colours ----

TEST(Fun_转换颜色Test, ReadsTheFourHtmlFormsAndAnythingElseIsTransparentBlack) {
  // Builds the expected colour from bytes. Short forms double each digit, so the 8 in F0A8 means
  // 0x88, and forms without alpha are opaque.
  auto c = [](int r, int g, int b, int a) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; };
  const std::vector<std::pair<const char*, Color>> cases = {
      {"448aca", c(0x44, 0x8a, 0xca, 255)},
      {"448ACA80", c(0x44, 0x8a, 0xca, 0x80)},
      {"f0a", c(255, 0, 0xaa, 255)},
      {"F0A8", c(255, 0, 0xaa, 0x88)},
      {"000000", c(0, 0, 0, 255)},
      {"", Color{}},
      {"#448aca", Color{}},  // the game adds the "#" itself
      {"448aca8", Color{}},
      {"12345", Color{}},
      {"44 8ac", Color{}},
      {"red", Color{}},
      {"g00", Color{}},
      {"448acaff00", Color{}},
  };
  // Opaque black and a failed read differ only in alpha: "000000" has alpha 1, the fallback has 0.
  for (const auto& [text, colour] : cases) {
    Color got = Mod_方法::Fun_转换颜色(text);
    EXPECT_EQ(got, colour) << '"' << text << "\" gave " << got.r << ' ' << got.g << ' ' << got.b << ' '
                           << got.a;
  }
}

// ---- Two decimals ----

TEST(Fun_保留两位小数Test, ReadsTheFloatAsSevenDigitsThenRoundsHalvesAwayFromZero) {
  const std::vector<std::pair<float, float>> cases = {
      {2.675f, 2.68f},  // the float is 2.67499995…, but it reads 2.675000
      {-2.675f, -2.68f},
      {1.005f, 1.01f},
      {0.125f, 0.13f},
      {-0.125f, -0.13f},
      {2.5f, 2.5f},
      {1.0f / 3, 0.33f},
      {0.005f, 0.01f},
      {0.0049f, 0.0f},
      {0.0f, 0.0f},
      {99.995f, 100.0f},
      {1e-20f, 0.0f},
      {1234.565f, 1234.57f},
      {12345.678f, 12345.68f},     // seven digits already leave only two decimals
      {123456.79f, 123456.8f},     // and here only one: 123456.8
      {16777216.0f, 16777220.0f},  // 1.677722e7: the seventh digit rounds
  };
  for (auto [in, out] : cases) EXPECT_EQ(Mod_方法::Fun_保留两位小数(in), out) << in;
  // NaN never compares equal, even to itself, so it cannot be a row in the table.
  EXPECT_TRUE(std::isnan(Mod_方法::Fun_保留两位小数(NAN)));
}

TEST(Fun_小数文本Test, RoundsToTwoPlacesThenDropsTrailingZeros) {
  const std::vector<std::pair<float, const char*>> cases = {
      {0.4f, "0.4"},    {6.0f, "6"},          {2.345f, "2.35"},  // the float is 2.34500003…: it
                                                                 // reads 2.345000, a half, away from zero
      {2.675f, "2.68"}, {0.1f + 0.2f, "0.3"}, {99.995f, "100"},         {1.0f / 3, "0.33"},
      {0.05f, "0.05"},  {-1.5f, "-1.5"},      {-0.001f, "0"},  // rounds to minus zero, which is shown without
                                                               // its sign
      {-0.0f, "0"},     {0.0049f, "0"},       {12345.678f, "12345.68"}, {1e7f, "10000000"},
  };
  // Rounding comes before trimming, so 99.995 becomes 100.00 and then "100"; only zeros after the
  // decimal point go, and 10000000 keeps its own.
  for (auto [in, out] : cases) EXPECT_EQ(Mod_方法::Fun_小数文本(in), out) << in;
}

// ---- Whole numbers typed into a field ----

TEST(Fun_读取整数Test, EmptyIsTheDefaultAndAnythingButA32BitNumberIsNothing) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> read;
  };
  const std::vector<Case> cases = {
      {"", 7},  // the caller's default
      {"   ", 7},
      {"0", 0},
      {"42", 42},
      {"007", 7},
      {" 12 ", 12},
      {"-5", -5},  // read: the caller refuses negatives itself
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {"+5", std::nullopt},
      {"12a", std::nullopt},
      {"1 2", std::nullopt},
      {"1.5", std::nullopt},
      {"abc", std::nullopt},
      {"１２", std::nullopt},  // full-width digits are no number
  };
  // Blank input yields the default passed here, 7, while malformed or out-of-range input yields
  // nullopt, so a caller can tell the two apart.
  for (const auto& c : cases) EXPECT_EQ(Mod_方法::Fun_读取整数(c.text, 7), c.read) << '"' << c.text << '"';
}
// ---- Random draws ----

// Fun_随机记录_多 draws r from 1 to the sum; a twin source with the same seed tells which r it drew.
TEST_F(Mod_方法Test, AWeightedPickFollowsTheRunningTotal) {
  struct Case {
    std::vector<int> rate;
    std::vector<int> index_for_r;  // index_for_r[r - 1]
  };
  // The expected picks fit the first index whose running total exceeds r, or 0 when none does. For
  // weights 3, 1, 2 the totals are 3, 4, 6: r = 3 picks index 1, r = 4 and 5 pick index 2, and r =
  // 6 falls back to 0.
  const std::vector<Case> cases = {
      {{0, 5}, {1, 1, 1, 1, 0}},  // index 0 wins only at r = sum
      {{3, 1, 2}, {0, 0, 1, 2, 2, 0}},
      {{1}, {0}},
  };
  Random twin;
  rng().Seed(99);
  twin.Seed(99);
  std::set<std::pair<size_t, int>> seen;  // (case, r)
  for (int draw = 0; draw < 300; ++draw) {
    size_t i = static_cast<size_t>(draw) % cases.size();
    const auto& rate = cases[i].rate;
    int sum = 0;
    for (int w : rate) sum += w;
    // Must draw exactly once for each weighted pick, with the same bounds; an extra or missing
    // draw on either side would put the two sources out of step for the rest of the loop.
    int r = twin.Range(1, sum + 1);
    seen.insert({i, r});
    ASSERT_EQ(Mod_方法::Fun_随机记录_多(rate), cases[i].index_for_r[r - 1]) << "case " << i << " r " << r;
    // Nothing to weigh draws nothing: the twin stays in step.
    ASSERT_EQ(Mod_方法::Fun_随机记录_多({}), 0);
    ASSERT_EQ(Mod_方法::Fun_随机记录_多({0, 0, 0}), 0);
  }
  // Guards the test itself: 300 draws give each case 100, and all 12 pairs of case and r must have
  // been compared at least once.
  EXPECT_EQ(seen.size(), 5u + 6u + 1u);  // every r of every case came up
}

TEST_F(Mod_方法Test, WholePercentChances) {
  int fifty = 0;
  for (int i = 0; i < 2000; ++i) {
    ASSERT_TRUE(Mod_方法::Fun_随机概率_单_整(100));
    ASSERT_TRUE(Mod_方法::Fun_随机概率_单_整(150));
    ASSERT_FALSE(Mod_方法::Fun_随机概率_单_整(0));
    ASSERT_FALSE(Mod_方法::Fun_随机概率_单_整(-3));
    ASSERT_TRUE(Mod_方法::Fun_随机概率_单_小(100.0f));  // 100 itself can be drawn: a ≥ it still holds
    ASSERT_FALSE(Mod_方法::Fun_随机概率_单_小(0.99f));
    fifty += Mod_方法::Fun_随机概率_单_整(50);
  }
  // For 2000 fair draws the standard deviation is about 22, so a margin of 150 leaves chance
  // failures practically out of the question.
  EXPECT_NEAR(fifty, 1000, 150);
}

TEST_F(Mod_方法Test, RandomLettersAreAToZ) {
  EXPECT_EQ(Mod_方法::Fun_随机生成字母(0), "");
  EXPECT_EQ(Mod_方法::Fun_随机生成字母(-4), "");
  std::string letters = Mod_方法::Fun_随机生成字母(3000);
  ASSERT_EQ(letters.size(), 3000u);
  // With 3000 letters, missing one of the 26 by chance is vanishingly unlikely, so this shows that
  // both A and Z can be drawn.
  EXPECT_EQ(std::set<char>(letters.begin(), letters.end()).size(), 26u);
  EXPECT_TRUE(std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
  rng().Seed(7);
  std::string first = Mod_方法::Fun_随机生成字母(12);
  rng().Seed(7);
  EXPECT_EQ(Mod_方法::Fun_随机生成字母(12), first);  // a seed repeats a run
}

// ---- Arithmetic series ----

TEST(Fun_等差数列求和Test, SumOfTheFirstNTerms) {
  struct Case {
    std::int64_t a1, n, d, sum;
  };
  // Each sum is n · a1 + d · n(n - 1) / 2: for 100, 4, -10 that is 400 - 60 = 340. In the last row
  // n(n - 1) is about 4 · 10^18, which still fits in 64 signed bits.
  const std::vector<Case> cases = {
      {1, 10, 1, 55},
      {5, 0, 3, 0},
      {5, 1, 3, 5},
      {100, 4, -10, 340},
      {7, 3, 0, 21},
      {-2, 5, 2, 10},
      {1, 2'000'000'000, 1, 2'000'000'001'000'000'000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mod_方法::Fun_等差数列求和(c.a1, c.n, c.d), c.sum) << c.a1 << ' ' << c.n << ' ' << c.d;
    EXPECT_EQ(Mod_方法::Fun_等差数列求和Ex(c.a1, c.n, c.d), BigInt(c.sum));
  }
}

TEST(Fun_等差数列求和Test, TheBigTwinHasNoBound) {
  // n · (n − 1) = 10^20 − 10^10 leaves 64 bits: 10^10 + 10^10 · (10^20 − 10^10) / 2.
  EXPECT_EQ(Mod_方法::Fun_等差数列求和Ex(1, 10'000'000'000, 10'000'000'000).str(),
            "499999999950000000010000000000");
  // n itself fits in 64 bits but n(n - 1) is about 1.6 · 10^37. Half of it, negated, is -(8 ·
  // 10^36 - 2 · 10^18).
  EXPECT_EQ(Mod_方法::Fun_等差数列求和Ex(0, 4'000'000'000'000'000'000, -1).str(),
            "-7999999999999999998000000000000000000");
}

}  // namespace

// ---- Resets of freshly loaded objects ----

namespace {

TEST(Mod_方法UiTest, TheTwoResetsLeaveAnObjectFillingItsParent) {
  FrameLoop loop;
  // Declared after the loop it is given, so it is destroyed first.
  UiEngine engine(loop);
  Node* parent = engine.CreateRoot("System");
  parent->rect.Stretch();
  Node* obj = parent->AddChild("信息框");
  obj->rect.anchor_min = {0, 0};
  obj->rect.anchor_max = {1, 1};
  // Position, size and scale all start away from their reset values, so a reset that left one
  // alone would fail a check below.
  obj->rect.anchored_position = {40, -70};
  obj->rect.size_delta = {-100, 30};
  obj->rect.local_scale = {0.5f, 2};

  Mod_方法::Fun_UI位置初始化(*obj);
  EXPECT_EQ(obj->rect.anchored_position, (Vec2{0, 0}));
  Mod_方法::Fun_UI缩放初始化(*obj);
  EXPECT_EQ(obj->rect.local_scale, (Vec2{1, 1}));
  // With anchors at the parent's corners, zero offsets mean the edges coincide. The position reset
  // alone is only checked for the anchored position; the offsets are checked after both resets
  // have run.
  EXPECT_EQ(obj->rect.OffsetMin(), (Vec2{0, 0}));
  EXPECT_EQ(obj->rect.OffsetMax(), (Vec2{0, 0}));
  EXPECT_EQ(obj->WorldRect(), parent->WorldRect());
}

}  // namespace
