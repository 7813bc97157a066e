#include "ui/mod_methods.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/number_text.h"
#include "platform/random.h"
#include "platform/tree/node.h"
#include "platform/tree/widgets.h"
#include "platform/wall_clock.h"
#include "ui/feedback.h"
#include "ui/mod_singleton.h"

namespace {

constexpr std::array<std::string_view, 12> kUnits = {"万", "亿", "兆", "京", "垓", "秭",
                                                     "穰", "沟", "涧", "正", "载", "极"};

// Formats plain digits (no sign). Past the last unit the leading group simply grows, so a larger
// amount never reads smaller: 10^52 is "10000.00极".
std::string FormatDigits(std::string_view s) {
  size_t length = s.size();
  if (length < 5) return std::string(s);
  size_t k = (length - 1) / 4;
  if (k > kUnits.size()) k = kUnits.size();
  size_t lead = length - 4 * k;  // the leading group; the two digits after it follow the point
  std::string_view unit = kUnits[k - 1];
  std::string text;
  text.reserve(lead + 3 + unit.size());  // one allocation: the windows write amounts all the time
  text.append(s.substr(0, lead)).append(".").append(s.substr(lead, 2)).append(unit);
  return text;
}

Random& Rng() {
  return Mod_单例模式<Random>::GetInstance();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string Mod_方法::Fun_大额数值处理(const BigInt& x) {
  return Fun_大额数值处理(x.str());
}

std::string Mod_方法::Fun_大额数值处理(std::string_view x) {
  // The game formats only amounts of zero or more; a negative one keeps its sign in front.
  if (!x.empty() && x.front() == '-') return "-" + FormatDigits(x.substr(1));
  return FormatDigits(x);
}

std::int64_t Mod_方法::Fun_获取时间戳(bool bflag) {
  double seconds = Mod_单例模式<WallClock>::GetInstance().NowSeconds();
  // nearbyint rounds an exact half to the even neighbour.
  return static_cast<std::int64_t>(std::nearbyint(bflag ? seconds : seconds * 1000.0));
}

std::string Mod_方法::Fun_转换时间(int m) {
  int hours = m / 3600;
  int minutes = m % 3600 / 60;
  int seconds = m % 60;
  return std::to_string(hours) + "：" + std::to_string(minutes) + "：" + std::to_string(seconds);
}

Color Mod_方法::Fun_转换颜色(std::string_view color) {
  size_t n = color.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return {};
  std::array<int, 8> digits{};
  for (size_t i = 0; i < n; ++i) {
    digits[i] = HexDigit(color[i]);
    if (digits[i] < 0) return {};
  }
  auto channel = [&](size_t i) -> float {
    if (n <= 4) return static_cast<float>(digits[i] * 17) / 255.0f;  // "f" stands for "ff"
    return static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
  };
  bool has_alpha = n == 4 || n == 8;
  return {channel(0), channel(1), channel(2), has_alpha ? channel(3) : 1.0f};
}

float Mod_方法::Fun_保留两位小数(float a) {
  if (!std::isfinite(a)) return a;
  // Seven significant digits, as the float reads in decimal: mantissa M (7 digits) times 10^(e − 6).
  char seven[32];
  std::snprintf(seven, sizeof seven, "%.6e", static_cast<double>(a));
  const char* e_pos = std::strchr(seven, 'e');
  int exponent = std::atoi(e_pos + 1);
  // Hundredths = M · 10^(e − 4). With e ≥ 4 the seven digits hold no more than two decimals, but
  // the float still becomes those seven digits (12345.677… reads 12345.68).
  int shift = exponent - 4;
  if (shift >= 0) return std::strtof(seven, nullptr);
  bool negative = seven[0] == '-';
  if (shift < -18) return negative ? -0.0f : 0.0f;
  long long mantissa = 0;
  for (const char* c = seven; c < e_pos; ++c) {
    if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + (*c - '0');
  }
  long long divisor = 1;
  for (int i = 0; i < -shift; ++i) divisor *= 10;
  long long hundredths = mantissa / divisor;
  if (mantissa % divisor * 2 >= divisor) ++hundredths;  // halves away from zero
  // Back through decimal text, so the float is the one nearest to the decimal (no double rounding).
  char two[32];
  std::snprintf(two, sizeof two, "%s%llde-2", negative ? "-" : "", hundredths);
  return std::strtof(two, nullptr);
}

std::string Mod_方法::Fun_小数文本(float a) {
  float rounded = Fun_保留两位小数(a);
  if (rounded == 0) rounded = 0;  // -0 and +0 compare equal: both show as "0"
  // The shortest digits that read back as this float: the two-decimal text it was made from.
  return PlainText(rounded);
}

std::optional<std::int32_t> Mod_方法::Fun_读取整数(std::string_view text, std::int32_t 默认值) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 默认值;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int32_t> Mod_方法::Fun_读取数量(const InputField* field, std::int32_t 默认值,
                                                    std::int32_t 上限) {
  const std::string text = field ? field->text() : std::string();
  if (field && field->dropped_all() && text.empty()) {
    feedback::Say(k请输入数字);
    return std::nullopt;
  }
  std::optional<std::int32_t> value = Fun_读取整数(text, 默认值);
  if (value && *value <= 上限) return value;
  feedback::Say(fmt::format("输入范围1-{},只能是整数", 上限));
  return std::nullopt;
}

std::optional<std::int64_t> Mod_方法::Fun_目标等级(std::int64_t 等级, std::int32_t 步数) {
  std::int64_t target = 0;
  if (__builtin_add_overflow(等级, std::int64_t{步数}, &target)) return std::nullopt;
  return target;
}

std::string Mod_方法::Fun_随机生成字母(int Length) {
  std::string letters;
  for (int i = 0; i < Length; ++i) letters += static_cast<char>('A' + Rng().Range(0, 26));
  return letters;
}

bool Mod_方法::Fun_随机概率_单_整(int a) {
  return a >= Rng().Range(1, 101);
}

bool Mod_方法::Fun_随机概率_单_小(float a) {
  return a >= Rng().Range(1.0f, 100.0f);
}

int Mod_方法::Fun_随机记录_多(const std::vector<int>& rate) {
  long long sum = 0;
  for (int r : rate) sum += r;
  // Weights are small; a sum past the int range is drawn from the int range rather than overflowing.
  constexpr long long kMaxSum = std::numeric_limits<int>::max() - 1;
  int r = sum > 0 ? Rng().Range(1, static_cast<int>(std::min(sum, kMaxSum)) + 1) : 1;
  long long running = 0;
  for (size_t i = 0; i < rate.size(); ++i) {
    running += rate[i];
    if (r < running) return static_cast<int>(i);
  }
  return 0;
}

std::int64_t Mod_方法::Fun_等差数列求和(std::int64_t a1, std::int64_t n, std::int64_t d) {
  // 64-bit arithmetic that wraps where it overflows (as the game's sums always did) instead of being
  // undefined; levels that need more take the BigInt twin.
  auto wrap = [](std::uint64_t v) { return static_cast<std::int64_t>(v); };
  auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
  std::int64_t pairs = wrap(u(n) * (u(n) - 1)) / 2;
  return wrap(u(a1) * u(n) + u(d) * u(pairs));
}

BigInt Mod_方法::Fun_等差数列求和Ex(std::int64_t a1, std::int64_t n, std::int64_t d) {
  BigInt big_n(n);
  return BigInt(a1) * big_n + BigInt(d) * ((big_n * (big_n - 1)) / 2);
}

void Mod_方法::Fun_UI位置初始化(Node& obj) {
  obj.SetLocalPosition({0, 0});
  obj.SetWorldPosition({0, 0});
  obj.rect.anchored_position = {0, 0};
}

void Mod_方法::Fun_UI缩放初始化(Node& obj) {
  obj.SetLocalPosition({0, 0});
  obj.rect.local_scale = {1, 1};
  obj.rect.SetOffsetMin({0, 0});
  obj.rect.SetOffsetMax({0, 0});
}
