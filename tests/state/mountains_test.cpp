// The forty dig sites: their sizes, what survives a restart and what a damaged file leaves.
#include <gtest/gtest.h>

#include "platform/dev_log.h"
#include "state/all_stores.h"
#include "support/test_support.h"

namespace {

// Exercises the table of forty dig sites through the game's single mountain store. A typical test
// loads the store, inspects or changes sites in memory, and then saves, rebuilds or reloads to see
// which values remain. What links one load to the next is the file Mountaininformation.json, so a
// change that was not saved is gone after a reload. Sizes run far past 64 bits, so expected values
// are built as big integers from a small factor and a power of ten.
BigInt TenTo(unsigned n) {
  return boost::multiprecision::pow(BigInt(10), n);
}

// Loads the mountains as a fresh start of the game would.
Date_山体信息& Reload() {
  // The old instance has to go first. Otherwise the load would start from sites the test had
  // already changed, and a value could seem to survive a restart without being saved.
  Mod_单例模式<Date_山体信息>::ResetInstance();
  山体().Fun_初始化();
  return 山体();
}

class MountainsTest : public GameTest {};

TEST_F(MountainsTest, NewGameSitesHaveTheirNamesAndSizes) {
  auto& mountains = Reload();
  ASSERT_EQ(mountains.Dict.size(), 40u);
  ASSERT_EQ(mountains.List_山体名称.size(), 40u);

  struct Case {
    int k;
    const char* name;
    const char* size;  // in units of 10^17 m³
  };
  // The factor is m_k × (k + 1)^5. For k = 2, m is 2 + 50·2·1 = 102 and 3^5 is 243, which gives
  // 24786.
  const std::vector<Case> cases = {
      {0, "大高加索山脉", "2"},
      {1, "祁连山脉", "64"},
      {2, "天山山脉", "24786"},
      {3, "兴都库什山脉", "309248"},
      {9, "喜马拉雅山脉", "360200000"},
      {10, "大高加索山脉Ex", "725051602"},
      {19, "喜马拉雅山脉Ex", "54726400000"},
      {20, "水星", "77606087202"},
      {28, "冥王星", "775362454498"},
      {29, "太阳", "986628600000"},
      {30, "水星Ex", "1245425326802"},
      {39, "太阳Ex", "7588044800000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    const auto& site = mountains.Dict.at(c.k);
    EXPECT_EQ(site.ID, c.k);
    EXPECT_EQ(site.山体名称, c.name);
    EXPECT_EQ(mountains.List_山体名称[c.k], c.name);
    EXPECT_EQ(site.山体大小Ex, BigInt(c.size) * TenTo(17));
    EXPECT_EQ(site.已挖取Ex, 0);
    EXPECT_FLOAT_EQ(site.发怒时间, 600);
    EXPECT_FALSE(site.是否发怒);
  }
  // Every site against the closed form m_k × (k + 1)^5 × 10^17 with m_k = 2 + 50·k·(k − 1).
  for (int k = 0; k < 40; ++k) {
    // The int expression peaks at 74102 for k = 39, but multiplied by 40^5 it becomes
    // 7588044800000, so m is already a BigInt before the next step.
    BigInt m = 2 + 50 * k * (k - 1);
    EXPECT_EQ(mountains.Dict.at(k).山体大小Ex, m * boost::multiprecision::pow(BigInt(k + 1), 5) * TenTo(17))
        << "site " << k;
  }
  // One log line per site, in myriad units: 2 × 10^17 is 20京.
  EXPECT_TRUE(devlog::CapturedContains("山体信息.山体大小20.00京"));
  EXPECT_EQ(mountains.StateJson()["0"]["山体大小Ex"], "200000000000000000");
}

TEST_F(MountainsTest, SavedTableComesBackAsSaved) {
  auto& mountains = Reload();
  // 5 × 10^20 does not fit in 64 bits, so the round trip also shows that large amounts are saved
  // without loss.
  mountains.Dict.at(3).已挖取Ex = 5 * TenTo(20);
  mountains.Dict.at(5).山体大小Ex = 123;  // a saved size wins over the new-game table
  mountains.Fun_存储数据();

  auto& loaded = Reload();
  ASSERT_EQ(loaded.Dict.size(), 40u);
  EXPECT_EQ(loaded.Dict.at(3).已挖取Ex, 5 * TenTo(20));
  EXPECT_EQ(loaded.Dict.at(5).山体大小Ex, 123);
  EXPECT_EQ(loaded.Dict.at(39).山体大小Ex, BigInt("7588044800000") * TenTo(17));
  EXPECT_FALSE(devlog::CapturedContains("山体数据读取错误!"));
}

TEST_F(MountainsTest, EndlessModeRebuildsEverySite) {
  auto& mountains = Reload();
  // One site is dug out and another has a wrong size, so a rebuild that reset only one of the two
  // fields would fail.
  mountains.Dict.at(0).已挖取Ex = mountains.Dict.at(0).山体大小Ex;
  mountains.Dict.at(7).山体大小Ex = 1;
  mountains.Fun_数据初始化();
  EXPECT_EQ(mountains.Dict.size(), 40u);
  EXPECT_EQ(mountains.Dict.at(0).已挖取Ex, 0);
  EXPECT_EQ(mountains.Dict.at(7).山体大小Ex, BigInt("68878336") * TenTo(17));
}

TEST_F(MountainsTest, UnreadableFileRebuildsTheSitesAndSaysSo) {
  // This record is valid in itself, so in the case that uses it only the index "zero" can cause
  // the failure.
  const std::string good = R"({"ID": 0, "山体大小str": "200000000000000000", "已挖取str": "7"})";
  const std::vector<std::pair<const char*, std::string>> files = {
      {"not JSON", "{\"Mountaininformation\": "},
      {"dug mirror not a number",
       R"({"Mountaininformation": {"0": {"山体大小str": "2", "已挖取str": "7e3"}}})"},
      {"empty size mirror", R"({"Mountaininformation": {"0": {"已挖取str": "7"}}})"},
      {"an index that is no number", R"({"Mountaininformation": {"zero": )" + good + "}}"},
      {"table of the wrong shape", R"({"Mountaininformation": [1, 2, 3]})"},
  };
  for (const auto& [what, text] : files) {
    SCOPED_TRACE(what);
    // Capture starts again for each file, so the error line found below belongs to this load.
    devlog::StartCapture();
    WriteFile("Mountaininformation.json", text);
    auto& mountains = Reload();
    EXPECT_TRUE(devlog::CapturedContains("山体数据读取错误!"));
    ASSERT_EQ(mountains.Dict.size(), 40u);
    // Some of these files hold a readable "7" as the dug amount. Zero here shows that nothing of a
    // partly read table is kept.
    EXPECT_EQ(mountains.Dict.at(0).已挖取Ex, 0);
    EXPECT_EQ(mountains.Dict.at(0).山体大小Ex, 2 * TenTo(17));
  }
}

TEST_F(MountainsTest, NewGameSaysNothingOfErrors) {
  Reload();
  EXPECT_FALSE(devlog::CapturedContains("山体数据读取错误!"));
}

}  // namespace
