// The achievements window: its rows' texts and the progress figures, the claim and its refusals, the
// completed stamp that lets presses through to the claim, a stored reward below zero, midnight
// replacing the set while the window is open, and one refresh timer per row across the pool. Then the
// driver scripts that play it from the menu.
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/wall_clock.h"
#include "state/all_stores.h"
#include "support/script_test.h"
#include "support/window_fixture.h"
#include "ui/mod_methods.h"
#include "windows/achievement_row.h"
#include "windows/achievements_window.h"

namespace {

class AchievementsTest : public WindowTest<成就奖励窗口> {
 protected:
  void Open() { WindowTest::Open(4); }
  static Zdy_成就信息& Record(int index) { return 成就().Date.at(index); }
  static std::string Row(int index) { return "成就奖励模板_" + std::to_string(index); }
  static std::string In(int index, const std::string& control) { return Row(index) + "/" + control; }
  static Node* RowNode(int index) { return Find(Row(index)); }
  static bool Lit(int index, const std::string& image) {
    Node* n = RowNode(index)->FindDescendant(image);
    return n && n->ActiveSelf();
  }
  static std::string RowText(int index, const std::string& control) {
    return TextOf(RowNode(index)->FindDescendant(control));
  }
  static void PressIn(int index, const std::string& control) {
    Click(RowNode(index)->FindDescendant(control));
    Frame();
  }
  static BigInt Gold() { return Player().Date.金币Ex(); }
  static int BoxesShown() {
    int n = 0;
    for (const auto& line : devlog::Captured()) n += line.find("信息框: ") != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(AchievementsTest, OneRowPerAchievementWithItsNameRewardAndProgress) {
  Record(2).成就奖励 = 12345;
  Open();
  ASSERT_EQ(Window()->rows.size(), 5u);
  const char* names[] = {"派遣", "挖矿", "收益", "死亡", "在线"};
  const char* targets[] = {"100", "10000", "10000", "100", "1800"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(RowNode(i), nullptr);
    EXPECT_EQ(RowText(i, "Text_成就"), names[i]);
    EXPECT_EQ(RowText(i, "Text_奖励"), "奖励：" + std::to_string(Record(i).成就奖励) + "￥");
    EXPECT_EQ(RowText(i, "Text_进度"), std::string("进度：0/") + targets[i]);
    EXPECT_FALSE(Lit(i, "Image_红点"));
    EXPECT_FALSE(Lit(i, "Image_已完成"));
  }
  EXPECT_EQ(RowText(2, "Text_奖励"), "奖励：12345￥");
}

TEST_F(AchievementsTest, ProgressIsTheShortestDecimalThatReadsBackAndIsCappedAtTheTarget) {
  struct Case {
    float progress, target;
    const char* shown;
    bool dot;
    float kept;  // the record's progress afterwards
  };
  const Case cases[] = {
      {0, 100, "进度：0/100", false, 0},
      {99.99f, 100, "进度：99.99/100", false, 99.99f},
      {100, 100, "进度：100/100", true, 100},
      {150, 100, "进度：100/100", true, 100},
      {2500.5f, 10000, "进度：2500.5/10000", false, 2500.5f},
      {0.1f, 1800, "进度：0.1/1800", false, 0.1f},
      {16777216, 1e8f, "进度：16777216/100000000", false, 16777216},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Record(0).已完目标 = c.progress;
    Record(0).成就目标 = c.target;
    Open();
    EXPECT_EQ(RowText(0, "Text_进度"), c.shown);
    EXPECT_EQ(Lit(0, "Image_红点"), c.dot);
    EXPECT_EQ(Record(0).已完目标, c.kept);
    CloseWindow();
  }
}

TEST_F(AchievementsTest, TheProgressTextNeverUsesAnExponentNorShowsMinusZero) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {{-0.0f, "0"},           {1e7f, "10000000"}, {1e-3f, "0.001"}, {123456.7f, "123456.7"},
                        {3e10f, "30000000000"}, {-2.5f, "-2.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(成就奖励模板::Fun_进度文本(c.value), c.text);
  }
  // The largest float in full, and it reads back as itself.
  const std::string max = 成就奖励模板::Fun_进度文本(std::numeric_limits<float>::max());
  EXPECT_EQ(max.find_first_of("e."), std::string::npos);
  EXPECT_EQ(std::strtof(max.c_str(), nullptr), std::numeric_limits<float>::max());
}

// A reached achievement pays its reward once: the stamp covers the claim button but the press still
// reaches it, and the second claim pays nothing and says nothing. The red dot stays lit.
TEST_F(AchievementsTest, AReachedAchievementPaysOnceAndTheSecondPressReachesTheButtonUnderTheStamp) {
  Record(0).成就奖励 = 12345;
  Record(0).已完目标 = 150;
  const BigInt gold = Gold();
  Open();
  devlog::StartCapture();
  PressIn(0, "Button_领取成就奖励");
  EXPECT_EQ(Gold(), gold + 12345);
  EXPECT_TRUE(Record(0).是否领取奖励);
  EXPECT_TRUE(Said("恭喜获得奖励 12345￥"));
  EXPECT_TRUE(Lit(0, "Image_已完成"));
  EXPECT_TRUE(Lit(0, "Image_红点"));
  DismissBoxes();

  devlog::StartCapture();
  const size_t clicks = Played().size();
  Node* hit = Click(RowNode(0)->FindDescendant("Button_领取成就奖励"));
  Frame();
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name(), "Button_领取成就奖励");
  EXPECT_GT(Played().size(), clicks);  // the claim's sound: the press arrived
  EXPECT_EQ(Gold(), gold + 12345);
  EXPECT_EQ(BoxesShown(), 0);
}

TEST_F(AchievementsTest, AClaimBeforeTheTargetIsRefusedAndChangesNothing) {
  for (float progress : {0.0f, 99.99f}) {
    SCOPED_TRACE(progress);
    Record(1).已完目标 = progress;
    const BigInt gold = Gold();
    Open();
    devlog::StartCapture();
    PressIn(1, "Button_领取成就奖励");
    EXPECT_TRUE(Said("还没有到达领取的条件哦!"));
    EXPECT_EQ(Gold(), gold);
    EXPECT_FALSE(Record(1).是否领取奖励);
    EXPECT_FALSE(Lit(1, "Image_已完成"));
    CloseWindow();
  }
}

TEST_F(AchievementsTest, TheDetailsButtonShowsTheDescriptionUnchanged) {
  Open();
  devlog::StartCapture();
  PressIn(1, "Button_详情");
  EXPECT_TRUE(Said("挖取的矿石数量，包括挂机挖取的矿石"));
}

// A reward below zero in memory pays nothing, rather than taking gold.
TEST_F(AchievementsTest, ANegativeStoredRewardPaysNothing) {
  Record(4).成就奖励 = -500;
  Record(4).已完目标 = 1800;
  const BigInt gold = Gold();
  Open();
  EXPECT_EQ(RowText(4, "Text_奖励"), "奖励：0￥");
  devlog::StartCapture();
  PressIn(4, "Button_领取成就奖励");
  EXPECT_EQ(Gold(), gold);
  EXPECT_TRUE(Record(4).是否领取奖励);
  EXPECT_TRUE(Said("恭喜获得奖励 0￥"));
}

// Midnight passes with the window open: within a second the rows are made again for the new set, and
// a claim pays the new record, not the old one.
TEST_F(AchievementsTest, MidnightWithTheWindowOpenRebuildsTheRowsForTheNewSet) {
  Record(0).已完目标 = 100;
  Record(0).是否领取奖励 = true;
  Open();
  ASSERT_TRUE(Lit(0, "Image_已完成"));
  const double toMidnight = static_cast<double>(成就().下一个凌晨的时间 - Mod_方法::Fun_获取时间戳(true));
  Mod_单例模式<WallClock>::GetInstance().Advance(toMidnight + 0.5);
  RunFor(1.1);
  ASSERT_EQ(Window()->rows.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(RowNode(i), nullptr);
    EXPECT_EQ(RowText(i, "Text_奖励"), "奖励：" + std::to_string(Record(i).成就奖励) + "￥");
    EXPECT_FALSE(Lit(i, "Image_已完成"));
  }
  EXPECT_EQ(RowText(0, "Text_进度"), "进度：0/100");
  EXPECT_FALSE(Record(0).是否领取奖励);

  Record(0).已完目标 = 100;
  const BigInt gold = Gold();
  RunFor(1.1);
  EXPECT_TRUE(Lit(0, "Image_红点"));
  PressIn(0, "Button_领取成就奖励");
  EXPECT_EQ(Gold(), gold + Record(0).成就奖励);
  EXPECT_TRUE(Lit(0, "Image_已完成"));
}

// Each row ticks once a second on one timer: binding a row again drops its old timer, and rows parked
// in the pool and handed out again tick once each, so opening and closing leaves no timer behind.
TEST_F(AchievementsTest, EachRowHasOneRefreshTimerAcrossRebindsAndThePool) {
  const size_t idle = Loop().PendingCount();
  Open();
  const size_t open = Loop().PendingCount();
  EXPECT_EQ(open, idle + 6);  // five rows and the window's own check
  for (成就奖励模板* row : Window()->rows.Rows()) row->Fun_初始化(0);
  EXPECT_EQ(Loop().PendingCount(), open);
  CloseWindow();
  EXPECT_EQ(Loop().PendingCount(), idle);
  for (int cycle = 0; cycle < 3; ++cycle) {
    Open();
    EXPECT_EQ(Loop().PendingCount(), open);
    CloseWindow();
  }
  EXPECT_EQ(Loop().PendingCount(), idle);
}

// The rows back from the pool are bound to their own index again, whatever they showed before.
TEST_F(AchievementsTest, RowsFromThePoolShowTheirNewAchievement) {
  Open();
  CloseWindow();
  Record(3).成就奖励 = 7777;
  Open();
  EXPECT_EQ(RowText(3, "Text_成就"), "死亡");
  EXPECT_EQ(RowText(3, "Text_奖励"), "奖励：7777￥");
}

// ---------------------------------------------------------------- driver scripts

class AchievementsScriptsTest : public SavedGameScriptTest {
 protected:
  Outcome Play(const std::string& name) { return PlayFile(path(__FILE__).parent_path() / "scripts" / name); }
  // The day's set as the game saves it, running out `secondsLeft` after the game's clock starts.
  void WriteSet(const Json& table, std::int64_t secondsLeft) {
    const std::time_t midnight = 1'800'000'000 + secondsLeft;
    std::tm local{};
    localtime_r(&midnight, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    std::ofstream(dir_ / "saves" / "Achievementinformation.json")
        << Json{{"Achievementinformation", table}, {"下一个凌晨相差的时间", text}}.dump();
  }
  static Json Achievement(const char* name, const char* about, float target, int reward, float done,
                          bool claimed) {
    return {{"成就奖励", reward}, {"成就名称", name},        {"成就目标", target},
            {"成就详情", about},  {"是否领取奖励", claimed}, {"已完目标", done}};
  }
  Json Set(float dispatched, bool claimed) {
    return {{"0", Achievement("派遣", "派遣任意一款矿车算一次", 100, 12345, dispatched, claimed)},
            {"1", Achievement("挖矿", "挖取的矿石数量，包括挂机挖取的矿石", 10000, 8000, 2500.5f, false)},
            {"2", Achievement("收益", "出售矿石获得的收益", 10000, 6000, 0, false)},
            {"3", Achievement("死亡", "在山神发怒下毁灭的矿车", 100, 5000, 0, false)},
            {"4", Achievement("在线", "在线时间 秒为单位", 1800, 19999, 0, false)}};
  }
  static const Json& Achieved(const Json& s, int i) {
    return s["Achievementinformation"]["Date"][std::to_string(i)];
  }
};

TEST_F(AchievementsScriptsTest, TheTextsAClaimAndASecondClaimFromTheMenu) {
  WritePlayer("9000000000000000");
  WriteSet(Set(150, false), 3600);
  Outcome run = Play("achievements_claim.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json before = State("before.json"), after = State("after.json"), again = State("again.json");
  EXPECT_EQ(Gold(after) - Gold(before), 12345);
  EXPECT_TRUE(Achieved(after, 0)["是否领取奖励"].get<bool>());
  EXPECT_EQ(Achieved(after, 0)["已完目标"], 100);
  EXPECT_EQ(Gold(again), Gold(after));
}

TEST_F(AchievementsScriptsTest, MidnightPassingWithTheWindowOpenShowsTheNewDay) {
  WritePlayer("9000000000000000");
  WriteSet(Set(100, true), 8);
  Outcome run = Play("achievements_midnight.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json before = State("before.json"), after = State("after.json");
  std::ifstream in(dir_ / "ui.json");
  const std::string ui(std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(Achieved(before, 0)["是否领取奖励"].get<bool>());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(Achieved(after, i)["是否领取奖励"].get<bool>());
    // The new day's set counts from midnight on: the carts keep digging and the seconds online go on.
    if (i == 0 || i == 3) {
      EXPECT_EQ(Achieved(after, i)["已完目标"], 0);
    }
    if (i == 4) {
      EXPECT_LE(Achieved(after, i)["已完目标"].get<double>(), 8);
    }
    const int reward = Achieved(after, i)["成就奖励"];
    EXPECT_GE(reward, 5000);
    EXPECT_LE(reward, 19999);
    EXPECT_NE(ui.find("奖励：" + std::to_string(reward) + "￥"), std::string::npos) << "row " << i;
  }
}

}  // namespace
