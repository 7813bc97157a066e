// The cart upgrade window, its rows and the cart details: the list of every cart type, the bulk
// level-up paid at the price of the target level alone, its refusals, the overflowing level, the rows'
// life in the pool, and the details sheet. The driver scripts play the same through the real program.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "platform/event_bus.h"
#include "platform/tree/ui_engine.h"
#include "scene/site_panels_fixture.h"
#include "state/carts.h"
#include "state/events.h"
#include "support/run_cartline.h"
#include "support/script_test.h"
#include "ui/mod_methods.h"
#include "ui/resources.h"
#include "windows/cart_details_window.h"
#include "windows/cart_upgrade_row.h"
#include "windows/cart_upgrade_window.h"

namespace fs = std::filesystem;

namespace {

std::string Big(const BigInt& x) {
  return Mod_方法::Fun_大额数值处理(x);
}

class CartUpgradeTest : public SitePanelsTest {
 protected:
  void SetUp() override {
    SitePanelsTest::SetUp();
    devlog::StartCapture();
    Bus().Register(this, &CartUpgradeTest::OnLevels);
    Bus().Register(this, &CartUpgradeTest::OnDetails);
  }
  void TearDown() override {
    Bus().Unregister(this, &CartUpgradeTest::OnLevels);
    Bus().Unregister(this, &CartUpgradeTest::OnDetails);
    SitePanelsTest::TearDown();
  }
  void OnLevels(Event_更新等级&) { ++levelEvents_; }
  void OnDetails(Event_派遣详情更新& e) {
    ++detailEvents_;
    lastDetails_ = e;
  }

  static Date_矿车信息& Carts() { return Mod_单例模式<Date_矿车信息>::GetInstance(); }
  static Zdy_矿车信息& Type(int id) { return Carts().Date.at(id); }
  static std::string Row(int id) { return "升级矿车模板_" + std::to_string(id); }
  static Node* RowNode(int id) { return Find(Row(id)); }
  static Node* InRow(int id, const std::string& name) {
    Node* row = RowNode(id);
    return row ? row->FindDescendant(name) : nullptr;
  }
  static std::string RowText(int id, const std::string& name) { return TextOf(InRow(id, name)); }
  static InputField* Field(int id) {
    Node* n = InRow(id, "InputField_输入等级");
    return n ? n->GetComponent<InputField>() : nullptr;
  }
  static Button* UpgradeButton(int id) {
    Node* n = InRow(id, "Button_一键升级");
    return n ? n->GetComponent<Button>() : nullptr;
  }
  static std::string UpgradeLabel(int id) {
    return TextOf(InRow(id, "Button_一键升级")->FindDescendant("Text"));
  }

  void Open() {
    Ui().ShowPanel<升级矿车窗口>();
    Frames(4);
    ASSERT_TRUE(Ui().IsOpen(升级矿车窗口::kPath));
  }
  void Close() {
    Ui().HidePanel<升级矿车窗口>();
    Frames(30);  // the window shrinks away first
  }
  // Types the step into the row's field (empty: the field is cleared) and presses the bulk level-up.
  void Upgrade(int id, const std::string& step) {
    ASSERT_NE(Field(id), nullptr);
    Field(id)->SetText(step);
    Click(InRow(id, "Button_一键升级"));
    Frame();
  }
  // The gold enough for exactly this level of this type, or one short of it.
  void GoldFor(int id, std::int64_t level, int less = 0) {
    Player().Date.金币Ex(Carts().Fun_升级所需金币(id, level) - less);
  }

  int levelEvents_ = 0;
  int detailEvents_ = 0;
  Event_派遣详情更新 lastDetails_;
};

TEST_F(CartUpgradeTest, EveryCartTypeHasARowInCatalogueOrderShowingItsLevelAndPrice) {
  Type(1).是否解锁 = false;  // a locked type is listed and can be levelled all the same
  Type(1).矿车等级 = 25000;
  Carts().Fun_启动数据修正();
  Open();
  auto* window = Ui().GetPanel<升级矿车窗口>();
  ASSERT_NE(window->rows.content(), nullptr);
  std::vector<Node*> rows = ActiveChildren(window->rows.content());
  ASSERT_EQ(rows.size(), Carts().Date.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    const Zdy_矿车信息& r = Type(static_cast<int>(k));
    SCOPED_TRACE(r.矿车名称);
    EXPECT_EQ(rows[k]->name(), Row(r.矿车ID));
    EXPECT_EQ(RowText(r.矿车ID, "Text_矿车"), r.矿车名称);
    EXPECT_EQ(RowText(r.矿车ID, "Text_等级"), "Lv" + Big(BigInt(r.矿车等级)));
    EXPECT_EQ(RowText(r.矿车ID, "Text_价格"),
              "升级：" + Big(Carts().Fun_升级所需金币(r.矿车ID, r.矿车等级)) + "￥");
    // A new type's record holds 0 as its last step, and the row shows it.
    EXPECT_EQ(Field(r.矿车ID)->text(), "0");
  }
  EXPECT_EQ(RowText(1, "Text_等级"), "Lv2.50万");
  // The rows are laid out one under another inside the list.
  EXPECT_GT(rows[0]->WorldRect().y, rows[1]->WorldRect().y);
}

TEST_F(CartUpgradeTest, AnEmptyFieldRaisesByAHundredPayingThePriceOfTheTargetLevelAlone) {
  Open();
  const std::int64_t level = Type(1).矿车等级;
  const BigInt price = Carts().Fun_升级所需金币(1, level + 100);
  const BigInt gold = Player().Date.金币Ex();
  Upgrade(1, "");
  EXPECT_EQ(Type(1).矿车等级, level + 100);
  EXPECT_EQ(Type(1).输入的等级_升级, 100);
  EXPECT_EQ(Player().Date.金币Ex(), gold - price);
  EXPECT_EQ(Type(1).装载数量, Carts().Fun_升级后的装载量(1, level + 100));
  EXPECT_EQ(Type(1).每趟运费, Carts().Fun_获取运费(Type(1)));
  EXPECT_TRUE(devlog::CapturedContains("飘字: 升级成功,花费金币" + Big(price)));
  EXPECT_EQ(RowText(1, "Text_等级"), "Lv" + std::to_string(level + 100));
  EXPECT_EQ(RowText(1, "Text_价格"), "升级：" + Big(Carts().Fun_升级所需金币(1, level + 100)) + "￥");
  EXPECT_EQ(levelEvents_, 1);
  EXPECT_EQ(detailEvents_, 1);
  EXPECT_TRUE(lastDetails_.更新矿车总量);
  EXPECT_FALSE(lastDetails_.更新销售总量);
  // The other row is untouched.
  EXPECT_EQ(Type(0).矿车等级, 1);
}

TEST_F(CartUpgradeTest, TheButtonIsBusyForAFifthOfASecondAfterAPress) {
  Open();
  Upgrade(0, "10");
  EXPECT_FALSE(UpgradeButton(0)->interactable);
  EXPECT_EQ(UpgradeLabel(0), "升级中……");
  RunFor(0.25);
  EXPECT_TRUE(UpgradeButton(0)->interactable);
  EXPECT_EQ(UpgradeLabel(0), "一键升级");
}

// Too little gold for the whole step: nothing at all is upgraded, and the message names the price of
// the target level, also when the gold would cover most of the levels.
TEST_F(CartUpgradeTest, GoldShortOfTheTargetLevelUpgradesNothing) {
  Open();
  Type(0).矿车等级 = 50;
  GoldFor(0, 150, 1);
  const BigInt gold = Player().Date.金币Ex();
  ASSERT_GT(gold, Carts().Fun_升级所需金币(0, 140));  // enough for 90 of the 100 levels
  Upgrade(0, "100");
  EXPECT_EQ(Type(0).矿车等级, 50);
  EXPECT_EQ(Player().Date.金币Ex(), gold);
  EXPECT_EQ(Type(0).输入的等级_升级, 100);
  EXPECT_TRUE(Said("金币不足,请减少升级次数,需要的金币为" + Big(Carts().Fun_升级所需金币(0, 150))));
  EXPECT_FALSE(devlog::CapturedContains("飘字: 升级成功"));
  EXPECT_FALSE(UpgradeButton(0)->interactable);  // back after 0.2 s, as after a level-up
  RunFor(0.25);
  EXPECT_TRUE(UpgradeButton(0)->interactable);
  // One more coin is enough.
  DismissBoxes();
  GoldFor(0, 150);
  Upgrade(0, "100");
  EXPECT_EQ(Type(0).矿车等级, 150);
  EXPECT_EQ(Player().Date.金币Ex(), 0);
}

TEST_F(CartUpgradeTest, StepsOfZeroOrLessAreRefusedAndOnlyTheStepIsKept) {
  struct Case {
    const char* typed;
    int kept;
  };
  // "0" is also what a new game shows before the player types anything.
  const Case cases[] = {{"0", 0}, {"-5", -5}, {"-2147483648", std::numeric_limits<std::int32_t>::min()}};
  Open();
  const BigInt gold = Player().Date.金币Ex();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    devlog::StartCapture();
    Upgrade(1, c.typed);
    EXPECT_TRUE(Said("输入的等级不能小于0"));
    EXPECT_EQ(Type(1).矿车等级, 1);
    EXPECT_EQ(Type(1).输入的等级_升级, c.kept);
    EXPECT_EQ(Player().Date.金币Ex(), gold);
    EXPECT_TRUE(UpgradeButton(1)->interactable);
    EXPECT_EQ(UpgradeLabel(1), "一键升级");
    DismissBoxes();
  }
  EXPECT_EQ(levelEvents_, 0);
  EXPECT_EQ(detailEvents_, 0);
}

// A text outside the help's range (no 32-bit number, or above 99999) stops the action before
// anything changes, says the range, and the button never shows its busy label.
TEST_F(CartUpgradeTest, InputOutsideTheHelpsRangeIsRefusedWithTheRange) {
  Open();
  Type(1).输入的等级_升级 = 7;
  const BigInt gold = Player().Date.金币Ex();
  for (const char* typed : {"-", "100000", "2147483648", "99999999999", "-2147483649"}) {
    SCOPED_TRACE(typed);
    devlog::StartCapture();
    Upgrade(1, typed);
    EXPECT_TRUE(Said("输入范围1-99999,只能是整数"));
    DismissBoxes();
    EXPECT_FALSE(devlog::CapturedContains("飘字: "));
    EXPECT_EQ(Type(1).矿车等级, 1);
    EXPECT_EQ(Type(1).输入的等级_升级, 7);
    EXPECT_EQ(Player().Date.金币Ex(), gold);
    EXPECT_TRUE(UpgradeButton(1)->interactable);
    EXPECT_EQ(UpgradeLabel(1), "一键升级");
  }
  EXPECT_EQ(levelEvents_, 0);
}

// Levels pass 3·10^9, where the series of the price leaves 64 bits: the price stays exact.
TEST_F(CartUpgradeTest, LevelsPastThreeBillionArePricedInBigIntegers) {
  Type(0).矿车等级 = 3'000'000'000;
  Carts().Fun_启动数据修正();
  Open();
  const BigInt price = Carts().Fun_升级所需金币(0, 3'000'000'100);
  ASSERT_GT(price, BigInt(std::numeric_limits<std::int64_t>::max()));
  Player().Date.金币Ex(price);
  Upgrade(0, "");
  EXPECT_EQ(Type(0).矿车等级, 3'000'000'100);
  EXPECT_EQ(Player().Date.金币Ex(), 0);
  EXPECT_EQ(RowText(0, "Text_等级"), "Lv30.00亿");
}

// A level that would pass the 64-bit field is refused: wrapped, it would make the price negative and
// the "payment" would give gold.
TEST_F(CartUpgradeTest, AStepThatWouldOverflowTheLevelIsRefused) {
  const std::int64_t top = std::numeric_limits<std::int64_t>::max() - 50;
  Type(1).矿车等级 = top;
  Open();
  const BigInt gold = Player().Date.金币Ex();
  devlog::StartCapture();
  Upgrade(1, "100");
  EXPECT_TRUE(Said("矿车等级已到上限，无法再升级"));
  EXPECT_EQ(Type(1).矿车等级, top);
  EXPECT_EQ(Player().Date.金币Ex(), gold);
  EXPECT_TRUE(UpgradeButton(1)->interactable);
  EXPECT_EQ(levelEvents_, 0);
  // The step that just fits is priced as any other.
  EXPECT_EQ(Mod_方法::Fun_目标等级(top, 50), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Mod_方法::Fun_目标等级(top, 51), std::nullopt);
  EXPECT_EQ(Mod_方法::Fun_目标等级(5, -10), -5);
}

TEST_F(CartUpgradeTest, TheLastStepComesBackWithTheWindowUnlessItIsTheDefault) {
  Open();
  Upgrade(0, "37");
  Upgrade(1, "");
  Close();
  Open();
  EXPECT_EQ(Field(0)->text(), "37");
  EXPECT_EQ(Field(1)->text(), "");  // 100 stands for the empty field
  EXPECT_EQ(RowText(0, "Text_等级"), "Lv38");
}

// Closing in the middle of the busy fifth of a second parks the row with its restore cancelled; the
// row handed out again starts usable, and the pool's rows are reused rather than made again.
TEST_F(CartUpgradeTest, RowsGoBackToThePoolAndComeOutClean) {
  Open();
  Node* first = RowNode(0);
  Upgrade(0, "5");
  ASSERT_FALSE(UpgradeButton(0)->interactable);
  Close();
  EXPECT_EQ(RowNode(0), nullptr);
  auto& pool = Mod_单例模式<Mod_缓存池>::GetInstance();
  ASSERT_TRUE(pool.poolDic.contains(RowList<升级矿车模板>::PoolKey()));
  EXPECT_EQ(pool.poolDic.at(RowList<升级矿车模板>::PoolKey()).poolList.size(), Carts().Date.size());
  Open();
  EXPECT_EQ(pool.poolDic.at(RowList<升级矿车模板>::PoolKey()).poolList.size(), 0u);
  EXPECT_TRUE(RowNode(0) == first || RowNode(1) == first);
  EXPECT_TRUE(UpgradeButton(0)->interactable);
  EXPECT_EQ(UpgradeLabel(0), "一键升级");
  // And they are bound to the right types again.
  EXPECT_EQ(RowText(1, "Text_矿车"), Type(1).矿车名称);
}

TEST_F(CartUpgradeTest, TheWindowsButtons) {
  Open();
  Click(InRow(0, "Button_提示"));
  Frame();
  EXPECT_TRUE(
      Said("自定义升级等级，在左边的输入框单击，输入你要升级的等级，输入范围<color=red>1-99999</"
           "color>，只能是整数，"
           "如果当前需要升级到100级，但是只能升级到90级，那么最终他也会升级，只不过是升级到90级。\n"
           "矿车十分重要，努力提高等级！！！"));
  DismissBoxes();
  // Level-ups are done in the press: the button says there is none under way.
  devlog::StartCapture();
  Press("Button_停止升级");
  EXPECT_TRUE(Flags().G_是否停止升级);
  EXPECT_TRUE(devlog::CapturedContains("飘字: 没有正在进行的升级"));
  for (const char* close : {"Button_关闭", "Button_关闭2"}) {
    SCOPED_TRACE(close);
    Open();
    Click(Find("升级矿车窗口")->FindDescendant(close));
    Frames(30);
    EXPECT_FALSE(Ui().IsOpen(升级矿车窗口::kPath));
  }
}

TEST_F(CartUpgradeTest, ViewingARowOpensItsDetailsOnTheSystemLayer) {
  Type(1).矿车等级 = 12345;
  Carts().Fun_启动数据修正();
  Open();
  Click(InRow(1, "Button_查看"));
  Frames(4);
  auto* details = Ui().GetPanel<矿车详情窗口>();
  ASSERT_NE(details, nullptr);
  EXPECT_TRUE(Layer(枚举_UI层级::System)->IsAncestorOf(&details->node()));
  EXPECT_EQ(TextOf(details->node().FindDescendant("Text_标题文本")), Type(1).矿车名称);
  EXPECT_EQ(TextOf(details->node().FindDescendant("Text_具体内容")), 矿车详情窗口::Fun_详情内容(Type(1)));
  Click(details->node().FindDescendant("Button_关闭2"));
  Frames(30);
  EXPECT_FALSE(Ui().IsOpen(矿车详情窗口::kPath));
  EXPECT_TRUE(Ui().IsOpen(升级矿车窗口::kPath));
}

TEST_F(CartUpgradeTest, TheDetailsSheetHasNineLinesWithTimesToTwoDecimals) {
  Zdy_矿车信息 r = Type(0);
  r.矿车等级 = 123456;
  r.路程最小时间 = 1.5f;
  r.路程最大时间 = 3;
  r.返回路程最小时间 = 2.345f;
  r.返回路程最大时间 = 4.1f;
  r.挖矿最小时间 = 0.333333f;
  r.挖矿最大时间 = 10;
  r.卸矿最小时间 = 2;
  r.卸矿最大时间 = 2;
  r.装载数量 = BigInt(987654321);
  r.每趟运费 = BigInt(98765);
  EXPECT_EQ(矿车详情窗口::Fun_详情内容(r),
            "矿车ID：0\n矿车等级：Lv12.34万\n派遣价格：1.00亿￥\n到达目标时间：1.5~3 秒\n"
            "返回基地时间：2.35~4.1 秒\n开采所需时间：0.33~10 秒\n卸货所需时间：2~2 秒\n"
            "开采数量：9.87亿m³\n出车运费：9.87万￥");
}

// --- The driver scripts, played by the real program on a new game.

class CartUpgradeScriptsTest : public SavedGameScriptTest {
 protected:
  void Save(const std::string& key, const Json& record) { Write(key, record); }
  Outcome Play(const std::string& name) { return PlayFile(path(__FILE__).parent_path() / "scripts" / name); }
  Json Load(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
  }
};

TEST_F(CartUpgradeScriptsTest, AHundredLevelsOnTheSecondTypeAndItsDetails) {
  Outcome run = Play("cart_upgrade.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json before = Load(dir_ / "before.json");
  Json after = Load(dir_ / "after.json");
  EXPECT_EQ(before["Minecarinformation"]["1"]["矿车等级"], 1);
  EXPECT_EQ(after["Minecarinformation"]["1"]["矿车等级"], 101);
  EXPECT_EQ(after["Minecarinformation"]["1"]["输入的等级_升级"], 100);
  EXPECT_EQ(after["Minecarinformation"]["0"]["矿车等级"], 1);
  const BigInt paid = ParseBigInt(before["Playerinformation"]["金币Ex"].get<std::string>()) -
                      ParseBigInt(after["Playerinformation"]["金币Ex"].get<std::string>());
  Date_矿车信息 carts;
  EXPECT_EQ(paid, carts.Fun_升级所需金币(1, 101));
}

TEST_F(CartUpgradeScriptsTest, RefusalsAndTheBoundaryOfTheGold) {
  // Gold for exactly the second type's level 101, and not a coin more.
  Date_矿车信息 carts;
  const BigInt exact = carts.Fun_升级所需金币(1, 101);
  Save("Playerinformation", {{"版本号", 22}, {"金币str", ToString(exact - 1)}});
  Outcome run = Play("cart_upgrade_refusals.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json state = Load(dir_ / "state.json");
  EXPECT_EQ(state["Minecarinformation"]["1"]["矿车等级"], 1);
  EXPECT_EQ(state["Minecarinformation"]["1"]["输入的等级_升级"], 100);
  EXPECT_EQ(state["Minecarinformation"]["0"]["输入的等级_升级"], -5);
}

}  // namespace
