// The simulator and the save transfer as a user runs them: the real program on folders of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "support/folder_files.h"
#include "support/run_cartline.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

class SimulateTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(dir_ / "save");
  }

  // A save made by the game itself: a few seconds of a new game.
  void MakeSave(const fs::path& folder) {
    ASSERT_EQ(
        Cartline("--headless --agree --run-for 30 --seed 3 --clock 1800000000 --data-dir " + folder.string())
            .status,
        0);
  }
  std::string State(const fs::path& folder) {
    Outcome o = Cartline("state --clock 1800000100 --seed 1 --data-dir " + folder.string());
    EXPECT_EQ(o.status, 0) << o.err;
    return o.out;
  }
};

TEST_F(SimulateTest, BadArgumentsAreOneLineAndStatusTwo) {
  const char* cases[] = {
      "simulate --hours 1",                       // neither a save nor --new
      "simulate --new --data-dir /tmp",           // both
      "simulate --new --policy lazy",             // no such policy
      "simulate --new --hours -1",                // negative time
      "simulate --new --every 0",                 // a turn every no seconds
      "simulate --data-dir /no/such/folder/xyz",  // a save that is not there
  };
  for (const char* args : cases) {
    Outcome o = Cartline(std::string(args) + " --out " + (dir_ / "out").string());
    EXPECT_EQ(o.status, 2) << args;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << args << ": " << o.err;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "timeline.csv")) << args;
  }
}

TEST_F(SimulateTest, AnOutFolderThatWouldWriteIntoTheSaveIsRefusedAndTheSaveKept) {
  const fs::path save = dir_ / "run" / "save";
  MakeSave(save);
  const auto before = FilesUnder(save);
  const fs::path outs[] = {
      dir_ / "run",     // a run's own save continued into the same run: its copy would wipe it
      save,             // the save folder itself
      save / "deeper",  // inside it
  };
  for (const fs::path& out : outs) {
    Outcome o =
        Cartline("simulate --data-dir " + save.string() + " --hours 0.01 --no-charts --out " + out.string());
    EXPECT_EQ(o.status, 2) << out;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << out << ": " << o.err;
    EXPECT_EQ(FilesUnder(save), before) << out;
  }
}

TEST_F(SimulateTest, AFixedSeedGivesTheSameTimelineTwice) {
  std::string csv[2];
  for (int i = 0; i < 2; ++i) {
    fs::path out = dir_ / ("run" + std::to_string(i));
    Outcome o = Cartline(
        "simulate --new --hours 0.25 --policy greedy --seed 7 --clock 1800000000 --no-charts --out " +
        out.string());
    ASSERT_EQ(o.status, 0) << o.err;
    csv[i] = ReadWhole(out / "timeline.csv") + ReadWhole(out / "mountains.csv");
  }
  EXPECT_EQ(csv[0], csv[1]);
  EXPECT_GT(std::count(csv[0].begin(), csv[0].end(), '\n'), 10);
}

// The bot presses the windows' own buttons; a press that changes nothing is one a window refused.
TEST_F(SimulateTest, TheGreedyBotMakesNoPurchaseAWindowRefuses) {
  Outcome o =
      Cartline("simulate --new --hours 0.5 --policy greedy --seed 2 --clock 1800000000 --no-charts --out " +
               (dir_ / "out").string());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("被拒 0 次"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("购买 0 次"), std::string::npos) << o.out;
}

// The timeline's columns by their header names, one map per row.
std::vector<std::map<std::string, std::string>> Rows(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  auto split = [](const std::string& l) {
    std::vector<std::string> cells;
    std::stringstream cellIn(l);
    for (std::string cell; std::getline(cellIn, cell, ',');) cells.push_back(cell);
    return cells;
  };
  std::getline(in, line);
  const auto names = split(line);
  std::vector<std::map<std::string, std::string>> rows;
  while (std::getline(in, line)) {
    auto cells = split(line);
    std::map<std::string, std::string> row;
    for (size_t i = 0; i < names.size() && i < cells.size(); ++i) row[names[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

// Half an hour of the greedy player from a new game: long enough to clear the first mountain. The
// timeline's last row is the state the run ended with (the save it leaves), its gold moves, and the
// mountain cleared is in mountains.csv, in the summary and in the timeline's mountain column.
TEST_F(SimulateTest, TheTimelineFollowsTheGameAndAMountainClearedIsRecorded) {
  const fs::path out = dir_ / "out";
  Outcome o =
      Cartline("simulate --new --hours 0.5 --policy greedy --seed 1 --clock 1800000000 --no-charts --out " +
               out.string());
  ASSERT_EQ(o.status, 0) << o.err;
  const auto rows = Rows(ReadWhole(out / "timeline.csv"));
  ASSERT_EQ(rows.size(), 31u);  // 0, 60, …, 1800
  EXPECT_EQ(rows.back().at("game_seconds"), "1800");
  const Json player = Json::parse(ReadWhole(out / "save" / "Playerinformation.json"))["Playerinformation"];
  const Json fleet =
      Json::parse(ReadWhole(out / "save" / "Dispatchinformation1.json"))["Dispatchinformation1"];
  const Json store =
      Json::parse(ReadWhole(out / "save" / "Warehouseinformation.json"))["Warehouseinformation"];
  EXPECT_EQ(rows.back().at("gold"), player["金币str"].get<std::string>());
  EXPECT_EQ(rows.back().at("mountain"), std::to_string(player["当前山体ID"].get<int>()));
  EXPECT_EQ(rows.back().at("carts_1"), std::to_string(fleet["1"]["总派遣数量"].get<std::int64_t>()));
  EXPECT_EQ(rows.back().at("warehouse_level"), std::to_string(store["仓库等级"].get<std::int64_t>()));
  std::set<std::string> golds;
  for (const auto& row : rows) golds.insert(row.at("gold"));
  EXPECT_GT(golds.size(), 20u);  // the gold moves from row to row
  EXPECT_EQ(rows.front().at("mountain"), "0");
  EXPECT_NE(rows.back().at("mountain"), "0");
  const std::string mountains = ReadWhole(out / "mountains.csv");
  EXPECT_NE(mountains.find("\n0,大高加索山脉,"), std::string::npos) << mountains;
  EXPECT_EQ(o.out.find("清空山体：0 座"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("最慢的山体：第1座"), std::string::npos) << o.out;
}

// The idle player leaves the game running and loses a cart an hour at most to the rages; the greedy
// one calls the carts home at every announcement and loses none.
TEST_F(SimulateTest, TheSummaryCountsTheCartsTheRagesDestroyed) {
  struct Case {
    const char* policy;
    const char* said;
  };
  for (const Case& c : {Case{"idle", "山神发怒毁灭矿车：2 辆"}, Case{"greedy", "山神发怒毁灭矿车：0 辆"}}) {
    SCOPED_TRACE(c.policy);
    Outcome o = Cartline(std::string("simulate --new --hours 2 --policy ") + c.policy +
                         " --seed 1 --clock 1800000000 --no-charts --out " + (dir_ / c.policy).string());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find(c.said), std::string::npos) << o.out;
  }
}

TEST_F(SimulateTest, AnUnreadableSaveIsReportedAndLeftAsItWas) {
  MakeSave(dir_ / "save");
  std::ofstream(dir_ / "save" / "Warehouseinformation.json") << "{\"Warehouseinformation\": {";
  fs::remove(dir_ / "save" / "Warehouseinformation.json.bak");
  auto before = FilesUnder(dir_ / "save");
  Outcome o = Cartline("simulate --data-dir " + (dir_ / "save").string() +
                       " --hours 0.05 --clock 1800000000 --no-charts --out " + (dir_ / "out").string());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("Warehouseinformation.json could not be read"), std::string::npos) << o.err;
  EXPECT_EQ(FilesUnder(dir_ / "save"), before);
  EXPECT_TRUE(fs::exists(dir_ / "out" / "timeline.csv"));
}

// Into a folder that is not there yet, as the game makes its own: the folders on the way are made too.
TEST_F(SimulateTest, AnExportedSaveImportedIntoAnEmptyFolderReadsTheSame) {
  MakeSave(dir_ / "save");
  Outcome text = Cartline("export --data-dir " + (dir_ / "save").string());
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 1);
  std::ofstream(dir_ / "text.txt") << text.out;
  for (const fs::path& copy : {dir_ / "copy", dir_ / "new" / "games" / "copy"}) {
    SCOPED_TRACE(copy.string());
    Outcome in = Cartline("import --data-dir " + copy.string() + " - < " + (dir_ / "text.txt").string());
    ASSERT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(State(copy), State(dir_ / "save"));
  }
}

TEST_F(SimulateTest, AnExportTakesWhatStartUpWouldAndAnImportLeavesTheIdentifierAlone) {
  MakeSave(dir_ / "save");
  const std::string expected = State(dir_ / "save");
  // A recovery cut short: the warehouse only in its backup, which start-up reads.
  const fs::path warehouse = dir_ / "save" / "Warehouseinformation.json";
  fs::rename(warehouse, fs::path(warehouse.string() + ".bak"));
  ASSERT_EQ(State(dir_ / "save"), expected);
  Outcome text = Cartline("export --data-dir " + (dir_ / "save").string());
  ASSERT_EQ(text.status, 0) << text.err;
  std::ofstream(dir_ / "text.txt") << text.out;
  MakeSave(dir_ / "copy");
  std::ofstream(dir_ / "copy" / "userIdentifier.json")
      << R"({"userIdentifier": "0123456789abcdef0123456789abcdef"})";
  const std::string identifier = ReadWhole(dir_ / "copy" / "userIdentifier.json");
  Outcome in =
      Cartline("import --data-dir " + (dir_ / "copy").string() + " - < " + (dir_ / "text.txt").string());
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(State(dir_ / "copy"), expected);
  EXPECT_EQ(ReadWhole(dir_ / "copy" / "userIdentifier.json"), identifier);
}

TEST_F(SimulateTest, AnImportOverASaveKeepsTheOldOneAside) {
  MakeSave(dir_ / "save");
  MakeSave(dir_ / "other");
  const auto old = FilesUnder(dir_ / "other");
  Outcome text = Cartline("export --data-dir " + (dir_ / "save").string());
  Outcome in = Cartline("import --data-dir " + (dir_ / "other").string() + " '" +
                        text.out.substr(0, text.out.size() - 1) + "'");
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(State(dir_ / "other"), State(dir_ / "save"));
  fs::path aside;
  for (const auto& e : fs::directory_iterator(dir_ / "other")) {
    if (e.path().filename().string().starts_with("before-import-")) aside = e.path();
  }
  ASSERT_FALSE(aside.empty());
  for (const auto& [name, bytes] : old) {
    if (name.ends_with(".json") || name.ends_with(".json.bak")) {
      EXPECT_EQ(ReadWhole(aside / name), bytes) << name;
    }
  }
}

TEST_F(SimulateTest, ADamagedOrForeignTextChangesNothing) {
  MakeSave(dir_ / "save");
  MakeSave(dir_ / "target");
  std::string good = Cartline("export --data-dir " + (dir_ / "save").string()).out;
  good.pop_back();
  // A text whose player file the game cannot read, though the text itself is whole.
  fs::create_directories(dir_ / "broken");
  fs::copy(dir_ / "save", dir_ / "broken", fs::copy_options::recursive);
  std::ofstream(dir_ / "broken" / "Playerinformation.json") << "{\"Playerinformation\": 5";
  fs::remove(dir_ / "broken" /
             "Playerinformation.json.bak");  // else the export takes the backup, as start-up does
  std::string brokenPlayer = Cartline("export --data-dir " + (dir_ / "broken").string()).out;
  brokenPlayer.pop_back();
  std::string wrongSum = good;
  wrongSum[std::string("cartline-save-1:").size()] = wrongSum[16] == '0' ? '1' : '0';
  std::string flipped = good;
  flipped[flipped.size() - 10] = flipped[flipped.size() - 10] == 'A' ? 'B' : 'A';
  const std::pair<const char*, std::string> cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"wrong checksum", wrongSum},
      {"a changed character", flipped},
      {"foreign", "hello:12345678:10:aGVsbG8="},
      {"empty", ""},
      {"unreadable player file", brokenPlayer},
  };
  const auto before = FilesUnder(dir_ / "target");
  for (const auto& [what, text] : cases) {
    Outcome o = Cartline("import --data-dir " + (dir_ / "target").string() + " '" + text + "'");
    EXPECT_EQ(o.status, 1) << what;
    EXPECT_NE(o.err.find("import refused"), std::string::npos) << what << ": " << o.err;
    EXPECT_EQ(FilesUnder(dir_ / "target"), before) << what;
  }
  EXPECT_NE(Cartline("import --data-dir " + (dir_ / "target").string() + " '" + brokenPlayer + "'")
                .err.find("Playerinformation"),
            std::string::npos);
}

}  // namespace
