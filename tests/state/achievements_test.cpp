// The day's achievements: a new set at every local midnight, with rewards drawn once per set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/dev_log.h"
#include "platform/wall_clock.h"
#include "state/all_stores.h"
#include "support/test_support.h"

namespace {

// The pinned clock, 1 800 000 000, reads 2027-01-15 16:00:00 in a zone eight hours east of UTC.
constexpr std::time_t kPinned = 1'800'000'000;
// The pin falls at 16:00 local time, so midnight is eight hours on, at 1 800 028 800. The 8 is
// what remains of the day and matches the zone's offset only by coincidence.
constexpr std::time_t kComingMidnight = kPinned + 8 * 3600;  // 2027-01-16 00:00:00 local

// The time zone belongs to the whole process, so it is set for each test and put back afterwards;
// otherwise later tests would compute their midnights in this zone.
class AchievementsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    // POSIX counts the offset westwards, so "CST-8" lies eight hours east of UTC.
    setenv("TZ", "CST-8", 1);  // fixed, without daylight saving
    tzset();
  }
  void TearDown() override {
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      // No saved value means TZ was not set at all, so it is removed again.
      unsetenv("TZ");
    }
    tzset();
    GameTest::TearDown();
  }

  static void Advance(double seconds) { Mod_单例模式<WallClock>::GetInstance().Advance(seconds); }

  // Drops the store and initialises it anew, as a fresh start would, so the values come from the
  // file if there is one.
  static Date_成就信息& Reload() {
    Mod_单例模式<Date_成就信息>::ResetInstance();
    成就().Fun_初始化();
    return 成就();
  }

  std::optional<std::string> savedTz_;
};

TEST_F(AchievementsTest, SetRunsOutAtTheComingLocalMidnight) {
  struct Case {
    const char* local;
    double after_pin;
    std::time_t midnight;
  };
  const std::vector<Case> cases = {
      {"16:00:00", 0, kComingMidnight},
      {"23:59:00", 8 * 3600 - 60, kComingMidnight},
      {"23:59:59", 8 * 3600 - 1, kComingMidnight},
      {"00:00:00 the next day", 8 * 3600, kComingMidnight + 86400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.local);
    // Each case pins an absolute time, so the offsets do not add up from case to case. The last
    // one shows that midnight itself already belongs to the new day: its set ends 24 hours later.
    Mod_单例模式<WallClock>::GetInstance().Pin(kPinned + static_cast<std::int64_t>(c.after_pin), nullptr);
    成就().Fun_刷新成就();
    EXPECT_EQ(成就().下一个凌晨的时间, c.midnight);
  }
}

TEST_F(AchievementsTest, SetMadeAt2359EndsOneMinuteLater) {
  Advance(8 * 3600 - 60);
  auto& set = 成就();
  set.Fun_刷新成就();
  EXPECT_EQ(set.下一个凌晨的时间 - static_cast<std::time_t>(kPinned + 8 * 3600 - 60), 60);
  EXPECT_EQ(set.StateJson()["下一个凌晨的时间"], "2027-01-16T00:00:00");
  Advance(59);
  EXPECT_FALSE(set.Fun_检查新的一天());
  // The deadline is inclusive: 23:59:59 is still the old day, 00:00:00 is the new one. The first
  // check moves the deadline on by a day, which is why the repeated check finds nothing to do.
  Advance(1);
  EXPECT_TRUE(set.Fun_检查新的一天());
  EXPECT_EQ(set.下一个凌晨的时间, kComingMidnight + 86400);
  EXPECT_FALSE(set.Fun_检查新的一天());
}

TEST_F(AchievementsTest, NewSetHasTheFiveTargets) {
  auto& set = 成就();
  set.Fun_刷新成就();
  struct Row {
    const char* name;
    const char* detail;
    float target;
  };
  const std::vector<Row> rows = {
      {"派遣", "派遣任意一款矿车算一次", 100}, {"挖矿", "挖取的矿石数量，包括挂机挖取的矿石", 10000},
      {"收益", "出售矿石获得的收益", 10000},   {"死亡", "在山神发怒下毁灭的矿车", 100},
      {"在线", "在线时间 秒为单位", 1800},
  };
  ASSERT_EQ(set.Date.size(), rows.size());
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(rows.size()); ++i) {
    SCOPED_TRACE(i);
    const auto& r = set.Date.at(i);
    EXPECT_EQ(r.成就名称, rows[i].name);
    EXPECT_EQ(r.成就详情, rows[i].detail);
    EXPECT_FLOAT_EQ(r.成就目标, rows[i].target);
    EXPECT_FALSE(r.是否领取奖励);
    EXPECT_FLOAT_EQ(r.已完目标, 0);
  }
}

TEST_F(AchievementsTest, RewardsLieFrom5000To19999AndDifferPerRecord) {
  auto& set = 成就();
  int lowest = 1 << 30, highest = 0;
  bool differ = false;
  // 400 sets of five records give 2000 draws. If they are uniform over 15 000 values, all of them
  // miss the lowest hundred with a chance of about (149/150)^2000, or two in a million.
  for (int day = 0; day < 400; ++day) {
    set.Fun_刷新成就();
    for (const auto& [i, r] : set.Date) {
      lowest = std::min(lowest, r.成就奖励);
      highest = std::max(highest, r.成就奖励);
      differ = differ || r.成就奖励 != set.Date.at(0).成就奖励;
    }
  }
  EXPECT_GE(lowest, 5000);
  EXPECT_LE(highest, 19999);
  EXPECT_LT(lowest, 5100);  // 2000 draws reach both ends of the range
  EXPECT_GT(highest, 19900);
  EXPECT_TRUE(differ);
}

TEST_F(AchievementsTest, LoadedSetKeepsItsValues) {
  auto& set = Reload();  // no file: a fresh set, no complaint
  EXPECT_FALSE(devlog::CapturedContains("成就数据读取错误!"));
  set.Date.at(1).已完目标 = 2500;
  set.Date.at(4).是否领取奖励 = true;
  // Taken before the save, with progress and a claimed flag that a fresh set would not have, so a
  // silently replaced set cannot pass the comparison below.
  auto saved = set.StateJson()["Date"];
  set.Fun_存储数据();
  Json file = Json::parse(ReadFile("Achievementinformation.json"));
  // The file's key speaks of a difference but holds the midnight itself; the remaining seconds are
  // worked out at load, here 8 h - 1 h = 25 200.
  EXPECT_EQ(file["下一个凌晨相差的时间"], "2027-01-16T00:00:00");

  Advance(3600);
  auto& loaded = Reload();
  EXPECT_EQ(loaded.StateJson()["Date"], saved);
  EXPECT_EQ(loaded.下一个凌晨的时间, kComingMidnight);
  EXPECT_DOUBLE_EQ(loaded.相差的时间, 7 * 3600);
  EXPECT_TRUE(devlog::CapturedContains("距离下一个凌晨相差的时间25200"));
  EXPECT_FALSE(devlog::CapturedContains("成就数据读取错误!"));
}

TEST_F(AchievementsTest, SetLoadedAfterItsMidnightWaitsForTheCheck) {
  成就().Fun_刷新成就();
  int reward = 成就().Date.at(0).成就奖励;
  成就().Fun_存储数据();
  Advance(3 * 86400);
  auto& loaded = Reload();
  EXPECT_EQ(loaded.Date.at(0).成就奖励, reward);  // loading alone keeps yesterday's set
  EXPECT_LT(loaded.相差的时间, 0);
  EXPECT_TRUE(loaded.Fun_检查新的一天());
  // The clock now reads 16:00 on 18 January, so one check goes straight to the midnight of the
  // 19th instead of stepping through the missed days.
  EXPECT_EQ(loaded.下一个凌晨的时间, kComingMidnight + 3 * 86400);
}

TEST_F(AchievementsTest, UnreadableFileGivesAFreshSet) {
  const std::string table = R"({"0": {"成就奖励": 6000, "成就名称": "派遣"}})";
  const std::vector<std::pair<const char*, std::string>> files = {
      {"not JSON", "{"},
      {"no midnight", R"({"Achievementinformation": )" + table + "}"},
      {"midnight not a date",
       R"({"Achievementinformation": )" + table + R"(, "下一个凌晨相差的时间": "tomorrow"})"},
      {"midnight with trailing text",
       R"({"Achievementinformation": )" + table + R"(, "下一个凌晨相差的时间": "2027-01-16T00:00:00Z"})"},
      {"reward not a number", R"({"Achievementinformation": {"0": {"成就奖励": "lots"}},
                                   "下一个凌晨相差的时间": "2027-01-16T00:00:00"})"},
  };
  for (const auto& [what, text] : files) {
    SCOPED_TRACE(what);
    // Starting the capture again discards the previous case's message, so each file has to produce
    // its own.
    devlog::StartCapture();
    WriteFile("Achievementinformation.json", text);
    auto& set = Reload();
    EXPECT_TRUE(devlog::CapturedContains("成就数据读取错误!"));
    EXPECT_EQ(set.Date.size(), 5u);  // the file held one record
    EXPECT_EQ(set.下一个凌晨的时间, kComingMidnight);
  }
}

}  // namespace
