// Selling carts: the window's rows from the catalogue and the dispatch records, the sale dialog's
// slider, preview and sale with its refusal, what a sale pays when the slider reads more than can go,
// the reserve of type 1, types without a dispatch record, the pool, the carts leaving the road, and
// the driver scripts played by the real program.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/bigint.h"
#include "platform/tree/widgets.h"
#include "scene/site_panels_fixture.h"
#include "state/all_stores.h"
#include "support/run_cartline.h"
#include "support/script_test.h"
#include "ui/mod_methods.h"
#include "ui/resources.h"
#include "windows/sell_carts_dialog.h"
#include "windows/sell_carts_row.h"
#include "windows/sell_carts_window.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kPrice = 100000000;  // every cart's dispatch price, 1亿

struct DispatchCounter {
  int sent = 0;
  void On(Event_更新派遣数量&) { ++sent; }
};

class SellCartsTest : public SitePanelsTest {
 protected:
  void SetUp() override {
    SitePanelsTest::SetUp();
    Bus().Register(&counter_, &DispatchCounter::On);
  }
  void TearDown() override {
    Bus().Unregister(&counter_, &DispatchCounter::On);
    SitePanelsTest::TearDown();
  }

  static void InService(std::int32_t id, std::int64_t n) { 派遣().Dict[id].总派遣数量 = n; }
  static std::int64_t Count(std::int32_t id) { return 派遣().Dict.at(id).总派遣数量; }
  static BigInt Gold() { return Player().Date.金币Ex(); }

  // The window opened from the menu page, its rows arrived.
  void OpenWindow() {
    if (!Find("菜单页面")) Make("UI/场景页面/菜单页面");
    Press("Button_出售矿车");
    Frames(4);
    ASSERT_TRUE(Ui().IsOpen(出售矿车窗口::kPath));
  }
  static 出售矿车窗口* Window() { return Ui().GetPanel<出售矿车窗口>(); }
  static 出售矿车* Dialog() { return Ui().OpenPanel<出售矿车>(); }
  static Node* Row(std::int32_t id) { return Find("矿车显示_" + std::to_string(id)); }
  static std::string RowText(std::int32_t id, const std::string& name) {
    Node* row = Row(id);
    return row ? TextOf(row->FindDescendant(name)) : "(no row)";
  }
  // The row's sell button pressed, the dialog there.
  void OpenDialog(std::int32_t id) {
    Node* row = Row(id);
    ASSERT_NE(row, nullptr) << id;
    Click(row->FindDescendant("Button_出售"));
    Frames(3);
    ASSERT_NE(Dialog(), nullptr);
  }
  // The row's sell button pressed on a type with nothing to sell: no dialog opens, and an info box
  // (saying `said`, when it is given) tells why.
  void ExpectNoDialog(std::int32_t id, const std::string& said = "") {
    devlog::StartCapture();
    Click(Row(id)->FindDescendant("Button_出售"));
    Frames(3);
    EXPECT_EQ(Dialog(), nullptr);
    if (said.empty()) {
      EXPECT_TRUE(devlog::CapturedContains("信息框: "));
    } else {
      EXPECT_TRUE(Said(said)) << said;
    }
    DismissBoxes();
  }
  static Node* InDialog(const std::string& name) { return Dialog()->node().FindDescendant(name); }
  static std::string DialogText(const std::string& name) { return TextOf(InDialog(name)); }
  static Slider& TheSlider() { return *InDialog("Slider_自带样式")->GetComponent<Slider>(); }
  // As a finger drags it (the slider rounds to whole numbers itself).
  static void Slide(float value) {
    TheSlider().SetValue(value);
    Frame();
  }
  static void Sell() {
    Click(InDialog("Button_出售矿车"));
    Frame();
  }
  static std::string Myriad(const BigInt& x) { return Mod_方法::Fun_大额数值处理(x); }

  DispatchCounter counter_;
};

// ---------------------------------------------------------------- the window and its rows

TEST_F(SellCartsTest, TheWindowListsEveryCartTypeInCatalogueOrderWithItsCountAndPrice) {
  InService(0, 30);
  OpenWindow();
  Node* content = Window()->rows.content();
  ASSERT_NE(content, nullptr);
  std::vector<Node*> rows = ActiveChildren(content);
  ASSERT_EQ(rows.size(), 矿车().Date.size());
  size_t i = 0;
  for (auto& [id, type] : 矿车().Date) {
    SCOPED_TRACE(id);
    EXPECT_EQ(rows[i++]->name(), "矿车显示_" + std::to_string(id));
    EXPECT_EQ(RowText(id, "Text_矿车"), type.矿车名称);
    EXPECT_EQ(RowText(id, "Text_价格"), Myriad(kPrice) + "一辆的出售价格");
  }
  EXPECT_EQ(RowText(0, "Text_数量"), "30");
  EXPECT_EQ(RowText(1, "Text_数量"), "100");
  EXPECT_EQ(RowText(1, "Text_价格"), "1.00亿一辆的出售价格");
}

TEST_F(SellCartsTest, RowsGoBackToThePoolWhenTheWindowClosesAndComeBackFromIt) {
  OpenWindow();
  std::vector<Node*> first = ActiveChildren(Window()->rows.content());
  Press("Button_关闭2");
  RunFor(0.5);  // after its closing animation
  EXPECT_FALSE(Ui().IsOpen(出售矿车窗口::kPath));
  auto& bucket = Mod_单例模式<Mod_缓存池>::GetInstance().poolDic[RowList<矿车显示>::PoolKey()];
  ASSERT_EQ(bucket.poolList.size(), first.size());
  for (auto& row : bucket.poolList) {
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->ActiveSelf());
  }
  OpenWindow();
  std::vector<Node*> again = ActiveChildren(Window()->rows.content());
  EXPECT_EQ(std::set<Node*>(again.begin(), again.end()), std::set<Node*>(first.begin(), first.end()));
  EXPECT_TRUE(bucket.poolList.empty());
}

// Rows of a build that a later one overtook before they arrived go to the pool, not into the list.
TEST_F(SellCartsTest, ARebuildWhileRowsAreStillLoadingLeavesOneRowPerType) {
  OpenWindow();
  const size_t types = 矿车().Date.size();
  // An empty pool, so that the next builds load their rows and these arrive together frames later.
  std::vector<Node*> old = ActiveChildren(Window()->rows.content());
  Window()->rows.Clear();
  for (Node* row : old) row->Destroy();
  Mod_单例模式<Mod_缓存池>::GetInstance().Clear();
  Bus().Send<Event_出售矿车初始化>();
  Bus().Send<Event_出售矿车初始化>();
  Frames(3);
  EXPECT_EQ(ActiveChildren(Window()->rows.content()).size(), types);
  EXPECT_EQ(Window()->rows.size(), types);
  const auto& bucket = Mod_单例模式<Mod_缓存池>::GetInstance().poolDic[RowList<矿车显示>::PoolKey()];
  EXPECT_EQ(bucket.poolList.size(), types);  // the overtaken build's rows, parked
  for (auto& [id, type] : 矿车().Date) EXPECT_NE(Row(id), nullptr) << id;
}

// ---------------------------------------------------------------- the dialog

TEST_F(SellCartsTest, TheSliderRunsFromZeroToWhatMayBeSoldNeverBelowZero) {
  struct Case {
    std::int32_t id;
    std::int64_t inService;
    float max;
  };
  // Type 1 keeps its hundred: fewer than that leaves nothing to sell, not a negative count.
  const Case cases[] = {{0, 30, 30}, {1, 130, 30}, {1, 100, 0}, {1, 50, 0}, {1, 0, 0}, {0, 0, 0}};
  OpenWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.inService));
    InService(c.id, c.inService);
    if (c.max == 0) {
      ExpectNoDialog(c.id);  // nothing to sell: the row says so instead of opening the dialog
      continue;
    }
    OpenDialog(c.id);
    EXPECT_EQ(TheSlider().min_value, 0);
    EXPECT_EQ(TheSlider().max_value, c.max);
    EXPECT_EQ(TheSlider().value(), 0);
    EXPECT_TRUE(TheSlider().whole_numbers);
    Slide(1e6f);  // dragged to the far end
    EXPECT_EQ(TheSlider().value(), c.max);
    EXPECT_EQ(DialogText("Text_出售数量"), "数量：" + std::to_string(static_cast<int>(c.max)));
    EXPECT_EQ(DialogText("Text_赚取金额"),
              "赚取：" + Myriad(BigInt(kPrice) * static_cast<int>(c.max)) + "￥³");
    Click(InDialog("Button_关闭"));
    Frames(2);
    EXPECT_EQ(Dialog(), nullptr);
  }
}

TEST_F(SellCartsTest, ThePreviewShowsTheUnitPriceTheCountAndTheGoldInMyriadUnits) {
  InService(0, 30);
  OpenWindow();
  OpenDialog(0);
  EXPECT_EQ(DialogText("Text_标题文本"), 矿车().Date.at(0).矿车名称);
  EXPECT_EQ(DialogText("Text_出售单价"), "单价：1.00亿￥");
  EXPECT_EQ(DialogText("Text_出售数量"), "数量：0");
  Slide(5);
  EXPECT_EQ(DialogText("Text_出售单价"), "单价：1.00亿￥");
  EXPECT_EQ(DialogText("Text_出售数量"), "数量：5");
  EXPECT_EQ(DialogText("Text_赚取金额"), "赚取：5.00亿￥³");
  EXPECT_EQ(Dialog()->出售数量, 5);
}

TEST_F(SellCartsTest, ASalePaysTheCartsSaysSoRebuildsTheRowsAndCloses) {
  InService(0, 30);
  OpenWindow();
  OpenDialog(0);
  const BigInt gold = Gold();
  Slide(5);
  Sell();
  EXPECT_EQ(Gold(), gold + BigInt(5) * kPrice);
  EXPECT_EQ(Count(0), 25);
  EXPECT_TRUE(Said("最终出售5辆  获利金额500000000￥"));
  EXPECT_EQ(counter_.sent, 1);
  Frames(2);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(RowText(0, "Text_数量"), "25");
  EXPECT_EQ(ActiveChildren(Window()->rows.content()).size(), 矿车().Date.size());
}

TEST_F(SellCartsTest, SellingAllCartsOfATypeLeavesNoneAndTheReserveStays) {
  InService(0, 30);
  InService(1, 130);
  OpenWindow();
  for (std::int32_t id : {0, 1}) {
    OpenDialog(id);
    Slide(30);
    Sell();
    DismissBoxes();
    Frames(2);
  }
  EXPECT_EQ(Count(0), 0);
  EXPECT_EQ(Count(1), 100);
  EXPECT_EQ(RowText(0, "Text_数量"), "0");
  EXPECT_EQ(RowText(1, "Text_数量"), "100");
}

TEST_F(SellCartsTest, NothingChosenIsRefusedAndChangesNothing) {
  InService(0, 30);
  OpenWindow();
  struct Case {
    const char* what;
    float slide;  // NaN: the slider left where it opened
  };
  const Case cases[] = {{"not moved", NAN}, {"moved back to 0", 0}, {"below one cart", 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDialog(0);
    if (!std::isnan(c.slide)) {
      Slide(7);
      Slide(c.slide);
    }
    const BigInt gold = Gold();
    devlog::StartCapture();
    Sell();
    EXPECT_TRUE(Said("出售的数量不能为0"));
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(Count(0), 30);
    EXPECT_EQ(counter_.sent, 0);
    Frames(2);
    EXPECT_NE(Dialog(), nullptr);  // still open
    DismissBoxes();
    Click(InDialog("Button_关闭2"));
    Frames(2);
  }
}

// The slider is set when the dialog opens; if the count falls while it is open (a type-1 sale in
// another dialog, a dispatch error), the sale removes what can go and pays for that alone.
TEST_F(SellCartsTest, ASaleNeverPaysForMoreCartsThanItRemoves) {
  struct Case {
    std::int32_t id;
    std::int64_t opened, before;  // in service when the dialog opened, and at the sale
    float slide;
    std::int64_t sold, left;
  };
  const Case cases[] = {
      {0, 30, 10, 30, 10, 0}, {1, 130, 120, 30, 20, 100}, {1, 130, 100, 30, 0, 100}, {1, 130, 60, 30, 0, 60}};
  OpenWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.before));
    InService(c.id, c.opened);
    OpenDialog(c.id);
    Slide(c.slide);
    InService(c.id, c.before);
    const BigInt gold = Gold();
    devlog::StartCapture();
    Sell();
    EXPECT_EQ(Gold(), gold + BigInt(c.sold) * kPrice);
    EXPECT_EQ(Count(c.id), c.left);
    if (c.sold > 0) {
      EXPECT_TRUE(Said("最终出售" + std::to_string(c.sold) + "辆  获利金额" +
                       ToString(BigInt(c.sold) * kPrice) + "￥"));
    } else {
      EXPECT_TRUE(Said("出售的数量不能为0"));
      Click(InDialog("Button_关闭"));
    }
    DismissBoxes();
    Frames(2);
  }
}

// A float holds whole numbers exactly only up to 2^24: the slider's maximum for 2^24 + 3 carts reads
// 2^24 + 4, one cart more than there is.
TEST_F(SellCartsTest, AboveTwoToTheTwentyFourTheSlidersFloatDoesNotSellCartsThatDoNotExist) {
  const std::int64_t n = (1 << 24) + 3;
  ASSERT_GT(static_cast<std::int64_t>(static_cast<float>(n)), n);
  InService(0, n);
  OpenWindow();
  OpenDialog(0);
  Slide(static_cast<float>(n));
  EXPECT_EQ(DialogText("Text_出售数量"), "数量：" + Myriad(BigInt(n)));
  const BigInt gold = Gold();
  Sell();
  EXPECT_EQ(Gold(), gold + BigInt(n) * kPrice);
  EXPECT_EQ(Count(0), 0);
  EXPECT_TRUE(Said("最终出售" + std::to_string(n) + "辆  获利金额" + ToString(BigInt(n) * kPrice) + "￥"));
}

TEST(SellCartsRules, ASliderValueBecomesAWholeCountCutTowardsZeroAndSaturating) {
  struct Case {
    float value;
    std::int32_t count;
  };
  const Case cases[] = {{0, 0},   {4.99f, 4},           {-0.7f, 0},
                        {30, 30}, {3e9f, INT32_MAX},    {-3e9f, INT32_MIN},
                        {NAN, 0}, {INFINITY, INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(出售矿车::Fun_取整(c.value), c.count) << c.value;
}

// After a dispatch read error the table is empty: the rows and the dialog count such a type as none,
// refuse to sell it, and create no record by looking.
TEST_F(SellCartsTest, ATypeWithoutADispatchRecordCountsNoneAndGetsNoRecord) {
  派遣().Dict.clear();
  OpenWindow();
  for (auto& [id, type] : 矿车().Date) {
    SCOPED_TRACE(id);
    EXPECT_EQ(RowText(id, "Text_数量"), "0");
    ExpectNoDialog(id, "没有可以出售的" + type.矿车名称);
  }
  EXPECT_TRUE(派遣().Dict.empty());
  // Also a sale that comes to nothing in a dialog whose type lost its record while it was open.
  InService(0, 20);
  OpenDialog(0);
  Slide(20);
  派遣().Dict.clear();
  Sell();
  EXPECT_TRUE(派遣().Dict.empty());
}

// The number field beside the slider shows the same count both ways: typed, the slider and the
// preview follow (never past what may be sold); slid, the field follows; and the sale takes it.
TEST_F(SellCartsTest, TheNumberFieldAndTheSliderShowOneCount) {
  InService(0, 30);
  OpenWindow();
  OpenDialog(0);
  auto* field = InDialog("InputField_出售数量")->GetComponent<InputField>();
  EXPECT_EQ(field->text(), "0");
  struct Case {
    const char* typed;
    float slider;
    const char* shown;  // the field once the edit ends
  };
  for (const Case c : {Case{"12", 12, "12"}, Case{"500", 30, "30"}, Case{"", 0, "0"}, Case{"-", 0, "0"}}) {
    SCOPED_TRACE(c.typed);
    field->SetText("");
    field->Focus();
    field->Type(c.typed);
    EXPECT_EQ(TheSlider().value(), c.slider);
    EXPECT_EQ(DialogText("Text_出售数量"), "数量：" + std::to_string(static_cast<int>(c.slider)));
    field->EndEdit();
    EXPECT_EQ(field->text(), c.shown);
  }
  Slide(7);
  EXPECT_EQ(field->text(), "7");
  field->SetText("");
  field->Focus();
  field->Type("9");
  field->EndEdit();
  const BigInt gold = Gold();
  Sell();
  EXPECT_EQ(Count(0), 21);
  EXPECT_EQ(Gold(), gold + BigInt(kPrice) * 9);
}

// A type with nothing to sell names why and opens no dialog: none in service, or only type 1's
// hundred that a new game starts with.
TEST_F(SellCartsTest, ATypeWithNothingToSellSaysSoInsteadOfOpening) {
  InService(0, 0);
  InService(1, 100);
  OpenWindow();
  struct Case {
    std::int32_t id;
    const char* said;
  };
  for (const Case c : {Case{0, "没有可以出售的UP-48矿车"}, Case{1, "开局的100辆J-27矿车不能出售"}}) {
    SCOPED_TRACE(c.id);
    ExpectNoDialog(c.id, c.said);
  }
  EXPECT_EQ(Count(1), 100);
}

// ---------------------------------------------------------------- the carts on the road

class SellCartsSceneTest : public SellCartsTest {
 protected:
  // The whole game screen with these counts in service, its visible carts arrived.
  void Screen(std::int64_t type0, std::int64_t type1) {
    InService(0, type0);
    InService(1, type1);
    screen_ = Make("UI/Game");
    ASSERT_NE(screen_, nullptr);
    Frames(10);
  }
  static std::int64_t OnRoad(std::int32_t id) {
    auto it = 派遣().Dict_显示矿车.find(id);
    return it == 派遣().Dict_显示矿车.end() ? 0 : static_cast<std::int64_t>(it->second.size());
  }
  std::int64_t RoadObjects() const {
    return static_cast<std::int64_t>(screen_->FindDescendant("移动范围")->ChildCount());
  }
  Node* screen_ = nullptr;
};

TEST_F(SellCartsSceneTest, SoldCartsLeaveTheRoadOnceTheTypeHasFewerThanItShows) {
  struct Case {
    std::int64_t inService, sell, shownAfter;
  };
  // 130 in service show 100: selling 20 leaves 110, still 100 shown; 50 more leave 60 shown.
  const Case steps[] = {{130, 20, 100}, {110, 50, 60}, {60, 60, 0}};
  Screen(130, 100);
  ASSERT_EQ(OnRoad(0), 100);
  ASSERT_EQ(OnRoad(1), 100);
  OpenWindow();
  for (const Case& s : steps) {
    SCOPED_TRACE(s.inService);
    ASSERT_EQ(Count(0), s.inService);
    OpenDialog(0);
    Slide(static_cast<float>(s.sell));
    Sell();
    DismissBoxes();
    Frames(3);
    EXPECT_EQ(Count(0), s.inService - s.sell);
    EXPECT_EQ(OnRoad(0), s.shownAfter);
    EXPECT_EQ(OnRoad(1), 100);
    EXPECT_EQ(RoadObjects(), s.shownAfter + 100);
  }
}

// ---------------------------------------------------------------- driver scripts

class SellCartsScriptTest : public SavedGameScriptTest {
 protected:
  void Save(const std::string& gold, std::int64_t type0, std::int64_t type1) {
    WritePlayer(gold);
    Write("Dispatchinformation1", {{"0", {{"总派遣数量", type0}}}, {"1", {{"总派遣数量", type1}}}});
  }
  Outcome Play(const std::string& script) {
    return PlayFile(path(__FILE__).parent_path() / "scripts" / script);
  }
  Json Read(const std::string& name) { return Json::parse(std::ifstream(dir_ / name)); }
  static BigInt Gold(const Json& s) {
    return ParseBigInt(s["Playerinformation"]["金币Ex"].get<std::string>());
  }
  static std::int64_t Carts(const Json& s, const char* id) {
    return s["Dispatchinformation1"][id]["总派遣数量"].get<std::int64_t>();
  }
  // The carts on the road in a dump-ui: the objects under 移动范围.
  static size_t OnRoad(const Json& node) {
    if (node["name"] == "移动范围") return node["children"].size();
    size_t n = 0;
    for (const Json& child : node["children"]) n += OnRoad(child);
    return n;
  }
  static size_t OnRoadIn(const Json& ui) {
    size_t n = 0;
    for (const Json& root : ui["roots"]) n += OnRoad(root);
    return n;
  }
};

TEST_F(SellCartsScriptTest, SellingFromTheMenuPaysCountsAndThinsTheRoad) {
  Save("1000000", 60, 130);
  Outcome run = Play("sell_carts.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json before = Read("before.json"), after = Read("after.json");
  EXPECT_EQ(Carts(before, "0"), 60);
  EXPECT_EQ(Carts(after, "0"), 35);
  EXPECT_EQ(Carts(after, "1"), 130);
  // The carts' freight runs meanwhile: the sale's gold is read from the message; here only its sign.
  EXPECT_GT(Gold(after), Gold(before) + BigInt(24) * kPrice);
  EXPECT_EQ(OnRoadIn(Read("road_before.json")), 160u);
  EXPECT_EQ(OnRoadIn(Read("road_after.json")), 135u);
}

TEST_F(SellCartsScriptTest, TheReserveOfTypeOneIsRefusedAndTheRestSold) {
  Save("1000000", 0, 130);
  Outcome run = Play("sell_carts_reserve.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json after = Read("after.json");
  EXPECT_EQ(Carts(after, "1"), 100);
  EXPECT_EQ(Carts(after, "0"), 0);
}

}  // namespace
