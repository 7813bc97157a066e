#pragma once
// The mystery lottery's rules: what one draw wins, and how a finished run pays into the records. A run
// is bought for gold up front; its draws add up prizes of gold, ore and merchants, and the first lines
// are kept for the list the window shows.
#include <cstdint>
#include <string>
#include <vector>

// One run of draws, from the press to the payout.
struct Zdy_抽奖运行 {
  std::string btnName;  // the button that bought it, usable again once the run is paid
  std::int32_t 抽奖次数 = 0;
  std::int32_t 循环次数 = 0;  // draws per batch
  std::int32_t 剩余批次 = 0;
  std::int64_t 奖励金币 = 0;
  std::int64_t 奖励矿石 = 0;
  std::int32_t 奖励商人 = 0;
  // Only the lines that will be shown are kept; the later draws pay all the same.
  std::vector<std::string> list_抽中奖品;
  std::int32_t 已抽次数 = 0;
};

namespace lottery {

inline constexpr std::int64_t k每抽价格 = 1'000'000'000;  // 十亿
// The lines written to the result list: 301, the first draw counted as 【1】.
inline constexpr std::int32_t k显示行数 = 301;

// One draw, into the totals and, while there is room, the lines.
void Fun_抽一次(Zdy_抽奖运行& run);
// The draws of one batch: the run's 循环次数 of them.
void Fun_抽一批(Zdy_抽奖运行& run);
// Gold, ore and merchants of a finished run into the records (ore the warehouse cannot hold goes to
// the open-air store).
void Fun_发放奖励(const Zdy_抽奖运行& run);

}  // namespace lottery
