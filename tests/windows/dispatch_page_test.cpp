// The dispatch page and its rows: the totals, one row per cart type, the purchase with its refusals
// and its cut-down to the room left, the events it sends, the rows back in the pool, and the strip in
// its band of the game screen. Then the driver scripts, played by the real program.
#include "windows/dispatch_page.h"

#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "platform/tree/widgets.h"
#include "scene/dispatch_scene.h"
#include "scene/site_panels_fixture.h"
#include "state/announce.h"
#include "state/carts.h"
#include "state/dispatch.h"
#include "state/merchants.h"
#include "support/run_cartline.h"
#include "support/script_test.h"
#include "ui/mod_methods.h"
#include "windows/cart_details_window.h"
#include "windows/dispatch_row.h"

namespace {

constexpr std::int64_t kPrice = 100'000'000;  // one cart, of every type at every level
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

// What the page and its rows send, in order; and, standing in for the fleet on the road, the carts a
// purchase adds to the type's record (wrapping as a 64-bit field would, had anything let it).
struct Heard {
  std::vector<std::string> sent;
  void On(Event_派遣人物& e) {
    sent.push_back("派遣人物 " + std::to_string(e.派遣数量) + (e.是否新增 ? " 新增" : ""));
    if (!e.是否新增 || !e.矿车信息) return;
    auto& count = Mod_单例模式<Date_派遣信息>::GetInstance().Dict[e.矿车信息->矿车ID].总派遣数量;
    count =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(count) + static_cast<std::uint64_t>(e.派遣数量));
  }
  void On(Event_更新派遣数量&) { sent.push_back("更新派遣数量"); }
  void On(Event_更新数量&) { sent.push_back("更新数量"); }
  void On(Event_派遣详情更新& e) {
    sent.push_back(std::string("派遣详情更新 ") + (e.更新矿车总量 ? "总量" : "") +
                   (e.更新销售总量 ? "销售" : ""));
  }
};

class DispatchPageTest : public SitePanelsTest {
 protected:
  void SetUp() override {
    SitePanelsTest::SetUp();
    Bus().Register(&heard_, static_cast<void (Heard::*)(Event_派遣人物&)>(&Heard::On));
    page_node_ = Make("UI/派遣页面/派遣页面");
    ASSERT_NE(page_node_, nullptr);
    page_ = page_node_->GetComponent<派遣页面>();
    ASSERT_NE(page_, nullptr);
    Frames(2);
    Player().Date.SetGoldSilently(BigInt("9000000000000000"));
  }
  void TearDown() override {
    StopListening();
    Bus().Unregister(&heard_, static_cast<void (Heard::*)(Event_派遣人物&)>(&Heard::On));
    SitePanelsTest::TearDown();
  }
  void Listen() {
    Bus().Register(&heard_, static_cast<void (Heard::*)(Event_更新派遣数量&)>(&Heard::On));
    Bus().Register(&heard_, static_cast<void (Heard::*)(Event_更新数量&)>(&Heard::On));
    Bus().Register(&heard_, static_cast<void (Heard::*)(Event_派遣详情更新&)>(&Heard::On));
  }
  void StopListening() {
    Bus().Unregister(&heard_, static_cast<void (Heard::*)(Event_更新派遣数量&)>(&Heard::On));
    Bus().Unregister(&heard_, static_cast<void (Heard::*)(Event_更新数量&)>(&Heard::On));
    Bus().Unregister(&heard_, static_cast<void (Heard::*)(Event_派遣详情更新&)>(&Heard::On));
  }

  static Date_派遣信息& Fleet() { return Mod_单例模式<Date_派遣信息>::GetInstance(); }
  static Date_矿车信息& Carts() { return Mod_单例模式<Date_矿车信息>::GetInstance(); }
  static std::int64_t Count(int id) { return Fleet().Dict[id].总派遣数量; }
  static void Allow(const BigInt& carts) { Store().Date.最大可派遣 = carts; }
  static BigInt Gold() { return Player().Date.金币Ex(); }

  Node* Row(int id) const { return page_node_->FindDescendant("派遣模板_" + std::to_string(id)); }
  std::string RowText(int id, const std::string& control) const {
    Node* row = Row(id);
    return row ? TextOf(row->FindDescendant(control)) : "(no row)";
  }
  InputField* Field(int id) const {
    Node* row = Row(id);
    Node* field = row ? row->FindDescendant("InputField_派遣数量") : nullptr;
    return field ? field->GetComponent<InputField>() : nullptr;
  }
  Button* BuyButton(int id) const {
    Node* row = Row(id);
    Node* b = row ? row->FindDescendant("Button_一键派遣") : nullptr;
    return b ? b->GetComponent<Button>() : nullptr;
  }
  std::string BuyLabel(int id) const { return TextOf(BuyButton(id)->node().FindDescendant("Text")); }
  // Types the count into the row's field (replacing what it held) and presses its button.
  void Buy(int id, const std::string& typed) {
    ASSERT_NE(Field(id), nullptr);
    Field(id)->SetText(typed);
    Row(id)->GetComponent<派遣模板>()->OnClick("Button_一键派遣");
  }

  Heard heard_;
  Node* page_node_ = nullptr;
  派遣页面* page_ = nullptr;
};

TEST_F(DispatchPageTest, TheFirstFrameShowsTheTotalsAndOneRowPerCartTypeInCatalogueOrder) {
  EXPECT_EQ(Shown("Text_标题"), "矿车总量（100/101）");
  EXPECT_EQ(Shown("Text_矿车总量"),
            "矿车装载总量：" + Mod_方法::Fun_大额数值处理(Fleet().Fun_获取总装载量()) + "m³");
  EXPECT_EQ(Shown("Text_矿车成本"),
            "矿车运费总和：" + Mod_方法::Fun_大额数值处理(Fleet().Fun_获取运费()) + "￥");
  EXPECT_EQ(Shown("Text_出售效率"),
            "商人每6秒出售总量：" +
                Mod_方法::Fun_大额数值处理(Mod_单例模式<Date_商人信息>::GetInstance().Fun_获取总出售数量()) +
                "m³");
  std::vector<派遣模板*> rows = page_->rows.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->node().name(), "派遣模板_0");
  EXPECT_EQ(rows[1]->node().name(), "派遣模板_1");
  EXPECT_EQ(RowText(0, "Text_名称"), "UP-48矿车");
  EXPECT_EQ(RowText(1, "Text_名称"), "J-27矿车");
  EXPECT_EQ(RowText(1, "Text_等级"), "Lv1");
  EXPECT_EQ(RowText(0, "Text_数量"), "0辆");
  EXPECT_EQ(RowText(1, "Text_数量"), "100辆");
  EXPECT_EQ(RowText(1, "Text_价格"), "1.00亿￥");
  // A new record holds 0, which the field shows; the tub takes the type's upper colour.
  EXPECT_EQ(Field(1)->text(), "0");
  Color upper = Mod_方法::Fun_转换颜色("ec6941");
  Color shown = Row(1)->FindDescendant("Image_人物")->GetComponent<Image>()->color;
  EXPECT_FLOAT_EQ(shown.r, upper.r);
  EXPECT_FLOAT_EQ(shown.g, upper.g);
  // 370 × 260, and 710 apart in the strip.
  EXPECT_FLOAT_EQ(Row(0)->Size().x, 370);
  EXPECT_FLOAT_EQ(Row(0)->Size().y, 260);
  EXPECT_FLOAT_EQ(
      Row(1)->LocalRect().x + Row(1)->LocalPosition().x - (Row(0)->LocalRect().x + Row(0)->LocalPosition().x),
      710);
}

// The totals follow changes that send none of the page's own events: merchants from a code or the
// lottery, carts and a limit from the compensation, a sale. They are written again when a store
// announces a change of the fleet's totals, and when the page comes back into view.
TEST_F(DispatchPageTest, TheTotalsFollowEveryAnnouncedChangeAndComeBackIntoView) {
  auto totals = [] {
    return fmt::format(
        "矿车总量（{}/{}）|矿车装载总量：{}m³|矿车运费总和：{}￥|商人每6秒出售总量：{}m³",
        Mod_方法::Fun_大额数值处理(Fleet().Fun_获取总矿车数量()),
        Mod_方法::Fun_大额数值处理(Store().Date.最大可派遣),
        Mod_方法::Fun_大额数值处理(Fleet().Fun_获取总装载量()),
        Mod_方法::Fun_大额数值处理(Fleet().Fun_获取运费()),
        Mod_方法::Fun_大额数值处理(Mod_单例模式<Date_商人信息>::GetInstance().Fun_获取总出售数量()));
  };
  auto shown = [] {
    return Shown("Text_标题") + "|" + Shown("Text_矿车总量") + "|" + Shown("Text_矿车成本") + "|" +
           Shown("Text_出售效率");
  };
  struct Case {
    const char* what;
    std::function<void()> change;  // to the records
    std::function<void()> tell;    // what the game does next
    bool announced = false;        // the change goes through a store, which announces it at once
  };
  auto gold = [] { Player().Date.金币Ex(Player().Date.金币Ex() + 1000); };
  const Case cases[] = {
      {"merchants of a code", [] { Mod_单例模式<Date_商人信息>::GetInstance().Fun_增加商人(5); }, gold, true},
      // Paid first, then written, then announced by the stores that wrote them.
      {"carts and a limit of the compensation, after its gold",
       [gold] {
         gold();
         Fleet().Dict[1].总派遣数量 += 100000;
         Store().Date.最大可派遣 = 100101;
       },
       [] { Fun_通知总量变化(); }},
      {"a sale", [] { Fleet().Fun_出售矿车(1, 30); }, [] { Bus().Send<Event_更新派遣数量>(); }, true},
      {"while out of view", [] { Fleet().Dict[0].总派遣数量 += 700; },
       [this] {
         page_node_->SetActive(false);
         Frame();
         page_node_->SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = shown();
    c.change();
    ASSERT_NE(totals(), before);
    if (!c.announced) {
      EXPECT_EQ(shown(), before) << "nothing told the page yet";
    }
    c.tell();
    Frame();
    EXPECT_EQ(shown(), totals());
  }
}

TEST_F(DispatchPageTest, ACountOtherThanOneComesBackInTheFieldAndOneShowsAsEmpty) {
  Carts().Date[0].输入的数量_派遣 = 1;
  Carts().Date[1].输入的数量_派遣 = 37;
  page_node_->Destroy();
  Frame();
  page_node_ = Make("UI/派遣页面/派遣页面");
  Frames(2);
  EXPECT_EQ(Field(0)->text(), "");
  EXPECT_EQ(Field(1)->text(), "37");
}

// Room, gold and the count typed decide what is bought; a refusal says why and buys nothing.
TEST_F(DispatchPageTest, APurchaseIsCutDownToTheRoomLeftAndRefusedWhenThereIsNoneOrTooLittleGold) {
  struct Case {
    const char* name;
    std::int64_t allowed, in_service;
    std::string typed;
    std::int64_t gold_in_prices;
    std::int64_t bought;
    const char* said;  // "" for none
  };
  const Case cases[] = {
      {"empty buys one", 200, 100, "", 10, 1, ""},
      {"as asked", 200, 100, "5", 10, 5, ""},
      {"cut down to the room", 10, 7, "5", 10, 3, ""},
      {"cut down, gold for exactly that", 10, 7, "5", 3, 3, ""},
      {"full", 10, 10, "5", 10, 0, "派遣已满,升级仓库增加可派遣数量"},
      {"over full", 10, 12, "1", 10, 0, "派遣已满,升级仓库增加可派遣数量"},
      {"gold for fewer than the room: not cut down to the gold", 10, 7, "5", 2, 0, "金币不足,减少派遣数量"},
      {"zero", 200, 100, "0", 10, 0, "输入的派遣数量不能小于0"},
      {"negative", 200, 100, "-3", 10, 0, "输入的派遣数量不能小于0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Allow(c.allowed);
    Fleet().Dict[1].总派遣数量 = c.in_service;
    Player().Date.SetGoldSilently(BigInt(c.gold_in_prices) * kPrice);
    heard_.sent.clear();
    devlog::StartCapture();
    Buy(1, c.typed);
    EXPECT_EQ(Count(1), c.in_service + c.bought);
    EXPECT_EQ(Gold(), BigInt(c.gold_in_prices - c.bought) * kPrice);
    if (c.bought > 0) {
      EXPECT_EQ(heard_.sent, std::vector<std::string>{"派遣人物 " + std::to_string(c.bought) + " 新增"});
    } else {
      EXPECT_TRUE(heard_.sent.empty());
    }
    if (*c.said) {
      EXPECT_TRUE(Said(c.said));
    }
    EXPECT_EQ(Carts().Date[1].输入的数量_派遣, c.typed.empty() ? 1 : std::stoi(c.typed));
    RunFor(0.25);
    DismissBoxes();
  }
}

// A text that is no 32-bit number stops the purchase before anything changes, and says the range.
TEST_F(DispatchPageTest, ATextThatIsNoNumberIsRefusedWithTheRangeLeavingTheButtonAsItWas) {
  Allow(200);
  Carts().Date[1].输入的数量_派遣 = 4;
  for (const char* typed : {"-", "99999999999", "2147483648", "-2147483649"}) {
    SCOPED_TRACE(typed);
    devlog::StartCapture();
    BigInt gold = Gold();
    Buy(1, typed);
    EXPECT_EQ(Count(1), 100);
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(Carts().Date[1].输入的数量_派遣, 4);
    EXPECT_TRUE(BuyButton(1)->interactable);
    EXPECT_EQ(BuyLabel(1), "一键派遣");
    EXPECT_TRUE(devlog::CapturedContains("信息框: 输入范围1-2147483647,只能是整数"));
  }
  // The largest count the field holds is read, and cut down to the room.
  Buy(1, "2147483647");
  EXPECT_EQ(Count(1), 200);
}

TEST_F(DispatchPageTest, TheButtonIsBusyForAFifthOfASecondAfterAPurchaseOrAFullFleetButNotAfterZero) {
  struct Case {
    std::int64_t allowed;
    const char* typed;
    bool busy;
  };
  for (const Case& c : {Case{200, "2", true}, Case{100, "2", true}, Case{200, "0", false}}) {
    SCOPED_TRACE(c.allowed * 10 + (c.busy ? 1 : 0));
    Allow(c.allowed);
    Buy(1, c.typed);
    EXPECT_EQ(BuyButton(1)->interactable, !c.busy);
    EXPECT_EQ(BuyLabel(1), c.busy ? "派遣中……" : "一键派遣");
    RunFor(0.15);
    EXPECT_EQ(BuyButton(1)->interactable, !c.busy);
    RunFor(0.1);
    EXPECT_TRUE(BuyButton(1)->interactable);
    EXPECT_EQ(BuyLabel(1), "一键派遣");
    DismissBoxes();
  }
}

TEST_F(DispatchPageTest, APurchaseSendsItsFourEventsInOrderAndEveryFigureFollows) {
  Allow(150);
  Listen();
  Buy(0, "7");
  // The page, registered before this test, answers the dispatch total by refreshing every row inside
  // that send: its 更新数量 is heard before the test hears the 更新派遣数量 itself.
  EXPECT_EQ(heard_.sent, (std::vector<std::string>{"派遣人物 7 新增", "更新数量", "更新派遣数量", "更新数量",
                                                   "派遣详情更新 总量"}));
  EXPECT_EQ(Shown("Text_标题"), "矿车总量（107/150）");
  EXPECT_EQ(RowText(0, "Text_数量"), "7辆");
  EXPECT_EQ(RowText(1, "Text_数量"), "100辆");
  EXPECT_EQ(Shown("Text_矿车总量"),
            "矿车装载总量：" + Mod_方法::Fun_大额数值处理(Fleet().Fun_获取总装载量()) + "m³");
  EXPECT_EQ(Shown("Text_矿车成本"),
            "矿车运费总和：" + Mod_方法::Fun_大额数值处理(Fleet().Fun_获取运费()) + "￥");
  EXPECT_EQ(Gold(), BigInt("9000000000000000") - 7 * kPrice);
}

TEST_F(DispatchPageTest, TheSellingTotalIsRedrawnOnlyWhenFlagged) {
  auto& merchants = Mod_单例模式<Date_商人信息>::GetInstance();
  merchants.Date.出售时间 = 2.675f;
  Event_派遣详情更新 fleet_only;
  fleet_only.更新矿车总量 = true;
  Bus().Send(fleet_only);
  EXPECT_EQ(Shown("Text_出售效率").rfind("商人每6秒", 0), 0u);
  Event_派遣详情更新 selling;
  selling.更新销售总量 = true;
  Bus().Send(selling);
  EXPECT_EQ(Shown("Text_出售效率"),
            "商人每2.68秒出售总量：" + Mod_方法::Fun_大额数值处理(merchants.Fun_获取总出售数量()) + "m³");
}

TEST_F(DispatchPageTest, ALevelUpReachesTheRowOfItsType) {
  Carts().Date[1].矿车等级 = 123456;
  EXPECT_EQ(RowText(1, "Text_等级"), "Lv1");
  Bus().Send<Event_更新等级>();
  EXPECT_EQ(RowText(1, "Text_等级"), "Lv12.34万");
  EXPECT_EQ(RowText(0, "Text_等级"), "Lv1");
}

TEST_F(DispatchPageTest, ViewOpensTheCartDetailsOnTheMidLayerFilledWithTheRowsType) {
  Row(1)->GetComponent<派遣模板>()->OnClick("Button_查看");
  Frames(3);
  ASSERT_TRUE(Ui().IsOpen(矿车详情窗口::kPath));
  Node* window = Ui().GetPanel<矿车详情窗口>()->node().parent();
  EXPECT_EQ(window, Layer(枚举_UI层级::Mid));
  std::string expected = 矿车详情窗口::Fun_详情内容(Carts().Date[1]);
  bool found = false;
  for (Text* t : Ui().GetPanel<矿车详情窗口>()->node().GetComponentsInChildren<Text>()) {
    if (t->text == expected) found = true;
  }
  EXPECT_TRUE(found);
}

// After a dispatch read error the table is empty: looking at the rows must not fill it in (a record
// made by looking would read as a type with no carts where the save had some).
TEST_F(DispatchPageTest, ATypeWithoutADispatchRecordShowsNoCartsAndGetsNoRecordFromBeingShown) {
  page_node_->Destroy();
  Frame();
  Fleet().Dict.clear();
  page_node_ = Make("UI/派遣页面/派遣页面");
  Frames(2);
  Bus().Send<Event_更新派遣数量>();
  EXPECT_EQ(RowText(0, "Text_数量"), "0辆");
  EXPECT_EQ(RowText(1, "Text_数量"), "0辆");
  EXPECT_EQ(Shown("Text_标题"), "矿车总量（0/101）");
  EXPECT_TRUE(Fleet().Dict.empty());
  // Buying is what makes a record.
  Buy(1, "2");
  EXPECT_EQ(Fleet().Dict.size(), 1u);
  EXPECT_EQ(Count(1), 2);
}

// The type's count is a 64-bit field; a purchase it cannot hold is refused, not wrapped round to a
// negative fleet.
TEST_F(DispatchPageTest, APurchaseThatWouldOverflowTheTypesCountIsRefusedAndTheLargestThatFitsIsBought) {
  Allow(BigInt("100000000000000000000000000000"));
  Fleet().Dict[1].总派遣数量 = kMax64 - 4;
  devlog::StartCapture();
  BigInt gold = Gold();
  Buy(1, "5");
  EXPECT_TRUE(Said(派遣模板::kFullField));
  EXPECT_EQ(Count(1), kMax64 - 4);
  EXPECT_EQ(Gold(), gold);
  EXPECT_TRUE(heard_.sent.empty());
  RunFor(0.25);
  DismissBoxes();
  Buy(1, "4");
  EXPECT_EQ(Count(1), kMax64);
  EXPECT_EQ(RowText(1, "Text_数量"), Mod_方法::Fun_大额数值处理(std::to_string(kMax64)) + "辆");
}

TEST_F(DispatchPageTest, TheArrowsStepTheStripFromRowToRowAndStopAtItsEnds) {
  Frame();  // the strip laid out
  EXPECT_EQ(page_->Fun_当前行(), 0);
  EXPECT_FALSE(Find("Button_上一个")->GetComponent<Button>()->interactable);
  Press("Button_下一个");
  EXPECT_EQ(page_->Fun_当前行(), 1);
  EXPECT_FALSE(Find("Button_下一个")->GetComponent<Button>()->interactable);
  EXPECT_TRUE(Find("Button_上一个")->GetComponent<Button>()->interactable);
  // The row in view takes the press; the other lies outside the strip's clip and does not.
  Frame();
  Vec2 centre = BuyButton(1)->node().WorldRect().Center();
  Node* hit = Engine().HitTest(centre);
  EXPECT_TRUE(hit && (hit == &BuyButton(1)->node() || BuyButton(1)->node().IsAncestorOf(hit)));
  Node* hidden = Engine().HitTest(BuyButton(0)->node().WorldRect().Center());
  EXPECT_FALSE(hidden && (hidden == &BuyButton(0)->node() || BuyButton(0)->node().IsAncestorOf(hidden)));
  Press("Button_上一个");
  EXPECT_EQ(page_->Fun_当前行(), 0);
}

// When the page goes, its rows wait in the pool without redrawing, and the next page takes them back
// with fresh figures and a usable button.
TEST_F(DispatchPageTest, RowsGoBackToThePoolDeafAndComeBackFresh) {
  Allow(200);
  Buy(1, "3");  // busy when the page goes
  Node* row1 = Row(1);
  page_node_->Destroy();
  Frame();
  ASSERT_FALSE(row1->IsDestroyed());
  EXPECT_FALSE(row1->ActiveInHierarchy());
  EXPECT_EQ(row1->GetComponent<派遣模板>()->矿车信息, nullptr);
  Fleet().Dict[1].总派遣数量 = 150;
  Bus().Send<Event_更新数量>();
  EXPECT_EQ(TextOf(row1->FindDescendant("Text_数量")), "103辆");
  page_node_ = Make("UI/派遣页面/派遣页面");
  page_ = page_node_->GetComponent<派遣页面>();
  Frames(2);
  ASSERT_EQ(page_->rows.Rows().size(), 2u);
  EXPECT_TRUE(row1 == Row(0) || row1 == Row(1));
  EXPECT_EQ(RowText(1, "Text_数量"), "150辆");
  EXPECT_TRUE(BuyButton(0)->interactable);
  EXPECT_TRUE(BuyButton(1)->interactable);
  EXPECT_EQ(BuyLabel(1), "一键派遣");
}

// ---------------------------------------------------------------- on the game screen

class DispatchOnScreenTest : public SitePanelsTest {
 protected:
  void SetUp() override {
    SitePanelsTest::SetUp();
    Player().Date.SetGoldSilently(BigInt("9000000000000000"));
    screen_ = Make("UI/Game");
    ASSERT_NE(screen_, nullptr);
    Frames(3);
  }
  Node* screen_ = nullptr;
};

TEST_F(DispatchOnScreenTest, TheTotalsAndTheFirstRowSitInTheBandAndTakePresses) {
  Node* page = screen_->FindDescendant("派遣页面");
  ASSERT_NE(page, nullptr);
  Rect band = page->WorldRect();
  EXPECT_NEAR(band.y, 120, 0.5);
  EXPECT_NEAR(band.h, 220, 0.5);
  EXPECT_NEAR(band.w, 720, 0.5);
  Node* row = screen_->FindDescendant("派遣模板_0");
  ASSERT_NE(row, nullptr);
  for (const char* name : {"Button_一键派遣", "Button_查看", "InputField_派遣数量"}) {
    Node* control = row->FindDescendant(name);
    Rect r = control->WorldRect();
    EXPECT_GE(r.y, 120) << name;
    EXPECT_LE(r.y + r.h, 340) << name;
    Node* hit = Engine().HitTest(r.Center());
    EXPECT_TRUE(hit && (hit == control || control->IsAncestorOf(hit)))
        << name << " " << (hit ? hit->Path() : "");
  }
  for (const char* name : {"Text_标题", "Text_矿车总量", "Text_矿车成本", "Text_出售效率"}) {
    Rect r = page->FindDescendant(name)->WorldRect();
    EXPECT_GE(r.y, 120) << name;
    EXPECT_LE(r.y + r.h, 340) << name;
  }
}

TEST_F(DispatchOnScreenTest, APurchaseWithTheFleetOnTheRoadRaisesTheRecordAndPutsCartsOnTheRoad) {
  Store().Date.最大可派遣 = 130;
  Node* row = screen_->FindDescendant("派遣模板_0");
  row->FindDescendant("InputField_派遣数量")->GetComponent<InputField>()->SetText("20");
  Click(row->FindDescendant("Button_一键派遣"));
  Frames(3);
  auto& fleet = Mod_单例模式<Date_派遣信息>::GetInstance();
  EXPECT_EQ(fleet.Dict[0].总派遣数量, 20);
  EXPECT_EQ(TextOf(row->FindDescendant("Text_数量")), "20辆");
  EXPECT_EQ(TextOf(screen_->FindDescendant("派遣页面")->FindDescendant("Text_标题")), "矿车总量（120/130）");
}

// ---------------------------------------------------------------- driver scripts

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(__FILE__).parent_path() / "scripts";

class DispatchScriptsTest : public SavedGameScriptTest {
 protected:
  void Save(const std::string& key, const Json& record) { Write(key, record); }
  // A warehouse of this level allows level + 100 carts.
  void SaveWarehouse(int level) {
    Save("Warehouseinformation", {{"仓库等级", level},
                                  {"输入的等级", 0},
                                  {"输入的容量", 0},
                                  {"超出容量str", "0"},
                                  {"已存容量str", "0"},
                                  {"最大容量str", "24000"},
                                  {"增加容量str", "0"}});
  }
  Outcome Play(const std::string& name) { return PlayFile(kScripts / name); }
  Json Load(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
  }
  static BigInt Gold(const Json& state) {
    return ParseBigInt(state["Playerinformation"]["金币Ex"].get<std::string>());
  }
};

TEST_F(DispatchScriptsTest, APurchaseFromTheSecondRowOfTheStrip) {
  SaveWarehouse(50);
  Outcome run = Play("dispatch_buy.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json state = Load(dir_ / "state.json");
  EXPECT_EQ(Gold(Load(dir_ / "before.json")) - Gold(Load(dir_ / "after.json")), 5 * kPrice);
  EXPECT_EQ(state["Dispatchinformation1"]["1"]["总派遣数量"], 105);
  EXPECT_EQ(state["Dispatchinformation1"]["0"]["总派遣数量"], 1);
  EXPECT_EQ(state["Minecarinformation"]["1"]["输入的数量_派遣"], 5);
  EXPECT_EQ(state["Minecarinformation"]["0"]["输入的数量_派遣"], 1);
}

TEST_F(DispatchScriptsTest, ANewGameHasRoomForOneCartThenTheFleetIsFull) {
  Outcome run = Play("dispatch_cut_down_full.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json cut = Load(dir_ / "cut.json");
  Json full = Load(dir_ / "full.json");
  // One price for the one cart there was room for, none for the refusal.
  EXPECT_EQ(Gold(Load(dir_ / "before.json")) - Gold(cut), kPrice);
  EXPECT_EQ(Gold(Load(dir_ / "full_before.json")), Gold(full));
  EXPECT_EQ(cut["Dispatchinformation1"]["1"]["总派遣数量"], 101);
  EXPECT_EQ(full["Dispatchinformation1"], cut["Dispatchinformation1"]);
  EXPECT_EQ(full["Minecarinformation"]["1"]["输入的数量_派遣"], 3);
}

}  // namespace
