// The achievements at start-up and in the one-second tick: the day's set checked before the offline ore
// is counted, and seconds online counted from start-up on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "app/game_main.h"
#include "platform/device.h"
#include "platform/frame_loop.h"
#include "platform/headless/headless_device.h"
#include "platform/wall_clock.h"
#include "state/all_stores.h"
#include "support/test_support.h"

namespace {

// The pinned clock, 1 800 000 000, reads 2027-01-15 16:00:00 in a zone eight hours east of UTC.
constexpr std::int64_t kPinned = 1'800'000'000;
constexpr std::int64_t kComingMidnight = kPinned + 8 * 3600;

class AchievementStartupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  void TearDown() override {
    game_.reset();
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    GameTest::TearDown();
  }

  FrameLoop& Loop() { return Mod_单例模式<FrameLoop>::GetInstance(); }
  void Boot() {
    game_ = std::make_unique<Main>(device_);
    game_->Start();
  }
  static float Progress(std::int32_t index) { return 成就().Date.at(index).已完目标; }

  // A saved game of 100 carts of type 1 (load 2 at level 1), last saved at savedAt, with the day's set
  // of the day before: ore dug 500, its midnight at `midnight`.
  void SaveGame(std::int64_t savedAt, const std::string& midnight) {
    WriteFile("Playerinformation.json", R"({"Playerinformation": {"版本号": 22, "金币str": "1000"}})");
    WriteFile("Dispatchinformation1.json",
              R"({"Dispatchinformation1": {"0": {"总派遣数量": 0}, "1": {"总派遣数量": 100}}})");
    WriteFile("guajixinxi.json", R"({"guajixinxi": {"挂机奖励str": "0", "未领取奖励str": "0",
              "每秒收益str": "1000", "下线时间": )" +
                                     std::to_string(savedAt) + "}}");
    WriteFile("Achievementinformation.json", R"({"Achievementinformation": {"1": {"成就奖励": 7000,
              "成就名称": "挖矿", "成就目标": 10000, "成就详情": "", "是否领取奖励": false, "已完目标": 500}},
              "下一个凌晨相差的时间": ")" + midnight +
                                                 "\"}");
  }

  HeadlessDevice device_;
  std::unique_ptr<Main> game_;
  std::optional<std::string> savedTz_;
};

TEST_F(AchievementStartupTest, OfflineOreCountsOnceIntoTheSetOfTheDayTheGameStarts) {
  struct Case {
    const char* what;
    std::string midnight;
    float dug;
  };
  // Away ten minutes: 10 trips of 100 carts of load 2 is 2000 ore.
  const Case cases[] = {
      {"the absence spanned midnight: the old set's ore is gone", "2027-01-15T00:00:00", 2000},
      {"the same day: added to what was dug", "2027-01-16T00:00:00", 2500},
  };
  for (const Case& c : cases) {
    SaveGame(kPinned - 600, c.midnight);
    Boot();
    ASSERT_EQ(挂机().Date.挂机奖励, BigInt(2000)) << c.what;
    EXPECT_EQ(Progress(成就_挖矿), c.dug) << c.what;
    EXPECT_EQ(成就().下一个凌晨的时间, kComingMidnight) << c.what;
    // Only once: the next second's check finds the same day.
    Loop().RunFor(1.5);
    EXPECT_EQ(Progress(成就_挖矿), c.dug) << c.what;
    game_.reset();
    Restart(kPinned);
  }
}

TEST_F(AchievementStartupTest, SecondsOnlineCountFromStartUpAndStopAtTheTarget) {
  Boot();
  EXPECT_EQ(Progress(成就_在线), 0);
  Loop().RunFor(10.5);
  EXPECT_EQ(Progress(成就_在线), 10);
  Loop().RunFor(2000);
  EXPECT_EQ(Progress(成就_在线), 1800);
}

TEST_F(AchievementStartupTest, TheSecondThatPassesMidnightCountsIntoTheNewSet) {
  Boot();
  Loop().RunFor(3.5);
  ASSERT_EQ(Progress(成就_在线), 3);
  // The clock jumps to a moment before midnight that the next tick passes.
  Mod_单例模式<WallClock>::GetInstance().Advance(static_cast<double>(kComingMidnight - kPinned) - 4.0);
  Loop().RunFor(1.0);
  EXPECT_EQ(成就().下一个凌晨的时间, kComingMidnight + 86400);
  EXPECT_EQ(Progress(成就_在线), 1);
}

}  // namespace
