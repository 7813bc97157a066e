// The command line as a user types it: the real program, its output and its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "platform/saves/save_serializer.h"
#include "support/run_cartline.h"

namespace fs = std::filesystem;

namespace {

class CliTest : public ProgramTest {
 protected:
  // Names only, in a set, so the order in which the folder is read does not matter; subfolders are
  // named but not entered.
  std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  }
};

TEST_F(CliTest, BadArgumentsGetOneClearLineAndStatusTwo) {
  // Edges as well as nonsense: 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed
  // can hold, a lone comma names no level, and the mountain table takes no levels at all.
  const std::vector<std::string> cases = {"--bogus",
                                          "--seed abc",
                                          "economy",
                                          "economy planets",
                                          "economy carts --levels 1,x",
                                          "economy carts --levels 0",
                                          "economy carts --levels ,",
                                          "economy mountains --levels 3",
                                          "--run-for -5",
                                          "--run-for -1",
                                          "--seed -1",
                                          "--seed 18446744073709551616",
                                          "state --seed -3",
                                          "--window 100x100",
                                          "--window 400",
                                          "--window x700",
                                          "--ads skip",
                                          "--ads"};
  for (const auto& args : cases) {
    Outcome run = Cartline(args);
    EXPECT_EQ(run.status, 2) << args;
    // Exactly one newline means one finished line: a usage text or a second message after it would
    // raise the count.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
    EXPECT_TRUE(run.err.starts_with("cartline: ")) << args << ": " << run.err;
    // A short line that names the value, not the range's largest double.
    EXPECT_LT(run.err.size(), 140u) << args << ": " << run.err;
  }
  // The largest seed is still one, and -V is the version.
  EXPECT_EQ(Cartline("--headless --run-for 0 --seed 18446744073709551615 --data-dir " + dir_.string()).status,
            0);
  Outcome version = Cartline("-V");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("cartline ")) << version.out;
}

TEST_F(CliTest, ADataFolderThatCannotBeWrittenStopsWithStatusOneAndLeavesNothing) {
  // A plain file stands where the parent folder should be, so creating the data folder fails
  // whatever rights the user running the test has.
  std::ofstream(dir_ / "plain-file") << "x";
  Outcome run = Cartline("--headless --run-for 1 --data-dir " + (dir_ / "plain-file" / "saves").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("data folder"), std::string::npos) << run.err;
  // The listing would also show a half-made folder, a lock or a log left behind by the refused
  // start.
  EXPECT_EQ(Listing(dir_), std::set<std::string>{"plain-file"});
}

TEST_F(CliTest, EconomyCsvIsAHeaderAndPlainIntegers) {
  // The last level is above 2147483647, the signed 32-bit limit, so a status of 0 shows that such
  // levels are accepted; its row is not compared.
  Outcome run = Cartline("economy carts --csv --levels 1,100,4000000000");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(
      run.out.starts_with("type,level,load,freight,upgrade_cost,dispatch_price\n"
                          "0,1,1,1,300,100000000\n"
                          "0,100,1262,126,7455000,100000000\n"))
      << run.out;
  // The leading newline ties the match to the start of a row, or a type whose number merely ends
  // in 1 could match. Type 1 has twice type 0's load at level 100, 2524 against 1262, and twice
  // its upgrade cost.
  EXPECT_NE(run.out.find("\n1,100,2524,252,14910000,100000000\n"), std::string::npos) << run.out;

  run = Cartline("economy warehouse --csv --levels 1,2000");
  // The cart limit is the level plus 100 in both rows: 1 gives 101 and 2000 gives 2100.
  EXPECT_EQ(run.out,
            "level,capacity,upgrade_cost,cart_limit\n1,24000,6000,101\n"
            "2000,144000036000,10816198803000,2100\n");
  run = Cartline("economy merchants --csv --levels 4,3500");
  EXPECT_EQ(run.out, "level,sold_per_merchant,upgrade_cost\n4,15,2400\n3500,27570375,940800000000\n");
  run = Cartline("economy mountains --csv");
  EXPECT_TRUE(run.out.starts_with("index,name,size\n0,大高加索山脉,200000000000000000\n")) << run.out;
  // The header and 40 mountains, each line closed by a newline, make 41.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 41);
}

TEST_F(CliTest, EconomyTableIsInMyriadUnits) {
  Outcome run = Cartline("economy merchants --levels 1000");
  ASSERT_EQ(run.status, 0) << run.err;
  // 万 is ten thousand and 亿 a hundred million, so these read as about 750,700 and 22,650,000,000.
  EXPECT_NE(run.out.find("75.07万"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("226.50亿"), std::string::npos) << run.out;
}

TEST_F(CliTest, APlayedGameSavesOnQuitAndStateShowsItWithoutTouchingAFile) {
  std::string common = " --data-dir " + dir_.string();
  // The clock starts at 1800000000 and the game runs for 12 seconds, so the save at quit is
  // stamped 1800000012.
  Outcome game = Cartline("--headless --agree --seed 3 --clock 1800000000 --run-for 12" + common);
  ASSERT_EQ(game.status, 0) << game.err;
  EXPECT_TRUE(fs::exists(dir_ / "Playerinformation.json"));
  EXPECT_TRUE(fs::exists(dir_ / "logs" / "cartline.log"));

  // Damage one file: the state tool reports it as start-up would, but leaves it where it is.
  std::ofstream(dir_ / "Saleinformation.json") << "{broken";
  // Taken after the damage, so that a broken file moved aside or a new file written by the state
  // tool would change the listing.
  auto before = Listing(dir_);
  // This clock is 1800003612, which is 3600 seconds after the save at 1800000012: the idle time
  // expected below.
  Outcome state = Cartline("state --clock 1800003612" + common);
  ASSERT_EQ(state.status, 0) << state.err;
  EXPECT_EQ(Listing(dir_), before);
  Json j = Json::parse(state.out);
  for (const char* key : {"Playerinformation", "duihuanxinxi", "Minecarinformation", "Warehouseinformation",
                          "Mountaininformation", "Dispatchinformation1", "Saleinformation", "guajixinxi",
                          "shezhixinxi", "Achievementinformation", "全局信息"}) {
    EXPECT_TRUE(j.contains(key)) << key;
  }
  // The dump holds the gold under its working name as well as its saved one, and both must show
  // the same amount.
  EXPECT_EQ(j["Playerinformation"]["金币Ex"], j["Playerinformation"]["金币str"]);
  // The backup was older than the damage and serves: one save of the game ran before the last.
  EXPECT_EQ(j["guajixinxi"]["挂机时间"], 3600);
  // 12000 over those 60 minutes is 200 ore a minute.
  EXPECT_EQ(j["guajixinxi"]["挂机奖励"], "12000");
  EXPECT_EQ(j["全局信息"]["G_保存存档"], true);
}

// A run of zero seconds is enough, as only the acceptance of each word is tested; a word outside
// these, such as skip, is refused with status 2 in the bad-argument cases.
TEST_F(CliTest, EveryAdAnswerIsAcceptedOnTheCommandLine) {
  for (const char* mode : {"reward", "close", "play-fail", "load-fail"}) {
    Outcome run =
        Cartline(std::string("--headless --run-for 0 --ads ") + mode + " --data-dir " + dir_.string());
    EXPECT_EQ(run.status, 0) << mode << ": " << run.err;
  }
}

TEST_F(CliTest, ASecondCopyOnTheSameFolderStopsWithOneLineAndTheLockGoesWithTheGame) {
  std::string common = " --headless --agree --clock 1800000000 --run-for 1 --data-dir " + dir_.string();
  // Games one after the other on one folder each get it.
  for (int run = 0; run < 2; ++run) {
    // The second round is the telling one: it gets the folder only if the first game's lock ended
    // with its process.
    Outcome game = Cartline(common);
    ASSERT_EQ(game.status, 0) << game.err;
  }
  // While another copy holds the folder, a game refuses it and the read-only tool does not care.
  int fd = ::open((dir_ / ".cartline.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // The lock belongs to this open descriptor and lasts until it is closed at the end of the test.
  // LOCK_NB makes a lock still held elsewhere fail the test at once instead of hanging it.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  auto before = Json::parse(std::ifstream(dir_ / "Playerinformation.json"));
  Outcome second = Cartline(common);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
  EXPECT_NE(second.err.find("in use by another copy"), std::string::npos) << second.err;
  // The refused copy must stop before it saves, so the player's file still reads as it did before
  // the attempt.
  EXPECT_EQ(Json::parse(std::ifstream(dir_ / "Playerinformation.json")), before);
  // Run while the lock is still held, which shows that the state tool does not need it.
  EXPECT_EQ(Cartline("state --data-dir " + dir_.string()).status, 0);
  ::close(fd);
}

TEST_F(CliTest, ASaveThatFailsAtQuitEndsWithStatusOne) {
  std::string common = " --headless --agree --clock 1800000000 --run-for 1 --data-dir " + dir_.string();
  // The first game has to succeed and leave a player file, so that the next one has something to
  // back up.
  ASSERT_EQ(Cartline(common).status, 0);
  // Nothing can replace the player file's backup now, so the save at quit fails.
  fs::create_directories(dir_ / "Playerinformation.json.bak.tmp" / "in-the-way");
  // The folder at the backup's temporary name is not empty, so it can neither be opened for
  // writing as a file nor be removed by a plain delete.
  Outcome game = Cartline(common);
  EXPECT_EQ(game.status, 1);
  std::ifstream log(dir_ / "logs" / "cartline.log");
  std::string text((std::istreambuf_iterator<char>(log)), {});
  // Status 1 alone could come from a start that was refused; this message ties it to the save at
  // quit.
  EXPECT_NE(text.find("退出时存档失败"), std::string::npos);
}

}  // namespace
