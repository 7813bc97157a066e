#include "pathfinding/astar.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

struct Step {
  int dx;
  int dy;
  float cost;
};

// The neighbours in the order they are considered; the order decides which of two equal estimates
// wins, so it is part of the paths the finder gives.
constexpr Step kSteps[] = {{-1, -1, 1.4f}, {0, -1, 1.0f}, {1, -1, 1.4f}, {-1, 0, 1.0f},
                           {1, 0, 1.0f},   {-1, 1, 1.4f}, {0, 1, 1.0f},  {1, 1, 1.4f}};

// Least estimate first, then the earliest reached: std heaps keep the greatest on top.
bool LaterInOpenList(float fa, std::uint32_t oa, float fb, std::uint32_t ob) {
  return fa > fb || (fa == fb && oa > ob);
}

}  // namespace

AStarMgr& AStarMgr::GetInstance() {
  static AStarMgr instance;
  return instance;
}

bool AStarMgr::InitMap(int w, int h) {
  mapW = 0;
  mapH = 0;
  nodes.clear();
  marks_.clear();
  closeList.clear();
  openList_.clear();
  std::int64_t cells = static_cast<std::int64_t>(w) * h;
  if (w < 0 || h < 0 || cells > std::numeric_limits<std::int32_t>::max()) {
    Say(trace_.warn, fmt::format("地图大小不对: {} x {}", w, h));
    return false;
  }
  try {
    nodes.resize(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
      nodes[x].reserve(static_cast<std::size_t>(h));
      for (int y = 0; y < h; ++y) nodes[x].emplace_back(x, y, E_Node_Type::Walk);
    }
    marks_.assign(static_cast<std::size_t>(cells), kNone);
  } catch (const std::bad_alloc&) {
    nodes.clear();
    marks_.clear();
    Say(trace_.warn, fmt::format("地图太大, 内存不够: {} x {}", w, h));
    return false;
  }
  mapW = w;
  mapH = h;
  return true;
}

bool AStarMgr::OnMap(AStarPos p) const {
  // A NaN compares false with everything and would slip past the range test into the cast.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return p.x >= 0 && p.y >= 0 && static_cast<double>(p.x) < mapW && static_cast<double>(p.y) < mapH;
}

std::optional<std::vector<AStarNode>> AStarMgr::Refuse(const char* why) {
  message = why;
  Say(trace_.info, why);
  return std::nullopt;
}

std::optional<std::vector<AStarNode>> AStarMgr::FindPath(AStarPos startPos, AStarPos endPos) {
  if (!OnMap(startPos) || !OnMap(endPos)) return Refuse(kOutsideMessage);
  AStarNode& start = nodes[static_cast<int>(startPos.x)][static_cast<int>(startPos.y)];
  AStarNode& end = nodes[static_cast<int>(endPos.x)][static_cast<int>(endPos.y)];
  if (start.type == E_Node_Type::Stop || end.type == E_Node_Type::Stop) return Refuse(kBlockedMessage);

  closeList.clear();
  openList_.clear();
  std::fill(marks_.begin(), marks_.end(), kNone);
  order_ = 0;
  start.father = nullptr;
  start.f = start.g = start.h = 0;
  closeList.push_back(&start);
  MarkOf(start.x, start.y) = kClosed;
  message = nullptr;
  // Once expanded, the start is never current again: without this the search would flood the map.
  if (&start == &end) return std::vector<AStarNode>{AStarNode(start.x, start.y, start.type)};

  const bool tracing = trace_.trace && trace_.tracing && trace_.tracing();
  AStarNode* current = &start;
  while (true) {
    for (const Step& s : kSteps) {
      FindNearlyNodeToOpenList(current->x + s.dx, current->y + s.dy, s.cost, current, end);
    }
    if (openList_.empty()) return Refuse(kDeadEndMessage);
    if (tracing) LogOpenList();
    current = PopOpen();
    closeList.push_back(current);
    MarkOf(current->x, current->y) = kClosed;
    if (current == &end) break;
  }

  std::vector<AStarNode> path;
  for (const AStarNode* cell = &end; cell; cell = cell->father) path.push_back(*cell);
  std::reverse(path.begin(), path.end());
  for (AStarNode& cell : path) cell.father = nullptr;
  return path;
}

void AStarMgr::FindNearlyNodeToOpenList(int x, int y, float g, AStarNode* father, const AStarNode& end) {
  if (x < 0 || y < 0 || x >= mapW || y >= mapH) return;
  AStarNode& node = nodes[x][y];
  // A cell already open keeps the parent and cost with which it was first reached.
  if (node.type == E_Node_Type::Stop || MarkOf(x, y) != kNone) return;
  node.father = father;
  node.g = father->g + g;
  node.h = static_cast<float>(std::abs(end.x - x) + std::abs(end.y - y));
  node.f = node.g + node.h;
  PushOpen(&node);
  MarkOf(x, y) = kOpen;
}

void AStarMgr::PushOpen(AStarNode* node) {
  openList_.push_back({node->f, order_++, node});
  std::push_heap(openList_.begin(), openList_.end(), [](const OpenEntry& a, const OpenEntry& b) {
    return LaterInOpenList(a.f, a.order, b.f, b.order);
  });
}

AStarNode* AStarMgr::PopOpen() {
  std::pop_heap(openList_.begin(), openList_.end(), [](const OpenEntry& a, const OpenEntry& b) {
    return LaterInOpenList(a.f, a.order, b.f, b.order);
  });
  AStarNode* node = openList_.back().node;
  openList_.pop_back();
  return node;
}

void AStarMgr::LogOpenList() const {
  // The whole open list in the order it is taken from, as the designers read it when a search goes
  // astray; sorted only here, since it costs a sort per step.
  std::vector<OpenEntry> sorted = openList_;
  std::sort(sorted.begin(), sorted.end(), [](const OpenEntry& a, const OpenEntry& b) {
    return LaterInOpenList(b.f, b.order, a.f, a.order);
  });
  trace_.trace("****************");
  for (const OpenEntry& e : sorted) {
    trace_.trace(fmt::format("点{},{}:g={}h={}f={}", e.node->x, e.node->y, e.node->g, e.node->h, e.node->f));
  }
}
