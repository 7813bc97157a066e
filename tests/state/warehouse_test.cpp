// The warehouse: capacity and upgrade cost per level, the stored-ore setter and the open-air store,
// buying capacity, and what a saved or damaged file gives after start-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dev_log.h"
#include "state/all_stores.h"
#include "state/events.h"
#include "state/store.h"
#include "support/test_support.h"
#include "ui/mod_methods.h"
#include "ui/mod_numbers.h"

namespace {

// Records what the bus says during one test: each ore or gold event leaves its signed change in a
// list, so a test can check how many events came as well as their amounts. Tests of saved files go
// through LoadWarehouse; the others work on the warehouse a fresh start gives, level 1 with room
// for 24000.
class WarehouseTest : public GameTest {
 protected:
  // The base set-up resets the single instances, so the clock and the subscriptions have to be set
  // after it.
  void SetUp() override {
    GameTest::SetUp();
    store::Saves().SetClock([] { return Mod_方法::Fun_获取时间戳(true); });
    store::Bus().Register(this, &WarehouseTest::OnStore);
    store::Bus().Register(this, &WarehouseTest::OnGold);
  }

  // Starts the warehouse again from what lies in the save folder, so files must be written before
  // the call. Use the reference it returns: one taken earlier belongs to the instance that was
  // reset. The bus is left alone, so the fixture still hears events sent while loading.
  Date_仓库信息& LoadWarehouse() {
    Mod_单例模式<Date_仓库信息>::ResetInstance();
    仓库().Fun_初始化();
    return 仓库();
  }

  void OnStore(Event_仓库更新& e) { storeChanges.push_back(e.增多减少); }
  void OnGold(Event_更新金币& e) { goldChanges.push_back(e.增多减少); }
  std::vector<BigInt> storeChanges;
  std::vector<BigInt> goldChanges;
};

std::string WarehouseFile(const Json& record) {
  return Json{{"Warehouseinformation", record}}.dump();
}

// The saved maximum of "1" fits no level, so a load that took it over instead of deriving it would
// show. The bought capacity of 7 leaves its trace in the last digit: level 10 gives 1212000 + 7.
Json SavedRecord(std::int64_t level) {
  return Json{{"仓库等级", level},     {"输入的等级", 100},  {"输入的容量", 3},   {"超出容量str", "500"},
              {"已存容量str", "1234"}, {"最大容量str", "1"}, {"增加容量str", "7"}};
}

TEST_F(WarehouseTest, FormulasPerLevel) {
  struct Case {
    std::int64_t level;
    const char* capacity;
    const char* cost;
    int cartLimit;
  };
  // The capacities follow (level * level + 1) * 12000, times 2 * (level / 2000) + 1 in whole
  // division. Level 10 gives 101 * 12000 = 1212000; between 1999 and 2000 the last factor goes
  // from 1 to 3. The cart limit is the level plus 100.
  const std::vector<Case> cases = {
      {1, "24000", "6000", 101},
      {2, "60000", "18000", 102},
      {10, "1212000", "438000", 110},
      {100, "120012000", "1390443000", 200},
      {1999, "47952024000", "10266014139000", 2099},
      {2000, "144000036000", "10816198803000", 2100},  // the capacity triples
  };
  auto& warehouse = 仓库();
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_EQ(warehouse.Fun_升级增加容量(c.level), BigInt(c.capacity));
    EXPECT_EQ(warehouse.Fun_升级所需金币(c.level), BigInt(c.cost));
    // The repair derives the capacity and the cart limit from the level alone.
    warehouse.Date.仓库等级 = c.level;
    // Both derived fields start out wrong, so only a real recomputation passes.
    warehouse.Date.最大容量Ex = 1;
    warehouse.Date.最大可派遣 = 1;
    warehouse.Fun_数据修正();
    EXPECT_EQ(warehouse.Date.最大容量Ex, BigInt(c.capacity));
    EXPECT_EQ(warehouse.Date.最大可派遣, c.cartLimit);
  }
}

TEST_F(WarehouseTest, HugeLevelsMatchTheClosedForms) {
  // Neither level fits a signed 32-bit number, and the second would shrink to 12345 if cut to 32
  // bits. The square of the first, 1.6e19, is more than a signed 64-bit number holds, so n must be
  // a BigInt before it is multiplied.
  for (std::int64_t level : {std::int64_t{4'000'000'000}, std::int64_t{4'294'967'296} + 12'345}) {
    SCOPED_TRACE("level " + std::to_string(level));
    BigInt n = level;
    BigInt capacity = (n * n + 1) * (2 * (level / 2000) + 1) * 12'000;
    BigInt base = 60 * (level / 100) + 2 + level / 3000;
    // The rows of FormulasPerLevel fit this form without the factor 750'000: level 10 has base 2
    // and 10 + 3 * 45 + 1 = 146, and 2 * 146 * 1500 = 438000.
    BigInt cost = base * 750'000 * (n + 3 * (n * (n - 1) / 2) + 1) * 1500;
    EXPECT_EQ(仓库().Fun_升级增加容量(level), capacity);
    EXPECT_EQ(仓库().Fun_升级所需金币(level), cost);
  }
}

TEST_F(WarehouseTest, StoredOreBeyondTheCapacityGoesToTheOpenAir) {
  struct Case {
    const char* what;
    int before;
    int openAirBefore;
    int assigned;
    int stored;
    int openAir;
  };
  // Only the part above 24000 goes outside, on top of what lies there: assigning 30000 with 10
  // outside gives 10 + 6000 = 6010. Taking ore out does not bring the outside ore back in, and an
  // assignment that changes nothing still sends an event, with 0.
  const std::vector<Case> cases = {
      {"a cart unloads 5000 into 23000 of 24000", 23000, 0, 28000, 24000, 4000},
      {"exactly the capacity", 0, 0, 24000, 24000, 0},
      {"on top of ore already outside", 24000, 10, 30000, 24000, 6010},
      {"no change", 100, 0, 100, 100, 0},
      {"selling takes ore out", 24000, 50, 20000, 20000, 50},
      {"a negative amount is kept as it is", 100, 0, -50, -50, 0},
  };
  auto& record = 仓库().Date;
  ASSERT_EQ(record.最大容量Ex, 24000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record.SetStoredSilently(c.before);
    record.超出容量Ex = c.openAirBefore;
    // Preparing the case must not count, so the list is emptied right before the assignment under
    // test.
    storeChanges.clear();
    record.已存容量Ex(c.assigned);
    EXPECT_EQ(record.已存容量Ex(), c.stored);
    EXPECT_EQ(record.超出容量Ex, c.openAir);
    // One event per assignment, with the whole change asked for.
    EXPECT_EQ(storeChanges, std::vector<BigInt>{BigInt(c.assigned - c.before)});
  }
}

TEST_F(WarehouseTest, UpgradeNeedsTheWholeCost) {
  auto& warehouse = 仓库();
  warehouse.Date.增加容量Ex = 5;
  const BigInt cost = warehouse.Fun_升级所需金币(10);
  ASSERT_EQ(cost, 438'000);

  // One coin short: the upgrade answers 0, leaves level, limits and gold alone, and sends no gold
  // event.
  玩家().Date.SetGoldSilently(cost - 1);
  EXPECT_EQ(warehouse.Fun_仓库升级(warehouse.Date, 10), 0);
  EXPECT_EQ(warehouse.Date.仓库等级, 1);
  EXPECT_EQ(warehouse.Date.最大可派遣, 101);
  EXPECT_EQ(warehouse.Date.最大容量Ex, 24000);
  EXPECT_EQ(玩家().Date.金币Ex(), cost - 1);
  EXPECT_TRUE(goldChanges.empty());

  玩家().Date.SetGoldSilently(cost);
  // The jump from level 1 to 10 costs the price of level 10 alone, and the return value is the
  // gold spent.
  EXPECT_EQ(warehouse.Fun_仓库升级(warehouse.Date, 10), cost);
  EXPECT_EQ(warehouse.Date.仓库等级, 10);
  EXPECT_EQ(warehouse.Date.最大可派遣, 110);
  EXPECT_EQ(warehouse.Date.最大容量Ex, 1'212'005);  // the bought capacity on top
  EXPECT_EQ(玩家().Date.金币Ex(), 0);
  EXPECT_EQ(goldChanges, std::vector<BigInt>{-cost});
}

TEST_F(WarehouseTest, GoldBuysCapacity) {
  auto& warehouse = 仓库();
  const BigInt price = 3 * Mod_数值::千兆;

  // This gold would cover two of the three units, but the exchange is all or nothing.
  玩家().Date.SetGoldSilently(price - 1);
  EXPECT_FALSE(warehouse.Fun_金币兑换容量(3));
  EXPECT_EQ(warehouse.Date.增加容量Ex, 0);
  EXPECT_EQ(玩家().Date.金币Ex(), price - 1);

  玩家().Date.SetGoldSilently(price);
  EXPECT_TRUE(warehouse.Fun_金币兑换容量(3));
  EXPECT_EQ(warehouse.Date.增加容量Ex, 3 * Mod_数值::十兆);
  EXPECT_EQ(玩家().Date.金币Ex(), 0);
  EXPECT_EQ(goldChanges, std::vector<BigInt>{-price});
  // The caller recomputes the capacity; the exchange itself leaves it.
  EXPECT_EQ(warehouse.Date.最大容量Ex, 24000);
  // The formula already includes the bought capacity, so recomputing from the level does not lose
  // it.
  EXPECT_EQ(warehouse.Fun_升级增加容量(1), 24000 + 3 * Mod_数值::十兆);
}

TEST_F(WarehouseTest, OneExchangeAddsTenMegaToTheLevelsCapacity) {
  玩家().Date.SetGoldSilently(Mod_数值::千兆);
  ASSERT_TRUE(仓库().Fun_金币兑换容量(1));
  EXPECT_EQ(仓库().Fun_升级增加容量(1), 24000 + Mod_数值::十兆);
}

TEST_F(WarehouseTest, NewGameStartsAtLevelOne) {
  auto& warehouse = LoadWarehouse();
  EXPECT_EQ(warehouse.Date.仓库等级, 1);
  EXPECT_EQ(warehouse.Date.最大容量Ex, 24000);
  EXPECT_EQ(warehouse.Date.最大可派遣, 101);
  EXPECT_EQ(warehouse.Date.已存容量Ex(), 0);
  EXPECT_EQ(warehouse.Date.超出容量Ex, 0);
  EXPECT_EQ(warehouse.path, store::PathFor("Warehouseinformation"));
  // A missing file is an ordinary first start, not a read error.
  EXPECT_FALSE(devlog::CapturedContains("仓库数据读取错误!"));
}

TEST_F(WarehouseTest, LoadReadsTheMirrorsAndRebuildsFromTheLevel) {
  WriteFile("Warehouseinformation.json", WarehouseFile(SavedRecord(10)));
  auto& warehouse = LoadWarehouse();
  EXPECT_EQ(warehouse.Date.仓库等级, 10);
  EXPECT_EQ(warehouse.Date.已存容量Ex(), 1234);
  EXPECT_EQ(warehouse.Date.超出容量Ex, 500);
  EXPECT_EQ(warehouse.Date.增加容量Ex, 7);
  EXPECT_EQ(warehouse.Date.最大容量Ex, 1'212'007);  // not the saved 1: the level decides
  EXPECT_EQ(warehouse.Date.最大可派遣, 110);
  EXPECT_EQ(warehouse.Date.输入的等级, 100);
  EXPECT_EQ(warehouse.Date.输入的容量, 3);
  EXPECT_TRUE(storeChanges.empty());  // loading announces nothing
}

TEST_F(WarehouseTest, SaveWritesTheMirrorsOnly) {
  auto& warehouse = LoadWarehouse();
  warehouse.Date.仓库等级 = 2;
  // The repair raises the capacity to 60000 before the ore is assigned; without it the split would
  // fall at 24000.
  warehouse.Fun_数据修正();
  warehouse.Date.已存容量Ex(70000);  // 10 000 over the capacity of level 2
  // Set after the repair on purpose: counted earlier, it would make room for all 70000 and nothing
  // would lie outside.
  warehouse.Date.增加容量Ex = Mod_数值::十兆;
  warehouse.Fun_存储数据();

  Json saved = Json::parse(ReadFile("Warehouseinformation.json")).at("Warehouseinformation");
  std::vector<std::string> names;
  for (const auto& item : saved.items()) names.push_back(item.key());
  // The comparison covers the order too, so a field added, dropped or moved fails here. The cart
  // limit is not saved, since loading derives it from the level.
  EXPECT_EQ(names, (std::vector<std::string>{"仓库等级", "输入的等级", "输入的容量", "超出容量str",
                                             "已存容量str", "最大容量str", "增加容量str"}));
  EXPECT_EQ(saved.at("已存容量str"), "60000");
  EXPECT_EQ(saved.at("超出容量str"), "10000");
  EXPECT_EQ(saved.at("增加容量str"), "10000000000000");

  auto& loaded = LoadWarehouse();
  EXPECT_EQ(loaded.Date.已存容量Ex(), 60000);
  EXPECT_EQ(loaded.Date.超出容量Ex, 10000);
  // Now the bought capacity counts, yet the 10000 outside stay there although there is room:
  // loading does not move ore.
  EXPECT_EQ(loaded.Date.最大容量Ex, 60000 + Mod_数值::十兆);

  Json state = loaded.StateJson();
  EXPECT_EQ(state.at("已存容量Ex"), "60000");
  EXPECT_EQ(state.at("已存容量str"), "60000");
  EXPECT_EQ(state.at("最大可派遣"), "102");
  EXPECT_EQ(state.size(), 12u);

  loaded.Fun_删除数据();
  EXPECT_FALSE(FileExists("Warehouseinformation.json"));
  // Deleting removes the file but leaves the values in memory.
  EXPECT_EQ(loaded.Date.已存容量Ex(), 60000);
}

// A mirror that is no number makes the whole file unreadable: nothing of it is taken, the level falls
// back to 1, and the file is kept aside.
TEST_F(WarehouseTest, MirrorThatIsNoNumberRebuildsLevelOne) {
  Json record = SavedRecord(50);
  record["已存容量str"] = "12k";
  WriteFile("Warehouseinformation.json", WarehouseFile(record));
  auto& warehouse = LoadWarehouse();
  EXPECT_EQ(warehouse.Date.仓库等级, 1);
  EXPECT_EQ(warehouse.Date.最大容量Ex, 24000);  // the bought capacity was not reached
  EXPECT_EQ(warehouse.Date.最大可派遣, 101);
  EXPECT_EQ(warehouse.Date.超出容量Ex, 0);  // nothing of a damaged file
  EXPECT_EQ(warehouse.Date.已存容量Ex(), 0);
  // Two lines: the error, then the store's own.
  auto lines = devlog::Captured();
  auto it = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("仓库数据读取错误!") != std::string::npos;
  });
  ASSERT_NE(it, lines.end());
  // Needed before std::prev below, which has no valid result at the first line.
  ASSERT_NE(it, lines.begin());
  EXPECT_NE(std::prev(it)->find("not a number: \"12k\""), std::string::npos) << *std::prev(it);
  EXPECT_TRUE(FileExists("Warehouseinformation.json.corrupt-1800000000"));
}

TEST_F(WarehouseTest, UnreadableFileIsSetAsideAndTheBackupServes) {
  WriteFile("Warehouseinformation.json", "{\"Warehouseinformation\": {\"仓库等级\": ");
  // The backup is loaded like a normal save, its capacity rebuilt as 60000 + 7.
  WriteFile("Warehouseinformation.json.bak", WarehouseFile(SavedRecord(2)));
  auto& warehouse = LoadWarehouse();
  EXPECT_EQ(warehouse.Date.仓库等级, 2);
  EXPECT_EQ(warehouse.Date.已存容量Ex(), 1234);
  EXPECT_EQ(warehouse.Date.最大容量Ex, 60007);
  EXPECT_TRUE(FileExists("Warehouseinformation.json.corrupt-1800000000"));
  EXPECT_FALSE(devlog::CapturedContains("仓库数据读取错误!"));
}

TEST_F(WarehouseTest, UnreadableFileWithoutBackupStartsOver) {
  WriteFile("Warehouseinformation.json", "not a save");
  auto& warehouse = LoadWarehouse();
  EXPECT_EQ(warehouse.Date.仓库等级, 1);
  EXPECT_EQ(warehouse.Date.最大容量Ex, 24000);
  EXPECT_EQ(warehouse.Date.最大可派遣, 101);
  // The read error is logged here because no backup could stand in for the broken file.
  EXPECT_TRUE(devlog::CapturedContains("仓库数据读取错误!"));
  EXPECT_TRUE(FileExists("Warehouseinformation.json.corrupt-1800000000"));
}

}  // namespace
