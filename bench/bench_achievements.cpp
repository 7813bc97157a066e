// One add to an achievement's progress, as every dig, sale and second online makes: a small amount
// that leaves room, and a late game's amount that meets the target. Nothing here reaches the disk.
#include <boost/multiprecision/cpp_int.hpp>

#include "bench_main.h"
#include "state/achievements.h"

namespace {

void Add(benchmark::State& state, const BigInt& amount) {
  Date_成就信息 set;
  set.Fun_刷新成就();
  Zdy_成就信息& record = set.Date.at(成就_挖矿);
  record.成就目标 = 1e30f;
  for (auto _ : state) {
    set.Fun_增加进度(成就_挖矿, amount);
    if (record.已完目标 >= record.成就目标) record.已完目标 = 0;
    benchmark::DoNotOptimize(record.已完目标);
  }
}

void BM_ProgressAddSmall(benchmark::State& state) {
  Add(state, BigInt(40));
}
void BM_ProgressAddHuge(benchmark::State& state) {
  Add(state, boost::multiprecision::pow(BigInt(10), 300));
}

BENCHMARK(BM_ProgressAddSmall);
BENCHMARK(BM_ProgressAddHuge);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv);
}
