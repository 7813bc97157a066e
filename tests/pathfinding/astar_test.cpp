// The path finder against a word-for-word version of the designers' search (plain lists, linear
// membership tests, a full sort per step), on maps made at random; and its own edge cases.
#include "pathfinding/astar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/path_tool.h"
#include "platform/dev_log.h"
#include "platform/random.h"

namespace {

// The defaulted comparison includes both floats, with no tolerance. A match therefore needs the
// finder to reach each cell through the same parent and to add up the same costs in the same
// order, not merely to visit the same cells.
struct Cell {
  int x;
  int y;
  float g;
  float f;
  bool operator==(const Cell&) const = default;
};

// The designers' search as they wrote it, with the same mends as the finder: a non-finite position is
// off the map, start = end answers at once, and the sort keeps equal estimates in the order reached.
class PlainFinder {
 public:
  // The field order matters: the constructor fills a node by position, from f through to y.
  struct Node {
    float f = 0;
    Node* father = nullptr;
    float g = 0;
    float h = 0;
    bool stop = false;
    int x = 0;
    int y = 0;
  };

  int mapW = 0;
  int mapH = 0;
  // Indexed [x][y], column first. The open and close lists and the father links point into this
  // storage, so it must not be resized once the constructor has filled it.
  std::vector<std::vector<Node>> nodes;
  std::vector<Node*> openList;
  std::vector<Node*> closeList;
  // Written on a refusal and not cleared by a later success, so it means something only when the
  // latest search returned nothing.
  std::string message;

  // The text rows are indexed [y][x] and the grid [x][y], so the indices swap here. Each of the h
  // rows needs at least w characters.
  PlainFinder(int w, int h, const std::vector<std::string>& blocked) : mapW(w), mapH(h) {
    nodes.assign(w, std::vector<Node>(h));
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) nodes[x][y] = Node{0, nullptr, 0, 0, blocked[y][x] == '#', x, y};
    }
  }

  std::optional<std::vector<Cell>> FindPath(AStarPos s, AStarPos e) {
    // The test runs on the floats, before the casts. A NaN compares false with everything and
    // would slip past the range tests, and -0.5 would be cut to 0 and land on the map.
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(e.x) || !std::isfinite(e.y) || s.x < 0 ||
        s.y < 0 || e.x < 0 || e.y < 0 || s.x >= mapW || e.x >= mapW || s.y >= mapH || e.y >= mapH) {
      message = "开始或者结束点在地图格子范围外";
      return std::nullopt;
    }
    Node* start = &nodes[(int)s.x][(int)s.y];
    Node* end = &nodes[(int)e.x][(int)e.y];
    if (start->stop || end->stop) {
      message = "开始或者结束点是阻挡";
      return std::nullopt;
    }
    // Without this the start would sit in the closed list, could not enter the open list as the
    // end, and the search would run on until it reported a dead end.
    if (start == end) return std::vector<Cell>{{start->x, start->y, 0, 0}};
    closeList.clear();
    openList.clear();
    // The walk back from the end stops at a null father, and an earlier search may have left one
    // here. Other nodes need no reset: their father and costs are overwritten as they enter the
    // open list, before anything reads them.
    start->father = nullptr;
    start->f = start->g = start->h = 0;
    closeList.push_back(start);
    Node* cur = start;
    while (true) {
      // The order of these eight calls is part of the result: cells with equal estimates stay in
      // the order they were reached, so swapping two calls can change the path. Diagonals cost 1.4
      // and are not refused when the cells on both sides of them are blocked.
      FindNearlyNodeToOpenList(cur->x - 1, cur->y - 1, 1.4f, cur, end);
      FindNearlyNodeToOpenList(cur->x, cur->y - 1, 1, cur, end);
      FindNearlyNodeToOpenList(cur->x + 1, cur->y - 1, 1.4f, cur, end);
      FindNearlyNodeToOpenList(cur->x - 1, cur->y, 1, cur, end);
      FindNearlyNodeToOpenList(cur->x + 1, cur->y, 1, cur, end);
      FindNearlyNodeToOpenList(cur->x - 1, cur->y + 1, 1.4f, cur, end);
      FindNearlyNodeToOpenList(cur->x, cur->y + 1, 1, cur, end);
      FindNearlyNodeToOpenList(cur->x + 1, cur->y + 1, 1.4f, cur, end);
      // Tested after the neighbours are added and before the first element is read. An empty list
      // means that every cell within reach has been closed without meeting the end.
      if (openList.empty()) {
        message = "死路";
        return std::nullopt;
      }
      // Cells left from earlier steps stand ahead of the new ones, so among equal estimates the
      // stable sort takes the oldest first.
      std::stable_sort(openList.begin(), openList.end(), [](Node* a, Node* b) { return a->f < b->f; });
      closeList.push_back(openList[0]);
      cur = openList[0];
      openList.erase(openList.begin());
      // The search stops when the end is taken from the open list, not when it is first seen
      // beside a cell.
      if (cur == end) break;
    }
    // Built from the end back to the start, then reversed. Each g is the cost summed from the
    // start, so the first cell has 0.
    std::vector<Cell> path{{end->x, end->y, end->g, end->f}};
    for (Node* n = end; n->father; n = n->father)
      path.push_back({n->father->x, n->father->y, n->father->g, n->father->f});
    std::reverse(path.begin(), path.end());
    return path;
  }

 private:
  // A cell already open is left alone even if this route to it is cheaper, so its first parent
  // stays.
  void FindNearlyNodeToOpenList(int x, int y, float g, Node* father, Node* end) {
    if (x < 0 || y < 0 || x >= mapW || y >= mapH) return;
    Node* node = &nodes[x][y];
    if (node->stop || std::find(closeList.begin(), closeList.end(), node) != closeList.end() ||
        std::find(openList.begin(), openList.end(), node) != openList.end()) {
      return;
    }
    node->father = father;
    node->g = father->g + g;
    // Straight steps to the end, counted without diagonals. From (0,0) towards (2,2), cell (1,1)
    // gets 1.4 + 2 = 3.4 and (1,0) gets 1 + 3 = 4, so the diagonal is taken first.
    node->h = std::abs(end->x - x) + std::abs(end->y - y);
    node->f = node->g + node->h;
    openList.push_back(node);
  }
};

// Draws run from 0 to 99, so 0 blocks nothing and 100 would block everything. The generator's
// sequence is fixed by the standard but the distribution's is not, so one seed may give other maps
// with another standard library.
std::vector<std::string> RandomRows(int w, int h, int blockedPercent, std::mt19937& rng) {
  std::vector<std::string> rows(h, std::string(w, '.'));
  std::uniform_int_distribution<int> percent(0, 99);
  for (auto& row : rows) {
    for (char& c : row) c = percent(rng) < blockedPercent ? '#' : '.';
  }
  return rows;
}

// The width comes from the first row, so the rows must be equally long; an empty list makes a 0 x
// 0 map. It returns void because ASSERT_TRUE needs that.
void Load(AStarMgr& finder, const std::vector<std::string>& rows) {
  ASSERT_TRUE(
      finder.InitMap(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size())));
  for (int y = 0; y < finder.mapH; ++y) {
    for (int x = 0; x < finder.mapW; ++x) {
      finder.nodes[x][y].type = rows[y][x] == '#' ? E_Node_Type::Stop : E_Node_Type::Walk;
    }
  }
}

// Keeps a refusal apart from a path, and copies the costs so that the comparison covers them too.
std::optional<std::vector<Cell>> Cells(const std::optional<std::vector<AStarNode>>& path) {
  if (!path) return std::nullopt;
  std::vector<Cell> cells;
  for (const AStarNode& n : *path) cells.push_back({n.x, n.y, n.g, n.f});
  return cells;
}

// A refusal becomes an empty list, which cannot equal the non-empty paths the tests expect.
std::vector<std::pair<int, int>> Points(const std::optional<std::vector<AStarNode>>& path) {
  std::vector<std::pair<int, int>> points;
  if (path) {
    for (const AStarNode& n : *path) points.emplace_back(n.x, n.y);
  }
  return points;
}

TEST(AStarTest, MatchesThePlainSearchOnRandomMaps) {
  struct Case {
    int w;
    int h;
    int blockedPercent;
    unsigned seed;
  };
  // Open maps, the game's own fifth, mazes that are mostly dead ends, and one-row and one-column maps.
  const Case cases[] = {{3, 3, 0, 1},    {12, 9, 20, 2}, {20, 20, 20, 3}, {25, 14, 35, 4},
                        {16, 16, 50, 5}, {30, 1, 10, 6}, {1, 24, 10, 7},  {40, 30, 20, 8}};
  int found = 0;
  for (const Case& c : cases) {
    std::mt19937 rng(c.seed);
    auto rows = RandomRows(c.w, c.h, c.blockedPercent, rng);
    // Both finders serve all 60 searches on a map, so anything left over from one search that
    // affects the next shows as a difference.
    AStarMgr finder(DevLogTrace());
    Load(finder, rows);
    PlainFinder plain(c.w, c.h, rows);
    // Positions a little beyond each edge, fractions, and the whole map in between.
    std::uniform_real_distribution<float> px(-1.5f, c.w + 0.5f), py(-1.5f, c.h + 0.5f);
    for (int trial = 0; trial < 60; ++trial) {
      AStarPos s{px(rng), py(rng)}, e{px(rng), py(rng)};
      if (trial % 2 == 0) {  // both ends on the map, so that most of these searches find a path
        std::uniform_int_distribution<int> cx(0, c.w - 1), cy(0, c.h - 1);
        s = {float(cx(rng)), float(cy(rng))};
        e = {float(cx(rng)), float(cy(rng))};
      }
      auto expected = plain.FindPath(s, e);
      auto got = Cells(finder.FindPath(s, e));
      found += expected.has_value();
      std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + " seed " +
                          std::to_string(c.seed) + " from " + std::to_string(s.x) + "," +
                          std::to_string(s.y) + " to " + std::to_string(e.x) + "," + std::to_string(e.y);
      // Must stop the test on a mismatch, since the branch below dereferences both results.
      ASSERT_EQ(got.has_value(), expected.has_value()) << where;
      if (expected) {
        EXPECT_EQ(*got, *expected) << where;
      } else {
        EXPECT_EQ(finder.message, plain.message) << where;
      }
    }
  }
  // The comparison means little unless many of the searches walk a real path.
  EXPECT_GT(found, 100);
}

TEST(AStarTest, PathsOfSmallMaps) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    AStarPos from;
    AStarPos to;
    std::vector<std::pair<int, int>> path;
  };
  // In the last case (2,0), at 4.8, is taken before (2,1), at 5.4, so (3,1) enters the open list
  // with g = 4.2. When (2,1) could later offer it 3.4, it is already open and keeps its parent.
  const Case cases[] = {
      {"open 3 x 3 corner to corner", {"...", "...", "..."}, {0, 0}, {2, 2}, {{0, 0}, {1, 1}, {2, 2}}},
      {"diagonal between two blocked cells", {".#", "#."}, {0, 0}, {1, 1}, {{0, 0}, {1, 1}}},
      {"fractions cut towards zero",
       {"...", "...", "..."},
       {0.99f, 0.5f},
       {2.9f, 0.2f},
       {{0, 0}, {1, 0}, {2, 0}}},
      {"a negative zero is on the map", {"..", ".."}, {-0.0f, -0.0f}, {1, 0}, {{0, 0}, {1, 0}}},
      // The estimate counts a diagonal as two straight steps and open cells keep their first parent: this
      // path costs 5.6 where 4.8 would do, through (2,1).
      {"not the shortest",
       {".#.#.", ".....", "..##.", "...##"},
       {0, 2},
       {4, 0},
       {{0, 2}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}},
  };
  for (const Case& c : cases) {
    AStarMgr finder(DevLogTrace());
    Load(finder, c.rows);
    EXPECT_EQ(Points(finder.FindPath(c.from, c.to)), c.path) << c.what;
  }
}

TEST(AStarTest, TheThreeRefusalsSayWhy) {
  const std::vector<std::string> rows = {"....", ".#..", "..##", "..#."};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    AStarPos from;
    AStarPos to;
    const char* message;
  };
  // The edges are tested on the position as given: -0.01 is refused although a cast would make it
  // 0, and 4 is the first value past a width of 4. 1e30 is finite but fits no int. (3.5, 2.5) is
  // cut to (3,2), which is blocked.
  const Case cases[] = {
      {{-0.5f, 0}, {1, 0}, AStarMgr::kOutsideMessage},
      {{0, 0}, {0, -0.01f}, AStarMgr::kOutsideMessage},
      {{4, 0}, {1, 0}, AStarMgr::kOutsideMessage},
      {{0, 0}, {0, 4}, AStarMgr::kOutsideMessage},
      {{nan, 0}, {1, 0}, AStarMgr::kOutsideMessage},
      {{0, 0}, {1, nan}, AStarMgr::kOutsideMessage},
      {{inf, 0}, {1, 0}, AStarMgr::kOutsideMessage},
      {{0, -inf}, {1, 0}, AStarMgr::kOutsideMessage},
      {{1e30f, 0}, {1, 0}, AStarMgr::kOutsideMessage},
      {{1, 1}, {0, 0}, AStarMgr::kBlockedMessage},
      {{0, 0}, {3.5f, 2.5f}, AStarMgr::kBlockedMessage},
      {{0, 0}, {3, 3}, AStarMgr::kDeadEndMessage},  // (3,3) has only blocked neighbours
  };
  for (const Case& c : cases) {
    AStarMgr finder(DevLogTrace());
    Load(finder, rows);
    devlog::StartCapture();
    auto path = finder.FindPath(c.from, c.to);
    auto lines = devlog::Captured();
    devlog::StopCapture();
    EXPECT_FALSE(path.has_value()) << c.message;
    ASSERT_NE(finder.message, nullptr);
    EXPECT_STREQ(finder.message, c.message) << c.from.x << "," << c.from.y << " " << c.to.x << "," << c.to.y;
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.message), lines.end());
  }
}

TEST(AStarTest, StartEqualToEndIsTheOneCellPathEvenWhenWalledIn) {
  // Walled in, the designers' search floods what it can reach and then answers "死路".
  const std::vector<std::string> rows = {"...", ".#.", "#.#", "###"};
  AStarMgr finder(DevLogTrace());
  Load(finder, rows);
  for (AStarPos p : {AStarPos{1, 2}, AStarPos{1.7f, 2.2f}, AStarPos{0, 0}}) {
    auto path = finder.FindPath(p, p);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(Points(path), (std::vector<std::pair<int, int>>{{(int)p.x, (int)p.y}}));
    EXPECT_EQ(finder.message, nullptr);
  }
}

TEST(AStarTest, MapSizesBeyondThirtyTwoBitsAreRefusedAndLogged) {
  struct Case {
    int w;
    int h;
    bool accepted;
  };
  // The products matter as well as the signs: 65536 x 65536 is 2^32, which wraps to 0 in 32 bits,
  // and INT_MIN x -1 is 2^31, one more than an int holds. Empty maps are accepted.
  const Case cases[] = {{-1, 3, false},       {3, -1, false}, {65536, 65536, false}, {INT_MAX, 2, false},
                        {INT_MIN, -1, false}, {0, 0, true},   {0, 5, true},          {7, 1, true}};
  for (const Case& c : cases) {
    AStarMgr finder(DevLogTrace());
    // Loads an open 2 x 2 map first, on which the search from (0,0) to (1,1) below would succeed
    // if a refused size left it in place.
    Load(finder, {"..", ".."});
    devlog::StartCapture();
    bool accepted = finder.InitMap(c.w, c.h);
    bool logged = devlog::CapturedContains("地图大小不对");
    devlog::StopCapture();
    EXPECT_EQ(accepted, c.accepted) << c.w << " x " << c.h;
    EXPECT_EQ(logged, !c.accepted) << c.w << " x " << c.h;
    // A refused map leaves nothing of the old one to search.
    EXPECT_EQ(finder.mapW, c.accepted ? c.w : 0);
    EXPECT_EQ(finder.mapH, c.accepted ? c.h : 0);
    if (!c.accepted) {
      EXPECT_FALSE(finder.FindPath({0, 0}, {1, 1}).has_value());
      EXPECT_STREQ(finder.message, AStarMgr::kOutsideMessage);
    }
  }
}

TEST(AStarTest, APathOutlivesTheNextSearchOnTheSameGrid) {
  AStarMgr finder(DevLogTrace());
  Load(finder, {"....", "....", "...."});
  auto first = finder.FindPath({0, 0}, {3, 2});
  ASSERT_TRUE(first.has_value());
  auto before = Cells(first);
  // Crosses the same grid the other way, rewriting costs there; the first path must hold copies to
  // stay unchanged.
  ASSERT_TRUE(finder.FindPath({3, 0}, {0, 2}).has_value());
  EXPECT_EQ(Cells(first), before);
  // A null father means the returned cells carry no pointer back into the grid.
  for (const AStarNode& n : *first) EXPECT_EQ(n.father, nullptr);
}

TEST(AStarTest, RandomMapsBlockAboutOneCellInFive) {
  Random random;
  random.Seed(11);
  AStarMgr finder(DevLogTrace());
  ASSERT_TRUE(finder.InitMapInfo(200, 100, random));
  int blocked = 0;
  for (const auto& column : finder.nodes) {
    for (const AStarNode& n : column) blocked += n.type == E_Node_Type::Stop;
  }
  // With 20000 cells the tolerance accepts roughly 3600 to 4400 blocked ones.
  EXPECT_NEAR(blocked / 20000.0, 0.2, 0.02);
  // Two different indices, so that swapped coordinates would show.
  EXPECT_EQ(finder.nodes[57][31].x, 57);
  EXPECT_EQ(finder.nodes[57][31].y, 31);
}

TEST(AStarTest, EachStepLogsTheOpenListOnlyWhenTracing) {
  AStarMgr finder(DevLogTrace());
  Load(finder, {"...", "...", "..."});
  auto& log = devlog::Get();
  // The log is shared, so its level is kept here and put back after the traced search.
  auto level = log.level();
  devlog::StartCapture();
  ASSERT_TRUE(finder.FindPath({0, 0}, {2, 2}).has_value());
  // The same capture runs on into the traced search, so this also shows that the lines counted
  // below come from that search alone.
  EXPECT_TRUE(devlog::Captured().empty());
  log.set_level(spdlog::level::trace);
  ASSERT_TRUE(finder.FindPath({0, 0}, {2, 2}).has_value());
  auto lines = devlog::Captured();
  log.set_level(level);
  devlog::StopCapture();
  // Two steps: the first open list is the start's three neighbours, least estimate first, and the
  // two equal ones in the order they were reached.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"****************", "点1,1:g=1.4h=2f=3.4", "点1,0:g=1h=3f=4",
                                      "点0,1:g=1h=3f=4"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "****************"), 2);
  // The first step logs a separator and three cells. The second logs a separator and seven: the
  // two left after (1,1) was taken, and the five cells newly reached from it. Among those is the
  // end, at 2.8 the least estimate, so no third step follows.
  EXPECT_EQ(lines.size(), 4u + 1 + 7);
}

}  // namespace
