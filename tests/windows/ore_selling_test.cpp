// The merchants' window: its texts from the records, the price re-roll and its lock, the shorter
// interval down to its floor, the bulk merchant level-up with its refusals, the video boosts and what
// it owns (the bar, the delayed restore) ending with it. Also the window's driver scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "platform/headless/headless_ads.h"
#include "platform/tree/tween.h"
#include "platform/tree/ui_engine.h"
#include "services/rewarded_ads.h"
#include "state/all_stores.h"
#include "support/run_cartline.h"
#include "support/script_test.h"
#include "support/window_fixture.h"
#include "ui/mod_methods.h"
#include "windows/ore_selling_window.h"

namespace {

// Checks the merchants' window from two sides: fixture tests drive it inside a headless UI, and
// script tests play a whole saved game and read the JSON states it writes. A fixture test fills
// the shared merchant, player and warehouse records, opens the window, presses buttons by node
// name and then compares records, shown texts and captured log lines. Records are normally set
// before Open, because the first frame writes the texts from them. Time passes just as far as a
// test runs frames, so delayed effects such as the button restore or a video's reward need RunFor
// or Frames before they can be checked.
std::string Big(const BigInt& x) {
  return Mod_方法::Fun_大额数值处理(x);
}

class OreSellingTest : public WindowTest<出售矿石窗口> {
 protected:
  // Capture starts after the base set-up and the six frames, so log lines from start-up cannot
  // satisfy a later Floated check.
  void SetUp() override {
    WindowTest::SetUp();
    Guang::Fun_创建(Engine());
    Frames(6);
    devlog::StartCapture();
  }
  static constexpr int kPopFrames = 24;  // 0.4 s: the pop-in, or the shrink and gone
  // Hides the base Open so that the pop-in has finished before a test goes on; those 0.4 s also
  // count towards anything timed from the opening, such as the bar.
  void Open() { WindowTest::Open(kPopFrames); }
  void Close() { CloseWindow(kPopFrames, false); }
  static Zdy_商人信息& M() { return 商人().Date; }
  static BigInt Gold() { return Player().Date.金币Ex(); }
  static void SetGold(const BigInt& g) { Player().Date.SetGoldSilently(g); }
  static bool Floated(const std::string& text) { return devlog::CapturedContains("飘字: " + text); }
  // A missing node or one without a Button also gives false, so a true result proves that the
  // button exists as well as that it can be pressed.
  static bool Takes(const std::string& name) {
    Node* n = Find(name);
    const Button* b = n ? n->GetComponent<Button>() : nullptr;
    return b && b->interactable;
  }
  // Needs the button and its child named Text to exist, since the result of Find is used without a
  // null check.
  static std::string Label(const std::string& button) { return TextOf(Find(button)->FindDescendant("Text")); }
  static void Type(const std::string& text) {
    Find("InputField_提升等级")->GetComponent<InputField>()->SetText(text);
  }
  static float Bar() { return Find("Slider_出售进度")->GetComponent<Slider>()->value(); }

  // Bus listener that adds up the two redraw flags of the events it receives. The bus is given its
  // address, so a test must unregister it before the object leaves scope.
  struct Details {
    int sales = 0, fleets = 0;
    void On(Event_派遣详情更新& e) {
      sales += e.更新销售总量;
      fleets += e.更新矿车总量;
    }
  };
};

// ---------------------------------------------------------------- texts

TEST_F(OreSellingTest, TheFirstFrameWritesEveryTextFromTheRecords) {
  // 123456 is 12.3456万 and is expected as 12.34万: the two decimals are cut off, not rounded up to
  // 12.35.
  仓库().Date.SetStoredSilently(BigInt(123456));
  M().商人等级 = 100;
  // The level was written straight into the record, so this call has to follow it for the amount
  // sold to match level 100. The 75750 below is 10 merchants times 7575 each at efficiency 1.
  商人().Fun_商人修复();
  Open();
  EXPECT_EQ(Shown("Text_库存矿石"), "库存矿石：12.34万m³");
  EXPECT_EQ(Shown("Text_市场价格"), "1m³=5金币");
  EXPECT_EQ(Shown("Text_标题文本"), "商人数量： 10");
  EXPECT_EQ(Shown("Text_出售间隔"), "6秒出售：" + Big(BigInt(75750)) + "m³");
  EXPECT_EQ(Shown("Text_商人效率"), "效率：x1");
  // The price shown is that of the current level, 100² × 150 = 1,500,000, although the label
  // speaks of the next one.
  EXPECT_EQ(Shown("Text_升级花费"), "下一级需要： " + Big(BigInt(1500000)));
  EXPECT_EQ(Shown("Text_商人等级"), "商人等级： 100");
  EXPECT_TRUE(Takes("Button_减少出售时间"));
  EXPECT_TRUE(Takes("Button_增加效率"));
  EXPECT_TRUE(Takes("Button_价格增高"));
}

TEST_F(OreSellingTest, EveryRefreshTellsTheDispatchPageToRedrawItsSellingTotalOnly) {
  Details d;
  Bus().Register(&d, &Details::On);
  Open();
  const int opened = d.sales;
  EXPECT_GE(opened, 1);
  // The first shortening costs nothing, so this press succeeds without any gold being set up, and
  // it must add exactly one event to those counted during opening.
  Press("Button_减少出售时间");
  EXPECT_EQ(d.sales, opened + 1);
  EXPECT_EQ(d.fleets, 0);
  Bus().Unregister(&d, &Details::On);
}

// Boosts in force are permanent, so a reopened window offers them no more.
TEST_F(OreSellingTest, BoostsInForceAreOffNoMoreWhenTheWindowOpens) {
  M().额外出货效率 = 2;
  M().出售价格 = 40;
  Open();
  EXPECT_FALSE(Takes("Button_增加效率"));
  EXPECT_EQ(Label("Button_增加效率"), "已增两倍效率");
  EXPECT_FALSE(Takes("Button_价格增高"));
  EXPECT_EQ(Label("Button_价格增高"), "价格已是40");
  // 10 merchants × 3 m³ × efficiency 2 = 60 m³.
  EXPECT_EQ(Shown("Text_出售间隔"), "6秒出售：60m³");
  EXPECT_EQ(Shown("Text_商人效率"), "效率：x2");
}

// ---------------------------------------------------------------- the bar

TEST_F(OreSellingTest, TheBarRunsThroughOneSellingIntervalAgainAndAgainAndEndsWithTheWindow) {
  // Set before opening so that the first cycle already lasts two seconds; Open uses up 0.4 s of
  // it.
  M().出售时间 = 2.0f;
  const size_t tweensBefore = Engine().tweens().ActiveCount();
  Open();
  RunFor(0.6);  // one second into the cycle
  EXPECT_GT(Bar(), 0.0f);
  // The bar falls from full to empty. At half time an out-quadratic curve has covered 0.75 of the
  // way, which leaves about 0.25.
  EXPECT_LT(Bar(), 0.5f);  // out-quadratic: past half way at half the time
  RunFor(1.02);
  // 0.4 + 0.6 + 1.02 s is just past the two-second cycle, so the bar must have jumped back to
  // nearly full; without a repeat it would be empty.
  EXPECT_GT(Bar(), 0.9f);  // a new cycle
  Close();
  RunFor(0.5);
  // Compared with at most, not equal, because a tween that was running before the window opened
  // may have ended meanwhile.
  EXPECT_LE(Engine().tweens().ActiveCount(), tweensBefore);
}

// ---------------------------------------------------------------- re-roll

TEST_F(OreSellingTest, TheFirstReRollIsFreeAndEachRaisesTheNextByFiftyThousand) {
  Open();
  const BigInt start = Gold();
  // What each of the three rolls costs, 150,000 in all. After a roll the record holds the cost of
  // the next one, hence cost + 50000 below.
  const std::int64_t costs[] = {0, 50000, 100000};
  BigInt paid = 0;
  for (std::int64_t cost : costs) {
    M().出售价格 = 5;  // never locked
    Window()->Fun_刷新价格();
    paid += cost;
    EXPECT_EQ(Gold(), start - paid);
    EXPECT_EQ(M().刷新售价价格, cost + 50000);
    EXPECT_GE(M().出售价格, 1);
    EXPECT_LE(M().出售价格, 20);
    EXPECT_EQ(Shown("Text_市场价格"), "1m³=" + std::to_string(M().出售价格) + "金币");
  }
  EXPECT_TRUE(Floated("价格在1 - 20随机浮动,价格越高概率越小"));
}

// Price p has weight 21 - p and the weights 20 + 19 + ... + 1 add up to 210, so 210,000 draws give
// 1000 per unit of weight: about 20,000 ones and 1000 twenties.
TEST_F(OreSellingTest, PricesComeUpInProportionToTwentyOneLessThePrice) {
  constexpr int kDraws = 210000;
  int count[21] = {};
  for (int i = 0; i < kDraws; ++i) {
    int p = 出售矿石窗口::Fun_随机价格();
    // These have to be ASSERTs: the price indexes count, whose slots run from 0 to 20 with slot 0
    // unused.
    ASSERT_GE(p, 1);
    ASSERT_LE(p, 20);
    ++count[p];
  }
  for (int p = 1; p <= 20; ++p) {
    const double expected = kDraws * (21 - p) / 210.0;
    // Five standard deviations, roughly: ±707 around 20,000 for price 1 and ±158 around 1000 for
    // price 20.
    EXPECT_NEAR(count[p], expected, 5 * std::sqrt(expected)) << p;
  }
}

TEST_F(OreSellingTest, AHighRollAsksWhetherToGoOnAndTwentyThenLocks) {
  Open();
  bool sawHigh = false;
  // Twenty comes up once in 210 rolls on average, so 2000 tries leave a wide margin.
  for (int i = 0; i < 2000 && M().出售价格 != 20; ++i) {
    // Going back to 5 first means that a price of 15 or more seen after the roll came from that
    // roll, so the question must quote it. A 20 is never reset here, because the loop condition
    // ends first.
    if (M().出售价格 >= 15) M().出售价格 = 5;
    Window()->Fun_刷新价格();
    if (M().出售价格 >= 15) {
      sawHigh = true;
      EXPECT_TRUE(Said("当前出售价格" + std::to_string(M().出售价格) + " 确定还要刷新吗?"));
    }
  }
  ASSERT_TRUE(sawHigh);
  ASSERT_EQ(M().出售价格, 20);
  // Gold and the next cost are noted once the price is 20, to show that the locked call neither
  // charges nor raises the cost.
  const BigInt gold = Gold();
  const std::int64_t next = M().刷新售价价格;
  Window()->Fun_刷新价格();
  EXPECT_TRUE(Said("当前出售价格20 已经锁死"));
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(M().刷新售价价格, next);
  EXPECT_EQ(M().出售价格, 20);
}

TEST_F(OreSellingTest, ReRollRefusalsChangeNothing) {
  struct Case {
    std::int32_t price;
    std::int64_t cost;
    int gold;
    const char* said;
  };
  // The two locked prices come with a cost of 0, so lack of gold cannot be the reason for the
  // refusal. The third case is not locked and is one coin short, 99,999 against 100,000.
  const Case cases[] = {{40, 0, 1000, "当前出售价格40 已经锁死"},
                        {20, 0, 1000, "当前出售价格20 已经锁死"},
                        {7, 100000, 99999, "对不起，刷新售价需要金币10.00万 你的金币不足以刷新！！！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    M().出售价格 = c.price;
    M().刷新售价价格 = c.cost;
    SetGold(c.gold);
    Open();
    Press("Button_刷新价格");
    EXPECT_TRUE(Said(c.said));
    EXPECT_EQ(Gold(), c.gold);
    EXPECT_EQ(M().出售价格, c.price);
    EXPECT_EQ(M().刷新售价价格, c.cost);
    Close();
    DismissBoxes();
  }
}

// ---------------------------------------------------------------- shorter interval

// In float steps the 55th shortening leaves 0.500003, still above the floor, so a 56th is taken and
// leaves 0.400003; only then does the button turn off.
TEST_F(OreSellingTest, FiftySixShorteningsFromSixSecondsThenTheButtonTurnsOff) {
  // The 56 presses cost 10,000,000 × (0 + 1 + ... + 55) = 15,400,000,000 in all, well within this
  // sum.
  SetGold(BigInt("1000000000000000"));
  Open();
  BigInt paid = 0;
  float expected = 6.0f;
  for (int i = 0; i < 56; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Takes("Button_减少出售时间"));
    const BigInt before = Gold();
    Press("Button_减少出售时间");
    EXPECT_EQ(before - Gold(), BigInt(i) * 10'000'000);
    // Repeats the subtraction in float, one step at a time, so rounding builds up just as in the
    // record and the two can be compared exactly. Computing 6 - 0.1 × i would drift away from it.
    expected -= 0.1f;
    ASSERT_EQ(M().出售时间, expected);
    if (i == 54) {
      EXPECT_GT(M().出售时间, 0.5f);
    }
  }
  EXPECT_NEAR(M().出售时间, 0.400003f, 1e-6);
  EXPECT_EQ(M().减少时间价格, 560'000'000);
  // A shorter interval leaves the amount per sale alone: 10 merchants × 3 m³ × 1 is still 30 m³.
  EXPECT_EQ(Shown("Text_出售间隔"), "0.4秒出售：30m³");
  EXPECT_EQ(Shown("Text_减少出售时间"), "时间已最短");
  EXPECT_FALSE(Takes("Button_减少出售时间"));
  const BigInt gold = Gold();
  // Called directly because the button is off: the method itself must refuse at the floor, not
  // rely on the button state.
  Window()->Fun_减少出售时间();
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(M().出售时间, expected);
  EXPECT_EQ(M().减少时间价格, 560'000'000);
}

// Exactly 0.5 already counts as the floor, whereas the 0.500003 reached by repeated steps still
// allows one more shortening.
TEST_F(OreSellingTest, AWindowOpenedAtTheShortestTimeOffersNoShortening) {
  M().出售时间 = 0.5f;
  Open();
  EXPECT_EQ(Shown("Text_减少出售时间"), "时间已最短");
  EXPECT_FALSE(Takes("Button_减少出售时间"));
}

TEST_F(OreSellingTest, AShorteningWithoutTheGoldNamesItsCostAndChangesNothing) {
  M().减少时间价格 = 30'000'000;
  SetGold(29'999'999);
  Open();
  Press("Button_减少出售时间");
  EXPECT_TRUE(Said("对不起，减少出售时间需要金币3000.00万 你的金币不足！！！"));
  EXPECT_EQ(Gold(), 29'999'999);
  EXPECT_EQ(M().出售时间, 6.0f);
  EXPECT_EQ(M().减少时间价格, 30'000'000);
}

// ---------------------------------------------------------------- bulk level-up

TEST_F(OreSellingTest, AnEmptyFieldRaisesOneHundredLevelsForThePriceOfTheTargetLevelAlone) {
  Open();
  EXPECT_EQ(Shown("Text_升级花费"), "下一级需要： 150");
  const BigInt gold = Gold();
  // The empty field stands for 100 levels, so level 1 goes to 101, priced 101² × 150 = 1,530,150.
  const BigInt cost = 商人().Fun_升级所需金币(101);
  Press("Button_一键升级");
  EXPECT_EQ(M().商人等级, 101);
  EXPECT_EQ(M().输入的等级, 100);
  EXPECT_EQ(M().出售数量, 商人().Fun_升级后的出售数量(101));
  EXPECT_EQ(Gold(), gold - cost);
  EXPECT_TRUE(Floated("升级成功,花费金币" + Big(cost)));
  // Busy until the delayed restore.
  EXPECT_FALSE(Takes("Button_一键升级"));
  EXPECT_EQ(Label("Button_一键升级"), "升级中……");
  // Longer than the restore delay, so the button must be usable again afterwards.
  RunFor(0.25);
  EXPECT_TRUE(Takes("Button_一键升级"));
  EXPECT_EQ(Label("Button_一键升级"), "一键升级");
  // Equal to the sum just paid, since the text quotes the price of the level now reached.
  EXPECT_EQ(Shown("Text_升级花费"), "下一级需要： " + Big(cost));
  EXPECT_EQ(Shown("Text_商人等级"), "商人等级： 101");
}

TEST_F(OreSellingTest, ATypedStepPaysTheTargetLevelNotASumOverTheLevelsPassed) {
  struct Case {
    std::int64_t level;
    const char* typed;
    std::int64_t target;
  };
  // Up to levels past 3·10^9, where the price no longer fits 64 bits.
  const Case cases[] = {{1000, "100", 1100}, {1, "1", 2}, {3'000'000'000, "2000000000", 5'000'000'000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    M().商人等级 = c.level;
    const BigInt cost = 商人().Fun_升级所需金币(c.target);
    // Gold for the target level's price and no more: a charge summed over the levels passed would
    // be refused in the longer steps, and the balance must end at exactly 0.
    SetGold(cost);
    Open();
    Type(c.typed);
    Press("Button_一键升级");
    EXPECT_EQ(M().商人等级, c.target);
    EXPECT_EQ(Gold(), 0);
    Close();
  }
  EXPECT_GT(商人().Fun_升级所需金币(5'000'000'000), BigInt(std::numeric_limits<std::int64_t>::max()));
}

TEST_F(OreSellingTest, BulkRefusalsSayWhyAndChangeNothingButTheEnteredStep) {
  struct Case {
    const char* typed;
    std::int32_t stored;  // 输入的等级 afterwards
    const char* said;
  };
  // 0 and -5 are valid integers, so they are stored before the refusal. 99999999999 exceeds 32
  // bits and a lone minus sign is no number, so the earlier 77 stays.
  const Case cases[] = {{"0", 0, "输入升级的等级不能小于0"},
                        {"-5", -5, "输入升级的等级不能小于0"},
                        {"99999999999", 77, "输入范围1-2147483647,只能是整数"},
                        {"-", 77, "输入范围1-2147483647,只能是整数"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    M().输入的等级 = 77;
    Open();
    const BigInt gold = Gold();
    devlog::StartCapture();
    Type(c.typed);
    Press("Button_一键升级");
    EXPECT_EQ(M().商人等级, 1);
    EXPECT_EQ(M().输入的等级, c.stored);
    EXPECT_EQ(Gold(), gold);
    // These refusals come before the button goes busy, so it is usable at once, without waiting
    // for the restore.
    EXPECT_TRUE(Takes("Button_一键升级"));
    EXPECT_EQ(Label("Button_一键升级"), "一键升级");
    EXPECT_TRUE(Said(c.said));
    Close();
    DismissBoxes();
  }
}

TEST_F(OreSellingTest, TooLittleGoldNamesThePriceOfTheTargetAndTheButtonComesBack) {
  const BigInt cost = 商人().Fun_升级所需金币(101);
  SetGold(cost - 1);
  Open();
  Press("Button_一键升级");
  EXPECT_TRUE(Said("金币不足,请减少升级次数,需要的金币为" + Big(cost)));
  EXPECT_EQ(M().商人等级, 1);
  EXPECT_EQ(M().输入的等级, 100);
  EXPECT_EQ(Gold(), cost - 1);
  // Unlike a bad entry, a lack of gold is found after the button has gone busy, so this refusal
  // too depends on the delayed restore.
  EXPECT_FALSE(Takes("Button_一键升级"));
  RunFor(0.25);
  EXPECT_TRUE(Takes("Button_一键升级"));
  EXPECT_EQ(Label("Button_一键升级"), "一键升级");
}

// A wrapped level would be negative and so would its price: the gold setter would pay the player.
TEST_F(OreSellingTest, ALevelThatWouldLeaveSixtyFourBitsIsRefused) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // The limit itself is allowed: kMax - 100 plus 100 is exactly kMax. One level higher the sum
  // would be kMax + 1, and the function returns no value instead of wrapping.
  EXPECT_EQ(Mod_方法::Fun_目标等级(kMax - 100, 100), kMax);
  EXPECT_EQ(Mod_方法::Fun_目标等级(kMax - 99, 100), std::nullopt);
  EXPECT_EQ(Mod_方法::Fun_目标等级(kMax, 1), std::nullopt);
  // Five levels below the limit, so the default step of 100 goes past it.
  M().商人等级 = kMax - 5;
  Open();
  const BigInt gold = Gold();
  Press("Button_一键升级");
  EXPECT_TRUE(Said("商人等级已到上限，无法再升级"));
  EXPECT_EQ(M().商人等级, kMax - 5);
  EXPECT_EQ(Gold(), gold);
  EXPECT_TRUE(Takes("Button_一键升级"));
}

// The restore is the window's own: closed within the pause, the window only sends what it owed.
TEST_F(OreSellingTest, AWindowClosedDuringTheRestoreDelayRestoresNothingButStillOwesItsEvent) {
  Open();
  Press("Button_一键升级");
  Details d;
  // Registered after the press, so the upgrade's earlier events are not counted and the single one
  // below comes from the closing.
  Bus().Register(&d, &Details::On);
  // Hidden directly, because Close would run 0.4 s of frames and the restore could fall due before
  // the check.
  Ui().HidePanel<出售矿石窗口>();
  EXPECT_EQ(d.sales, 1);
  RunFor(0.5);
  Bus().Unregister(&d, &Details::On);
  EXPECT_EQ(d.sales, 1);
  EXPECT_FALSE(Ui().IsOpen(出售矿石窗口::kPath));
  EXPECT_EQ(M().商人等级, 101);
}

// ---------------------------------------------------------------- boosts

TEST_F(OreSellingTest, EachBoostIsGrantedOncePerPressAndNotAgainDuringItsCoolDown) {
  Open();
  devlog::StartCapture();
  Press("Button_新增商人");
  Frames(HeadlessAds::kAnswerFrames + 2);
  EXPECT_EQ(M().商人数量, 60);
  EXPECT_EQ(Shown("Text_标题文本"), "商人数量： 60");
  EXPECT_TRUE(Floated("获得50个商人"));
  // Two more presses, each given time for a video to answer: a second grant would show as 110
  // merchants and a third as 160.
  Press("Button_新增商人");
  Frames(HeadlessAds::kAnswerFrames + 2);
  Press("Button_新增商人");
  Frames(HeadlessAds::kAnswerFrames + 2);
  EXPECT_EQ(M().商人数量, 60);

  Press("Button_增加效率");
  Frames(HeadlessAds::kAnswerFrames + 2);
  EXPECT_EQ(M().额外出货效率, 2);
  EXPECT_FALSE(Takes("Button_增加效率"));
  EXPECT_EQ(Label("Button_增加效率"), "已增两倍效率");
  // 3 m³ × 60 merchants × efficiency 2 = 360 m³, so both boosts enter the same product.
  EXPECT_EQ(Shown("Text_出售间隔"), "6秒出售：" + std::to_string(3 * 60 * 2) + "m³");
  EXPECT_EQ(Shown("Text_商人效率"), "效率：x2");
  EXPECT_TRUE(Floated("出货效率提高到x2"));

  Press("Button_价格增高");
  Frames(HeadlessAds::kAnswerFrames + 2);
  EXPECT_EQ(M().出售价格, 40);
  EXPECT_FALSE(Takes("Button_价格增高"));
  EXPECT_EQ(Label("Button_价格增高"), "价格已是40");
  EXPECT_EQ(Shown("Text_市场价格"), "1m³=40金币");
  EXPECT_TRUE(Floated("出售价格提高到40金币"));
  Press("Button_刷新价格");
  EXPECT_TRUE(Said("当前出售价格40 已经锁死"));
}

TEST_F(OreSellingTest, AVideoThatPaysAfterTheWindowClosedStillGrantsItsBoost) {
  const char* buttons[] = {"Button_新增商人", "Button_增加效率", "Button_价格增高"};
  for (const char* b : buttons) {
    Open();
    Press(b);
    Close();
    Frames(HeadlessAds::kAnswerFrames + 2);
  }
  EXPECT_EQ(M().商人数量, 60);
  EXPECT_EQ(M().额外出货效率, 2);
  EXPECT_EQ(M().出售价格, 40);
  // The cool-down is stamped too, even though the window that asked for the video is gone.
  EXPECT_NE(广告().Fun_获取广告信息("新增商人").时间戳, 0);
  Open();
  EXPECT_EQ(Shown("Text_标题文本"), "商人数量： 60");
  EXPECT_FALSE(Takes("Button_增加效率"));
  EXPECT_FALSE(Takes("Button_价格增高"));
}

// ---------------------------------------------------------------- driver scripts

namespace fs = std::filesystem;

class OreSellingScriptsTest : public SavedGameScriptTest {
 protected:
  // Has to come before Play, so that the game finds the record when it loads its save.
  void Save(const std::string& key, const Json& record) { Write(key, record); }
  Outcome Play(const std::string& name) { return PlayFile(path(__FILE__).parent_path() / "scripts" / name); }
  // Reads a state file from the test's own directory, so it is meaningful only after the script
  // that writes it has been played.
  Json State(const std::string& file) {
    std::ifstream in(dir_ / file);
    return Json::parse(in);
  }
};

TEST_F(OreSellingScriptsTest, ABulkUpgradeOfOneHundredLevelsShowsItsExactCostBeforeAndAfter) {
  Outcome run = Play("ore_selling_upgrade.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json before = State("before.json")["Saleinformation"];
  Json after = State("after.json")["Saleinformation"];
  EXPECT_EQ(before["商人等级"], 1);
  EXPECT_EQ(after["商人等级"], 101);
  EXPECT_EQ(after["输入的等级"], 100);
  // Gold is saved as text, so both balances are parsed as big integers before subtracting and no
  // digit is lost.
  const BigInt paid = ParseBigInt(State("before.json")["Playerinformation"]["金币Ex"].get<std::string>()) -
                      ParseBigInt(State("after.json")["Playerinformation"]["金币Ex"].get<std::string>());
  EXPECT_EQ(paid, BigInt(1530150));  // 101² × 150: the target level alone
}

TEST_F(OreSellingScriptsTest, TheShortestSellingTimeTurnsTheButtonOff) {
  // One step above the floor, with the price that 55 shortenings lead to. One more gives 0.5 s and
  // 560,000,000; a further one would show as 0.4 s and 570,000,000.
  Save("Saleinformation", {{"出售时间", 0.6f},
                           {"出售价格", 5},
                           {"商人等级", 1},
                           {"商人数量", 10},
                           {"额外出货效率", 1},
                           {"输入的等级", 0},
                           {"刷新售价价格", 0},
                           {"减少时间价格", 550000000}});
  Outcome run = Play("ore_selling_shortest.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json m = State("state.json")["Saleinformation"];
  EXPECT_NEAR(m["出售时间"].get<double>(), 0.5, 1e-5);
  EXPECT_EQ(m["减少时间价格"], 560000000);
}

TEST_F(OreSellingScriptsTest, ABoostPressedTwiceDuringItsCoolDownIsGrantedOnce) {
  Outcome run = Play("ore_selling_boost.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json m = State("state.json")["Saleinformation"];
  // 10 merchants plus one grant of 50; a second grant would make it 110.
  EXPECT_EQ(m["商人数量"], 60);
  EXPECT_EQ(m["额外出货效率"], 2);
  EXPECT_EQ(m["出售价格"], 40);
}

}  // namespace
