// The mystery lottery: what a run costs, what its lines say against what it pays, the batches of a long
// run, a refusal that leaves the last results alone, and a window closed while a run is under way.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/random.h"
#include "platform/tree/widgets.h"
#include "scene/site_panels_fixture.h"
#include "state/all_stores.h"
#include "support/script_test.h"
#include "ui/mod_methods.h"
#include "ui/mod_numbers.h"
#include "windows/lottery_window.h"

namespace {

using 运行 = Zdy_抽奖运行;

// A shown amount with how far the shown digits may be from the amount itself.
struct Amount {
  long double value = 0;
  long double slack = 0;
};

// Turns a shown amount back into a number. "1.32万" loses its suffix and gives 1.32 × 10000 =
// 13200; with two decimals the slack is 10000 × 0.01 = 100, so the true amount may lie anywhere
// from 13200 up to just under 13300. Digits without a unit are exact and get no slack.
Amount Parse(const std::string& shown) {
  static const std::pair<const char*, long double> units[] = {{"万", 1e4L}, {"亿", 1e8L}, {"兆", 1e12L}};
  std::string digits = shown;
  long double unit = 1;
  for (const auto& [name, size] : units) {
    if (digits.ends_with(name)) {
      // The suffix is cut by its length in bytes, since one of these characters takes several
      // bytes in the string.
      digits.resize(digits.size() - std::string(name).size());
      unit = size;
    }
  }
  const auto dot = digits.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(digits.size() - dot - 1);
  Amount a;
  a.value = std::stold(digits) * unit;
  a.slack = unit == 1 ? 0 : unit * std::pow(10.0L, -decimals);  // the digits are cut, not rounded
  return a;
}

// What the lines of a run add up to, read back from the result text.
struct LineSums {
  Amount gold, ore;
  long long merchants = 0;
  int lines = 0, nothing = 0;
};

// Reads the result text line by line. The running count doubles as the expected number, so a
// skipped, repeated or misordered line fails at once. Slacks are added along with the values
// because each line was cut on its own, and the errors can pile up over a hundred lines.
LineSums SumLines(const std::string& text) {
  LineSums sums;
  std::istringstream in(text);
  auto add = [](Amount& total, const std::string& shown) {
    Amount a = Parse(shown);
    total.value += a.value;
    total.slack += a.slack;
  };
  for (std::string line; std::getline(in, line);) {
    ++sums.lines;
    const std::string number = "【" + std::to_string(sums.lines) + "】";
    EXPECT_TRUE(line.starts_with(number)) << line;
    const std::string prize = line.substr(number.size());
    for (const char* gold : {"奖励金币+", "金币+"}) {
      if (prize.starts_with(gold)) {
        add(sums.gold, prize.substr(std::string(gold).size()));
        // Leaves the inner loop and the remaining checks together, so one line is counted under
        // one kind only.
        goto next;
      }
    }
    for (const char* ore : {"矿石数量+", "矿石+"}) {
      if (prize.starts_with(ore)) {
        add(sums.ore, prize.substr(std::string(ore).size()));
        goto next;
      }
    }
    if (prize.starts_with("商人+")) {
      sums.merchants += std::stoll(prize.substr(std::string("商人+").size()));
    } else {
      EXPECT_EQ(prize, "谢谢惠顾");
      ++sums.nothing;
    }
  next:;
  }
  return sums;
}

class LotteryTest : public SitePanelsTest {
 protected:
  void SetUp() override {
    SitePanelsTest::SetUp();
    Frames(2);
    DismissBoxes();
    // Nothing else draws numbers here, so a run can be replayed from the seed.
    Rng().Seed(kSeed);
    Ui().ShowPanel<神秘抽奖>();
    Frames(3);
    ASSERT_TRUE(Ui().IsOpen(神秘抽奖::kPath));
  }

  static constexpr std::uint64_t kSeed = 20240601;
  static Random& Rng() { return Mod_单例模式<Random>::GetInstance(); }
  // The same draws again, from the same seed, without the window.
  static 运行 Replay(int draws) {
    Rng().Seed(kSeed);
    运行 run;
    for (int i = 0; i < draws; ++i) lottery::Fun_抽一次(run);
    return run;
  }

  struct Holdings {
    BigInt gold, ore;
    std::int64_t merchants = 0;
  };
  static Holdings Now() {
    const auto& w = Store().Date;
    // Stored and outside ore are added together, so a comparison holds no matter how a prize was
    // split between them.
    return {Player().Date.金币Ex(), w.已存容量Ex() + w.超出容量Ex, 商人().Date.商人数量};
  }
  static bool Usable(const std::string& button) { return Find(button)->GetComponent<Button>()->interactable; }
};

// Each button shows what its run costs, ten hundred-millions a draw, under its count.
TEST_F(LotteryTest, EachButtonShowsWhatItsRunCosts) {
  struct Case {
    const char* button;
    const char* label;
  };
  for (const Case c : {Case{"Button_抽1次", "抽1次\n<size=22>10.00亿金币</size>"},
                       Case{"Button_抽10次", "抽100次\n<size=22>1000.00亿金币</size>"},
                       Case{"Button_抽10000次", "抽10000次\n<size=22>10.00兆金币</size>"}})
    EXPECT_EQ(TextOf(Find(c.button)->FindDescendant("Text")), c.label) << c.button;
}

TEST_F(LotteryTest, OneAndAHundredDrawsPayWhatTheirLinesSay) {
  struct Case {
    const char* button;
    int draws;
  };
  // The button's name and its draws differ: the second button stands for 100 draws and costs 100 ×
  // 1,000,000,000.
  for (const Case c : {Case{"Button_抽1次", 1}, Case{"Button_抽10次", 100}}) {
    SCOPED_TRACE(c.button);
    // The case before, with its replay, has moved the generator on, so each case seeds it afresh.
    Rng().Seed(kSeed);
    const Holdings before = Now();
    Press(c.button);
    EXPECT_EQ(Shown("Text_抽奖内容"), 神秘抽奖::k抽奖中内容);
    EXPECT_EQ(Shown("Text_获奖合计"), 神秘抽奖::k抽奖中合计);
    EXPECT_FALSE(Usable(c.button));
    EXPECT_EQ(Player().Date.金币Ex(), before.gold - BigInt(1'000'000'000) * c.draws) << "paid at the press";
    RunFor(0.15);
    ASSERT_TRUE(Usable(c.button));

    const Holdings after = Now();
    const 运行 expected = Replay(c.draws);
    // The price went out and the prizes came in on the same balance; adding the price back to the
    // net change leaves the prizes alone.
    const BigInt wonGold = after.gold - before.gold + BigInt(1'000'000'000) * c.draws;
    EXPECT_EQ(wonGold, expected.奖励金币);
    EXPECT_EQ(after.ore - before.ore, expected.奖励矿石);
    EXPECT_EQ(after.merchants - before.merchants, expected.奖励商人);

    const LineSums sums = SumLines(Shown("Text_抽奖内容"));
    EXPECT_EQ(sums.lines, c.draws);
    // The lines show shortened amounts, so their sum can only be held to the real winnings within
    // the collected slack; merchants are shown in full and must match exactly.
    EXPECT_LE(std::fabs(sums.gold.value - wonGold.convert_to<long double>()), sums.gold.slack);
    EXPECT_LE(std::fabs(sums.ore.value - (after.ore - before.ore).convert_to<long double>()), sums.ore.slack);
    EXPECT_EQ(sums.merchants, after.merchants - before.merchants);
    EXPECT_EQ(Shown("Text_获奖合计"), "抽奖结果：<color=red>【金币" +
                                          Mod_方法::Fun_大额数值处理(BigInt(expected.奖励金币)) + " 矿石" +
                                          Mod_方法::Fun_大额数值处理(BigInt(expected.奖励矿石)) + " 商人" +
                                          std::to_string(expected.奖励商人) + "】</color>");
  }
}

TEST_F(LotteryTest, TenThousandDrawsRunInTenBatchesAndListTheFirst301) {
  Rng().Seed(kSeed);
  const Holdings before = Now();
  Press("Button_抽10000次");
  EXPECT_EQ(Player().Date.金币Ex(), before.gold - BigInt(10'000'000'000'000));
  RunFor(0.55);
  EXPECT_EQ(Shown("Text_获奖合计"), 神秘抽奖::k抽奖中合计) << "half way";
  EXPECT_FALSE(Usable("Button_抽10000次"));
  EXPECT_TRUE(Usable("Button_抽1次")) << "other runs may start meanwhile";
  RunFor(0.6);
  EXPECT_TRUE(Usable("Button_抽10000次"));

  const 运行 expected = Replay(10000);
  EXPECT_EQ(Now().gold - before.gold + BigInt(10'000'000'000'000), expected.奖励金币);
  EXPECT_EQ(Now().ore - before.ore, expected.奖励矿石);
  const std::string text = Shown("Text_抽奖内容");
  EXPECT_EQ(SumLines(text).lines, lottery::k显示行数);
  EXPECT_NE(text.find("【301】"), std::string::npos);
  EXPECT_EQ(text.find("【302】"), std::string::npos);
  // The list grows with what it shows, not with the draws behind it.
  Node* content = Find("Text_抽奖内容")->parent();
  EXPECT_GT(content->Size().y, 301 * 20);
  EXPECT_LT(content->Size().y, 301 * 60);
}

TEST_F(LotteryTest, ARefusalLeavesTheLastResultsAndTakesNothing) {
  Press("Button_抽1次");
  RunFor(0.15);
  const std::string lines = Shown("Text_抽奖内容");
  const std::string totals = Shown("Text_获奖合计");
  // The first run must be over, or the texts compared below would be the placeholders of a run in
  // progress.
  ASSERT_NE(totals, 神秘抽奖::k抽奖中合计);

  struct Case {
    const char* button;
    std::int64_t gold;  // one short of the run's price
  };
  for (const Case c : {Case{"Button_抽1次", 999'999'999}, Case{"Button_抽10次", 99'999'999'999},
                       Case{"Button_抽10000次", 9'999'999'999'999}}) {
    SCOPED_TRACE(c.button);
    Player().Date.SetGoldSilently(c.gold);
    // Looking only at what is logged after this mark keeps a refusal from an earlier case from
    // counting for this one.
    const auto mark = devlog::CaptureMark();
    Press(c.button);
    EXPECT_TRUE(devlog::CapturedContainsSince(mark, "信息框: 金币不足以抽奖!!!"));
    EXPECT_EQ(Player().Date.金币Ex(), c.gold);
    EXPECT_EQ(Shown("Text_抽奖内容"), lines);
    EXPECT_EQ(Shown("Text_获奖合计"), totals);
    EXPECT_TRUE(Usable(c.button));
    DismissBoxes();
  }
  // Exactly the price is enough.
  Player().Date.SetGoldSilently(1'000'000'000);
  Press("Button_抽1次");
  // The button going unusable shows that the run was accepted.
  EXPECT_FALSE(Usable("Button_抽1次"));
}

TEST_F(LotteryTest, ClosingDuringARunDrawsTheRestAtOnceAndPaysIt) {
  Rng().Seed(kSeed);
  const Holdings before = Now();
  Press("Button_抽10000次");
  RunFor(0.35);  // three of ten batches
  Press("Button_关闭");
  Frames(30);
  ASSERT_FALSE(Ui().IsOpen(神秘抽奖::kPath));

  // Compared with the full ten thousand draws, so a close that paid only the finished batches, or
  // dropped the rest, would fail.
  const 运行 expected = Replay(10000);
  const Holdings after = Now();
  EXPECT_EQ(after.gold - before.gold + BigInt(10'000'000'000'000), expected.奖励金币);
  EXPECT_EQ(after.ore - before.ore, expected.奖励矿石);
  EXPECT_EQ(after.merchants - before.merchants, expected.奖励商人);
  // Longer than the seven remaining batches would have taken, so a run still ticking after the
  // close would show up as a second payment.
  RunFor(2);
  EXPECT_EQ(Now().gold, after.gold) << "paid once";
}

TEST_F(LotteryTest, OreBeyondTheFreeCapacityGoesOutside) {
  auto& w = Store().Date;
  // Leaves room for exactly 10. A prize of 500, say, would put 10 inside and 490 outside.
  w.已存容量Ex(w.最大容量Ex - 10);
  const BigInt outside = w.超出容量Ex;
  // No seeding is needed here: the generator still stands where SetUp left it, and the replay
  // starts from the same seed.
  Press("Button_抽10次");
  RunFor(0.15);
  const 运行 expected = Replay(100);
  // With 10 or less won, nothing would spill over and the two checks below would prove nothing.
  ASSERT_GT(expected.奖励矿石, 10);
  EXPECT_EQ(w.已存容量Ex(), w.最大容量Ex);
  EXPECT_EQ(w.超出容量Ex - outside, expected.奖励矿石 - 10);
}

// One draw at a time, many times over: every kind of line turns up, and the jackpots read as they
// always have (the gold one in plain digits, the ore one in myriad units).
TEST(LotteryDrawTest, EveryKindOfLineAndTheJackpots) {
  Mod_单例模式<Random>::GetInstance().Seed(7);
  std::set<std::string> kinds;
  for (int i = 0; i < 20000; ++i) {
    运行 run;
    lottery::Fun_抽一次(run);
    ASSERT_EQ(run.list_抽中奖品.size(), 1u);
    const std::string& line = run.list_抽中奖品.front();
    if (line == "奖励金币+100000000") {
      EXPECT_EQ(run.奖励金币, 100'000'000);
      kinds.insert("gold jackpot");
    } else if (line == "矿石数量+" + Mod_方法::Fun_大额数值处理("20000000") && run.奖励矿石 == 20'000'000) {
      kinds.insert("ore jackpot");
    } else if (line.starts_with("商人+")) {
      EXPECT_GE(run.奖励商人, 1);
      EXPECT_LE(run.奖励商人, 3);
      EXPECT_EQ(line, "商人+" + std::to_string(run.奖励商人));
      kinds.insert("merchants");
    } else if (line == "谢谢惠顾") {
      EXPECT_EQ(run.奖励金币 + run.奖励矿石 + run.奖励商人, 0);
      kinds.insert("nothing");
    }
  }
  EXPECT_EQ(kinds.size(), 4u);
}

}  // namespace
