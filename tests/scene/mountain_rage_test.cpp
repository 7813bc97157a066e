// The mountain's rage on the game screen: announced ahead, the digging carts it destroys (a few at most,
// fewer when nobody is watching, none when they are home), and the pause/continue control.
#include "scene/mountain_rage.h"

#include <algorithm>

#include "scene/cart_run.h"
#include "scene/dispatch_scene.h"
#include "scene/site_panels_fixture.h"
#include "state/achievements.h"
#include "state/dispatch.h"

namespace {

class MountainRageTest : public SitePanelsTest {
 protected:
  void SetUp() override {
    SitePanelsTest::SetUp();
    Player().Date.SetGoldSilently(BigInt(1'000'000'000));
    Make("UI/Game");
    rage_ = Layer(枚举_UI层级::Bot)->FindDescendant("发怒")->GetComponent<山体发怒>();
    ASSERT_NE(rage_, nullptr);
  }
  static Date_派遣信息& Fleet() { return Mod_单例模式<Date_派遣信息>::GetInstance(); }
  static Zdy_山体信息& Site() { return *Mod_单例模式<Date_山体信息>::GetInstance().Fun_当前山体(); }
  static std::int64_t InService() { return Fleet().Fun_派遣数量(1); }
  static float Deaths() {
    auto& set = Mod_单例模式<Date_成就信息>::GetInstance().Date;
    auto it = set.find(成就_死亡);
    return it == set.end() ? 0 : it->second.已完目标;
  }
  static int Digging() {
    int n = 0;
    for (矿车运行模板* cart : Fleet().Dict_显示矿车[1]) n += cart->当前状态() == "挖矿" && cart->是否在忙();
    return n;
  }
  // A press somewhere on the screen: a player is there.
  static void Touch() { Engine().input().Click({700, 1270}); }
  // Runs until the rage is seconds away, the fleet well under way.
  void RunUntilBefore(float seconds) {
    Site().已过时间 = Site().发怒时间 - seconds - 40;
    RunFor(40);
  }

  山体发怒* rage_ = nullptr;
};

TEST_F(MountainRageTest, AnnouncedAheadThenAFewDiggingCartsAreDestroyedAndTheCountStartsAgain) {
  RunUntilBefore(12);
  devlog::StartCapture();
  EXPECT_FALSE(rage_->是否危险());
  RunFor(3);
  EXPECT_TRUE(rage_->是否危险());
  EXPECT_TRUE(devlog::CapturedContains(std::string("飘字: ") + 山体发怒::kWarnText));
  EXPECT_NE(std::find(Played().begin(), Played().end(), "Music/Sound/山体发怒声音"), Played().end());
  Touch();
  const std::int64_t before = InService();
  RunFor(10);  // the strike
  ASSERT_TRUE(Site().是否发怒);
  const std::int64_t lost = before - InService();
  EXPECT_EQ(lost, 山神发怒::kMaxLoss);
  EXPECT_FLOAT_EQ(Deaths(), static_cast<float>(lost));
  EXPECT_EQ(rage_->毁灭总数(), lost);
  Frames(3);
  EXPECT_EQ(Fleet().Dict_显示矿车[1].size(), static_cast<size_t>(InService()));  // off the road too
  RunFor(山神发怒::kRageSeconds + 1);
  EXPECT_FALSE(Site().是否发怒);
  EXPECT_FALSE(rage_->是否危险());
  EXPECT_LT(Site().已过时间, 3);
  EXPECT_TRUE(devlog::CapturedContains(std::string("飘字: ") + 山体发怒::kCalmText));
}

TEST_F(MountainRageTest, CartsCalledHomeBeforeTheStrikeAreSafeAndGoOutAgain) {
  RunUntilBefore(8);
  Press("Button_暂停继续");
  EXPECT_TRUE(rage_->是否暂停());
  EXPECT_EQ(TextOf(Find("Button_暂停继续")->FindDescendant("Text")), "继续");
  EXPECT_EQ(Digging(), 0);
  const std::int64_t before = InService();
  RunFor(20);
  EXPECT_EQ(InService(), before);
  EXPECT_EQ(rage_->毁灭总数(), 0);
  // Held at home: every cart waits to drive up.
  for (矿车运行模板* cart : Fleet().Dict_显示矿车[1]) {
    EXPECT_TRUE(cart->当前状态() == "往山移动" || cart->当前状态() == "往家移动" ||
                cart->当前状态() == "卸货");
  }
  Press("Button_暂停继续");
  EXPECT_FALSE(rage_->是否暂停());
  EXPECT_EQ(TextOf(Find("Button_暂停继续")->FindDescendant("Text")), "暂停");
  RunFor(20);
  EXPECT_GT(Digging(), 0);
}

// Left alone, the mountain takes one cart at most, and none in the next hour of play.
TEST_F(MountainRageTest, AnUnattendedGameLosesOneCartAnHourAtMost) {
  const std::int64_t start = InService();
  RunFor(2 * 3600);
  const std::int64_t lost = start - InService();
  EXPECT_GE(lost, 1);
  EXPECT_LE(lost, 2);  // 2 hours: one cart an hour at most
  EXPECT_EQ(rage_->毁灭总数(), lost);
}

TEST_F(MountainRageTest, NoRageWhileTheSiteIsDugOutOrOffline) {
  Flags().G_是否挖空 = true;
  Site().已过时间 = Site().发怒时间 - 1;
  RunFor(5);
  EXPECT_FALSE(Site().是否发怒);
  EXPECT_FLOAT_EQ(Site().已过时间, Site().发怒时间 - 1);
}

}  // namespace

// The rules by themselves.
TEST(RageRules, HowManyCartsARageMayTake) {
  using namespace 山神发怒;
  struct Case {
    double since_press, since_unattended_loss;
    std::int64_t fleet;
    int most;
  };
  const Case cases[] = {
      {5, 1e9, 100, kMaxLoss},
      {kAwaySeconds - 1, 0, 100, kMaxLoss},  // a player is there
      {kAwaySeconds, 1e9, 100, 1},
      {1e9, kAwayGap, 100, 1},      // nobody: one cart
      {1e9, kAwayGap - 1, 100, 0},  // and not again so soon
      {5, 1e9, kSpared, 0},
      {5, 1e9, kSpared + 2, 2},  // a small fleet is spared
      {1e9, 1e9, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.since_press << " " << c.since_unattended_loss << " " << c.fleet);
    EXPECT_EQ(Fun_损失上限(c.since_press, c.since_unattended_loss, c.fleet), c.most);
  }
}
