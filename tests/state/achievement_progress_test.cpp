// Progress towards the day's achievements: any amount, never past the target, always a finite float that
// survives a save.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/dev_log.h"
#include "state/all_stores.h"
#include "support/test_support.h"

namespace {

class AchievementProgressTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    成就().Fun_刷新成就();
  }
  static Zdy_成就信息& Record(std::int32_t index) { return 成就().Date.at(index); }
};

BigInt Pow10(unsigned n) {
  return boost::multiprecision::pow(BigInt(10), n);
}

TEST_F(AchievementProgressTest, AmountsAddUpToTheTargetAndStopThere) {
  const float big = std::numeric_limits<float>::max();
  struct Case {
    const char* what;
    float target;
    float progress;
    BigInt amount;
    float expected;
  };
  const Case cases[] = {
      {"a plain add", 100, 10, 5, 15},
      {"one short of the target", 100, 10, 89, 99},
      {"exactly to the target", 100, 10, 90, 100},
      {"past the target", 100, 10, 91, 100},
      {"nothing", 100, 10, 0, 10},
      {"a negative amount takes nothing away", 100, 10, -50, 10},
      {"a fraction of progress: one more reaches past it", 100, 99.5f, 1, 100},
      {"already at the target", 100, 100, 7, 100},
      {"beyond the target stays where it was", 100, 250, 7, 250},
      {"the size of a late game's income", 10000, 0, Pow10(300), 10000},
      {"more than a double holds", 10000, 3, Pow10(400), 10000},
      {"beyond a float on the largest target", big, 0, Pow10(39), big},
      {"within a float on the largest target", big, 0, Pow10(38), 1e38f},
      {"above 2^24, where a float rounds", 1e9f, 16777216, 1, 16777216},
  };
  for (const Case& c : cases) {
    Zdy_成就信息& r = Record(成就_收益);
    r.成就目标 = c.target;
    r.已完目标 = c.progress;
    成就().Fun_增加进度(成就_收益, c.amount);
    EXPECT_EQ(r.已完目标, c.expected) << c.what;
    EXPECT_TRUE(std::isfinite(r.已完目标)) << c.what;
  }
}

TEST_F(AchievementProgressTest, OnlyTheNamedAchievementMoves) {
  成就().Fun_增加进度(成就_挖矿, 300);
  for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(Record(i).已完目标, i == 成就_挖矿 ? 300 : 0) << i;
  // An index outside the set, and a store never loaded, have nothing to add to.
  成就().Fun_增加进度(9, 1);
  EXPECT_FALSE(成就().Date.contains(9));
  成就().Date.clear();
  成就().Fun_增加进度(成就_挖矿, 1);
  EXPECT_TRUE(成就().Date.empty());
}

TEST_F(AchievementProgressTest, AHugeAmountSavesAndLoadsBackAsTheSameSet) {
  // Unbounded, the float would be infinity, saved as null, and the next start would find the file
  // unreadable and hand out a fresh set with new rewards.
  成就().Fun_增加进度(成就_收益, Pow10(300));
  成就().Fun_增加进度(成就_挖矿, Pow10(300) * 7);
  Json before = 成就().StateJson()["Date"];
  成就().Fun_存储数据();
  Json file = Json::parse(ReadFile("Achievementinformation.json"));
  EXPECT_EQ(file["Achievementinformation"]["2"]["已完目标"], 10000);
  Mod_单例模式<Date_成就信息>::ResetInstance();
  devlog::StartCapture();
  成就().Fun_初始化();
  EXPECT_FALSE(devlog::CapturedContains("成就数据读取错误!"));
  EXPECT_EQ(成就().StateJson()["Date"], before);
}

}  // namespace
