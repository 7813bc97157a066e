// The merchants: ore sold and upgrade cost per level, the late-game multiplier, upgrades against the
// gold, and what a saved or damaged file gives after start-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dev_log.h"
#include "state/all_stores.h"
#include "state/events.h"
#include "state/store.h"
#include "support/test_support.h"
#include "ui/mod_methods.h"

namespace {

class MerchantsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Set after the base class has prepared the test. The names of set-aside files end in a time,
    // and the tests below expect 1800000000 there.
    store::Saves().SetClock([] { return Mod_方法::Fun_获取时间戳(true); });
  }

  // Drops the instance and loads a new one from the file, so nothing in memory can pass for loaded
  // data. Use the returned reference afterwards, not one taken before the call.
  Date_商人信息& LoadMerchants() {
    Mod_单例模式<Date_商人信息>::ResetInstance();
    商人().Fun_初始化();
    return 商人();
  }
};

std::string MerchantsFile(const Json& record) {
  // The inner braces form a pair whose first part is a text, which the JSON library reads as an
  // object member and not as a two-element list.
  return Json{{"Saleinformation", record}}.dump();
}

// Where a line stands in the captured log, or the end when it is missing.
size_t LogLine(const std::string& text) {
  // Held in a local so that the iterators all belong to the same container.
  auto lines = devlog::Captured();
  auto it = std::find_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
  return static_cast<size_t>(it - lines.begin());
}

TEST_F(MerchantsTest, FormulasPerLevel) {
  struct Case {
    std::int64_t level;
    const char* sold;
    const char* cost;
  };
  // At 1000 the cost is (30 * 5 + 1) * 1000² * 150 = 22650000000, and at 3500 the amount sold has
  // its first tripling. Levels 1 and 2 need rows of their own, since the closed form used for huge
  // levels would give 0 and 3 there.
  const std::vector<Case> cases = {
      {1, "3", "150"},
      {2, "6", "600"},
      {3, "9", "1350"},
      {4, "15", "2400"},
      {10, "81", "15000"},
      {100, "7575", "1500000"},
      {1000, "750750", "22650000000"},
      {3500, "27570375", "940800000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_EQ(商人().Fun_升级后的出售数量(c.level), BigInt(c.sold));
    EXPECT_EQ(商人().Fun_升级所需金币(c.level), BigInt(c.cost));
  }
}

// The multiplier steps in at 10^7, 2·10^7 and 3·10^7, its factors accumulating.
TEST_F(MerchantsTest, LevelMultiplierSteps) {
  struct Case {
    std::int64_t level;
    int factor;
  };
  // Each step is tested on both sides of its edge. The factors multiply up: 50, then 50 * 100 =
  // 5000, then 5000 * 150 = 750000.
  const std::vector<Case> cases = {
      {9'999'999, 1},     {10'000'000, 50},   {19'999'999, 50},
      {20'000'000, 5000}, {29'999'999, 5000}, {30'000'000, 750'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    BigInt n = c.level;
    // Whole-number divisions, so the order of the operations counts: level 10000000 gives 30 *
    // 50000 + 1 + 3333 = 1503334.
    BigInt base = 30 * (c.level / 200) + 1 + c.level / 3000;
    EXPECT_EQ(商人().Fun_升级所需金币(c.level), base * c.factor * n * n * 150);
  }
}

TEST_F(MerchantsTest, HugeLevelsMatchTheClosedForms) {
  // Both levels exceed a signed 32-bit integer. The second is 2^32 + 12345, which would pass for
  // level 12345 if it were cut to 32 bits anywhere.
  for (std::int64_t level : {std::int64_t{4'000'000'000}, std::int64_t{4'294'967'296} + 12'345}) {
    SCOPED_TRACE("level " + std::to_string(level));
    BigInt n = level;
    // The halvings round down before the factors are applied; multiplying first would give other
    // results for some levels.
    BigInt sold = (n * (n + 1) / 2 / 2) * (2 * (level / 3500) + 1) * 3;
    BigInt base = 30 * (level / 200) + 1 + level / 3000;
    EXPECT_EQ(商人().Fun_升级后的出售数量(level), sold);
    EXPECT_EQ(商人().Fun_升级所需金币(level), base * 750'000 * n * n * 150);
  }
}

TEST_F(MerchantsTest, NewGameSellsThirtyEverySixSeconds) {
  auto& merchants = LoadMerchants();
  EXPECT_EQ(merchants.Date.商人等级, 1);
  EXPECT_EQ(merchants.Date.商人数量, 10);
  EXPECT_EQ(merchants.Date.出售价格, 5);
  EXPECT_FLOAT_EQ(merchants.Date.出售时间, 6.0f);
  EXPECT_EQ(merchants.Date.额外出货效率, 1);
  // 3 sold per merchant at level 1, times 10 merchants, times an efficiency of 1.
  EXPECT_EQ(merchants.Fun_获取总出售数量(), 30);
  EXPECT_FALSE(devlog::CapturedContains("商人信息读取错误"));

  // Compares addresses: the call must hand back the store's own record, not a copy.
  EXPECT_EQ(&merchants.Fun_增加商人(200), &merchants.Date);
  EXPECT_EQ(merchants.Date.商人数量, 210);
  merchants.Date.额外出货效率 = 2;
  EXPECT_EQ(merchants.Fun_获取总出售数量(), 3 * 210 * 2);
}

TEST_F(MerchantsTest, UpgradeNeedsTheWholeCost) {
  auto& merchants = LoadMerchants();
  // One short of the 600 that level 2 costs (2² * 150). The refused upgrade must leave level,
  // amount and gold alone.
  玩家().Date.SetGoldSilently(599);
  EXPECT_FALSE(merchants.Fun_商人升级(2));
  EXPECT_EQ(merchants.Date.商人等级, 1);
  EXPECT_EQ(merchants.Date.出售数量, 3);
  EXPECT_EQ(玩家().Date.金币Ex(), 599);

  // Exactly the cost is enough and leaves nothing.
  玩家().Date.SetGoldSilently(600);
  EXPECT_TRUE(merchants.Fun_商人升级(2));
  EXPECT_EQ(merchants.Date.商人等级, 2);
  EXPECT_EQ(merchants.Date.出售数量, 6);
  EXPECT_EQ(玩家().Date.金币Ex(), 0);
}

TEST_F(MerchantsTest, LoadRecomputesTheAmountSold) {
  // The file claims an amount of 999, but level 4 gives 15, and the level decides.
  WriteFile("Saleinformation.json", MerchantsFile(Json{{"出售时间", 4.5},
                                                       {"出售价格", 9},
                                                       {"商人等级", 4},
                                                       {"商人数量", 210},
                                                       {"出售数量", "999"},
                                                       {"刷新售价价格", 1000}}));
  auto& merchants = LoadMerchants();
  EXPECT_EQ(merchants.Date.商人等级, 4);
  EXPECT_EQ(merchants.Date.出售数量, 15);
  EXPECT_EQ(merchants.Date.商人数量, 210);
  EXPECT_EQ(merchants.Date.出售价格, 9);
  EXPECT_FLOAT_EQ(merchants.Date.出售时间, 4.5f);
  EXPECT_EQ(merchants.Date.刷新售价价格, 1000);
  EXPECT_EQ(merchants.Date.额外出货效率, 1);  // absent: the record's default
}

TEST_F(MerchantsTest, SaveHoldsTheRecordWithoutTheAmountSold) {
  auto& merchants = LoadMerchants();
  merchants.Date.商人等级 = 10;
  // Too large for 32 bits, so the round trip also shows that the field keeps its full width.
  merchants.Date.减少时间价格 = 123'456'789'012;
  merchants.Fun_存储数据();

  Json saved = Json::parse(ReadFile("Saleinformation.json")).at("Saleinformation");
  std::vector<std::string> names;
  for (const auto& item : saved.items()) names.push_back(item.key());
  // Checks the order as well as the names. The amount sold appears only as the text 出售数量str.
  EXPECT_EQ(names, (std::vector<std::string>{"出售时间", "出售价格", "商人等级", "商人数量", "出售数量str",
                                             "额外出货效率", "输入的等级", "刷新售价价格", "减少时间价格"}));

  auto& loaded = LoadMerchants();
  EXPECT_EQ(loaded.Date.商人等级, 10);
  EXPECT_EQ(loaded.Date.出售数量, 81);
  EXPECT_EQ(loaded.Date.减少时间价格, 123'456'789'012);
  Json state = loaded.StateJson();
  EXPECT_EQ(state.at("出售数量"), "81");
  // One entry more than the nine in the file.
  EXPECT_EQ(state.size(), 10u);

  loaded.Fun_删除数据();
  EXPECT_FALSE(FileExists("Saleinformation.json"));
  // Deleting removes the file but leaves the loaded record in memory.
  EXPECT_EQ(loaded.Date.商人等级, 10);
}

// The one read error the player is told of. The defaults go into the record as it stands, so the
// fields they do not name keep their values.
TEST_F(MerchantsTest, UnreadableFileTellsThePlayerAndStartsOver) {
  // One unreadable field rejects the whole record: the valid count of 500 is not taken either.
  WriteFile("Saleinformation.json", MerchantsFile(Json{{"商人等级", "ten"}, {"商人数量", 500}}));
  // Goes without LoadMerchants, whose new instance would lose the values set here before the load.
  auto& merchants = 商人();
  merchants.Date.商人等级 = 30;
  merchants.Date.刷新售价价格 = 77;
  merchants.Fun_初始化();

  EXPECT_EQ(merchants.Date.商人等级, 1);
  EXPECT_EQ(merchants.Date.商人数量, 10);
  EXPECT_EQ(merchants.Date.出售数量, 3);
  EXPECT_EQ(merchants.Date.刷新售价价格, 77);
  size_t box = LogLine("信息框: 商人信息读取错误");
  size_t line = LogLine("商人数据读取错误!");
  EXPECT_LT(box, line);
  // A missing line counts as the log's length, so this check and the one above together prove that
  // both lines are there and the message box came first.
  EXPECT_LT(line, devlog::Captured().size());
  EXPECT_TRUE(FileExists("Saleinformation.json.corrupt-1800000000"));
}

TEST_F(MerchantsTest, UnreadableFileIsSetAsideAndTheBackupServes) {
  WriteFile("Saleinformation.json", "{\"Saleinformation\": [");
  WriteFile("Saleinformation.json.bak", MerchantsFile(Json{{"商人等级", 3}, {"商人数量", 40}}));
  auto& merchants = LoadMerchants();
  EXPECT_EQ(merchants.Date.商人等级, 3);
  EXPECT_EQ(merchants.Date.出售数量, 9);
  // 9 per merchant at level 3, times 40 merchants.
  EXPECT_EQ(merchants.Fun_获取总出售数量(), 360);
  EXPECT_TRUE(FileExists("Saleinformation.json.corrupt-1800000000"));
  // With a backup to load, the player is told nothing.
  EXPECT_FALSE(devlog::CapturedContains("商人信息读取错误"));
}

TEST_F(MerchantsTest, RecordOfTheWrongShapeIsAReadError) {
  // Well-formed JSON under the right key, but a list where the record should be.
  WriteFile("Saleinformation.json", MerchantsFile(Json::array({1, 2})));
  auto& merchants = LoadMerchants();
  EXPECT_EQ(merchants.Date.商人等级, 1);
  EXPECT_TRUE(devlog::CapturedContains("商人数据读取错误!"));
}

}  // namespace
