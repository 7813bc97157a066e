// The driver scripts of the mountain, the all-cleared window and the open-air store, each played by
// the real program on a save folder prepared for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/bigint.h"
#include "platform/save_serializer.h"
#include "support/run_cartline.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(__FILE__).parent_path() / "scripts";

class SiteScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cartline-sites-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "saves");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Save(const std::string& key, const Json& record) {
    std::ofstream(dir_ / "saves" / (key + ".json")) << Json{{key, record}}.dump();
  }
  void SavePlayer(int site) {
    Save("Playerinformation", {{"当前山体ID", site}, {"版本号", 22}, {"金币str", "9000000000000000"}});
  }
  // One site of the table with this much left to dig; the store fills in the other sites.
  void SaveSiteWithLeft(int site, const std::string& name, const std::string& size, const std::string& dug) {
    Save("Mountaininformation",
         {{std::to_string(site),
           {{"ID", site}, {"山体名称", name}, {"山体大小str", size}, {"已挖取str", dug}}}});
  }
  // Plays scripts/<name> with $OUT standing for this test's folder.
  Outcome Play(const std::string& name) {
    std::ifstream in(kScripts / name);
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    for (size_t at; (at = script.find("$OUT")) != std::string::npos;) script.replace(at, 4, dir_.string());
    std::ofstream(dir_ / "play.txt") << script;
    return Cartline("--headless --seed 1 --clock 1800000000 --data-dir " + (dir_ / "saves").string() +
                        " --script " + (dir_ / "play.txt").string(),
                    dir_);
  }
  Json Load(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
  }
  bool AnySaveLeft() {
    for (const auto& entry : fs::directory_iterator(dir_ / "saves")) {
      if (entry.path().extension() == ".json") return true;
    }
    return false;
  }

  fs::path dir_;
};

TEST_F(SiteScriptsTest, ASiteDugOutInOneDigMovesThePanelToTheNextSite) {
  SavePlayer(0);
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
  EXPECT_EQ(player["金币str"], before["Playerinformation"]["金币Ex"]);
  EXPECT_EQ(Load(dir_ / "saves" / "Mountaininformation.json")["Mountaininformation"]["39"]["已挖取str"], "0");
}

TEST_F(SiteScriptsTest, AGameLeftAllClearedOpensTheWindowAndPlayingAgainClearsTheSave) {
  SavePlayer(40);
  Outcome run = Play("play_again.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(AnySaveLeft());
}

TEST_F(SiteScriptsTest, AFullWarehouseAndTheOpenAirStore) {
  SavePlayer(0);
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
