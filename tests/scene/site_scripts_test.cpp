// The driver scripts of the mountain, the all-cleared window and the open-air store, each played by
// the real program on a save folder prepared for it.
#include "support/script_test.h"

namespace {

// Runs the real program on prepared saves and judges it by what it leaves behind. A test writes
// the save records first, then Play runs a driver script from the scripts folder beside this
// source, and the JSON left in the test's own folder is read afterwards. The records must be in
// place before Play, since they are the state the run starts from. The exit status is asserted
// first, because the results mean nothing after a failed run.
class SiteScriptsTest : public SavedGameScriptTest {
 protected:
  void SavePlayer(int site) { WritePlayer("9000000000000000", site); }
  void Save(const std::string& key, const Json& record) { Write(key, record); }
  // One site of the table with this much left to dig; the store fills in the other sites.
  void SaveSiteWithLeft(int site, const std::string& name, const std::string& size, const std::string& dug) {
    // The amounts are written as strings because the largest sites, such as
    // 758804480000000000000000000000, do not fit a 64-bit integer.
    Write("Mountaininformation",
          {{std::to_string(site),
            {{"ID", site}, {"山体名称", name}, {"山体大小str", size}, {"已挖取str", dug}}}});
  }
  Outcome Play(const std::string& name) { return PlayFile(path(__FILE__).parent_path() / "scripts" / name); }
  Json Load(const path& file) { return Json::parse(std::ifstream(file)); }
};

TEST_F(SiteScriptsTest, ASiteDugOutInOneDigMovesThePanelToTheNextSite) {
  SavePlayer(0);
  // Only 1 m³ is left, so the first load that arrives finishes the site whatever its size.
  SaveSiteWithLeft(0, "大高加索山脉", "200000000000000000", "199999999999999999");
  Outcome run = Play("site_dug_out.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json state = Load(dir_ / "state.json");
  EXPECT_EQ(state["Playerinformation"]["当前山体ID"], 1);
  EXPECT_EQ(state["全局信息"]["G_是否挖空"], false);
  // The finishing load stays with the finished site.
  EXPECT_GT(ParseBigInt(state["Mountaininformation"]["0"]["已挖取Ex"].get<std::string>()),
            ParseBigInt("200000000000000000") - 1);
}

TEST_F(SiteScriptsTest, TheLastSiteClearedThenEndlessModeKeepsTheGoldAndStartsAgain) {
  SavePlayer(39);
  SaveSiteWithLeft(39, "太阳Ex", "758804480000000000000000000000", "758804479999999999999999999999");
  Outcome run = Play("last_site_cleared.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json before = Load(dir_ / "before.json");
  Json after = Load(dir_ / "after.json");
  EXPECT_EQ(before["Playerinformation"]["当前山体ID"], 40);
  EXPECT_EQ(before["全局信息"]["G_是否挖空"], true);
  EXPECT_EQ(after["Playerinformation"]["当前山体ID"], 0);
  EXPECT_EQ(after["Playerinformation"]["金币Ex"], before["Playerinformation"]["金币Ex"]);
  EXPECT_EQ(after["Warehouseinformation"], before["Warehouseinformation"]);
  EXPECT_EQ(after["Dispatchinformation1"], before["Dispatchinformation1"]);
  for (int k = 0; k < 40; ++k)
    EXPECT_EQ(after["Mountaininformation"][std::to_string(k)]["已挖取Ex"], "0") << k;
  // What the next start finds.
  Json player = Load(dir_ / "saves" / "Playerinformation.json")["Playerinformation"];
  EXPECT_EQ(player["当前山体ID"], 0);
  // The new start has run on for a while: its carts paid their freight from the gold kept.
  EXPECT_LE(ParseBigInt(player["金币str"].get<std::string>()), Gold(before));
  EXPECT_GT(ParseBigInt(player["金币str"].get<std::string>()), Gold(before) - 1000);
  EXPECT_EQ(Load(dir_ / "saves" / "Mountaininformation.json")["Mountaininformation"]["39"]["已挖取str"], "0");
}

TEST_F(SiteScriptsTest, AGameLeftAllClearedOpensTheWindowAndPlayingAgainStartsANewGameInPlace) {
  SavePlayer(40);
  Outcome run = Play("play_again.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json state = Load(dir_ / "state.json");
  EXPECT_EQ(state["Playerinformation"]["当前山体ID"], 0);
  EXPECT_NE(state["Playerinformation"]["金币Ex"], "9000000000000000");  // a new game's gold
  // What is on disk when the game ends is the new game, saved as any game is.
  Json player = Load(dir_ / "saves" / "Playerinformation.json")["Playerinformation"];
  EXPECT_EQ(player["当前山体ID"], 0);
}

TEST_F(SiteScriptsTest, AFullWarehouseAndTheOpenAirStore) {
  SavePlayer(0);
  // Stored equals capacity at 24000, so there is no room and the 1000 outside cannot be extracted;
  // the zero expected at the end has to come from the sale.
  Save("Warehouseinformation", {{"仓库等级", 1},
                                {"输入的等级", 0},
                                {"输入的容量", 0},
                                {"超出容量str", "1000"},
                                {"已存容量str", "24000"},
                                {"最大容量str", "24000"},
                                {"增加容量str", "0"}});
  Outcome run = Play("open_air_store.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  Json state = Load(dir_ / "state.json");
  EXPECT_EQ(state["Warehouseinformation"]["超出容量Ex"], "0");
  EXPECT_EQ(state["Warehouseinformation"]["已存容量Ex"], "24000");
  EXPECT_NE(state["广告信息"]["全部出售"]["时间戳"], 0);  // the sale started its cool-down
}

}  // namespace
