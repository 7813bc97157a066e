// The carts on the road: one cart's run cycle, the visible fleet that the dispatch records put on the
// road, and the hidden carts' bulk trips.
#include <algorithm>
#include <vector>

#include "scene/cart_run.h"
#include "scene/dispatch_scene.h"
#include "scene/site_panels_fixture.h"
#include "state/announce.h"
#include "state/carts.h"
#include "state/dispatch.h"

namespace {

// Every strike warning sent, in order.
struct Warnings {
  std::vector<std::string> sent;
  void On(Event_仓库警告& e) { sent.push_back(e.log); }
  int Count(const std::string& log) const {
    return static_cast<int>(std::count(sent.begin(), sent.end(), log));
  }
};

class CartTest : public SitePanelsTest {
 protected:
  void SetUp() override {
    SitePanelsTest::SetUp();
    Bus().Register(&warnings_, &Warnings::On);
    // The road: 400 long, the home end at its bottom.
    road_ = Layer(枚举_UI层级::Bot)->AddChild("移动范围");
    road_->rect.anchor_min = road_->rect.anchor_max = {0, 0};
    road_->rect.pivot = {0, 0};
    road_->rect.size_delta = {300, 400};
    Type().每趟运费 = 7;
    Type().装载数量 = 40;
  }
  void TearDown() override {
    Bus().Unregister(&warnings_, &Warnings::On);
    SitePanelsTest::TearDown();
  }

  static Zdy_矿车信息& Type() { return Mod_单例模式<Date_矿车信息>::GetInstance().Date[1]; }
  static const BigInt& Gold() { return Player().Date.金币Ex(); }
  static const BigInt& Dug() { return Sites().Dict[0].已挖取Ex; }
  static const BigInt& Stored() { return Store().Date.已存容量Ex(); }

  矿车运行模板* MakeCart() {
    Node* obj = Engine().templates().Instantiate(panel_names::ResourcePath(矿车运行模板::kPath), road_);
    auto* cart = obj ? obj->GetComponent<矿车运行模板>() : nullptr;
    EXPECT_NE(cart, nullptr);
    if (cart) cart->Fun_初始化(Type());
    return cart;
  }
  // Runs frames until the cart is in that state (at most a minute).
  static bool RunUntil(const 矿车运行模板& cart, const std::string& state) {
    for (int i = 0; i < 3600 && cart.当前状态() != state; ++i) Frame();
    return cart.当前状态() == state;
  }

  Warnings warnings_;
  Node* road_ = nullptr;
};

TEST_F(CartTest, GoldEqualToTheFreightDepartsAndOneLessStrikesAndRetriesEverySecond) {
  struct Case {
    BigInt gold;
    bool departs;
  };
  for (const Case& c : {Case{7, true}, Case{6, false}}) {
    SCOPED_TRACE(c.gold.str());
    Player().Date.SetGoldSilently(c.gold);
    warnings_.sent.clear();
    矿车运行模板* cart = MakeCart();
    RunFor(0.9);  // the four blinks
    EXPECT_EQ(cart->当前状态(), "往山移动");
    EXPECT_EQ(cart->是否已扣费(), c.departs);
    EXPECT_EQ(Gold(), c.departs ? BigInt(0) : c.gold);
    EXPECT_EQ(warnings_.sent, std::vector<std::string>{c.departs ? "" : 矿车运行模板::kStrike});
    if (!c.departs) {
      RunFor(1.0);
      EXPECT_EQ(warnings_.Count(矿车运行模板::kStrike), 2);
      RunFor(1.0);
      EXPECT_EQ(warnings_.Count(矿车运行模板::kStrike), 3);
      Player().Date.SetGoldSilently(7);
      RunFor(1.1);  // the next retry pays and clears the warning
      EXPECT_EQ(Gold(), 0);
      EXPECT_TRUE(cart->是否已扣费());
      EXPECT_EQ(warnings_.sent.back(), "");
    }
    cart->Fun_回收();
    Frame();
  }
}

TEST_F(CartTest, OneTripCreditsTheMountainAtTheDigAndTheWarehouseAtTheUnload) {
  Player().Date.SetGoldSilently(1000);
  矿车运行模板* cart = MakeCart();
  ASSERT_TRUE(RunUntil(*cart, "挖矿"));
  EXPECT_FLOAT_EQ(cart->node().rect.anchored_position.y, 400);
  EXPECT_EQ(Dug(), 0);
  ASSERT_TRUE(RunUntil(*cart, "往家移动"));
  EXPECT_EQ(Dug(), 40);
  EXPECT_EQ(cart->已装载数量(), 40);
  EXPECT_EQ(Stored(), 0);
  ASSERT_TRUE(RunUntil(*cart, "卸货"));
  EXPECT_FLOAT_EQ(cart->node().rect.anchored_position.y, 0);
  ASSERT_TRUE(RunUntil(*cart, "往山移动"));
  EXPECT_EQ(Stored(), 40);
  EXPECT_EQ(cart->已装载数量(), 0);
  EXPECT_EQ(Gold(), 1000 - 2 * 7);  // the second trip has paid on leaving
}

// Without one state at a time, the pending retry or the running unload would start a second cycle
// beside the first, and one trip would dig or unload twice.
TEST_F(CartTest, EnteringAStateDropsThePendingRetryAndTheUnload) {
  Player().Date.SetGoldSilently(1000);
  Flags().G_是否返回 = true;
  矿车运行模板* cart = MakeCart();
  RunFor(1.2);  // waiting at home, a retry pending
  cart->Fun_全部前进();
  ASSERT_TRUE(RunUntil(*cart, "卸货"));
  EXPECT_EQ(Dug(), 40);
  EXPECT_EQ(Gold(), 1000 - 7);
  RunFor(0.5);
  cart->Fun_全部前进();  // mid-unload: the load stays on the cart, which drives up loaded
  EXPECT_TRUE(cart->是否已扣费());
  ASSERT_TRUE(RunUntil(*cart, "卸货"));
  ASSERT_TRUE(RunUntil(*cart, "往山移动"));
  EXPECT_EQ(Stored(), 40);  // unloaded once
  EXPECT_EQ(Dug(), 40);     // it arrived loaded and did not dig again
  RunFor(5);
  EXPECT_EQ(Stored(), 40);
}

TEST_F(CartTest, ANullOrUnknownStateChangesNothing) {
  Player().Date.SetGoldSilently(1000);
  矿车运行模板* cart = MakeCart();
  ASSERT_TRUE(RunUntil(*cart, "往山移动"));
  RunFor(0.5);
  float y = cart->node().rect.anchored_position.y;
  for (const char* name : {static_cast<const char*>(nullptr), "往山", "挖矿 ", ""}) {
    cart->Fun_Fsm(name);
    EXPECT_EQ(cart->当前状态(), "往山移动");
    EXPECT_TRUE(cart->是否在忙());
  }
  Frame();
  EXPECT_GT(cart->node().rect.anchored_position.y, y);  // still driving the same drive
  EXPECT_EQ(Gold(), 1000 - 7);
}

TEST_F(CartTest, WithNoCurrentSiteTheDigCreditsNothingAndTheCartStops) {
  for (std::int32_t id : {-1, Date_山体信息::kSiteCount}) {
    SCOPED_TRACE(id);
    Player().Date.当前山体ID = 0;
    Player().Date.SetGoldSilently(1000);
    矿车运行模板* cart = MakeCart();
    ASSERT_TRUE(RunUntil(*cart, "挖矿"));
    BigInt dug = Dug();
    Player().Date.当前山体ID = id;
    RunFor(5);  // the dig completes with nowhere to credit
    EXPECT_EQ(Dug(), dug);
    EXPECT_EQ(cart->当前状态(), "挖矿");
    EXPECT_EQ(cart->已装载数量(), 0);
    EXPECT_FALSE(cart->是否在忙());
    // A cart made now never starts its blink.
    矿车运行模板* late = MakeCart();
    EXPECT_EQ(late->当前状态(), "");
    cart->Fun_回收();
    late->Fun_回收();
    Frame();
  }
}

class FleetTest : public CartTest {
 protected:
  static Date_派遣信息& Fleet() { return Mod_单例模式<Date_派遣信息>::GetInstance(); }
  // As the dispatch store's own changes do, the new count is announced.
  static void InService(std::int32_t id, std::int64_t n) {
    Fleet().Dict[id].总派遣数量 = n;
    Fun_通知总量变化();
  }
  static size_t Shown(std::int32_t id) {
    auto it = Fleet().Dict_显示矿车.find(id);
    return it == Fleet().Dict_显示矿车.end() ? 0 : it->second.size();
  }
  class 派遣* MakeFleet() {
    Node* node = Make("UI/场景页面/派遣");
    panel_ = node ? node->GetComponent<class 派遣>() : nullptr;
    EXPECT_NE(panel_, nullptr);
    Frame();  // the carts arrive
    return panel_;
  }
  static void Buy(std::int32_t id, std::int64_t n) {
    Event_派遣人物 e;
    e.矿车信息 = &Mod_单例模式<Date_矿车信息>::GetInstance().Date[id];
    e.是否新增 = true;
    e.派遣数量 = n;
    Bus().Send(e);
  }

  class 派遣* panel_ = nullptr;
};

TEST_F(FleetTest, ANewGameShowsItsHundredCartsOnTheRoad) {
  MakeFleet();
  EXPECT_EQ(Shown(1), 100);
  EXPECT_EQ(Shown(0), 0);
  Node* road = panel_->node().FindDescendant("移动范围");
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->ChildCount(), 100);
  RunFor(15);
  EXPECT_GT(Dug(), 0);
  EXPECT_GT(Stored(), 0);
}

// Visible and hidden carts never overlap: a type shows at most 最大显示数 carts, counting those still
// loading, and the hidden loop counts the rest.
TEST_F(FleetTest, PurchasesNeverShowMoreThanTheMostShownOfAType) {
  struct Case {
    std::int64_t before;
    std::vector<std::int64_t> bought;  // in one frame, before any cart has arrived
    size_t shown;
  };
  const Case cases[] = {
      {50, {80}, 100},      // not 130 visible while 30 are already hidden
      {50, {30, 30}, 100},  // the second purchase counts the carts of the first still loading
      {20, {30}, 50},      {99, {5}, 100}, {100, {5}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    InService(0, 0);
    InService(1, c.before);
    MakeFleet();
    for (std::int64_t n : c.bought) Buy(1, n);
    // Nothing beyond the room is even asked for.
    EXPECT_EQ(Shown(1) + panel_->Fun_加载数量(1), c.shown);
    Frames(2);
    EXPECT_EQ(Shown(1), c.shown);
    panel_->node().Destroy();
    Frame();
    EXPECT_EQ(Shown(1), 0);
  }
}

// Each type has a road of its own: carts bought for one type drive at once however full the other
// type's road is, and the hidden loop counts only the carts beyond a type's road.
TEST_F(FleetTest, BoughtCartsDriveAtOnceWhileTheirOwnTypeHasRoom) {
  struct Case {
    std::int64_t other;   // type 1 in service, on its own road
    std::int64_t before;  // type 0 in service
    std::int64_t bought;
    size_t shown;
  };
  const Case cases[] = {
      {100, 0, 30, 30}, {250, 0, 30, 30}, {100, 90, 30, 100}, {100, 100, 5, 100}, {0, 0, 120, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.other << " " << c.before << " +" << c.bought);
    InService(1, c.other);
    InService(0, c.before);
    MakeFleet();
    Buy(0, c.bought);
    Frames(2);
    EXPECT_EQ(Shown(0), c.shown);
    EXPECT_EQ(Shown(1), static_cast<size_t>(std::min<std::int64_t>(c.other, 100)));
    EXPECT_EQ(Fleet().Fun_派遣数量(0), c.before + c.bought);
    panel_->node().Destroy();
    Frame();
  }
}

TEST_F(FleetTest, TheHiddenLoopCountsOnlyTheCartsBeyondTheRoad) {
  InService(0, 0);
  InService(1, 60);
  MakeFleet();
  Player().Date.SetGoldSilently(1'000'000);
  BigInt gold = Gold();
  panel_->Fun_隐藏矿车结算(Mod_单例模式<Date_矿车信息>::GetInstance().Date[1]);
  EXPECT_EQ(Gold(), gold);  // every cart of 60 drives: none is hidden
  InService(1, 130);        // 70 more, of which 40 fill the road by the next frame
  Frame();
  Frames(2);
  ASSERT_EQ(Shown(1), 100);
  panel_->Fun_隐藏矿车结算(Mod_单例模式<Date_矿车信息>::GetInstance().Date[1]);
  EXPECT_EQ(Gold(), gold - 30 * 7);
}

TEST_F(FleetTest, ARoadShortOfCartsFillsUpFromTheHiddenOnes) {
  InService(0, 0);
  InService(1, 150);
  MakeFleet();
  ASSERT_EQ(Shown(1), 100);
  // Two visible carts gone off the road (lost) and out of the count: two hidden ones take their places.
  Fleet().Dict_显示矿车[1].back()->Fun_回收();
  Fleet().Dict_显示矿车[1].back()->Fun_回收();
  InService(1, 148);
  Frame();
  Frames(2);
  EXPECT_EQ(Shown(1), 100);
}

TEST_F(FleetTest, SoldCartsLeaveTheRoadNewestFirstAndNeverMineAgain) {
  MakeFleet();
  std::vector<矿车运行模板*> before = Fleet().Dict_显示矿车[1];
  Fleet().Fun_出售矿车(1, 30);
  Frame();
  ASSERT_EQ(Shown(1), 70);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 70, Fleet().Dict_显示矿车[1].begin()));
  Frame();
  EXPECT_EQ(panel_->node().FindDescendant("移动范围")->ChildCount(), 70);
}

TEST_F(FleetTest, ACartSoldWhileUnloadingDeliversNothing) {
  InService(0, 0);
  InService(1, 1);
  MakeFleet();
  ASSERT_EQ(Shown(1), 1);
  矿车运行模板* cart = Fleet().Dict_显示矿车[1].front();
  ASSERT_TRUE(RunUntil(*cart, "卸货"));
  BigInt gold = Gold(), dug = Dug(), stored = Stored();
  Fleet().Fun_出售矿车(1, 1);
  Frame();
  EXPECT_EQ(Shown(1), 0);
  RunFor(30);
  EXPECT_EQ(Stored(), stored);
  EXPECT_EQ(Dug(), dug);
  EXPECT_EQ(Gold(), gold);
}

TEST_F(FleetTest, AnEntryForATypeTheCatalogueLacksIsSkippedAndLogged) {
  InService(7, 5);
  MakeFleet();
  EXPECT_FALSE(Mod_单例模式<Date_矿车信息>::GetInstance().Date.contains(7));
  EXPECT_TRUE(devlog::CapturedContains("派遣信息中没有这种矿车: 7"));
  EXPECT_EQ(Shown(7), 0);
  EXPECT_EQ(Shown(1), 100);
  Event_派遣人物 none;
  none.是否新增 = true;
  Bus().Send(none);
  EXPECT_TRUE(devlog::CapturedContains("派遣了目录中没有的矿车: null"));
  EXPECT_EQ(Fleet().Fun_获取总矿车数量(), 105);
}

TEST_F(FleetTest, AHiddenTripChargesAndCreditsEveryHiddenCartAtOnce) {
  struct Case {
    std::int64_t inService;
    BigInt gold;
    BigInt charged;
    BigInt ore;
    std::string log;
  };
  // 150 hidden carts: 150 × 7 freight, 150 × 40 ore.
  const Case cases[] = {
      {250, 1050, 1050, 6000, "矿车数量150 挖矿数量6000"},
      {250, 1049, 0, 0, 派遣::kHiddenStrike},  // short by one: the whole trip waits
      {100, 1000, 0, 0, ""},
      {0, 1000, 0, 0, ""},
  };
  MakeFleet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inService);
    InService(1, c.inService);
    Player().Date.SetGoldSilently(c.gold);
    BigInt dug = Dug(), stored = Stored();
    warnings_.sent.clear();
    auto mark = devlog::CaptureMark();
    panel_->Fun_隐藏矿车结算(Type());
    EXPECT_EQ(Gold(), c.gold - c.charged);
    EXPECT_EQ(Dug() - dug, c.ore);
    EXPECT_EQ(Stored() - stored, c.ore);
    if (c.ore > 0) {
      EXPECT_TRUE(devlog::CapturedContainsSince(mark, c.log));
      EXPECT_EQ(warnings_.sent, std::vector<std::string>{""});
    } else if (!c.log.empty()) {
      EXPECT_EQ(warnings_.sent, std::vector<std::string>{c.log});
    } else {
      EXPECT_TRUE(warnings_.sent.empty());
    }
  }
}

TEST_F(FleetTest, HiddenTripsWaitWhileNoSiteIsLeft) {
  MakeFleet();
  InService(1, 250);
  Player().Date.SetGoldSilently(1'000'000);
  Player().Date.当前山体ID = Date_山体信息::kSiteCount;
  panel_->Fun_隐藏矿车结算(Type());
  EXPECT_EQ(Gold(), 1'000'000);
}

}  // namespace
