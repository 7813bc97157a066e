// What the scene counts towards the day's achievements: carts bought, ore dug by visible and hidden
// carts, gold from the merchants' sales and the open-air sell-all; and what it must not count.
#include "scene/dispatch_scene.h"
#include "scene/open_air_window.h"
#include "scene/site_panels_fixture.h"
#include "services/rewarded_ads.h"
#include "state/achievements.h"
#include "state/carts.h"
#include "state/dispatch.h"
#include "state/merchants.h"

namespace {

class AchievementCountingTest : public SitePanelsTest {
 protected:
  void SetUp() override {
    SitePanelsTest::SetUp();
    // Targets out of reach, so that every count shows in full.
    for (auto& [index, record] : Set().Date) record.成就目标 = 1e9f;
  }

  static Date_成就信息& Set() { return Mod_单例模式<Date_成就信息>::GetInstance(); }
  static float Progress(std::int32_t index) { return Set().Date.at(index).已完目标; }
  static Date_派遣信息& Fleet() { return Mod_单例模式<Date_派遣信息>::GetInstance(); }
  static void InService(std::int32_t id, std::int64_t n) { Fleet().Dict[id].总派遣数量 = n; }
  static void Buy(std::int32_t id, std::int64_t n) {
    Event_派遣人物 e;
    e.矿车信息 = &Mod_单例模式<Date_矿车信息>::GetInstance().Date[id];
    e.是否新增 = true;
    e.派遣数量 = n;
    Bus().Send(e);
  }
  static float Dug() { return Sites().Dict[0].已挖取Ex.convert_to<float>(); }
};

TEST_F(AchievementCountingTest, OnlyCartsBoughtCountAsDispatched) {
  InService(0, 30);
  InService(1, 250);  // visible and hidden carts, all rebuilt onto the road at start-up
  Make("UI/场景页面/派遣");
  EXPECT_EQ(Progress(成就_派遣), 0);
  Buy(1, 7);
  Buy(0, 2);
  EXPECT_EQ(Progress(成就_派遣), 9);
  Fleet().Fun_出售矿车(1, 40);  // selling carts takes nothing back
  Main::Fun_存档补偿();         // nor does a gift of carts add any
  Frame();
  EXPECT_EQ(Progress(成就_派遣), 9);
  Set().Date.at(成就_派遣).成就目标 = 100;
  Buy(1, 1000);
  EXPECT_EQ(Progress(成就_派遣), 100);
}

TEST_F(AchievementCountingTest, EveryDigCountsItsLoadOnceVisibleOrHidden) {
  struct Case {
    const char* what;
    std::int64_t inService;
  };
  // Only visible carts; visible and hidden; and the mountain's dug amount is the reference, since
  // every dig credits it.
  const Case cases[] = {{"visible only", 60}, {"visible and hidden", 350}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InService(0, 0);
    InService(1, c.inService);
    Sites().Dict[0].已挖取Ex = 0;
    Set().Date.at(成就_挖矿).已完目标 = 0;
    Player().Date.SetGoldSilently(BigInt(1) << 100);
    Node* fleet = Make("UI/场景页面/派遣");
    RunFor(40);
    ASSERT_GT(Dug(), 0);
    EXPECT_EQ(Progress(成就_挖矿), Dug());
    fleet->Destroy();
    Frame();
  }
  EXPECT_EQ(Progress(成就_死亡), 0);
}

TEST_F(AchievementCountingTest, MerchantSalesCountTheirGold) {
  Player().Date.SetGoldSilently(BigInt(1000));
  auto& m = Mod_单例模式<Date_商人信息>::GetInstance().Date;
  m.出售时间 = 6.0f;
  m.出售价格 = 5;
  m.出售数量 = 10;
  m.商人数量 = 10;
  m.额外出货效率 = 1;  // 100 per interval
  Store().Date.SetStoredSilently(BigInt(250));
  Make("UI/场景页面/菜单页面");
  RunFor(6.2);
  EXPECT_EQ(Progress(成就_收益), 500);
  RunFor(12);  // 100 more, then the last 50
  EXPECT_EQ(Progress(成就_收益), 1250);
  RunFor(12);  // empty sales earn nothing
  EXPECT_EQ(Progress(成就_收益), 1250);
  EXPECT_EQ(Progress(成就_挖矿), 0);
}

TEST_F(AchievementCountingTest, SellingTheOpenAirPileCountsButBringingItInDoesNot) {
  Guang::Fun_创建(Engine());
  Frames(6);
  auto& w = Store().Date;
  w.SetStoredSilently(w.最大容量Ex - 600);
  w.超出容量Ex = 2000;
  Ui().ShowPanel<露天仓库窗口>();
  Frames(3);
  Press("Button_正常提取");
  DismissBoxes();
  EXPECT_EQ(Progress(成就_收益), 0);
  EXPECT_EQ(Progress(成就_挖矿), 0);
  ASSERT_GT(w.超出容量Ex, 0);
  BigInt pile = w.超出容量Ex;
  if (!Ui().IsOpen(露天仓库窗口::kPath)) {
    Ui().ShowPanel<露天仓库窗口>();
    Frames(3);
  }
  Press("Button_全部出售");
  Frames(10);
  EXPECT_EQ(Progress(成就_收益), (pile * 5).convert_to<float>());
}

}  // namespace
