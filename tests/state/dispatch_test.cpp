// The fleet in service: new-game records, the old file of earlier builds, compensation and the totals.
#include <gtest/gtest.h>

#include <functional>

#include "platform/dev_log.h"
#include "state/all_stores.h"
#include "state/events.h"
#include "state/store.h"
#include "support/test_support.h"

namespace {

class DispatchTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    矿车().Fun_初始化();  // the dispatch defaults list the catalogue's types
  }

  static Date_派遣信息& Reload() {
    Mod_单例模式<Date_派遣信息>::ResetInstance();
    派遣().Fun_初始化();
    return 派遣();
  }
};

TEST_F(DispatchTest, NewGameHasAHundredCartsOfTypeOne) {
  auto& fleet = Reload();
  ASSERT_EQ(fleet.Dict.size(), 2u);
  EXPECT_EQ(fleet.Dict.at(0).总派遣数量, 0);
  EXPECT_EQ(fleet.Dict.at(1).总派遣数量, 100);
  EXPECT_EQ(fleet.Fun_获取总矿车数量(), 100);
  EXPECT_EQ(fleet.Fun_获取总装载量(), 200);  // type 1 carries 2 at level 1
  EXPECT_EQ(fleet.Fun_获取运费(), 100);      // and pays 1 per trip
  EXPECT_EQ(fleet.最大显示数, 100);
}

TEST_F(DispatchTest, TotalsWeighEachTypeByItsOwnLoadAndFreight) {
  auto& fleet = Reload();
  fleet.Fun_派遣矿车(0, 30);
  矿车().Date.at(1).装载数量 = BigInt("1000000000000000000000");  // beyond 64 bits once multiplied
  矿车().Date.at(1).每趟运费 = 7;
  EXPECT_EQ(fleet.Fun_获取总矿车数量(), 130);
  EXPECT_EQ(fleet.Fun_获取总装载量(), 30 * 1 + BigInt("100000000000000000000000"));
  EXPECT_EQ(fleet.Fun_获取运费(), 30 * 1 + 100 * 7);
}

TEST_F(DispatchTest, RemovingNeverGoesBelowZero) {
  struct Case {
    std::int32_t remove;
    std::int64_t left;
  };
  for (const Case& c : std::vector<Case>{{30, 70}, {100, 0}, {150, 0}, {0, 100}}) {
    SCOPED_TRACE(c.remove);
    auto& fleet = Reload();
    fleet.Fun_出售矿车(1, c.remove);
    EXPECT_EQ(fleet.Dict.at(1).总派遣数量, c.left);
  }
}

TEST_F(DispatchTest, AddingMakesAMissingRecordAndRemovingIgnoresOne) {
  auto& fleet = Reload();
  fleet.Fun_出售矿车(5, 10);
  EXPECT_FALSE(fleet.Dict.contains(5));
  fleet.Fun_派遣矿车(5, 10);
  fleet.Fun_派遣矿车(5, 3);
  EXPECT_EQ(fleet.Dict.at(5).总派遣数量, 13);
  // A type the catalogue does not know counts as carts but carries and pays nothing.
  EXPECT_EQ(fleet.Fun_获取总矿车数量(), 113);
  EXPECT_EQ(fleet.Fun_获取总装载量(), 200);
}

TEST_F(DispatchTest, SavedCountsComeBack) {
  auto& fleet = Reload();
  fleet.Fun_派遣矿车(0, 7);
  fleet.Fun_出售矿车(1, 40);
  fleet.Fun_存储数据();
  auto& loaded = Reload();
  EXPECT_EQ(loaded.Dict.at(0).总派遣数量, 7);
  EXPECT_EQ(loaded.Dict.at(1).总派遣数量, 60);
}

TEST_F(DispatchTest, OldFileIsDeletedOnlyWhenItHoldsTheOldKey) {
  struct Case {
    const char* what;
    const char* text;
    bool deleted;
  };
  const std::vector<Case> cases = {
      {"old key", R"({"Dispatchinformation": {"1": {"总派遣数量": 5000}}})", true},
      {"other key only", R"({"somethingelse": 1})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("Dispatchinformation.json", c.text);
    auto& fleet = Reload();
    EXPECT_EQ(fleet.Dict.at(1).总派遣数量, 100);  // the old counts are not taken over
    EXPECT_EQ(fleet.Dict.at(0).总派遣数量, 0);
    EXPECT_EQ(FileExists("Dispatchinformation.json"), !c.deleted);
  }
}

TEST_F(DispatchTest, CompensationSetsTypeOneToTheCartLimit) {
  WriteFile("Dispatchinformation1.json", "{broken");
  auto& fleet = Reload();
  ASSERT_EQ(fleet.Fun_获取总矿车数量(), 0);
  WriteFile("Dispatchinformation.json", R"({"unrelated": true})");
  仓库().Date.最大可派遣 = 10100;  // warehouse level 10000 plus 100
  fleet.Fun_存档补偿();
  EXPECT_EQ(fleet.Dict.at(1).总派遣数量, 10100);
  EXPECT_FALSE(FileExists("Dispatchinformation.json"));  // deleted whatever it held
}

// The compensation fills the fleet up to the cart limit, the other type's carts counted: the page reads
// carts against the limit and never more carts than the limit (once 10.02万/10.01万).
TEST_F(DispatchTest, CompensationFillsTheWholeFleetToTheLimitNeverPastIt) {
  struct Case {
    std::int64_t type0, type1;
    std::int64_t after1;  // type 1 afterwards
  };
  const Case cases[] = {
      {100, 100, 100000},  // the other type's 100 leave room for 100000 of type 1: 100100 in all
      {0, 100, 100100},
      {0, 200000, 200000},  // a fleet past the limit keeps every cart
      {100100, 5, 5},       // the other type alone fills the limit: nothing is added, nothing taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type0 << "+" << c.type1);
    auto& fleet = Reload();
    fleet.Dict[0].总派遣数量 = c.type0;
    fleet.Dict[1].总派遣数量 = c.type1;
    仓库().Date.最大可派遣 = 100100;  // warehouse level 100000 plus 100
    fleet.Fun_存档补偿();
    EXPECT_EQ(fleet.Dict.at(1).总派遣数量, c.after1);
    EXPECT_EQ(fleet.Dict.at(0).总派遣数量, c.type0);
    EXPECT_EQ(fleet.Fun_获取总矿车数量(), std::max<std::int64_t>(100100, c.type0 + c.type1));
  }
}

// Whatever moves one of the fleet's totals tells the page that shows them.
TEST_F(DispatchTest, EveryChangeOfATotalIsAnnounced) {
  struct Heard {
    int count = 0;
    void On(Event_派遣总量变化&) { ++count; }
  } heard;
  store::Bus().Register(&heard, &Heard::On);
  auto& fleet = Reload();
  仓库().Fun_数据修正();
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"bought", [&] { fleet.Fun_派遣矿车(1, 3); }},
      {"sold", [&] { fleet.Fun_出售矿车(1, 2); }},
      {"compensation", [&] { fleet.Fun_存档补偿(); }},
      {"merchants added", [] { 商人().Fun_增加商人(5); }},
      {"merchants repaired", [] { 商人().Fun_商人修复(); }},
      {"cart catalogue repaired", [] { 矿车().Fun_启动数据修正(); }},
      {"warehouse repaired", [] { 仓库().Fun_数据修正(); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    heard.count = 0;
    change();
    EXPECT_GE(heard.count, 1);
  }
  store::Bus().Unregister(&heard, &Heard::On);
}

// No free carts after a damaged file; but every type keeps its record, as after any load, so the table
// saved now reads back as the same table.
TEST_F(DispatchTest, UnreadableFileLeavesEveryTypeWithoutCarts) {
  const std::vector<std::string> files = {
      "not json at all",
      R"({"Dispatchinformation1": {"1": {"总派遣数量": "many"}}})",
      R"({"Dispatchinformation1": {"-x": {"总派遣数量": 4}}})",
  };
  for (const auto& text : files) {
    SCOPED_TRACE(text);
    devlog::StartCapture();
    WriteFile("Dispatchinformation1.json", text);
    auto& fleet = Reload();
    EXPECT_TRUE(devlog::CapturedContains("派遣数据读取错误!"));
    EXPECT_EQ(fleet.Dict.size(), 矿车().Date.size());
    EXPECT_EQ(fleet.Fun_获取总矿车数量(), 0);
    EXPECT_EQ(fleet.Fun_获取总装载量(), 0);
    EXPECT_EQ(fleet.Fun_获取运费(), 0);
    Json read = fleet.StateJson();
    fleet.Fun_存储数据();
    EXPECT_EQ(Reload().StateJson(), read);
  }
}

}  // namespace
