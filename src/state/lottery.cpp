#include "state/lottery.h"

#include <spdlog/fmt/fmt.h>

#include <array>

#include "platform/random.h"
#include "state/all_stores.h"
#include "ui/feedback.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"

namespace {

using feedback::Short;

constexpr std::int64_t k金币大奖 = 100'000'000;
constexpr std::int64_t k矿石大奖 = 20'000'000;
// The upper end of a draw's multiplier, by the draw's first number (1 to 3; 0 is never drawn).
constexpr std::array<int, 4> k倍数上限 = {50, 100, 120, 200};

int R(int min, int maxExclusive) {
  return Mod_单例模式<Random>::GetInstance().Range(min, maxExclusive);
}
bool Chance(int percent) {
  return Mod_方法::Fun_随机概率_单_整(percent);
}

}  // namespace

namespace lottery {

void Fun_抽一批(Zdy_抽奖运行& run) {
  for (std::int32_t i = 0; i < run.循环次数; ++i) Fun_抽一次(run);
}

void Fun_抽一次(Zdy_抽奖运行& run) {
  const int a = R(1, 4);
  const std::int64_t m = R(10, k倍数上限[static_cast<size_t>(a)]);
  const std::int64_t c = R(200000, 500000);
  const std::int64_t d = R(20000, 50000);
  const std::int64_t g = m * c;
  const std::int64_t f = m * d;
  const int e = R(0, 5);
  // The line is written only while it will be shown: a long run formats 301 numbers, not 10000.
  const bool shown = run.已抽次数++ < k显示行数;
  auto line = [&](const char* format, const std::string& amount) {
    if (shown) run.list_抽中奖品.push_back(fmt::format(fmt::runtime(format), amount));
  };
  auto nothing = [&] {
    if (shown) run.list_抽中奖品.emplace_back("谢谢惠顾");
  };
  switch (e) {
    case 0:
      run.奖励金币 += g;
      return line("金币+{}", Short(g));
    case 1:
      run.奖励矿石 += f;
      return line("矿石+{}", Short(f));
    case 2:
      if (!Chance(15)) {
        run.奖励矿石 += f;
        return line("矿石+{}", Short(f));
      }
      if (Chance(30)) {
        const int n = R(1, 4);
        run.奖励商人 += n;
        return line("商人+{}", std::to_string(n));
      }
      return nothing();
    case 3:
      if (!Chance(20)) {
        run.奖励金币 += g;
        return line("奖励金币+{}", Short(g));
      }
      if (Chance(10)) {
        run.奖励金币 += k金币大奖;
        return line("奖励金币+{}", std::to_string(k金币大奖));  // plain digits, as it always read
      }
      return nothing();
    default: {
      const std::int64_t ore = Chance(30) && Chance(20) ? k矿石大奖 : f;
      run.奖励矿石 += ore;
      return line("矿石数量+{}", Short(ore));
    }
  }
}

void Fun_发放奖励(const Zdy_抽奖运行& run) {
  auto& player = 玩家().Date;
  player.金币Ex(player.金币Ex() + run.奖励金币);
  auto& warehouse = 仓库().Date;
  // What the warehouse cannot hold goes to the open-air store.
  warehouse.已存容量Ex(warehouse.已存容量Ex() + run.奖励矿石);
  商人().Fun_增加商人(run.奖励商人);
}

}  // namespace lottery
