#pragma once
// A grid path finder: eight directions over walkable and blocked cells. Nothing in the game calls it
// yet; it waits for features that need paths, and `cartline path` lets designers try maps with it.
//
// The search is the designers' own A*, kept as it behaves (its paths are not always the shortest, and
// it steps diagonally between two blocked cells), with its lists replaced by a heap and per-cell marks
// so that a whole 256 x 256 map floods in milliseconds. The open cells come out in the order of their
// estimate, and among equal estimates in the order they were first reached.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class E_Node_Type : std::int32_t { Walk = 0, Stop = 1 };

struct AStarNode {
  float f = 0;
  AStarNode* father = nullptr;  // the cell this one was reached from, during a search
  float g = 0;
  float h = 0;
  E_Node_Type type = E_Node_Type::Walk;
  std::int32_t x = 0;
  std::int32_t y = 0;

  AStarNode() = default;
  AStarNode(int x, int y, E_Node_Type type) : type(type), x(x), y(y) {}
};

// A position on the map as a caller has it: cut towards zero once it is known to lie on the map.
struct AStarPos {
  float x = 0;
  float y = 0;
};

// Where the finder says what it does: a refused map (warn), a search that finds nothing (info) and,
// while tracing answers true, every step's open list (trace). Empty parts say nothing; the game hands
// in its developer log.
struct AStarTrace {
  std::function<void(const std::string&)> warn;
  std::function<void(const std::string&)> info;
  std::function<bool()> tracing;
  std::function<void(const std::string&)> trace;
};

class AStarMgr {
 public:
  static constexpr const char* kOutsideMessage = "开始或者结束点在地图格子范围外";
  static constexpr const char* kBlockedMessage = "开始或者结束点是阻挡";
  static constexpr const char* kDeadEndMessage = "死路";

  explicit AStarMgr(AStarTrace trace = {}) : trace_(std::move(trace)) {}

  // The one finder for features that want a shared map.
  static AStarMgr& GetInstance();

  std::int32_t mapW = 0;
  std::int32_t mapH = 0;
  std::vector<std::vector<AStarNode>> nodes;  // nodes[x][y]; a search overwrites father, f, g and h
  std::vector<AStarNode*> closeList;          // cells in the order the last search expanded them
  const char* message = nullptr;              // why the last search found nothing; null after a path

  // A map of w x h walkable cells. A negative size, or one whose cell count does not fit 32 bits, is
  // refused with a line in the developer log, and leaves an empty map.
  bool InitMap(int w, int h);
  // A map of w x h cells, each blocked with a chance of one in five, drawn from random.Range(0, 100)
  // (a whole number from 0 to 99).
  template <class RandomSource>
  bool InitMapInfo(int w, int h, RandomSource& random) {
    if (!InitMap(w, h)) return false;
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y)
        nodes[x][y].type = random.Range(0, 100) < 20 ? E_Node_Type::Stop : E_Node_Type::Walk;
    }
    return true;
  }

  // The cells from start to end, both included, as copies (the next search reuses the grid; father is
  // cleared in them). Nothing, with `message` set and logged, when either end lies off the map or is
  // blocked, or when no path exists.
  std::optional<std::vector<AStarNode>> FindPath(AStarPos startPos, AStarPos endPos);

 private:
  struct OpenEntry {
    float f;
    std::uint32_t order;  // when the cell was first reached in this search
    AStarNode* node;
  };
  enum Mark : std::uint8_t { kNone = 0, kOpen = 1, kClosed = 2 };

  bool OnMap(AStarPos p) const;
  std::uint8_t& MarkOf(int x, int y) { return marks_[static_cast<std::size_t>(x) * mapH + y]; }
  void FindNearlyNodeToOpenList(int x, int y, float g, AStarNode* father, const AStarNode& end);
  void PushOpen(AStarNode* node);
  AStarNode* PopOpen();
  void LogOpenList() const;
  std::optional<std::vector<AStarNode>> Refuse(const char* why);

  void Say(const std::function<void(const std::string&)>& sink, const std::string& line) const {
    if (sink) sink(line);
  }

  AStarTrace trace_;
  std::vector<OpenEntry> openList_;  // a heap: least f first, then the earliest reached
  std::vector<std::uint8_t> marks_;
  std::uint32_t order_ = 0;
};
