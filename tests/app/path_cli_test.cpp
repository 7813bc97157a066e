// `cartline path` as a designer types it: a text map, two positions, the path or the finder's answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "support/run_cartline.h"

namespace fs = std::filesystem;

namespace {

// Runs `cartline path` on small text maps and checks the exit status and the stream that each
// outcome uses. Map writes a map into dir_ and returns its path, to which a test appends the
// positions before handing the line to Path. The finder's answers go to standard output, with
// status 0 for a path and 1 for a refusal. Malformed positions give status 2 and a broken map
// status 1, both with nothing on standard output.
class PathCliTest : public ProgramTest {
 protected:
  // Binary mode keeps the line ends exactly as given, which the map with Windows line ends depends
  // on. A repeated name replaces the earlier file.
  std::string Map(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  Outcome Path(const std::string& args) { return Cartline("path " + args); }
};

TEST_F(PathCliTest, PrintsThePathOrTheFindersAnswer) {
  // Row y = 0 is the first line; the centre is blocked. The second map has Windows line ends and no
  // final line end.
  const std::string map = Map("map.txt", "...\n.#.\n...\n");
  const std::string crlf = Map("crlf.txt", "..#\r\n#..\r\n...");
  struct Case {
    std::string args;
    int status;
    std::string out;
  };
  // Fractions fall into their cell, so 2.9,0.1 is cell 2,0, while -0.5 is already outside. The
  // `--` keeps a leading minus from being read as an option. Diagonal steps may pass between
  // blocked cells: in diagonals.txt the path goes from 0,0 straight to 1,1 although 1,0 and 0,1
  // are both blocked.
  const Case cases[] = {
      {map + " 0,0 2,2", 0, "0,0\n1,0\n2,1\n2,2\n"},
      {map + " 0,0 2.9,0.1", 0, "0,0\n1,0\n2,0\n"},
      {map + " 0,2 0,2", 0, "0,2\n"},
      {crlf + " 0,0 2,2", 0, "0,0\n1,1\n2,2\n"},
      {crlf + " 0,0 1,0", 0, "0,0\n1,0\n"},
      {map + " 1,1 2,2", 1, "开始或者结束点是阻挡\n"},
      {crlf + " 0,0 2,0", 1, "开始或者结束点是阻挡\n"},
      {map + " -- -0.5,0 2,2", 1, "开始或者结束点在地图格子范围外\n"},
      {map + " 0,0 -- -inf,1", 1, "开始或者结束点在地图格子范围外\n"},
      {map + " nan,0 2,2", 1, "开始或者结束点在地图格子范围外\n"},
      {map + " 0,0 inf,1", 1, "开始或者结束点在地图格子范围外\n"},
      {map + " 0,0 3,0", 1, "开始或者结束点在地图格子范围外\n"},
      {map + " 0,0 1e9,0", 1, "开始或者结束点在地图格子范围外\n"},
      {Map("diagonals.txt", ".#.\n#.#\n.#.\n") + " 0,0 2,2", 0, "0,0\n1,1\n2,2\n"},
      {Map("island.txt", "...#.\n...#.\n...#.\n") + " 0,0 4,2", 1, "死路\n"},
      {Map("empty.txt", "") + " 0,0 0,0", 1, "开始或者结束点在地图格子范围外\n"},
  };
  for (const Case& c : cases) {
    Outcome run = Path(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.args;
  }
}

TEST_F(PathCliTest, PositionsThatAreNotTwoNumbersAreUsageErrors) {
  const std::string map = Map("map.txt", "..\n..\n");
  for (const std::string& args : {map + " 1 1,1", map + " 1,x 1,1", map + " 0,0 ,1", map + " 0,0 1,",
                                  map + " 0,0 1,1,1", map + " 0,0"}) {
    Outcome run = Path(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_TRUE(run.out.empty()) << args;
    EXPECT_TRUE(run.err.starts_with("cartline: ")) << args << ": " << run.err;
  }
}

TEST_F(PathCliTest, ABrokenMapIsRefusedNamingItsLine) {
  struct Case {
    std::string text;
    std::string says;
  };
  // Cells 0,0 and 1,0 are free in the first row of each map, so only the map itself can cause the
  // failure. An empty line in the middle is an error, not skipped.
  const Case cases[] = {{"...\n..\n", "line 2"}, {"..\n.x\n", "line 2 has 'x'"}, {"..\n\n..\n", "line 2"}};
  for (const Case& c : cases) {
    Outcome run = Path(Map("bad.txt", c.text) + " 0,0 1,0");
    EXPECT_EQ(run.status, 1) << c.text;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  Outcome missing = Path((dir_ / "none.txt").string() + " 0,0 1,0");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read the map"), std::string::npos);
}

TEST_F(PathCliTest, TraceWritesTheSearchStepsToStandardError) {
  const std::string map = Map("map.txt", "...\n...\n...\n");
  Outcome quiet = Path(map + " 0,0 2,2");
  Outcome traced = Path(map + " 0,0 2,2 --trace");
  EXPECT_EQ(quiet.out, traced.out);
  EXPECT_EQ(quiet.err.find("****************"), std::string::npos);
  // One diagonal step from 0,0 costs g = 1.4, h is |2-1| + |2-1| = 2, and f is their sum, 3.4.
  EXPECT_NE(traced.err.find("点1,1:g=1.4h=2f=3.4"), std::string::npos) << traced.err;
}

}  // namespace
