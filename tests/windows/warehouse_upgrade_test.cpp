// The warehouse upgrade window: many levels at once (all or nothing, at the price of the level
// reached), capacity bought for gold, the capacity boost after a video, the refusals that change
// nothing, what the inputs remember, and the driver scripts that play it from the menu.
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "platform/ads.h"
#include "platform/headless/headless_ads.h"
#include "platform/tree/ui_engine.h"
#include "services/rewarded_ads.h"
#include "state/all_stores.h"
#include "support/run_cartline.h"
#include "support/script_test.h"
#include "support/window_fixture.h"
#include "ui/mod_methods.h"
#include "ui/mod_numbers.h"
#include "windows/warehouse_upgrade_window.h"

namespace {

constexpr std::int64_t kMaxLevel = std::numeric_limits<std::int64_t>::max();

std::string Big(const BigInt& x) {
  return Mod_方法::Fun_大额数值处理(x);
}

class WarehouseUpgradeTest : public WindowTest<升级仓库窗口> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Guang::Fun_创建(Engine());
    Frames(6);
    Count<Event_仓库更新>(events_.store);
    Count<Event_更新派遣数量>(events_.limit);
    Count<Event_派遣详情更新>(events_.details);
  }

  static std::string Label(const std::string& button) { return TextOf(Find(button)->FindDescendant("Text")); }
  static bool Usable(const std::string& button) { return Find(button)->GetComponent<Button>()->interactable; }
  static Zdy_仓库信息& W() { return Store().Date; }
  static BigInt Gold() { return Player().Date.金币Ex(); }
  static void SetGold(const BigInt& g) { Player().Date.SetGoldSilently(g); }
  static BigInt Cost(std::int64_t level) { return Store().Fun_升级所需金币(level); }
  static bool Floated(const std::string& text) { return devlog::CapturedContains("飘字: " + text); }
  // Whether any info box has been shown since the capture began.
  static bool AnyBox() { return devlog::CapturedContains("信息框: "); }

  struct Events {
    int store = 0, limit = 0, details = 0;
  };
  Events events_;
};

TEST_F(WarehouseUpgradeTest, TheFirstFrameShowsTheRecordsAndAFreshGameShowsZeroInBothFields) {
  Open();
  EXPECT_EQ(Shown("Text_等级"), "等级：Lv1");
  EXPECT_EQ(Shown("Text_仓库容量"), "仓库容量：" + Big(24000));
  EXPECT_EQ(Shown("Text_可派矿车"), "可派矿车：101");
  EXPECT_EQ(Shown("Text_升级价格"), "升级价格：6000￥");
  EXPECT_EQ(Shown("Text_兑换容量"), "兑换容量：0");
  EXPECT_EQ(Field("InputField_输入等级")->text(), "0");
  EXPECT_EQ(Field("InputField_输入容量")->text(), "0");
  EXPECT_EQ(Label("Button_一键升级"), "一键升级");
  EXPECT_EQ(Label("Button_兑换容量"), "一键兑换");
}

// The step is the empty field's 100 or what was typed; the price is that of the level reached alone,
// and the cart limit follows the new level.
TEST_F(WarehouseUpgradeTest, ABulkLevelUpPaysThePriceOfTheTargetLevelAlone) {
  struct Case {
    std::int64_t from;
    const char* typed;
    std::int64_t to;
    const char* paid;  // the design table's prices
  };
  const Case cases[] = {{1, "", 101, "1418436000"},
                        {50, "50", 100, "1390443000"},
                        {1, "1", 2, "18000"},
                        {1999, "1", 2000, "10816198803000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    W().仓库等级 = c.from;
    Store().Fun_数据修正();
    const BigInt gold = Gold();
    Open();
    Enter("InputField_输入等级", c.typed);
    devlog::StartCapture();
    Press("Button_一键升级");
    const BigInt paid = ParseBigInt(c.paid);
    EXPECT_EQ(W().仓库等级, c.to);
    EXPECT_EQ(Gold(), gold - paid);
    EXPECT_EQ(W().最大可派遣, c.to + 100);
    EXPECT_EQ(W().最大容量Ex, Store().Fun_升级增加容量(c.to));
    EXPECT_TRUE(Floated("升级成功,花费金币" + Big(paid)));
    EXPECT_EQ(Shown("Text_等级"), "等级：Lv" + Big(BigInt(c.to)));
    EXPECT_EQ(Shown("Text_可派矿车"), "可派矿车：" + Big(BigInt(c.to + 100)));
    EXPECT_EQ(Shown("Text_升级价格"), "升级价格：" + Big(Cost(c.to)) + "￥");
    EXPECT_EQ(Shown("Text_仓库容量"), "仓库容量：" + Big(Store().Fun_升级增加容量(c.to)));
    CloseWindow();
  }
}

// Gold for part of the step buys nothing: no level, no gold taken, and the message names the price
// of the whole step's level. Exactly that price is enough and leaves no gold.
TEST_F(WarehouseUpgradeTest, GoldShortOfTheWholeStepUpgradesNothing) {
  for (int short_by : {1, 0}) {
    SCOPED_TRACE(short_by);
    W().仓库等级 = 1;
    Store().Fun_数据修正();
    SetGold(Cost(101) - short_by);
    Open();
    Enter("InputField_输入等级", "");
    devlog::StartCapture();
    Press("Button_一键升级");
    if (short_by) {
      EXPECT_TRUE(Said("金币不足,请减少升级次数,需要的金币为" + Big(Cost(101))));
      EXPECT_EQ(W().仓库等级, 1);
      EXPECT_EQ(W().最大可派遣, 101);
      EXPECT_EQ(Gold(), Cost(101) - 1);
    } else {
      EXPECT_FALSE(AnyBox());
      EXPECT_EQ(W().仓库等级, 101);
      EXPECT_EQ(Gold(), 0);
    }
    EXPECT_EQ(W().输入的等级, 100);
    CloseWindow();
  }
}

// Levels beyond 3·10⁹ have prices far past 64 bits.
TEST_F(WarehouseUpgradeTest, PricesOfLevelsPastThreeBillionAreBigIntegers) {
  W().仓库等级 = 3'000'000'000;
  Store().Fun_数据修正();
  SetGold(ParseBigInt("1" + std::string(60, '0')));
  const BigInt gold = Gold();
  Open();
  Enter("InputField_输入等级", "999999");
  Press("Button_一键升级");
  EXPECT_EQ(W().仓库等级, 3'000'999'999);
  EXPECT_GT(Cost(3'000'999'999), BigInt(std::numeric_limits<std::int64_t>::max()));
  EXPECT_EQ(Gold(), gold - Cost(3'000'999'999));
}

TEST_F(WarehouseUpgradeTest, AStepOfZeroOrLessIsRefusedAndTheButtonIsBackAtOnce) {
  for (const char* typed : {"0", "-5", "-2147483648"}) {
    SCOPED_TRACE(typed);
    const BigInt gold = Gold();
    Open();
    Enter("InputField_输入等级", typed);
    devlog::StartCapture();
    Press("Button_一键升级");
    EXPECT_TRUE(Said("输入的等级不能小于0"));
    EXPECT_EQ(W().仓库等级, 1);
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(W().输入的等级, std::stoi(typed));
    EXPECT_TRUE(Usable("Button_一键升级"));
    EXPECT_EQ(Label("Button_一键升级"), "一键升级");
    CloseWindow();
  }
}

// Text outside the helps' range 1-999999 (no 32-bit number, or above the top) stops both buttons
// before anything changes: no record, the range in the info box, and the button never shows its busy
// label.
TEST_F(WarehouseUpgradeTest, TextOutsideTheRangeChangesNothingSaysTheRangeAndLeavesTheButtons) {
  struct Case {
    const char* field;
    const char* button;
    const char* label;
  };
  const Case buttons[] = {{"InputField_输入等级", "Button_一键升级", "一键升级"},
                          {"InputField_输入容量", "Button_兑换容量", "一键兑换"}};
  for (const Case& b : buttons) {
    for (const char* typed : {"-", "1000000", "2147483648", "99999999999", "-2147483649"}) {
      SCOPED_TRACE(std::string(b.button) + " " + typed);
      W().输入的等级 = 37;
      W().输入的容量 = 4;
      const Json before = Store().StateJson();
      const BigInt gold = Gold();
      Open();
      Enter(b.field, typed);
      devlog::StartCapture();
      const Events seen = events_;
      Press(b.button);
      EXPECT_TRUE(Usable(b.button));
      EXPECT_EQ(Label(b.button), b.label);
      EXPECT_EQ(Store().StateJson(), before);
      EXPECT_EQ(Gold(), gold);
      EXPECT_TRUE(Said("输入范围1-999999,只能是整数"));
      EXPECT_EQ(events_.limit, seen.limit);
      CloseWindow();
    }
  }
}

// What the field drops (letters, emoji, spaces) buys nothing, not the default: the info box asks for
// a number. Full-width digits from a Chinese input method are digits.
TEST_F(WarehouseUpgradeTest, InputTheFieldDropsBuysNothingAndFullWidthDigitsAreDigits) {
  struct Case {
    const char* field;
    const char* button;
  };
  const Case buttons[] = {{"InputField_输入等级", "Button_一键升级"},
                          {"InputField_输入容量", "Button_兑换容量"}};
  for (const Case& b : buttons) {
    for (const char* typed : {"abc", "😀", "   "}) {
      SCOPED_TRACE(std::string(b.button) + " \"" + typed + "\"");
      W().输入的等级 = 37;
      W().输入的容量 = 4;
      const Json before = Store().StateJson();
      const BigInt gold = Gold();
      Open();
      Enter(b.field, typed);
      EXPECT_EQ(Field(b.field)->text(), "");
      devlog::StartCapture();
      Press(b.button);
      EXPECT_TRUE(devlog::CapturedContains(std::string("信息框: ") + Mod_方法::k请输入数字));
      EXPECT_TRUE(Usable(b.button));
      EXPECT_EQ(Store().StateJson(), before);
      EXPECT_EQ(Gold(), gold);
      CloseWindow();
    }
  }
  SetGold(Mod_数值::千兆 * 1000);
  W().仓库等级 = 10;
  Open();
  Enter("InputField_输入等级", "１２");
  EXPECT_EQ(Field("InputField_输入等级")->text(), "12");
  Press("Button_一键升级");
  EXPECT_EQ(W().仓库等级, 22);
  CloseWindow();
}

// A level already near the top of 64 bits: the step that would pass it is refused like a number out
// of range, instead of wrapping to a negative level whose negative price would pay the player.
TEST_F(WarehouseUpgradeTest, AStepPastTheLargestLevelIsRefusedNotWrapped) {
  struct Case {
    std::int64_t from;
    const char* typed;
  };
  const Case cases[] = {{kMaxLevel - 10, "100"}, {kMaxLevel, "1"}, {kMaxLevel - 99, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    W().仓库等级 = c.from;
    W().输入的等级 = 5;
    Store().Fun_数据修正();
    const BigInt gold = Gold();
    Open();
    Enter("InputField_输入等级", c.typed);
    devlog::StartCapture();
    Press("Button_一键升级");
    EXPECT_EQ(W().仓库等级, c.from);
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(W().输入的等级, 5);
    EXPECT_TRUE(Said("仓库等级已到上限，无法再升级"));
    EXPECT_TRUE(Usable("Button_一键升级"));
    EXPECT_EQ(Label("Button_一键升级"), "一键升级");
    CloseWindow();
  }
}

// The very top level itself is still a level: reaching it is a matter of gold.
TEST_F(WarehouseUpgradeTest, TheLargestLevelItselfCanBeReachedWhenPaidFor) {
  W().仓库等级 = kMaxLevel - 100;
  Store().Fun_数据修正();
  Open();
  Enter("InputField_输入等级", "100");
  devlog::StartCapture();
  Press("Button_一键升级");
  EXPECT_TRUE(Said("金币不足,请减少升级次数,需要的金币为" + Big(Cost(kMaxLevel))));
  EXPECT_EQ(W().仓库等级, kMaxLevel - 100);
  SetGold(Cost(kMaxLevel));
  DismissBoxes();
  Press("Button_一键升级");
  EXPECT_EQ(W().仓库等级, kMaxLevel);
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(W().最大可派遣, BigInt(kMaxLevel) + 100);
}

TEST_F(WarehouseUpgradeTest, TheTargetLevelIsRefusedOnlyWhereTheSumLeaves64Bits) {
  EXPECT_EQ(Mod_方法::Fun_目标等级(1, 100), 101);
  EXPECT_EQ(Mod_方法::Fun_目标等级(kMaxLevel - 5, 5), kMaxLevel);
  EXPECT_EQ(Mod_方法::Fun_目标等级(kMaxLevel - 5, 6), std::nullopt);
  EXPECT_EQ(Mod_方法::Fun_目标等级(kMaxLevel, std::numeric_limits<std::int32_t>::max()), std::nullopt);
  EXPECT_EQ(Mod_方法::Fun_目标等级(1, -5), -4);
}

// The button shows its busy label until the pause after the action; then the three events go out and
// it is back.
TEST_F(WarehouseUpgradeTest, AfterAnActionTheButtonIsBusyForAMomentThenTheEventsGoOut) {
  struct Case {
    const char* field;
    const char* button;
    const char* busy;
    const char* label;
  };
  const Case cases[] = {{"InputField_输入等级", "Button_一键升级", "升级中……", "一键升级"},
                        {"InputField_输入容量", "Button_兑换容量", "兑换中……", "一键兑换"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Open();
    Enter(c.field, "");
    const Events before = events_;
    Click(Find(c.button));
    EXPECT_EQ(Label(c.button), c.busy);
    EXPECT_FALSE(Usable(c.button));
    EXPECT_EQ(events_.store, before.store + 1);  // the refresh lets the warehouse panel redraw
    EXPECT_EQ(events_.limit, before.limit);
    EXPECT_EQ(events_.details, before.details);
    RunFor(升级仓库窗口::k恢复延迟 + 0.05);
    EXPECT_EQ(Label(c.button), c.label);
    EXPECT_TRUE(Usable(c.button));
    EXPECT_EQ(events_.store, before.store + 2);
    EXPECT_EQ(events_.limit, before.limit + 1);
    EXPECT_EQ(events_.details, before.details + 1);
    CloseWindow();
  }
}

// Closing the window sends the dispatch limit's event. A window taken away within the pause after an
// action (the game screen going) still sends what the action owed, once, and its restore never runs.
TEST_F(WarehouseUpgradeTest, ClosingSendsTheLimitEventAndWhatAnActionStillOwed) {
  Open();
  Events before = events_;
  CloseWindow();
  EXPECT_EQ(events_.limit, before.limit + 1);
  EXPECT_EQ(events_.details, before.details);

  Open();
  Enter("InputField_输入等级", "");
  Click(Find("Button_一键升级"));
  before = events_;
  Window()->node().Destroy();
  Frames(30);
  EXPECT_FALSE(Ui().IsOpen(升级仓库窗口::kPath));
  EXPECT_EQ(events_.store, before.store + 1);
  EXPECT_EQ(events_.limit, before.limit + 1);
  EXPECT_EQ(events_.details, before.details + 1);
  EXPECT_EQ(W().仓库等级, 101);
}

TEST_F(WarehouseUpgradeTest, CapacityIsBoughtForGoldAllOrNothing) {
  struct Case {
    const char* typed;
    int units;
    int short_by;  // gold below the price
  };
  const Case cases[] = {{"", 1, 0}, {"3", 3, 0}, {"3", 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + "/" + std::to_string(c.short_by));
    W().增加容量Ex = 0;
    Store().Fun_数据修正();
    SetGold(Mod_数值::千兆 * c.units - c.short_by);
    Open();
    Enter("InputField_输入容量", c.typed);
    devlog::StartCapture();
    Press("Button_兑换容量");
    if (c.short_by) {
      EXPECT_TRUE(Said("金币不足,请减少兑换容量"));
      EXPECT_EQ(W().增加容量Ex, 0);
      EXPECT_EQ(W().最大容量Ex, 24000);
      EXPECT_EQ(Gold(), Mod_数值::千兆 * c.units - 1);
    } else {
      const BigInt bought = Mod_数值::十兆 * c.units;
      EXPECT_TRUE(Floated("兑换成功"));
      EXPECT_EQ(W().增加容量Ex, bought);
      EXPECT_EQ(W().最大容量Ex, 24000 + bought);  // at once, not from the next level
      EXPECT_EQ(Gold(), 0);
      EXPECT_EQ(Shown("Text_兑换容量"), "兑换容量：" + Big(bought));
      EXPECT_EQ(Shown("Text_仓库容量"), "仓库容量：" + Big(24000 + bought));
    }
    EXPECT_EQ(W().输入的容量, c.units);
    CloseWindow();
  }
}

TEST_F(WarehouseUpgradeTest, ZeroOrFewerUnitsAreRefused) {
  for (const char* typed : {"0", "-2"}) {
    SCOPED_TRACE(typed);
    const BigInt gold = Gold();
    Open();
    Enter("InputField_输入容量", typed);
    devlog::StartCapture();
    Press("Button_兑换容量");
    EXPECT_TRUE(Said("输入的容量不能小于0"));
    EXPECT_EQ(W().增加容量Ex, 0);
    EXPECT_EQ(Gold(), gold);
    EXPECT_TRUE(Usable("Button_兑换容量"));
    EXPECT_EQ(Label("Button_兑换容量"), "一键兑换");
    CloseWindow();
  }
}

// The last entries come back in the fields, refused ones too, unless they are what an empty field
// means anyway.
TEST_F(WarehouseUpgradeTest, TheFieldsRememberTheLastEntryButNotTheDefaults) {
  struct Case {
    const char* levels;
    const char* units;
    const char* shown_levels;
    const char* shown_units;
  };
  const Case cases[] = {{"37", "5", "37", "5"}, {"100", "1", "", ""}, {"-3", "-4", "-3", "-4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    SetGold(0);
    Open();
    Enter("InputField_输入等级", c.levels);
    Press("Button_一键升级");
    DismissBoxes();
    Enter("InputField_输入容量", c.units);
    Press("Button_兑换容量");
    CloseWindow();
    Open();
    EXPECT_EQ(Field("InputField_输入等级")->text(), c.shown_levels);
    EXPECT_EQ(Field("InputField_输入容量")->text(), c.shown_units);
    CloseWindow();
  }
}

TEST_F(WarehouseUpgradeTest, TheHelpButtonsShowTheirTextsAsTheyStand) {
  Open();
  devlog::StartCapture();
  Press("Button_一键升级_提示");
  EXPECT_TRUE(
      devlog::CapturedContains("信息框: 自定义升级等级，在左边的输入框单击，输入你要升级的等级，输入范围"
                               "<color=red>1-999999</color>，只能是整数"));
  EXPECT_TRUE(devlog::CapturedContains("努力提高等级，召唤矿车大军！！！"));
  DismissBoxes();
  Press("Button_兑换容量_提示");
  EXPECT_TRUE(devlog::CapturedContains(
      "信息框: 自定义兑换容量，1000兆金币 == 10兆立方米的容量，在左边的输入框单击，输入你要兑换的容量，"
      "输入范围<color=red>1-999999</color>兆，只能是整数，如果当前需兑换10兆容量，但是只能有5兆的金币，"
      "那么最终他也会兑换，只不过是兑换了5兆。"));
}

class WarehouseBoostTest : public WarehouseUpgradeTest {
 protected:
  static Zdy_广告信息& Ad() { return 广告().Fun_获取广告信息(升级仓库窗口::k广告键); }
  void Answered() { Frames(HeadlessAds::kAnswerFrames + 3); }
  // The cool-down over, as if five minutes had passed.
  static void CoolDownOver() { Ad().时间戳 = 0; }
};

// Half the whole capacity on top, for good, rounded down; the next boost takes half of that larger
// capacity, so boosts compound.
TEST_F(WarehouseBoostTest, EachBoostAddsHalfTheCapacityAndBoostsCompound) {
  W().增加容量Ex = 1;  // an odd capacity: the half unit is lost
  Store().Fun_数据修正();
  BigInt capacity = W().最大容量Ex;
  ASSERT_EQ(capacity, 24001);
  Open();
  for (int boost = 0; boost < 3; ++boost) {
    SCOPED_TRACE(boost);
    const Events before = events_;
    devlog::StartCapture();
    Press("Button_增加十分之一");
    Answered();
    EXPECT_TRUE(Floated("容量永久增加" + Big(capacity / 2)));
    capacity += capacity / 2;
    EXPECT_EQ(W().最大容量Ex, capacity);
    EXPECT_EQ(W().最大容量Ex, Store().Fun_升级增加容量(W().仓库等级));
    EXPECT_EQ(Shown("Text_仓库容量"), "仓库容量：" + Big(capacity));
    EXPECT_EQ(Shown("Text_兑换容量"), "兑换容量：" + Big(capacity - 24000));
    EXPECT_GE(events_.limit, before.limit + 1);
    EXPECT_GE(events_.details, before.details + 1);
    CoolDownOver();
  }
  EXPECT_EQ(capacity, 24001 + 12000 + 18000 + 27000);
}

TEST_F(WarehouseBoostTest, PressedTwiceDuringItsCoolDownTheBoostIsGrantedOnce) {
  Open();
  Press("Button_增加十分之一");
  Answered();
  EXPECT_EQ(W().最大容量Ex, 36000);
  EXPECT_NE(Ad().时间戳, 0);
  Press("Button_增加十分之一");
  Press("Button_增加十分之一");
  Answered();
  EXPECT_EQ(W().最大容量Ex, 36000);
  EXPECT_EQ(W().增加容量Ex, 12000);
}

// The video ends after the window has gone: the grant still lands in the records (and the warehouse
// panel hears of it), and nothing of the closed window runs.
TEST_F(WarehouseBoostTest, AWindowClosedBeforeTheVideoEndsStillReceivesItsGrant) {
  Open();
  Click(Find("Button_增加十分之一"));
  Window()->node().Destroy();
  Frame();
  ASSERT_FALSE(Ui().IsOpen(升级仓库窗口::kPath));
  const Events before = events_;
  Answered();
  Frames(30);
  EXPECT_EQ(W().增加容量Ex, 12000);
  EXPECT_EQ(W().最大容量Ex, 36000);
  EXPECT_EQ(events_.store, before.store + 1);
  EXPECT_EQ(events_.limit, before.limit + 1);
  EXPECT_NE(Ad().时间戳, 0);
  Open();
  EXPECT_EQ(Shown("Text_仓库容量"), "仓库容量：" + Big(36000));
}

// Closed early: nothing granted, a floating text says why, and no cool-down starts, so the player may
// watch again at once.
TEST_F(WarehouseBoostTest, AVideoThatIsClosedEarlyGrantsNothingAndSaysWhy) {
  Hooks().headless_ads.answer = AdAnswer::Close;
  Open();
  devlog::StartCapture();
  Press("Button_增加十分之一");
  Answered();
  EXPECT_EQ(W().增加容量Ex, 0);
  EXPECT_EQ(W().最大容量Ex, 24000);
  EXPECT_TRUE(Floated("未看完视频，没有奖励"));
  EXPECT_EQ(Ad().时间戳, 0);
  Hooks().headless_ads.answer = AdAnswer::Reward;
  Press("Button_增加十分之一");
  Answered();
  EXPECT_EQ(W().增加容量Ex, 12000);
}

// ---- Driver scripts: the real program, opened from the menu, on a prepared save folder.

namespace fs = std::filesystem;
const fs::path kScripts = fs::path(__FILE__).parent_path() / "scripts";

class WarehouseUpgradeScriptsTest : public SavedGameScriptTest {
 protected:
  void Save(const std::string& key, const Json& record) { Write(key, record); }
  void SaveGold(const std::string& gold) {
    Save("Playerinformation", {{"当前山体ID", 0}, {"版本号", 22}, {"金币str", gold}});
  }
  Outcome Play(const std::string& name) { return PlayFile(kScripts / name); }
  Json State(const std::string& file) {
    std::ifstream in(dir_ / file);
    return Json::parse(in)["Warehouseinformation"];
  }
};

TEST_F(WarehouseUpgradeScriptsTest, AHundredLevelsAtOnceARefusalForGoldAndTextThatIsNoNumber) {
  Outcome run = Play("warehouse_upgrade.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json upgraded = State("upgraded.json");
  EXPECT_EQ(upgraded["仓库等级"], 101);
  EXPECT_EQ(upgraded["最大可派遣"], "201");
  EXPECT_EQ(upgraded["输入的等级"], 100);
  Json refused = State("refused.json");
  EXPECT_EQ(refused["仓库等级"], 101);
  EXPECT_EQ(refused["输入的等级"], 999999);
  // Text that is no number leaves even the remembered step alone.
  EXPECT_EQ(State("not_a_number.json"), refused);
}

TEST_F(WarehouseUpgradeScriptsTest, CapacityForGoldAndTheBoostPressedTwiceDuringItsCoolDown) {
  SaveGold("3500000000000000");  // three units and the freight of a few seconds
  Outcome run = Play("warehouse_upgrade_capacity.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json bought = State("bought.json");
  EXPECT_EQ(bought["增加容量Ex"], "30000000000000");
  EXPECT_EQ(bought["最大容量Ex"], "30000000024000");
  Json boosted = State("boosted.json");
  EXPECT_EQ(boosted["增加容量Ex"], "45000000012000");
  EXPECT_EQ(boosted["最大容量Ex"], "45000000036000");
}

TEST_F(WarehouseUpgradeScriptsTest, ALevelAtTheTopOf64BitsIsNeverWrapped) {
  Save("Warehouseinformation", {{"仓库等级", kMaxLevel - 10},
                                {"输入的等级", 0},
                                {"输入的容量", 0},
                                {"超出容量str", "0"},
                                {"已存容量str", "0"},
                                {"最大容量str", "0"},
                                {"增加容量str", "0"}});
  Outcome run = Play("warehouse_upgrade_top_level.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json state = State("top.json");
  EXPECT_EQ(state["仓库等级"], kMaxLevel - 10);
}

}  // namespace
