// The mountain panel: showing the current site, finishing it inside one dig, the last site and the
// all-cleared window with its two ways on.
#include "scene/mountain.h"

#include <climits>

#include "platform/tree/widgets.h"
#include "scene/cleared_window.h"
#include "scene/site_panels_fixture.h"
#include "state/save_cycle.h"
#include "state/store.h"
#include "ui/mod_methods.h"
#include "ui/mod_numbers.h"

namespace {

// Drives the mountain panel through the shared site records: a test sets the site index in the
// player record, makes the panel, then adds a load to the current site and sends the update event.
// Results are read back from the records, the global flags and the texts on screen. Everything
// turns on the site index: 0 to 39 name sites, and 40 is what it becomes once the last site is dug
// out. Panels made in a loop are destroyed and given a frame before the next one, so that lookups
// by name find the new panel.
class MountainTest : public SitePanelsTest {
 protected:
  Node* MakeMountain() { return Make("UI/场景页面/山体"); }
  // One dig completion as the carts make it: the load added to the current site, then the update.
  void Dig(const BigInt& load) {
    // With an index outside the table the lookup returns null and nothing is credited, yet the
    // event still goes out.
    if (auto* site = Sites().Fun_当前山体()) site->已挖取Ex += load;
    Bus().Send<Event_山体更新>();
  }
  static const Image* ImageOf(const std::string& name) {
    Node* n = Find(name);
    return n ? n->GetComponent<Image>() : nullptr;
  }
  static bool ClearedWindowOpen() { return Find("通关窗口") != nullptr; }
};

TEST_F(MountainTest, ShowsTheSiteOnTheMountainOrThePlanetPicture) {
  struct Case {
    int id;
    const char* shown;
    const char* hidden;
    const char* name;
  };
  // The ids sit on both sides of the change of picture: 19 still shows Image_山 and 20 already
  // shows Image_星球. The number in the name is the id plus one, so id 19 reads 20/40.
  const Case cases[] = {{0, "Image_山", "Image_星球", "大高加索山脉【1/40】"},
                        {19, "Image_山", "Image_星球", "喜马拉雅山脉Ex【20/40】"},
                        {20, "Image_星球", "Image_山", "水星【21/40】"},
                        {39, "Image_星球", "Image_山", "太阳Ex【40/40】"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Player().Date.当前山体ID = c.id;
    Node* panel = MakeMountain();
    ASSERT_NE(ImageOf(c.shown), nullptr);
    EXPECT_TRUE(Find(c.shown)->ActiveInHierarchy());
    EXPECT_FALSE(Find(c.hidden)->ActiveSelf());
    EXPECT_EQ(ImageOf(c.shown)->sprite, "Res/山/" + std::to_string(c.id));
    EXPECT_EQ(Shown("Text_山体名称"), c.name);
    EXPECT_EQ(Shown("Text_山体大小"),
              "山体大小：" + Mod_方法::Fun_大额数值处理(Sites().Dict.at(c.id).山体大小Ex) + "m³");
    EXPECT_EQ(Shown("Text_已挖取"), "已挖取：0m³");
    panel->Destroy();
    Frame();
  }
}

// A site dug out is announced (a floating text and a fanfare) and the carts wait; the next site comes
// a moment later.
TEST_F(MountainTest, ADigThatReachesOrPassesTheSizeIsAnnouncedBeforeTheNextSiteComes) {
  for (BigInt over : {BigInt(0), BigInt(1), Mod_数值::一兆}) {
    SCOPED_TRACE(over.str());
    Sites().Fun_数据初始化();
    Player().Date.当前山体ID = 0;
    Node* panel = MakeMountain();
    const BigInt size = Sites().Dict.at(0).山体大小Ex;
    Dig(size - 1000);
    EXPECT_EQ(Player().Date.当前山体ID, 0);
    EXPECT_EQ(Shown("Text_已挖取"), "已挖取：" + Mod_方法::Fun_大额数值处理(size - 1000) + "m³");
    devlog::StartCapture();
    Dig(1000 + over);
    EXPECT_TRUE(devlog::CapturedContains("飘字: 大高加索山脉已挖空！"));
    EXPECT_EQ(Shown("Text_进度"), "100.0%");
    EXPECT_EQ(Player().Date.当前山体ID, 0);
    EXPECT_TRUE(Flags().G_是否挖空);  // the carts wait meanwhile
    Dig(5);                           // a late load changes nothing of it
    RunFor(山体::kNextSiteDelay + 0.1);
    EXPECT_EQ(Player().Date.当前山体ID, 1);
    EXPECT_EQ(Shown("Text_山体名称"), "祁连山脉【2/40】");
    EXPECT_EQ(Shown("Text_已挖取"), "已挖取：0m³");
    EXPECT_FALSE(Flags().G_是否挖空);
    EXPECT_EQ(Shown("Text_进度"), "0.0%");
    EXPECT_EQ(Sites().Dict.at(0).已挖取Ex, size + over + 5);  // the excess stays with the finished site
    EXPECT_EQ(Sites().Dict.at(1).已挖取Ex, 0);
    panel->Destroy();
    Frame();
  }
}

TEST_F(MountainTest, DiggingOutTheLastSiteOpensTheClearedWindowAndStopsTheCarts) {
  Player().Date.当前山体ID = 39;
  MakeMountain();
  Dig(Sites().Dict.at(39).山体大小Ex);
  EXPECT_TRUE(Flags().G_是否挖空);
  RunFor(山体::kNextSiteDelay + 0.1);
  EXPECT_EQ(Player().Date.当前山体ID, 40);
  EXPECT_TRUE(Flags().G_是否挖空);
  Frames(3);
  ASSERT_TRUE(ClearedWindowOpen());
  EXPECT_EQ(Find("通关窗口")->parent(), Layer(枚举_UI层级::System));
  // Later digs go nowhere.
  Dig(1);
  EXPECT_EQ(Player().Date.当前山体ID, 40);
  EXPECT_TRUE(Flags().G_是否挖空);
  EXPECT_EQ(Shown("Text_山体名称"), "太阳Ex【40/40】");
}

// An index that names no site, before the first or past the last: no record is read or made, nothing
// is credited, and the player sees the all-cleared window.
TEST_F(MountainTest, AnIndexOutsideTheSitesFindsNoSiteAndShowsTheClearedWindow) {
  for (int id : {-1, -40, INT_MIN, 40, 41, INT_MAX}) {
    SCOPED_TRACE(id);
    Player().Date.当前山体ID = id;
    EXPECT_EQ(Sites().Fun_当前山体(), nullptr);
    Node* panel = MakeMountain();
    Frames(3);
    EXPECT_TRUE(ClearedWindowOpen());
    Dig(Mod_数值::一兆);
    EXPECT_EQ(Player().Date.当前山体ID, id);
    // A lookup that inserts missing keys would show up here as a 41st record.
    EXPECT_EQ(Sites().Dict.size(), 40u);
    for (const auto& [k, site] : Sites().Dict) EXPECT_EQ(site.已挖取Ex, 0) << k;
    // The window sits on the System layer and not under the panel, so it is hidden separately;
    // left open, it would satisfy the next round's check at once.
    Ui().HidePanel<通关窗口>();
    panel->Destroy();
    Frame();
  }
  Player().Date.当前山体ID = 5;
  // Compares addresses: the lookup hands out the table's own record, which is what lets Dig credit
  // a load through the pointer.
  EXPECT_EQ(Sites().Fun_当前山体(), &Sites().Dict.at(5));
}

TEST_F(MountainTest, TheDetailsButtonWarnsOfTheRage) {
  MakeMountain();
  Press("Button_详情");
  EXPECT_TRUE(Said(山体::kRageWarning));
}

TEST_F(MountainTest, EndlessModeResetsTheSitesKeepsTheRestSavesAndRestartsASecondLater) {
  Player().Date.当前山体ID = 40;
  for (auto& [k, site] : Sites().Dict) site.已挖取Ex = site.山体大小Ex;
  const BigInt gold = Player().Date.金币Ex();
  Store().Date.已存容量Ex(5000);
  MakeMountain();
  Frames(3);
  Press("Button_无尽模式");
  EXPECT_EQ(Player().Date.当前山体ID, 0);
  EXPECT_EQ(Player().Date.金币Ex(), gold);
  EXPECT_EQ(Store().Date.已存容量Ex(), 5000);
  for (const auto& [k, site] : Sites().Dict) {
    EXPECT_EQ(site.已挖取Ex, 0) << k;
    EXPECT_EQ(site.山体大小Ex, Sites().NewSite(k).山体大小Ex) << k;
  }
  store::Saves().Writer().Flush();
  EXPECT_EQ(Json::parse(ReadFile("Playerinformation.json"))["Playerinformation"]["当前山体ID"], 0);
  EXPECT_EQ(Json::parse(ReadFile("Mountaininformation.json"))["Mountaininformation"]["0"]["已挖取str"], "0");
  RunFor(0.9);
  EXPECT_EQ(restarts_, 0);
  RunFor(0.2);
  EXPECT_EQ(restarts_, 1);  // the game starts again in place, it never closes
  EXPECT_EQ(quits_, 0);
}

TEST_F(MountainTest, PlayingAgainClearsTheSaveAndRestarts) {
  save_cycle::Fun_存储数据_等待写完();
  ASSERT_TRUE(FileExists("Playerinformation.json"));
  Player().Date.当前山体ID = 40;
  MakeMountain();
  Frames(3);
  Press("Button_重玩一次");
  EXPECT_FALSE(Flags().G_保存存档);
  EXPECT_FALSE(Loop().QuitRequested());
  EXPECT_EQ(restarts_, 1);
  store::Saves().Writer().Flush();
  for (const char* key : {"Playerinformation", "Minecarinformation", "Warehouseinformation",
                          "Mountaininformation", "Dispatchinformation1", "Saleinformation"}) {
    EXPECT_FALSE(FileExists(std::string(key) + ".json")) << key;
  }
  // Saving stays off: quitting writes nothing back.
  save_cycle::Fun_存储数据_等待写完();
  EXPECT_FALSE(FileExists("Playerinformation.json"));
}

}  // namespace
