// The path finder on a 256 x 256 map with one cell in five blocked, logging off: corner to corner, and
// an end walled in so that the search floods everything it can reach before it answers "死路".
#include "bench_main.h"
#include "pathfinding/astar.h"
#include "platform/random.h"

namespace {

constexpr int kSide = 256;

AStarMgr& Map(bool walledEnd) {
  static AStarMgr open, walled;
  AStarMgr& finder = walledEnd ? walled : open;
  if (finder.mapW == 0) {
    Random random;
    random.Seed(2024);
    finder.InitMapInfo(kSide, kSide, random);
    // Both corners open onto the map; the walled map then shuts the far corner in.
    for (int d = 0; d < 4; ++d) {
      finder.nodes[d & 1][d >> 1].type = E_Node_Type::Walk;
      finder.nodes[kSide - 1 - (d & 1)][kSide - 1 - (d >> 1)].type = E_Node_Type::Walk;
    }
    if (walledEnd) {
      finder.nodes[kSide - 2][kSide - 1].type = E_Node_Type::Stop;
      finder.nodes[kSide - 1][kSide - 2].type = E_Node_Type::Stop;
      finder.nodes[kSide - 2][kSide - 2].type = E_Node_Type::Stop;
    }
  }
  return finder;
}

void Search(benchmark::State& state, bool walledEnd) {
  AStarMgr& finder = Map(walledEnd);
  const AStarPos from{0, 0}, to{kSide - 1, kSide - 1};
  std::size_t expanded = 0;
  bool found = false;
  for (auto _ : state) {
    auto path = finder.FindPath(from, to);
    found = path.has_value();
    expanded = finder.closeList.size();
    benchmark::DoNotOptimize(path);
  }
  state.counters["expanded"] = static_cast<double>(expanded);
  state.counters["found"] = found;
}

void BM_AStarCornerToCorner(benchmark::State& state) {
  Search(state, false);
}
void BM_AStarFloodToWalledEnd(benchmark::State& state) {
  Search(state, true);
}

BENCHMARK(BM_AStarCornerToCorner)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AStarFloodToWalledEnd)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv);
}
