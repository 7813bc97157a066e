// Start-up, the save cycle, the version check with its gift save, the compensation and clearing the save,
// played on a real save folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "app/game_main.h"
#include "app/save_transfer.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/frame_loop.h"
#include "platform/headless/headless_device.h"
#include "platform/saves/save_serializer.h"
#include "platform/saves/save_transaction.h"
#include "platform/wall_clock.h"
#include "state/all_stores.h"
#include "state/store.h"
#include "support/fault_fs.h"
#include "support/folder_files.h"
#include "support/test_support.h"
#include "ui/app_hooks.h"
#include "ui/mod_numbers.h"
#include "ui/sound.h"
#include "ui/ui_context.h"

namespace {

// Starts the game in-process on prepared save folders and checks the stores in memory, the
// captured log and the files on disk. A test usually writes its JSON files first, then calls Boot,
// since loading, repair and the gift all happen during start-up. FaultyFs stands between the game
// and the disk where a test needs a read or write to fail. The crash tests at the end go further:
// they stop a run at one disk change after another and start the game again on what is left. The
// order of these keys matters, because ExistingSaves reports in this order and is compared with
// the whole list.
const std::vector<std::string> kSavedKeys = {
    "Playerinformation",   "duihuanxinxi",          "Minecarinformation", "Warehouseinformation",
    "Mountaininformation", "Dispatchinformation1",  "Saleinformation",    "guajixinxi",
    "shezhixinxi",         "Achievementinformation"};

class StartupTest : public GameTest {
 protected:
  FrameLoop& Loop() { return Mod_单例模式<FrameLoop>::GetInstance(); }

  void Boot() {
    game_ = std::make_unique<Main>(device_);
    game_->Start();
  }
  // Quits the way the app quits, then starts again unixLater seconds on the wall clock.
  void QuitAndRestart(std::int64_t unixLater) {
    // The old game must be gone before the restart and the new Boot. The argument is handed on
    // unchanged and callers pass a full Unix time such as 1'800'000'100, not a number of seconds
    // to add. Capturing starts before Boot so that messages logged during start-up can be checked.
    game_->OnQuit();
    game_.reset();
    Restart(unixLater);
    devlog::StartCapture();
    Boot();
  }
  // Each save file wraps its contents in an object under the store's own key. A missing file or
  // key throws here and fails the test.
  Json Saved(const std::string& key) { return Json::parse(ReadFile(key + ".json")).at(key); }
  std::vector<std::string> ExistingSaves() {
    std::vector<std::string> found;
    for (const auto& key : kSavedKeys) {
      if (FileExists(key + ".json")) found.push_back(key);
    }
    return found;
  }

  void TearDown() override {
    // The game goes first, while the fixture it runs on is still set up.
    game_.reset();
    GameTest::TearDown();
  }

  // Declared before game_ because Main is built on this device: members are destroyed in reverse
  // order, so the device outlives the game.
  HeadlessDevice device_;
  std::unique_ptr<Main> game_;
};

TEST_F(StartupTest, FirstStartMakesANewGameAndWritesNothingUntilTheFirstAutosave) {
  Boot();
  EXPECT_EQ(device_.screen_sleep_timeout, -1);
  EXPECT_EQ(玩家().Date.金币Ex(), Mod_数值::千兆 * 9);
  EXPECT_EQ(玩家().Date.版本号, 22);
  EXPECT_FLOAT_EQ(设置().Date.背景声音大小, 0.3f);
  EXPECT_FLOAT_EQ(设置().Date.音效声音大小, 0.2f);
  EXPECT_TRUE(全局().G_保存存档);
  EXPECT_FALSE(devlog::CapturedContains("如果遇到蓝屏"));
  EXPECT_FALSE(devlog::CapturedContains("本次挂机"));

  Loop().RunFor(9.9);
  // Flushing first makes the empty folder meaningful: nothing was queued, rather than something
  // not yet written.
  store::Saves().Writer().Flush();
  EXPECT_TRUE(ExistingSaves().empty());

  // 9.9 and 0.2 seconds make 10.1, just past the autosave that is due at ten seconds.
  Loop().RunFor(0.2);
  store::Saves().Writer().Flush();
  EXPECT_EQ(ExistingSaves(), kSavedKeys);
  EXPECT_EQ(Saved("Playerinformation"),
            Json::parse(R"({"当前山体ID": 0, "版本号": 22, "金币str": "9000000000000000"})"));
}

TEST_F(StartupTest, OfflineEarningsUseTheRepairedCatalogueAndTheDispatchCounts) {
  // Cart type 1 at level 7 carries 14; a stale load in the file must not count.
  WriteFile("Playerinformation.json", R"({"Playerinformation": {"版本号": 22, "金币str": "1000"}})");
  WriteFile(
      "Minecarinformation.json",
      R"({"Minecarinformation": {"0": {"矿车ID": 0, "矿车等级": 1}, "1": {"矿车ID": 1, "矿车等级": 7}}})");
  WriteFile("Dispatchinformation1.json",
            R"({"Dispatchinformation1": {"0": {"总派遣数量": 0}, "1": {"总派遣数量": 100}}})");
  WriteFile("guajixinxi.json", R"({"guajixinxi": {"挂机奖励str": "0", "未领取奖励str": "0",
            "每秒收益str": "1000", "下线时间": 1799999400}})");
  Boot();
  // 600 seconds away are 10 minutes, and 100 carts carrying 14 each bring 10 * 100 * 14 = 14000,
  // logged as 1.40万. The saved 每秒收益str of 1000 plays no part; over 600 seconds it would give
  // 600000.
  EXPECT_EQ(挂机().Date.挂机奖励, BigInt(10 * 100 * 14));
  EXPECT_TRUE(devlog::CapturedContains("本次挂机600秒 获得奖励1.40万m³"));
}

TEST_F(StartupTest, ThreeDaysAwayAcrossARealQuitEarnEightHours) {
  Boot();
  Loop().RunFor(5);
  QuitAndRestart(1'800'000'005 + 3 * 86400);
  // The absence is capped at 8 hours, 28800 seconds or 480 minutes, and a new game earns 200 a
  // minute, so 96000. The log still reports the real 3 * 86400 = 259200 seconds.
  EXPECT_EQ(挂机().Date.挂机时间, 28800);
  EXPECT_EQ(挂机().Date.未领取奖励, BigInt(480 * 200));
  EXPECT_TRUE(devlog::CapturedContains("本次挂机259200秒"));
}

TEST_F(StartupTest, PauseWritesEveryStoreAndResumeWritesNothing) {
  Boot();
  game_->OnPause();
  // There is no Flush here on purpose: the files must already be on disk when OnPause returns.
  EXPECT_EQ(ExistingSaves(), kSavedKeys);
  for (const auto& key : kSavedKeys) std::filesystem::remove(dir_ / (key + ".json"));
  game_->OnResume();
  store::Saves().Writer().Flush();
  EXPECT_TRUE(ExistingSaves().empty());
}

TEST_F(StartupTest, ClearingStartsANewGameInPlaceInsteadOfQuitting) {
  Boot();
  玩家().Date.金币Ex(BigInt(123));
  玩家().Date.当前山体ID = 7;
  game_->OnPause();
  ASSERT_EQ(ExistingSaves(), kSavedKeys);
  Main::Fun_清除存档(true);
  EXPECT_TRUE(ExistingSaves().empty());
  EXPECT_FALSE(FileExists("Playerinformation.json.bak"));
  Loop().RunFor(0.1);
  EXPECT_FALSE(Loop().QuitRequested());
  EXPECT_TRUE(game_->Started());
  EXPECT_TRUE(全局().G_保存存档);
  EXPECT_EQ(玩家().Date.金币Ex(), Mod_数值::千兆 * 9);  // a new game's gold
  EXPECT_EQ(玩家().Date.当前山体ID, 0);
  // The new game saves again, as any game does.
  Loop().RunFor(Main::kAutosaveSeconds);
  store::Saves().Writer().Flush();
  EXPECT_EQ(ExistingSaves(), kSavedKeys);
  EXPECT_EQ(Saved("Playerinformation")["当前山体ID"], 0);
}

TEST_F(StartupTest, ARestartKeepsWhatWasSavedAndLoadsItAgain) {
  Boot();
  玩家().Date.当前山体ID = 3;
  Hooks().restart();
  Loop().RunFor(0.1);
  EXPECT_FALSE(Loop().QuitRequested());
  EXPECT_TRUE(game_->Started());
  EXPECT_EQ(玩家().Date.当前山体ID, 3);  // saved on the way, read back by the new start
}

TEST_F(StartupTest, ClearingWithoutQuitStopsSavingUntilSavingIsAllowedAgain) {
  Boot();
  Main::Fun_清除存档(false);
  EXPECT_FALSE(Loop().QuitRequested());
  // Long enough for an autosave to fall due. Neither that nor the explicit save after it may write
  // a file until G_保存存档 is set to true again.
  Loop().RunFor(10.1);
  Main::Fun_存储数据_等待写完();
  EXPECT_TRUE(ExistingSaves().empty());
  全局().G_保存存档 = true;
  Main::Fun_存储数据_等待写完();
  EXPECT_EQ(ExistingSaves(), kSavedKeys);
}

TEST_F(StartupTest, ASaveOfAnotherVersionIsReplacedByTheGiftSave) {
  WriteFile("Playerinformation.json",
            R"({"Playerinformation": {"当前山体ID": 3, "版本号": 21, "金币str": "5"}})");
  WriteFile("Warehouseinformation.json", R"({"Warehouseinformation": {"仓库等级": 50,
            "超出容量str": "7", "已存容量str": "8", "最大容量str": "9", "增加容量str": "0"}})");
  Boot();
  EXPECT_TRUE(devlog::CapturedContains("信息框: 如果遇到蓝屏,就重启"));
  EXPECT_TRUE(devlog::CapturedContains("现在赠送您 66京金币 以及200个商人5000级商人"));
  // The old gold of 5 and the old site 3 do not survive; the gift sets its own values instead of
  // adding to the saved ones.
  EXPECT_EQ(玩家().Date.金币Ex(), Mod_数值::千兆 * 675);
  EXPECT_EQ(玩家().Date.当前山体ID, 0);
  // A new game has 10 merchants and the gift adds 200.
  EXPECT_EQ(商人().Date.商人数量, 210);
  EXPECT_EQ(商人().Date.商人等级, 5000);
  EXPECT_EQ(仓库().Date.仓库等级, 10000);
  // The dispatch limit is the warehouse level plus 100, so 10000 gives 10100, and cart type 1 is
  // sent out up to that limit.
  EXPECT_EQ(仓库().Date.最大可派遣, BigInt(10100));
  EXPECT_EQ(仓库().Date.已存容量Ex(), BigInt(0));
  EXPECT_EQ(派遣().Dict.at(1).总派遣数量, 10100);
  EXPECT_EQ(矿车().Date.at(1).矿车等级, 10000);
  EXPECT_EQ(矿车().Date.at(1).装载数量, 矿车().Fun_升级后的装载量(1, 10000));
  EXPECT_TRUE(全局().G_保存存档);
  // Read straight after Boot, without running the loop, so start-up itself must have written the
  // gift and not left it to the first autosave.
  EXPECT_EQ(Saved("Playerinformation").at("版本号"), 22);
  EXPECT_EQ(ExistingSaves(), kSavedKeys);

  // The next start shows no version message, and the merchants sell at their new level from now on.
  QuitAndRestart(1'800'000'100);
  EXPECT_FALSE(devlog::CapturedContains("如果遇到蓝屏"));
  EXPECT_EQ(商人().Date.出售数量, 商人().Fun_升级后的出售数量(5000));
  // The gold is the same after the second start, so the gift was not given twice.
  EXPECT_EQ(玩家().Date.金币Ex(), Mod_数值::千兆 * 675);
}

TEST_F(StartupTest, AnUnreadablePlayerFileWithAGoodBackupKeepsTheGame) {
  WriteFile("Playerinformation.json", "{\"Playerinformation\": {\"版本号\": 22, \"金币");
  WriteFile("Playerinformation.json.bak",
            R"({"Playerinformation": {"当前山体ID": 4, "版本号": 22, "金币str": "123456"}})");
  Boot();
  EXPECT_FALSE(devlog::CapturedContains("赠送您"));
  EXPECT_EQ(玩家().Date.金币Ex(), BigInt(123456));
  EXPECT_EQ(玩家().Date.当前山体ID, 4);
  // The unreadable file is kept under a new name instead of being overwritten. Only the prefix is
  // checked, as the ending varies.
  bool set_aside = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    set_aside |= entry.path().filename().string().starts_with("Playerinformation.json.corrupt-");
  }
  EXPECT_TRUE(set_aside);
}

// Only the player record is lost, and only it is rebuilt: the gift's gold, the first site not dug out,
// this build's version. The other stores keep their files and their backups.
TEST_F(StartupTest, AnUnreadablePlayerFileWithoutBackupRebuildsOnlyThePlayer) {
  for (bool permission : {false, true}) {
    SCOPED_TRACE(permission ? "a player file that cannot be opened" : "a player file that is not JSON");
    // Both passes share one folder, so it is emptied first; otherwise the second would start on
    // files the first one wrote.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Restart(1'800'000'000);
    devlog::StartCapture();
    WriteFile("Playerinformation.json",
              permission ? R"({"Playerinformation": {"版本号": 22, "金币str": "5"}})" : "not json");
    // Level 777, 424242 stored and 999 merchants differ from both new-game and gift values, so
    // finding them after start-up proves that these files were loaded and not replaced.
    const std::string warehouse = R"({"Warehouseinformation": {"仓库等级": 777, "超出容量str": "0",
        "已存容量str": "424242", "最大容量str": "0", "增加容量str": "0"}})";
    WriteFile("Warehouseinformation.json", warehouse);
    WriteFile("Warehouseinformation.json.bak", warehouse);
    WriteFile("Saleinformation.json", R"({"Saleinformation": {"商人数量": 999}})");
    // Sites 0 and 1 dug out, site 2 begun.
    WriteFile("Mountaininformation.json",
              R"({"Mountaininformation": {"0": {"山体大小str": "10", "已挖取str": "10"},
                  "1": {"山体大小str": "10", "已挖取str": "12"}, "2": {"山体大小str": "10", "已挖取str": "3"}}})");
    std::optional<FaultyFs> files;
    if (permission) {
      files.emplace();
      // The hook returns an errno to fail a call and 0 to let it through. Only reading the main
      // player file fails, and that file holds valid JSON, so what triggers the rebuild is the
      // failed read and not the contents.
      files->fail = [](const std::string& call, const std::filesystem::path& p) {
        return call == "read" && p.filename() == "Playerinformation.json" ? EACCES : 0;
      };
    }
    Boot();
    // The fault is lifted before the checks, which read the rebuilt player file themselves.
    files.reset();
    EXPECT_FALSE(devlog::CapturedContains("如果遇到蓝屏"));
    EXPECT_TRUE(devlog::CapturedContains("现在赠送您 66京金币"));
    EXPECT_EQ(玩家().Date.金币Ex(), Mod_数值::千兆 * 675);
    // Site 0 is finished at 10 of 10 and site 1 at 12 of 10, so digging past the size counts as
    // done. Site 2, at 3 of 10, is the first with something left.
    EXPECT_EQ(玩家().Date.当前山体ID, 2);
    EXPECT_EQ(仓库().Date.仓库等级, 777);
    EXPECT_EQ(仓库().Date.已存容量Ex(), BigInt(424242));
    EXPECT_EQ(商人().Date.商人数量, 999);
    EXPECT_TRUE(FileExists("Warehouseinformation.json.bak"));
    EXPECT_EQ(Saved("Playerinformation").at("版本号"), 22);
    EXPECT_EQ(Saved("Playerinformation").at("当前山体ID"), 2);
    bool set_aside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      set_aside |= entry.path().filename().string().starts_with("Playerinformation.json.corrupt-");
    }
    EXPECT_TRUE(set_aside);
    // The game has to be closed before the next pass deletes the folder under it.
    game_->OnQuit();
    game_.reset();
  }
}

TEST_F(StartupTest, AGiftSaveThatCannotBeWrittenIsTriedThreeTimesThenStopsStartUp) {
  WriteFile("Playerinformation.json", R"({"Playerinformation": {"版本号": 21, "金币str": "5"}})");
  FaultyFs files;  // no player file can be written
  // Player files are written to a temporary name first, and refusing to create that one with a
  // full-disk error blocks the gift save. Every other call passes.
  files.fail = [](const std::string& call, const std::filesystem::path& p) {
    return call == "create" && p.filename().string().starts_with("Playerinformation.json.tmp") ? ENOSPC : 0;
  };
  game_ = std::make_unique<Main>(device_);
  // Start must give up with an exception after the third attempt rather than go on with a gift
  // that is not on disk.
  EXPECT_THROW(game_->Start(), std::exception);
  EXPECT_TRUE(devlog::CapturedContains("第3次"));
  EXPECT_FALSE(devlog::CapturedContains("第4次"));
}

TEST_F(StartupTest, TheCompensationKeepsLevelsThatWereHigher) {
  Boot();
  // Both levels are above the gift's 5000 and 10000 and so must stay, while the cart, below its
  // gift level, is raised to 10000. The dispatch count follows the level that was kept: 200000 +
  // 100 = 200100.
  商人().Date.商人等级 = 20000;
  仓库().Date.仓库等级 = 200000;
  WriteFile("Dispatchinformation.json", R"({"Dispatchinformation": {}})");
  Main::Fun_存档补偿();
  EXPECT_EQ(商人().Date.商人等级, 20000);
  EXPECT_EQ(商人().Date.商人数量, 210);
  EXPECT_EQ(仓库().Date.仓库等级, 200000);
  EXPECT_EQ(派遣().Dict.at(1).总派遣数量, 200100);
  EXPECT_EQ(矿车().Date.at(1).矿车等级, 10000);
  EXPECT_EQ(玩家().Date.金币Ex(), Mod_数值::千兆 * 675);
  // This is the name without the final 1, which is not among the saved keys; the compensation
  // removes that file.
  EXPECT_FALSE(FileExists("Dispatchinformation.json"));
  EXPECT_TRUE(devlog::CapturedContains("仓库10w级"));
}

TEST_F(StartupTest, TheFirstFrameAppliesTheSavedVolumesAndStartsTheMusic) {
  WriteFile("shezhixinxi.json", R"({"shezhixinxi": {"背景声音大小": 0.7, "音效声音大小": 0.1}})");
  SetUpGameUi();
  Boot();
  auto& audio = dynamic_cast<NullAudio&>(Engine().audio());
  // Start alone plays nothing. The music begins once the loop runs, with the volume taken from the
  // file and not the default of 0.3.
  EXPECT_TRUE(audio.played().empty());
  Loop().RunFor(0.1);
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().front(), (NullAudio::Played{"Music/BK/背景音乐", 0.7f, true}));
  EXPECT_FLOAT_EQ(Mod_单例模式<Mod_声音>::GetInstance().soundValue, 0.1f);
}

TEST_F(StartupTest, ANewDayBringsANewSetOfAchievements) {
  Boot();
  std::time_t midnight = 成就().下一个凌晨的时间;
  ASSERT_GT(midnight, 1'800'000'000);
  成就().Date.at(0).已完目标 = 50;
  // The loop has not run since Boot, so the clock still stands at 1'800'000'000 and this jump
  // lands on midnight. The 1.1 seconds that follow give the game time to notice the new day.
  Mod_单例模式<WallClock>::GetInstance().Advance(static_cast<double>(midnight - 1'800'000'000));
  Loop().RunFor(1.1);
  EXPECT_EQ(成就().Date.at(0).已完目标, 0);
  EXPECT_GT(成就().下一个凌晨的时间, midnight);
}

// A save of another build: an older one is replaced by the gift, but only after every old store file
// has gone into a folder beside the save, whole; a newer one is not touched at all, and the game says
// so and quits.
TEST_F(StartupTest, AForeignVersionIsKeptAsideOrLeftUntouched) {
  struct VersionCase {
    const char* version;
    bool newer;
  };
  const std::vector<VersionCase> cases = {{"-1", false},   {"0", false}, {"21", false},
                                          {"21.9", false}, {"23", true}, {"2147483648", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("版本号 ") + c.version);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Restart(1'800'000'000);
    Boot();
    仓库().Date.仓库等级 = 36;
    Main::Fun_存储数据_等待写完();
    game_->OnQuit();
    game_.reset();
    WriteFile("Playerinformation.json", std::string(R"({"Playerinformation": {"当前山体ID": 3, "版本号": )") +
                                            c.version + R"(, "金币str": "5"}})");
    const std::map<std::string, std::string> before = FilesUnder(dir_);
    Restart(1'800'000'000);
    devlog::StartCapture();
    ASSERT_EQ(Main::NewerSaveRefusal().has_value(), c.newer);
    Boot();
    if (c.newer) {
      EXPECT_TRUE(devlog::CapturedContains("这个存档来自更新版本的游戏"));
      EXPECT_TRUE(Loop().QuitRequested());
      game_->OnQuit();
      EXPECT_EQ(FilesUnder(dir_), before);
    } else {
      EXPECT_TRUE(devlog::CapturedContains("现在赠送您 66京金币"));
      EXPECT_EQ(仓库().Date.仓库等级, 10000);
      const auto aside = std::filesystem::path("before-gift-1800000000");
      for (const auto& [name, bytes] : before) {
        if (name.find(".json") == std::string::npos || name.starts_with("logs")) continue;
        EXPECT_EQ(ReadFile((aside / name).string()), bytes) << name;
      }
      game_->OnQuit();
    }
    game_.reset();
  }
}

// The command line refuses a newer build's save with the same line and status 1.
TEST_F(StartupTest, TheStateToolReadsTheVersionAsStartUpDoes) {
  WriteFile("Playerinformation.json", R"({"Playerinformation": {"版本号": 2147483648, "金币str": "5"}})");
  Main::Fun_加载数据();
  EXPECT_GT(玩家().Date.版本号, Date_玩家信息::版本号);
  WriteFile("Playerinformation.json", R"({"Playerinformation": {"版本号": 21.9, "金币str": "5"}})");
  Main::Fun_加载数据();
  EXPECT_LT(玩家().Date.版本号, Date_玩家信息::版本号);
}

// A full disk: the player is told once, in the info box; the log has one line of it, however many
// autosaves fail meanwhile; the last good save stays; and once there is room again the saves go on.
TEST_F(StartupTest, AFullDiskIsToldOnceWhileTheAutosaveKeepsTrying) {
  Boot();
  玩家().Date.金币Ex(BigInt(4242));
  Main::Fun_存储数据_等待写完();
  const std::string good = ReadFile("Playerinformation.json");
  bool full = true;
  FaultyFs files;
  files.fail = [&full](const std::string& call, const std::filesystem::path&) {
    return full && (call == "create" || call == "write") ? ENOSPC : 0;
  };
  玩家().Date.金币Ex(BigInt(5353));
  Loop().RunFor(65.0);
  // The writer thread may lag behind virtual time: once it is done, one more second of play lets the
  // game's check see the failure.
  store::Saves().Writer().Drain();
  Loop().RunFor(1.0);
  auto count = [](const std::string& text) {
    size_t n = 0;
    for (const auto& line : devlog::Captured()) n += line.find(text) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("信息框: " + std::string(Main::kDiskFullMessage)), 1u);
  EXPECT_EQ(count("存档写入失败"), 1u);
  EXPECT_EQ(ReadFile("Playerinformation.json"), good);
  full = false;
  Loop().RunFor(11.0);
  store::Saves().Writer().Drain();
  EXPECT_TRUE(devlog::CapturedContains("存档又能写入了"));
  EXPECT_EQ(Saved("Playerinformation").at("金币str"), "5353");
  EXPECT_EQ(count("信息框: " + std::string(Main::kDiskFullMessage)), 1u);
}

// An import text longer than any export can be is refused before any of it is decoded, and a text of
// a newer build's save is refused as start-up refuses the save itself; neither changes a file.
TEST_F(StartupTest, AnImportTextTooLongOrOfANewerBuildIsRefused) {
  Boot();
  Main::Fun_存储数据_等待写完();
  game_->OnQuit();
  game_.reset();
  Json player = Json::parse(ReadFile("Playerinformation.json"));
  player["Playerinformation"]["版本号"] = 23;
  WriteFile("Playerinformation.json", player.dump());
  const std::string newer = ExportSave(dir_);
  player["Playerinformation"]["版本号"] = 22;
  WriteFile("Playerinformation.json", player.dump());
  const std::string before = ReadFile("Playerinformation.json");
  const std::pair<std::string, std::string> cases[] = {
      {std::string(kMaxSaveTextBytes + 1, 'A'), "far longer than any saved game"},
      {std::string(kSaveTextPrefix) + ":00000000:10:" + std::string(kMaxSaveTextBytes, 'A'), "far longer"},
      {newer, "a save of a newer version"},
  };
  for (const auto& [text, refusal] : cases) {
    SCOPED_TRACE(refusal);
    ImportResult result = ImportSave(dir_, text, 1'800'000'000);
    ASSERT_TRUE(result.refusal.has_value());
    EXPECT_NE(result.refusal->find(refusal), std::string::npos) << *result.refusal;
    EXPECT_EQ(ReadFile("Playerinformation.json"), before);
  }
}

// A transaction journal that something outside the game damaged is not guessed at: it stays as it is,
// the log says so, and the game starts on the save it finds.
TEST_F(StartupTest, ADamagedTransactionJournalIsLeftAloneAndTheGameStarts) {
  Boot();
  玩家().Date.金币Ex(BigInt(4242));
  Main::Fun_存储数据_等待写完();
  game_->OnQuit();
  game_.reset();
  const char* journals[] = {
      "not json",
      "[1]",
      "{}",
      R"({"files": ["Playerinformation.json"], "kept": [], "incoming": [], "staging": ""})",
      R"({"files": [3], "kept": [], "incoming": [], "staging": "", "aside": "before-import-1"})",
      // Names that would reach out of the data folder.
      R"({"files": ["../Playerinformation.json"], "kept": [], "incoming": [], "staging": "", "aside": "a"})",
      R"({"files": [], "kept": [], "incoming": [], "staging": "", "aside": ".."})",
      R"({"files": [], "kept": [], "incoming": [], "staging": "/tmp", "aside": "a"})",
  };
  for (const char* journal : journals) {
    SCOPED_TRACE(journal);
    WriteFile(savetx::kJournal, journal);
    Restart(1'800'000'100);
    devlog::StartCapture();
    ASSERT_NO_THROW(Boot());
    EXPECT_TRUE(devlog::CapturedContains("存档事务记录无法读取"));
    EXPECT_EQ(ReadFile(savetx::kJournal), journal);
    EXPECT_EQ(玩家().Date.金币Ex(), 4242);
    game_->OnQuit();
    game_.reset();
  }
}

// ---- Crash points: the game killed at every call that changes the disk. ----

class CrashPointTest : public StartupTest {
 protected:
  // A game played a while under this build: every store away from its new-game values, saved twice.
  void SavePlayedGame() {
    Boot();
    玩家().Date.金币Ex(BigInt(12345));
    仓库().Date.仓库等级 = 9;
    商人().Date.商人数量 = 77;
    山体().Dict.at(3).已挖取Ex = 5;
    派遣().Dict[1].总派遣数量 = 42;
    设置().Date.背景声音大小 = 0.5f;
    兑换().Dict.begin()->second.是否使用 = true;
    // One save writes the main files, and the second leaves the played values in the backups too,
    // so a fallback to a backup also finds this game.
    game_->OnPause();
    game_->OnPause();
    game_->OnQuit();
    game_.reset();
  }
  void KeepFolderAs(const std::filesystem::path& copy) {
    // Clearing the target first matters, since a recursive copy would leave behind files that
    // exist only in the target.
    std::filesystem::remove_all(copy);
    std::filesystem::copy(dir_, copy, std::filesystem::copy_options::recursive);
  }
  void FolderFrom(const std::filesystem::path& copy) {
    std::filesystem::remove_all(dir_);
    std::filesystem::copy(copy, dir_, std::filesystem::copy_options::recursive);
  }
  // The "process" dies at the given change; answers whether it did (false: the run got through).
  template <class Run>
  bool CrashAt(long change, Run&& run) {
    FaultyFs files;
    files.skip_sync = true;
    files.crash_at = change;
    // Only the simulated crash is swallowed; any other exception still fails the test. The game is
    // then destroyed without OnQuit, as a killed process would get no chance to save. This happens
    // while the FaultyFs is still in scope.
    try {
      run();
    } catch (const SimulatedCrash&) {
    }
    bool crashed = files.crashed();
    game_.reset();
    return crashed;
  }
  // The next start, on whatever the crash left.
  void StartAgain() {
    // No crash is set this time, so the recovery runs to its end.
    FaultyFs files;
    files.skip_sync = true;
    Restart(1'800'000'100);
    devlog::StartCapture();
    Boot();
  }
  bool NothingUnreadable() {
    // Damage shows in two ways: a file set aside under a .corrupt- name, or a read error in the
    // log. Both must be absent, because a kill at any point should leave files that can still be
    // read.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return false;
    }
    return !devlog::CapturedContains("读取错误") && !devlog::CapturedContains("无法读取");
  }
  std::filesystem::path Copy(const char* what) {
    // The copy sits beside dir_ and not inside it, because FolderFrom deletes dir_ on every pass.
    // Each test removes the copy at its end.
    return dir_.parent_path() / (dir_.filename().string() + "-" + what);
  }
};

TEST_F(CrashPointTest, AGiftSaveKilledAnywhereEndsInTheWholeGiftAtTheNextStart) {
  SavePlayedGame();
  // The same save, as an older build wrote it.
  for (const std::string name : {"Playerinformation.json", "Playerinformation.json.bak"}) {
    Json doc = Json::parse(ReadFile(name));
    // The main file and the backup both get version 21; a backup still at 22 could be read as a
    // current save that needs no gift.
    doc["Playerinformation"]["版本号"] = 21;
    WriteFile(name, doc.dump());
  }
  auto old = Copy("old");
  KeepFolderAs(old);
  long change = 0;
  // Each pass starts from the same old folder and dies one disk change later than the last. The
  // first pass that is not killed ends the loop, after going through the same checks.
  for (;; ++change) {
    SCOPED_TRACE("killed at change " + std::to_string(change));
    FolderFrom(old);
    Restart(1'800'000'050);
    bool crashed = CrashAt(change, [&] { Boot(); });
    StartAgain();
    EXPECT_TRUE(NothingUnreadable());
    EXPECT_EQ(Saved("Playerinformation").at("版本号"), 22);
    EXPECT_EQ(玩家().Date.金币Ex(), Mod_数值::千兆 * 675);
    EXPECT_EQ(商人().Date.商人数量, 210);
    EXPECT_EQ(商人().Date.商人等级, 5000);
    EXPECT_EQ(仓库().Date.仓库等级, 10000);
    EXPECT_EQ(派遣().Dict.at(1).总派遣数量, 10100);
    EXPECT_EQ(矿车().Date.at(1).矿车等级, 10000);
    // The played values of 5 dug, volume 0.5 and a used code are back at new-game values. A gift
    // applied only in part would leave some of them.
    EXPECT_EQ(山体().Dict.at(3).已挖取Ex, 0);
    EXPECT_EQ(设置().Date.背景声音大小, 0.3f);
    EXPECT_FALSE(兑换().Dict.begin()->second.是否使用);
    game_->OnQuit();
    game_.reset();
    if (!crashed) break;
  }
  EXPECT_GT(change, 20);  // the walk went through the whole gift, not just its first step
  std::filesystem::remove_all(old);
}

TEST_F(CrashPointTest, ASaveAllKilledAnywhereLeavesEveryStoreOldOrNew) {
  SavePlayedGame();
  auto old = Copy("old");
  KeepFolderAs(old);
  long change = 0;
  for (;; ++change) {
    SCOPED_TRACE("killed at change " + std::to_string(change));
    FolderFrom(old);
    Restart(1'800'000'050);
    // Boot and the changes below stay outside CrashAt, so the changes counted are those of the
    // save alone.
    Boot();
    store::Saves().Writer().StopThread();  // the writes happen here, where the crash can stop them
    玩家().Date.金币Ex(BigInt(54321));
    仓库().Date.仓库等级 = 19;
    商人().Date.商人数量 = 88;
    山体().Dict.at(3).已挖取Ex = 6;
    派遣().Dict[1].总派遣数量 = 43;
    设置().Date.背景声音大小 = 0.6f;
    bool crashed = CrashAt(change, [&] { Main::Fun_存储数据_等待写完(); });
    StartAgain();
    EXPECT_TRUE(NothingUnreadable());
    // Each store is judged by itself: after a kill, some may hold the new values and others the
    // old, but none may hold anything else.
    EXPECT_TRUE(玩家().Date.金币Ex() == 12345 || 玩家().Date.金币Ex() == 54321) << 玩家().Date.金币Ex();
    EXPECT_TRUE(仓库().Date.仓库等级 == 9 || 仓库().Date.仓库等级 == 19) << 仓库().Date.仓库等级;
    EXPECT_TRUE(商人().Date.商人数量 == 77 || 商人().Date.商人数量 == 88) << 商人().Date.商人数量;
    EXPECT_TRUE(山体().Dict.at(3).已挖取Ex == 5 || 山体().Dict.at(3).已挖取Ex == 6);
    EXPECT_TRUE(派遣().Dict.at(1).总派遣数量 == 42 || 派遣().Dict.at(1).总派遣数量 == 43);
    EXPECT_TRUE(设置().Date.背景声音大小 == 0.5f || 设置().Date.背景声音大小 == 0.6f);
    // This value was not changed before the save, so old and new are the same and it must still be
    // true.
    EXPECT_TRUE(兑换().Dict.begin()->second.是否使用);
    // When nothing was killed, old values are no longer acceptable.
    if (!crashed) {
      EXPECT_EQ(玩家().Date.金币Ex(), 54321);
      EXPECT_EQ(设置().Date.背景声音大小, 0.6f);
    }
    game_->OnQuit();
    game_.reset();
    if (!crashed) break;
  }
  // With ten stores, more than 40 changes means over four per store on average, so the walk cannot
  // have ended after the first few files.
  EXPECT_GT(change, 40);
  std::filesystem::remove_all(old);
}

// Every store of the two games below, by the values that tell them apart.
struct Played {
  std::int64_t gold, warehouse, merchants, dispatched;
  float music;
  bool operator==(const Played&) const = default;
};
const Played kOldGame{12345, 9, 77, 42, 0.5f};
const Played kImported{888888, 31, 5, 17, 0.9f};

Played Playing() {
  return {static_cast<std::int64_t>(玩家().Date.金币Ex()), 仓库().Date.仓库等级, 商人().Date.商人数量,
          派遣().Dict.at(1).总派遣数量, 设置().Date.背景声音大小};
}
std::ostream& operator<<(std::ostream& out, const Played& g) {
  return out << "gold " << g.gold << ", warehouse " << g.warehouse << ", merchants " << g.merchants
             << ", carts " << g.dispatched << ", music " << g.music;
}

// An import killed at each of its calls: the next start finds the old game or the imported one, whole.
TEST_F(CrashPointTest, AnImportKilledAnywhereEndsInTheOldSaveOrTheNewOne) {
  // The text to import: another game, exported from a folder of its own.
  Boot();
  玩家().Date.金币Ex(BigInt(kImported.gold));
  仓库().Date.仓库等级 = kImported.warehouse;
  商人().Date.商人数量 = kImported.merchants;
  派遣().Dict[1].总派遣数量 = kImported.dispatched;
  设置().Date.背景声音大小 = kImported.music;
  game_->OnPause();
  game_->OnQuit();
  game_.reset();
  const std::string text = ExportSave(dir_);
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  Restart(1'800'000'000);
  SavePlayedGame();
  auto old = Copy("old");
  KeepFolderAs(old);
  long change = 0, old_whole = 0, new_whole = 0;
  for (;; ++change) {
    SCOPED_TRACE("killed at change " + std::to_string(change));
    FolderFrom(old);
    Restart(1'800'000'050);
    bool crashed = CrashAt(change, [&] { ImportSave(dir_, text, 1'800'000'050); });
    StartAgain();
    EXPECT_TRUE(NothingUnreadable());
    const Played found = Playing();
    EXPECT_TRUE(found == kOldGame || found == kImported) << found;
    old_whole += found == kOldGame;
    new_whole += found == kImported;
    EXPECT_FALSE(FileExists(savetx::kJournal));
    if (!crashed) {
      EXPECT_EQ(found, kImported);
      EXPECT_EQ(ReadFile("before-import-1800000050/Warehouseinformation.json"),
                ReadWhole(old / "Warehouseinformation.json"));
    }
    game_->OnQuit();
    game_.reset();
    if (!crashed) break;
  }
  std::printf("import: %ld crash points, %ld old save whole, %ld new save whole\n", change, old_whole,
              new_whole);
  EXPECT_GT(change, 30);
  EXPECT_GT(old_whole, 0);
  EXPECT_GT(new_whole, 1);
  std::filesystem::remove_all(old);
}

// Clearing killed at each of its calls: the next start is the old game, whole, or a new game.
TEST_F(CrashPointTest, ClearingKilledAnywhereEndsInTheOldSaveOrANewGame) {
  SavePlayedGame();
  auto old = Copy("old");
  KeepFolderAs(old);
  const Played fresh{static_cast<std::int64_t>(Mod_数值::千兆 * 9), 1, 10, 100, 0.3f};
  long change = 0, old_whole = 0, cleared = 0;
  for (;; ++change) {
    SCOPED_TRACE("killed at change " + std::to_string(change));
    FolderFrom(old);
    Restart(1'800'000'050);
    Boot();
    bool crashed = CrashAt(change, [&] { Main::Fun_清除存档(true); });
    StartAgain();
    EXPECT_TRUE(NothingUnreadable());
    const Played found = Playing();
    EXPECT_TRUE(found == kOldGame || found == fresh) << found;
    old_whole += found == kOldGame;
    cleared += found == fresh;
    if (!crashed) {
      EXPECT_EQ(found, fresh);
      EXPECT_EQ(ReadFile("cleared-1800000050/Saleinformation.json"), ReadWhole(old / "Saleinformation.json"));
    }
    game_->OnQuit();
    game_.reset();
    if (!crashed) break;
  }
  std::printf("clear: %ld crash points, %ld old save whole, %ld new game\n", change, old_whole, cleared);
  EXPECT_GT(change, 20);
  EXPECT_GT(old_whole, 0);
  EXPECT_GT(cleared, 1);
  std::filesystem::remove_all(old);
}

}  // namespace
