// The frame of the game screen: the top bar with its gold and change labels, the menu page with the
// merchants' selling tick, the function bar with its red dots, save button and gold reward, and the
// whole screen assembled from its panels.
#include <gtest/gtest.h>

#include "scene/function_bar.h"
#include "scene/menu_page.h"
#include "scene/site_panels_fixture.h"
#include "scene/top_bar.h"
#include "services/rewarded_ads.h"
#include "state/all_stores.h"
#include "state/store.h"
#include "ui/mod_methods.h"

namespace {

// Common ground for the tests below: the fixtures for the top bar, menu page, function bar and
// whole screen derive from it and share the player's gold. Starting amounts are set with
// SetGoldSilently. A change that a test wants to see reported goes through Gold, which uses the
// store's ordinary setter, and GoldNow reads the result back.
class FrameTest : public SitePanelsTest {
 protected:
  static void Gold(const BigInt& v) { Player().Date.金币Ex(v); }
  static BigInt GoldNow() { return Player().Date.金币Ex(); }
  static bool Logged(const std::string& text) { return devlog::CapturedContains(text); }
};

// ---------------------------------------------------------------- top bar

class TopBarTest : public FrameTest {
 protected:
  // The gold is set silently and before the bar is made, so that the starting amount is not taken
  // for a change. Set afterwards through Gold, it would show up in a feedback label and spoil the
  // first test.
  void SetUp() override {
    FrameTest::SetUp();
    Player().Date.SetGoldSilently(BigInt(123456789));
    bar_ = Make("UI/场景页面/顶部页面")->GetComponent<顶部页面>();
    ASSERT_NE(bar_, nullptr);
  }
  顶部页面* bar_ = nullptr;
};

// 123456789 is 1.2345… times 亿 (a hundred million), shown with two decimals. The quarter second
// afterwards covers two label ticks, enough for a wrongly reported starting amount to appear.
TEST_F(TopBarTest, TheFirstFrameShowsTheSavedGoldWithoutALabel) {
  EXPECT_EQ(Shown("Text_金币数量"), "1.23亿");
  RunFor(0.25);
  EXPECT_EQ(Shown("Text_反馈加"), "");
  EXPECT_EQ(Shown("Text_反馈减"), "");
}

// Ticks come every 0.1 s. The changes made at 0.05 s are gathered by the tick at 0.1 s: 50000 +
// 30000 gives +8.00万, while the 200 spent stays in its own label instead of being netted off. The
// ticks at 0.2 to 0.5 s are quiet and keep the text; the one at 0.6 s empties it.
TEST_F(TopBarTest, ChangesWithinOneTickShowAsOneSumPerSignAndEmptyHalfASecondLater) {
  RunFor(0.05);  // between two ticks
  Gold(GoldNow() + 50000);
  Gold(GoldNow() + 30000);
  Gold(GoldNow() - 200);
  RunFor(0.1);
  EXPECT_EQ(Shown("Text_反馈加"), "+8.00万");
  EXPECT_EQ(Shown("Text_反馈减"), "-200");
  EXPECT_EQ(Shown("Text_金币数量"), Mod_方法::Fun_大额数值处理(GoldNow()));
  RunFor(0.4);  // four quiet ticks: still shown
  EXPECT_EQ(Shown("Text_反馈加"), "+8.00万");
  RunFor(0.1);  // the fifth
  EXPECT_EQ(Shown("Text_反馈加"), "");
  EXPECT_EQ(Shown("Text_反馈减"), "");
}

// The +1000 appears at 0.1 s and would be emptied at 0.6 s. The 700 made at 0.35 s replaces it at
// 0.4 s, so the label reads +700 and not +1700, and the count of quiet ticks starts again: still
// there at 0.85 s, gone after the tick at 0.9 s.
TEST_F(TopBarTest, ANewChangeReplacesTheLabelAndRestartsItsTime) {
  Gold(GoldNow() + 1000);
  RunFor(0.35);
  Gold(GoldNow() + 700);
  RunFor(0.1);
  EXPECT_EQ(Shown("Text_反馈加"), "+700");
  RunFor(0.4);
  EXPECT_EQ(Shown("Text_反馈加"), "+700");
  RunFor(0.1);
  EXPECT_EQ(Shown("Text_反馈加"), "");
}

// The gold text is written at most once a frame, however many changes came in, and the label waits
// for its tick: 200 × 25 makes the single -5000. The counter is compared with its value before the
// changes, since making the bar may already have written.
TEST_F(TopBarTest, ManyChangesInOneFrameWriteTheGoldOnce) {
  std::uint64_t before = bar_->gold_writes();
  for (int i = 0; i < 200; ++i) Gold(GoldNow() - 25);
  Frame();
  EXPECT_EQ(bar_->gold_writes(), before + 1);
  EXPECT_EQ(Shown("Text_金币数量"), Mod_方法::Fun_大额数值处理(GoldNow()));
  Frame();  // nothing changed: nothing written
  EXPECT_EQ(bar_->gold_writes(), before + 1);
  RunFor(0.1);
  EXPECT_EQ(Shown("Text_反馈减"), "-5000");
}

// No frame is run between the send and the check, so the title has to be written while the event
// is being handled.
TEST_F(TopBarTest, TheTitleEventSetsTheTitle) {
  Event_更新标题 e;
  e.title = "第二座山";
  Bus().Send(e);
  EXPECT_EQ(Shown("Text_标题"), "第二座山");
}

TEST_F(TopBarTest, TheSettingsButtonOpensTheSettingsWindow) {
  Press("Button_设置");
  Frames(3);
  EXPECT_TRUE(Ui().IsOpen("窗口页面/设置窗口"));
}

// ---------------------------------------------------------------- menu page and selling tick

class MenuPageTest : public FrameTest {
 protected:
  // 10 merchants × 10 each × efficiency 1 sell 100 ore per interval, for 500 gold at price 5. A
  // store of 250 therefore gives two full sales and one of 50. All of it must be in place before
  // the page is made, because the selling clock starts with the page's first frame.
  void SetUp() override {
    FrameTest::SetUp();
    Player().Date.SetGoldSilently(BigInt(1000));
    auto& m = 商人().Date;
    m.出售时间 = 6.0f;
    m.出售价格 = 5;
    m.出售数量 = 10;
    m.商人数量 = 10;
    m.额外出货效率 = 1;  // 100 per interval
    Store().Date.SetStoredSilently(BigInt(250));
    Make("UI/场景页面/菜单页面");  // its first frame: the tick starts
  }
};

// Nothing is sold by 5.98 s. The sale at 6.1 s takes 100 ore and brings the gold from 1000 to
// 1500, the one at 12.1 s brings it to 2000, and the one at 18.1 s sells the last 50 for 250.
TEST_F(MenuPageTest, TheFirstSaleComesOneIntervalAndOneTickAfterTheFirstFrameThenEveryInterval) {
  RunFor(6.0 - 0.02);
  EXPECT_EQ(Store().Date.已存容量Ex(), 250);
  RunFor(0.1 + 0.02);  // 6.1 s
  EXPECT_EQ(Store().Date.已存容量Ex(), 150);
  EXPECT_EQ(GoldNow(), 1500);
  RunFor(5.9);
  EXPECT_EQ(Store().Date.已存容量Ex(), 150);
  RunFor(0.1);  // 12.1 s
  EXPECT_EQ(Store().Date.已存容量Ex(), 50);
  EXPECT_EQ(GoldNow(), 2000);
  RunFor(6.0);  // only 50 left
  EXPECT_EQ(Store().Date.已存容量Ex(), 0);
  EXPECT_EQ(GoldNow(), 2250);
  RunFor(60.0);  // ten empty sales change nothing
  EXPECT_EQ(Store().Date.已存容量Ex(), 0);
  EXPECT_EQ(GoldNow(), 2250);
}

// Sale n falls at 0.1 + 6n seconds, so sale 600 would come at 3600.1 s, just after the run ends at
// 3600.05 s. The capacity is raised first, to stay above the million stored, and the stock is
// large enough that every sale is a full 100.
TEST_F(MenuPageTest, AnHourOfTicksMakesExactlyOneSalePerInterval) {
  Store().Date.最大容量Ex = 10000000;
  Store().Date.SetStoredSilently(BigInt(1000000));
  RunFor(3600.0 + 0.05);
  // 6.1 s, 12.1 s, … , 3594.1 s: 599 sales (a float sum would make 590).
  EXPECT_EQ(Store().Date.已存容量Ex(), 1000000 - 599 * 100);
}

TEST_F(MenuPageTest, ANewIntervalAndPriceApplyFromTheNextTick) {
  RunFor(6.15);
  ASSERT_EQ(Store().Date.已存容量Ex(), 150);
  商人().Date.出售时间 = 3.0f;
  商人().Date.出售价格 = 7;
  RunFor(3.0);
  EXPECT_EQ(Store().Date.已存容量Ex(), 50);
  EXPECT_EQ(GoldNow(), 1500 + 700);
}

TEST_F(MenuPageTest, ASaleNeverMakesOreOrTakesGold) {
  struct Case {
    const char* what;
    std::int64_t merchants;
    std::int32_t efficiency;
    std::int64_t stored;
    std::int64_t stored_after;
    std::int64_t gold_after;
  };
  // With 10 sold per merchant, -10 merchants give a capacity of -100. Taken as it stands, that
  // would add 100 ore and take 500 gold. The last row sells its whole 30 for 150.
  const Case cases[] = {
      {"negative merchant count", -10, 1, 250, 250, 1000},
      {"negative efficiency", 10, -3, 250, 250, 1000},
      {"negative stored ore", 10, 1, -50, -50, 1000},
      {"negative merchant count, nothing stored", -10, 1, 0, 0, 1000},
      {"no merchants", 0, 1, 250, 250, 1000},
      {"less stored than sold", 10, 1, 30, 0, 1150},
  };
  RunFor(0.2);  // from here each six seconds hold one sale (at 6.1 s, 12.1 s, …)
  // The page and its clock run on through all the cases, so each case sets merchants, efficiency,
  // ore and gold afresh.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    商人().Date.商人数量 = c.merchants;
    商人().Date.额外出货效率 = c.efficiency;
    Store().Date.SetStoredSilently(BigInt(c.stored));
    Player().Date.SetGoldSilently(BigInt(1000));
    RunFor(6.0);  // one sale in every six seconds
    EXPECT_EQ(Store().Date.已存容量Ex(), c.stored_after);
    // Ore must not turn up in the open-air pile either, which a check of the stored amount alone
    // would miss.
    EXPECT_EQ(Store().Date.超出容量Ex, 0);
    EXPECT_EQ(GoldNow(), c.gold_after);
  }
}

// The smaller of the two is taken first and then raised to zero: 250 and 100 give 100, while 250
// and -100 give -100 and so 0.
TEST(SellingRules, TheAmountSoldIsTheSmallerOfStoreAndCapacityAndNeverBelowZero) {
  struct Case {
    int stored, capacity, sold;
  };
  const Case cases[] = {{250, 100, 100}, {30, 100, 30}, {0, 100, 0},   {100, 100, 100},
                        {250, -100, 0},  {-50, 100, 0}, {-50, -100, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(菜单页面::Fun_出售数量(c.stored, c.capacity), c.sold) << c.stored << " " << c.capacity;
  }
}

// A part tick is not simply cut off: 0.15 s is one and a half ticks and counts as 2. Zero and
// negative times give 0.
TEST(SellingRules, AnIntervalIsCountedInWholeTicks) {
  struct Case {
    float seconds;
    long long ticks;
  };
  const Case cases[] = {{6.0f, 60}, {5.9f, 59}, {0.1f, 1}, {0.15f, 2}, {1.0f, 10}, {0.0f, 0}, {-2.0f, 0}};
  for (const Case& c : cases) EXPECT_EQ(菜单页面::Fun_出售间隔(c.seconds), c.ticks) << c.seconds;
}

TEST_F(MenuPageTest, TheWindowButtonsAskForTheirWindowsAndTheTitlesOnlyTalk) {
  const std::pair<const char*, const char*> windows[] = {{"Button_升级仓库", "菜单页面/升级仓库窗口"},
                                                         {"Button_升级矿车", "菜单页面/升级矿车窗口"},
                                                         {"Button_出售矿石", "菜单页面/出售矿石窗口"},
                                                         {"Button_出售矿车", "菜单页面/出售矿车窗口"}};
  for (const auto& [button, path] : windows) {
    Press(button);
    Frames(3);
    // A window that is built opens; one that is not yet is asked for all the same.
    EXPECT_TRUE(Ui().IsOpen(path) || Logged(std::string(path) + "报错")) << button;
    // Each window is closed again before the next button is pressed, as an open one could lie over
    // the page.
    Ui().HidePanel(path);
    RunFor(0.5);
  }
  Press("Button_称号系统");
  EXPECT_TRUE(Said("还没写好,下次一定!!!"));
}

// ---------------------------------------------------------------- function bar

class FunctionBarTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    Guang::Fun_创建(Engine());
  }
  // The dots share one name under their different buttons, so the search starts from the button. A
  // search of the whole screen could return another button's dot.
  static Node* Dot(const std::string& button) {
    Node* b = Find(button);
    return b ? b->FindDescendant("Image_红点") : nullptr;
  }
  // A missing dot reads as unlit, which alone would let EXPECT_FALSE(Lit(...)) pass on a misspelt
  // button; the check in here makes that fail too.
  static bool Lit(const std::string& button) {
    Node* dot = Dot(button);
    EXPECT_NE(dot, nullptr) << button;
    return dot && dot->ActiveSelf();
  }
  // A fleet whose load per trip is `load` m³: `load` carts of type 1 carrying 1 m³ each.
  static void Fleet(int load) {
    // Works on the first entry of the cart catalogue. The dispatch records are cleared so that no
    // other type adds to the load. The assertion leaves only this helper, not the test that called
    // it.
    auto& carts = 矿车().Date;
    ASSERT_FALSE(carts.empty());
    carts.begin()->second.装载数量 = 1;
    派遣().Dict.clear();
    派遣().Dict[carts.begin()->first].总派遣数量 = load;
  }
};

// The earnings are set before the bar is made and no time is run afterwards, so the dot has to be
// right from the start and not only after the first periodic check.
TEST_F(FunctionBarTest, WaitingOfflineEarningsLightTheirDotAtTheFirstFrame) {
  挂机().Date.未领取奖励 = 5;
  Make("UI/场景页面/功能");
  EXPECT_TRUE(Lit("Button_挂机奖励"));
  EXPECT_FALSE(Lit("Button_露天仓库"));
}

// The fields are written directly and the test sends no event, so the bar has to look at the
// stores itself. A full second is given for each change, both for lighting and for going out.
TEST_F(FunctionBarTest, TheOpenAirDotFollowsTheStoreWithinASecond) {
  Make("UI/场景页面/功能");
  EXPECT_FALSE(Lit("Button_露天仓库"));
  Store().Date.超出容量Ex = 20;
  RunFor(1.0);
  EXPECT_TRUE(Lit("Button_露天仓库"));
  Store().Date.超出容量Ex = 0;
  RunFor(1.0);
  EXPECT_FALSE(Lit("Button_露天仓库"));
  挂机().Date.未领取奖励 = 1;
  RunFor(1.0);
  EXPECT_TRUE(Lit("Button_挂机奖励"));
}

// A load of 10 gives 10 × 120 × 4 = 4800 m³, which at 3 gold each is 14400, shown as 1.44万. The
// preview text, the formula and the gold paid must all agree.
TEST_F(FunctionBarTest, TheGoldRewardIsTwoHoursOfTheFleetsLoadSoldAtThree) {
  Fleet(10);
  Make("UI/场景页面/功能");
  DismissBoxes();
  Press("Button_奖励金币_查看");
  EXPECT_TRUE(Said("获取当前装载量挖取二小时矿石，按3块钱 1立方米的价格出售，最终您能获取金币1.44万"));
  EXPECT_EQ(功能::Fun_奖励金币(), 10 * 120 * 4 * 3);

  BigInt before = GoldNow();
  // The preview's message box lies over the buttons, so it is closed before the next press.
  DismissBoxes();
  Press("Button_奖励金币");
  Frames(10);  // the stand-in answers a few frames later
  EXPECT_EQ(GoldNow(), before + 14400);
  EXPECT_TRUE(Said("最终获取金币1.44万"));

  // Within the cool-down: no video, no gold.
  DismissBoxes();
  Press("Button_奖励金币");
  Frames(10);
  EXPECT_EQ(GoldNow(), before + 14400);
}

// An empty fleet carries nothing, so the formula comes to zero: the preview says a plain 0 and the
// press leaves the gold as it was.
TEST_F(FunctionBarTest, WithNoCartsTheRewardIsZeroAndSendsNoGoldEvent) {
  派遣().Dict.clear();
  Make("UI/场景页面/功能");
  DismissBoxes();
  Press("Button_奖励金币_查看");
  EXPECT_TRUE(Said("获取当前装载量挖取二小时矿石，按3块钱 1立方米的价格出售，最终您能获取金币0"));
  BigInt before = GoldNow();
  DismissBoxes();
  Press("Button_奖励金币");
  Frames(10);
  EXPECT_EQ(GoldNow(), before);
}

// The gold differs between the two saves, 4242 and then 4343, so the file shows which save was
// written last.
TEST_F(FunctionBarTest, TwoQuickSavesBothSayItAndLeaveACompleteSet) {
  Make("UI/场景页面/功能");
  DismissBoxes();
  // The message box comes over the button at once: the second press follows as soon as it is closed.
  Player().Date.SetGoldSilently(BigInt(4242));
  Press("Button_保存存档");
  DismissBoxes();
  Player().Date.SetGoldSilently(BigInt(4343));
  Press("Button_保存存档");
  // Saving goes through a writer, which is flushed before the test reads any file.
  store::Saves().Writer().Flush();
  int said = 0;
  for (const auto& line : devlog::Captured()) said += line.find("信息框: 存档已保存!!!") != std::string::npos;
  EXPECT_EQ(said, 2);
  for (const char* key : {"Playerinformation", "Warehouseinformation", "Saleinformation", "guajixinxi",
                          "Dispatchinformation1", "Minecarinformation", "Mountaininformation"}) {
    EXPECT_TRUE(FileExists(std::string(key) + ".json")) << key;
  }
  Json player = Json::parse(ReadFile("Playerinformation.json")).at("Playerinformation");
  EXPECT_EQ(player.at("金币str"), "4343");
}

TEST_F(FunctionBarTest, TheWindowButtonsAskForTheirWindows) {
  Make("UI/场景页面/功能");
  DismissBoxes();
  const std::pair<const char*, const char*> windows[] = {{"Button_作者的话", "场景页面/作者的话"},
                                                         {"Button_神秘抽奖", "场景页面/神秘抽奖"},
                                                         {"Button_挂机奖励", "场景页面/挂机奖励窗口"}};
  for (const auto& [button, path] : windows) {
    Press(button);
    Frames(3);
    // A window that is built opens; one that is not yet is asked for all the same.
    EXPECT_TRUE(Ui().IsOpen(path) || Logged(std::string(path) + "报错")) << button;
    Ui().HidePanel(path);
    RunFor(0.5);
  }
}

// ---------------------------------------------------------------- the whole screen

class GameScreenTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    screen_ = Make("UI/Game");
    // Two frames pass before the tests look up the nested panels and measure them.
    ASSERT_NE(screen_, nullptr);
    Frames(2);
  }
  Node* screen_ = nullptr;
};

TEST_F(GameScreenTest, EveryPanelSitsInItsOwnBandOfTheScreen) {
  struct Band {
    const char* panel;
    Rect region;  // x, y, w, h on the canvas
  };
  // The canvas is 720 × 1280 with y counted from the bottom: the menu starts at 0 and the top bar
  // ends at 1180 + 100 = 1280. The strip from 120 to 340 is left out here, as it belongs to the
  // dispatch page tested below. Each panel may overstep its band by half a unit, for rounding.
  const Band bands[] = {{"顶部页面", {0, 1180, 720, 100}}, {"山体", {110, 840, 500, 330}},
                        {"功能", {0, 480, 105, 680}},      {"派遣", {130, 470, 460, 370}},
                        {"仓库", {0, 340, 720, 130}},      {"菜单页面", {0, 0, 720, 120}}};
  for (const Band& b : bands) {
    SCOPED_TRACE(b.panel);
    Node* panel = screen_->FindDescendant(b.panel);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->GetComponent<Mod_ui基类>(), nullptr);  // the panel class, not a bare picture
    Rect r = panel->WorldRect();
    EXPECT_GE(r.x, b.region.x - 0.5f);
    EXPECT_GE(r.y, b.region.y - 0.5f);
    EXPECT_LE(r.x + r.w, b.region.x + b.region.w + 0.5f);
    EXPECT_LE(r.y + r.h, b.region.y + b.region.h + 0.5f);
  }
  // Every side button fits in the bar and none overlaps the next.
  Node* bar = screen_->FindDescendant("功能");
  // Starts one unit above the bar's top edge, 480 + 680 = 1160. Each button's top may then reach
  // no higher than the bottom of the one before, so the names must be listed from top to bottom.
  float last_bottom = 1161;
  for (const char* button : {"奖励金币栏", "Button_挂机奖励", "Button_露天仓库", "Button_神秘抽奖",
                             "Button_保存存档", "Button_作者的话"}) {
    Rect r = bar->FindDescendant(button)->WorldRect();
    EXPECT_LE(r.y + r.h, last_bottom) << button;
    EXPECT_GE(r.y, 480) << button;
    last_bottom = r.y;
  }
}

TEST_F(GameScreenTest, TheDispatchPageBandBelongsToTheDispatchPage) {
  // Nothing of the screen but the dispatch page takes a press there.
  Node* page = screen_->FindDescendant("派遣页面");
  ASSERT_NE(page, nullptr);
  // Nine points spread over the free strip between the menu, which ends at 120, and the warehouse,
  // which starts at 340. A hit on the page itself or on anything inside it will do.
  for (float x : {60.0f, 360.0f, 660.0f}) {
    for (float y : {130.0f, 230.0f, 330.0f}) {
      Node* hit = Engine().HitTest({x, y});
      EXPECT_TRUE(hit == page || page->IsAncestorOf(hit)) << x << "," << y << " " << (hit ? hit->Path() : "");
    }
  }
}

// The top bar and the warehouse each have a Text_反馈加, so it is looked up from its own panel; the
// names in the second list are looked up from the whole screen.
TEST_F(GameScreenTest, ScopedNamesOfThePanelsResolve) {
  for (const char* panel : {"顶部页面", "仓库"}) {
    Node* p = screen_->FindDescendant(panel);
    ASSERT_NE(p, nullptr) << panel;
    EXPECT_NE(p->FindDescendant("Text_反馈加"), nullptr) << panel;
  }
  for (const char* name : {"移动范围", "Button_设置", "Button_称号系统", "Button_保存存档"}) {
    EXPECT_NE(screen_->FindDescendant(name), nullptr) << name;
  }
}

}  // namespace
