// Offline earnings at start-up: the absence measured from the last save, turned into unclaimed ore.
#include <gtest/gtest.h>

#include "platform/dev_log.h"
#include "platform/wall_clock.h"
#include "state/all_stores.h"
#include "support/test_support.h"

namespace {

// The clock must read this when a test begins: the new-game test advances it by 50 and expects
// exactly this plus 50 in the saved file.
constexpr std::int64_t kPinned = 1'800'000'000;

class OfflineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    矿车().Fun_初始化();
    派遣().Fun_初始化();  // a new game's fleet: one trip carries 200 m³
  }

  // Plays a restart: the singleton is reset and initialised again, so state that was not saved
  // first is gone. The fleet is left as it is.
  static Date_挂机信息& Reload() {
    Mod_单例模式<Date_挂机信息>::ResetInstance();
    挂机().Fun_初始化();
    return 挂机();
  }

  // The game saves, stays closed for `seconds` and starts again.
  static Date_挂机信息& AwayFor(double seconds) {
    // Saving stamps 下线时间 from the clock, so it has to come before the advance; the other way round
    // the absence would measure as zero.
    挂机().Fun_存储数据();
    Mod_单例模式<WallClock>::GetInstance().Advance(seconds);
    devlog::StartCapture();
    return Reload();
  }
};

TEST_F(OfflineTest, NewGameEarnsNothingAndSaysNothing) {
  auto& offline = Reload();
  EXPECT_FALSE(devlog::CapturedContains("信息框:"));
  EXPECT_EQ(offline.Date.每秒收益, 1000);
  EXPECT_EQ(offline.Date.未领取奖励, 0);
  Mod_单例模式<WallClock>::GetInstance().Advance(50);
  offline.Fun_存储数据();
  EXPECT_EQ(offline.Date.下线时间, kPinned + 50);
  EXPECT_EQ(Json::parse(ReadFile("guajixinxi.json"))["guajixinxi"]["下线时间"], kPinned + 50);
}

TEST_F(OfflineTest, AbsenceTurnsIntoWholeMinutesOfFleetLoad) {
  struct Case {
    double away;
    std::int64_t counted;  // 挂机时间
    int reward;
    const char* said;  // the start of the info box
  };
  // The reward is whole minutes times the fleet's 200: 179 s gives 2 * 200 = 400, and 28800 s
  // gives 480 * 200 = 96000. The message keeps the real absence even where the counted time is 0
  // or capped.
  const std::vector<Case> cases = {
      {99, 0, 0, "本次挂机99秒 获得奖励0m³"},
      {100, 100, 200, "本次挂机100秒 获得奖励200m³"},
      {179, 179, 400, "本次挂机179秒 获得奖励400m³"},  // two whole minutes
      {28800, 28800, 96000, "本次挂机28800秒 获得奖励9.60万m³"},
      {259200, 28800, 96000, "本次挂机259200秒 获得奖励9.60万m³"},  // three days, capped at 8 hours
      {-500, 0, 0, "本次挂机0秒 获得奖励0m³"},                      // the clock went back: no absence
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.away);
    // Removes the previous case's save, so that its unclaimed ore does not carry over into this
    // one.
    挂机().Fun_删除数据();
    // Set in memory only; the save at the start of AwayFor carries it across the restart.
    Reload().Date.未领取奖励 = 1234;  // unclaimed ore of earlier absences
    auto& offline = AwayFor(c.away);
    EXPECT_EQ(offline.Date.挂机时间, c.counted);
    EXPECT_EQ(offline.Date.挂机奖励, c.reward);
    EXPECT_EQ(offline.Date.未领取奖励, 1234 + c.reward);
    EXPECT_EQ(offline.Date.每秒收益, 1000);
    EXPECT_TRUE(devlog::CapturedContains(std::string("信息框: ") + c.said));
  }
}

TEST_F(OfflineTest, MessageIsTheWholeText) {
  Reload();
  AwayFor(100);
  EXPECT_TRUE(devlog::CapturedContains(
      "信息框: 本次挂机100秒 获得奖励200m³ "
      "挂机时间低于100秒不计算在挂机范围内，最多获取8小时的挂机奖励，离线挖取的矿石不在计算到已挖取里面，"
      "也就是那个山还是得在线挖，请前往挂机奖励窗口领取奖励"));
  EXPECT_TRUE(devlog::CapturedContains("每秒收益1000"));
  EXPECT_TRUE(devlog::CapturedContains("挂机奖励200"));
}

TEST_F(OfflineTest, AbsencesAddUpUntilClaimed) {
  Reload();
  AwayFor(100);
  auto& offline = AwayFor(259200);
  // 挂机奖励 holds the last absence alone, while 未领取奖励 keeps the sum.
  EXPECT_EQ(offline.Date.挂机奖励, 96000);
  EXPECT_EQ(offline.Date.未领取奖励, 200 + 96000);
}

TEST_F(OfflineTest, RewardFollowsTheFleet) {
  Reload();
  派遣().Fun_派遣矿车(0, 50);  // 50 more carts carrying 1 each
  auto& offline = AwayFor(600);
  // 600 s are 10 minutes, and a trip now carries 100 * 2 + 50 * 1 = 250.
  EXPECT_EQ(offline.Date.挂机奖励, 10 * 250);
}

TEST_F(OfflineTest, UnreadableFileLosesTheRecordButStillTells) {
  // One file that does not parse, then two that parse but hold a value of the wrong kind. The last
  // has a readable 未领取奖励 of 5, which must still end as 0.
  const std::vector<std::string> files = {
      "{{{",
      R"({"guajixinxi": {"挂机奖励str": "0", "未领取奖励str": "lots", "每秒收益str": "1000", "下线时间": 1}})",
      R"({"guajixinxi": {"挂机奖励str": "0", "未领取奖励str": "5", "每秒收益str": "1000", "下线时间": "noon"}})",
  };
  for (const auto& text : files) {
    SCOPED_TRACE(text);
    devlog::StartCapture();
    WriteFile("guajixinxi.json", text);
    auto& offline = Reload();
    EXPECT_TRUE(devlog::CapturedContains("挂机数据读取错误!"));
    EXPECT_TRUE(devlog::CapturedContains("信息框: 本次挂机0秒 获得奖励0m³"));
    EXPECT_EQ(offline.Date.未领取奖励, 0);
    // Zero, not the 1000 of a new game: a failed read does not fall back to the new-game record.
    EXPECT_EQ(offline.Date.每秒收益, 0);
    EXPECT_EQ(offline.Date.下线时间, 0);
  }
}

}  // namespace
