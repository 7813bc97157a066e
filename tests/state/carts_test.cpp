// The cart catalogue: loads, freight and upgrade costs per level, upgrades against the gold, and what a
// saved, damaged or missing catalogue gives after start-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dev_log.h"
#include "state/all_stores.h"
#include "state/events.h"
#include "state/store.h"
#include "support/test_support.h"
#include "ui/mod_methods.h"

namespace {

class CartsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Set-aside files are named after the game's pinned clock: 1 800 000 000.
    store::Saves().SetClock([] { return Mod_方法::Fun_获取时间戳(true); });
    store::Bus().Register(this, &CartsTest::OnGold);
  }

  // Loads the catalogue as a fresh start of the game would.
  Date_矿车信息& LoadCarts() {
    Mod_单例模式<Date_矿车信息>::ResetInstance();
    矿车().Fun_初始化();
    return 矿车();
  }

  void OnGold(Event_更新金币& e) { goldChanges.push_back(e.增多减少); }
  std::vector<BigInt> goldChanges;
};

// One cart type as a hand-edited file might hold it: no id (the table key is the id), a name, a
// level, and a load that is not read because it follows the level.
Json TypeJson(int id, std::int64_t level) {
  return Json{{"矿车名称", "saved " + std::to_string(id)}, {"矿车等级", level}, {"装载数量", "999"}};
}

std::string CatalogueFile(const Json& table) {
  return Json{{"Minecarinformation", table}}.dump();
}

TEST_F(CartsTest, FormulasPerTypeAndLevel) {
  struct Case {
    int id;
    std::int64_t level;
    const char* load;
    const char* freight;
    const char* cost;
  };
  const std::vector<Case> cases = {
      {0, 1, "1", "1", "300"},
      {0, 2, "2", "1", "2100"},
      {0, 3, "3", "1", "5400"},
      {0, 4, "2", "1", "10200"},  // the one dip: 10 / 4
      {0, 10, "13", "1", "70500"},
      {0, 100, "1262", "126", "7455000"},
      {0, 1000, "125125", "12512", "90695550000"},
      {0, 10000, "137513750", "13751375", "99294042000000"},
      {1, 1, "2", "1", "600"},
      {1, 10, "26", "2", "141000"},
      {1, 100, "2524", "252", "14910000"},
      {1, 2000, "2001000", "200100", "725782200000"},
  };
  Date_矿车信息 carts;
  carts.Fun_数据初始化();
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.id) + " level " + std::to_string(c.level));
    Zdy_矿车信息 record = carts.Date.at(c.id);
    record.装载数量 = carts.Fun_升级后的装载量(c.id, c.level);
    EXPECT_EQ(record.装载数量, BigInt(c.load));
    EXPECT_EQ(carts.Fun_获取运费(record), BigInt(c.freight));
    EXPECT_EQ(carts.Fun_升级所需金币(c.id, c.level), BigInt(c.cost));
    EXPECT_EQ(carts.Fun_获取派遣价格(record), 100'000'000);
  }
}

TEST_F(CartsTest, FreightIsATenthOfTheLoadNeverBelowOne) {
  Zdy_矿车信息 record;
  for (auto [load, freight] : std::vector<std::pair<int, int>>{{0, 1}, {9, 1}, {10, 1}, {19, 1}, {20, 2}}) {
    record.装载数量 = load;
    EXPECT_EQ(矿车().Fun_获取运费(record), freight) << "load " << load;
  }
}

// Past 3·10^9 the series leave 64 bits; the closed forms here are worked out in big integers directly.
TEST_F(CartsTest, HugeLevelsMatchTheClosedForms) {
  for (std::int64_t level : {std::int64_t{4'000'000'000}, std::int64_t{4'294'967'296} + 12'345}) {
    for (int id : {0, 1}) {
      SCOPED_TRACE("type " + std::to_string(id) + " level " + std::to_string(level));
      BigInt n = level;
      BigInt triangle = n * (n + 1) / 2;
      BigInt load = (triangle / 4) * (2 * (level / 2000) + id + 1);
      BigInt base = 40 * (level / 300) + id + 1 + level / 3000;
      BigInt cost = base * 750'000 * (n + 5 * (n * (n - 1) / 2)) * 300;
      EXPECT_EQ(矿车().Fun_升级后的装载量(id, level), load);
      EXPECT_EQ(矿车().Fun_升级所需金币(id, level), cost);
    }
  }
  // One figure written out, so that a slip shared by formula and closed form cannot hide: type 0 at
  // level 4·10^9 carries (8 000 000 002 000 000 000 / 4) × 4 000 001 m³.
  EXPECT_EQ(矿车().Fun_升级后的装载量(0, 4'000'000'000), BigInt("8000002002000000500000000"));
}

TEST_F(CartsTest, UpgradeNeedsTheWholeCost) {
  auto& carts = LoadCarts();
  auto& type0 = carts.Date.at(0);
  const BigInt cost = carts.Fun_升级所需金币(0, 10);
  ASSERT_EQ(cost, 70'500);

  玩家().Date.SetGoldSilently(cost - 1);
  EXPECT_FALSE(carts.Fun_矿车升级(type0, 10));
  EXPECT_EQ(type0.矿车等级, 1);
  EXPECT_EQ(type0.装载数量, 1);
  EXPECT_EQ(type0.每趟运费, 1);
  EXPECT_EQ(玩家().Date.金币Ex(), cost - 1);
  EXPECT_TRUE(goldChanges.empty());

  玩家().Date.SetGoldSilently(cost);
  EXPECT_TRUE(carts.Fun_矿车升级(type0, 10));
  EXPECT_EQ(type0.矿车等级, 10);
  EXPECT_EQ(type0.装载数量, 13);
  EXPECT_EQ(type0.每趟运费, 1);
  EXPECT_EQ(玩家().Date.金币Ex(), 0);
  EXPECT_EQ(goldChanges, std::vector<BigInt>{-cost});
  EXPECT_EQ(carts.Date.at(1).矿车等级, 1);  // the other type is untouched
}

TEST_F(CartsTest, NewGameHasTheTwoDefaultTypes) {
  auto& carts = LoadCarts();
  ASSERT_EQ(carts.Date.size(), 2u);
  const auto& a = carts.Date.at(0);
  const auto& b = carts.Date.at(1);
  EXPECT_EQ(a.矿车名称, "UP-48矿车");
  EXPECT_EQ(a.矿车颜色_上, "448aca");
  EXPECT_EQ(a.矿车颜色_下, "244767");
  EXPECT_EQ(b.矿车名称, "J-27矿车");
  EXPECT_EQ(b.矿车颜色_上, "ec6941");
  EXPECT_EQ(b.矿车颜色_下, "7b3722");
  // The second type is twice as fast in every phase.
  EXPECT_EQ(std::vector<float>({a.路程最大时间, a.路程最小时间, a.返回路程最大时间, a.返回路程最小时间,
                                a.挖矿最大时间, a.挖矿最小时间, a.卸矿最大时间, a.卸矿最小时间}),
            std::vector<float>({12, 6, 16, 8, 8, 4, 8, 4}));
  EXPECT_EQ(std::vector<float>({b.路程最大时间, b.路程最小时间, b.返回路程最大时间, b.返回路程最小时间,
                                b.挖矿最大时间, b.挖矿最小时间, b.卸矿最大时间, b.卸矿最小时间}),
            std::vector<float>({6, 3, 8, 4, 4, 2, 4, 2}));
  for (const auto& [id, r] : carts.Date) {
    EXPECT_EQ(r.矿车ID, id);
    EXPECT_EQ(r.矿车等级, 1);
    EXPECT_EQ(r.每趟运费, 1);
    EXPECT_TRUE(r.是否解锁);
  }
  EXPECT_EQ(a.装载数量, 1);
  EXPECT_EQ(b.装载数量, 2);
}

TEST_F(CartsTest, LoadedLevelsDecideTheLoads) {
  WriteFile("Minecarinformation.json", CatalogueFile(Json{{"0", TypeJson(0, 5)}, {"1", TypeJson(1, 7)}}));
  auto& carts = LoadCarts();
  EXPECT_EQ(carts.Date.at(0).装载数量, 3);
  EXPECT_EQ(carts.Date.at(1).装载数量, 14);
  EXPECT_EQ(carts.Date.at(0).每趟运费, 1);
  EXPECT_EQ(carts.Date.at(1).每趟运费, 1);
  EXPECT_EQ(carts.Date.at(1).矿车名称, "saved 1");
  EXPECT_EQ(carts.Date.at(1).矿车ID, 1);
  // Fields absent from the file keep the default type's values.
  EXPECT_FLOAT_EQ(carts.Date.at(1).路程最大时间, 6);
  EXPECT_EQ(carts.Date.at(0).矿车颜色_上, "448aca");
}

TEST_F(CartsTest, SaveHoldsTheLevelsAndNotTheLoads) {
  auto& carts = LoadCarts();
  carts.Date.at(1).矿车等级 = 7;
  carts.Date.at(0).输入的等级_升级 = 25;
  carts.Fun_存储数据();

  Json file = Json::parse(ReadFile("Minecarinformation.json"));
  const Json& saved = file.at("Minecarinformation").at("1");
  EXPECT_FALSE(saved.contains("装载数量"));
  EXPECT_FALSE(saved.contains("每趟运费"));
  EXPECT_EQ(saved.at("矿车等级"), 7);
  EXPECT_EQ(saved.at("矿车名称"), "J-27矿车");

  auto& loaded = LoadCarts();
  EXPECT_EQ(loaded.Date.at(1).矿车等级, 7);
  EXPECT_EQ(loaded.Date.at(1).装载数量, 14);
  EXPECT_EQ(loaded.Date.at(0).输入的等级_升级, 25);
  EXPECT_FLOAT_EQ(loaded.Date.at(1).卸矿最小时间, 2);

  // The state dump shows every field, the derived ones as decimal text.
  Json state = loaded.StateJson();
  EXPECT_EQ(state.at("1").at("装载数量"), "14");
  EXPECT_EQ(state.at("1").at("每趟运费"), "1");
  EXPECT_EQ(state.at("0").size(), 19u);

  // Deleting the file leaves the catalogue in memory; the next save writes it back.
  loaded.Fun_删除数据();
  EXPECT_FALSE(FileExists("Minecarinformation.json"));
  EXPECT_EQ(loaded.Date.at(1).矿车等级, 7);
  EXPECT_EQ(loaded.path, store::PathFor("Minecarinformation"));
  loaded.Fun_存储数据();
  EXPECT_EQ(LoadCarts().Date.at(1).矿车等级, 7);
}

struct DamagedFile {
  const char* what;
  std::string text;
};

class CartsDamagedFileTest : public CartsTest, public ::testing::WithParamInterface<DamagedFile> {};

// An unreadable catalogue is set aside and the default catalogue takes its place, without a word to
// the player.
TEST_P(CartsDamagedFileTest, FallsBackToTheDefaultsSilently) {
  WriteFile("Minecarinformation.json", GetParam().text);
  auto& carts = LoadCarts();
  ASSERT_EQ(carts.Date.size(), 2u);
  EXPECT_EQ(carts.Date.at(0).矿车等级, 1);
  EXPECT_EQ(carts.Date.at(1).矿车等级, 1);
  EXPECT_EQ(carts.Date.at(1).装载数量, 2);
  EXPECT_EQ(carts.Date.at(0).矿车名称, "UP-48矿车");
  EXPECT_TRUE(FileExists("Minecarinformation.json.corrupt-1800000000"));
  EXPECT_FALSE(devlog::CapturedContains("信息框"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, CartsDamagedFileTest,
    ::testing::Values(DamagedFile{"not JSON", "{\"Minecarinformation\": {\"0\": "},
                      DamagedFile{"a level of the wrong type",
                                  CatalogueFile(Json{{"0", {{"矿车等级", "five"}}}, {"1", TypeJson(1, 7)}})},
                      DamagedFile{"an id that is no number", CatalogueFile(Json{{"zero", TypeJson(0, 5)}})},
                      DamagedFile{"a type that is no object", CatalogueFile(Json{{"0", 5}})}),
    [](const auto& info) {
      std::string name;
      for (char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(CartsTest, UnreadableFileIsSetAsideAndTheBackupServes) {
  WriteFile("Minecarinformation.json", "{\"Minecarinformation\": ");
  WriteFile("Minecarinformation.json.bak", CatalogueFile(Json{{"0", TypeJson(0, 5)}, {"1", TypeJson(1, 7)}}));
  auto& carts = LoadCarts();
  EXPECT_EQ(carts.Date.at(0).矿车等级, 5);
  EXPECT_EQ(carts.Date.at(1).装载数量, 14);
  EXPECT_TRUE(FileExists("Minecarinformation.json.corrupt-1800000000"));
  EXPECT_EQ(Json::parse(ReadFile("Minecarinformation.json")).at("Minecarinformation").at("0").at("矿车等级"),
            5);
}

}  // namespace
