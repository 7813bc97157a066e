// The economy formulas at early, late and far-out levels. Windows evaluate them for every row and every
// typed step, so each should stay well under a microsecond, also past 3·10^9 where the series need
// more than 64 bits.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "state/carts.h"
#include "state/merchants.h"
#include "state/warehouse.h"

namespace {

constexpr std::int64_t kLevels[] = {100, 10'000, 4'000'000'000};

void Levels(benchmark::internal::Benchmark* b) {
  for (std::int64_t level : kLevels) b->Arg(level);
}

void BM_CartLoad(benchmark::State& state) {
  Date_矿车信息 carts;
  for (auto _ : state) benchmark::DoNotOptimize(carts.Fun_升级后的装载量(1, state.range(0)));
}
BENCHMARK(BM_CartLoad)->Apply(Levels);

void BM_CartFreight(benchmark::State& state) {
  Date_矿车信息 carts;
  Zdy_矿车信息 record;
  record.矿车ID = 1;
  record.装载数量 = carts.Fun_升级后的装载量(1, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(carts.Fun_获取运费(record));
}
BENCHMARK(BM_CartFreight)->Apply(Levels);

void BM_CartUpgradeCost(benchmark::State& state) {
  Date_矿车信息 carts;
  for (auto _ : state) benchmark::DoNotOptimize(carts.Fun_升级所需金币(1, state.range(0)));
}
BENCHMARK(BM_CartUpgradeCost)->Apply(Levels);

void BM_WarehouseCapacity(benchmark::State& state) {
  Date_仓库信息 warehouse;
  warehouse.Date.增加容量Ex = 30'000'000'000'000;  // some bought capacity, as in a played game
  for (auto _ : state) benchmark::DoNotOptimize(warehouse.Fun_升级增加容量(state.range(0)));
}
BENCHMARK(BM_WarehouseCapacity)->Apply(Levels);

void BM_WarehouseUpgradeCost(benchmark::State& state) {
  Date_仓库信息 warehouse;
  for (auto _ : state) benchmark::DoNotOptimize(warehouse.Fun_升级所需金币(state.range(0)));
}
BENCHMARK(BM_WarehouseUpgradeCost)->Apply(Levels);

void BM_MerchantAmountSold(benchmark::State& state) {
  Date_商人信息 merchants;
  for (auto _ : state) benchmark::DoNotOptimize(merchants.Fun_升级后的出售数量(state.range(0)));
}
BENCHMARK(BM_MerchantAmountSold)->Apply(Levels);

void BM_MerchantUpgradeCost(benchmark::State& state) {
  Date_商人信息 merchants;
  for (auto _ : state) benchmark::DoNotOptimize(merchants.Fun_升级所需金币(state.range(0)));
}
BENCHMARK(BM_MerchantUpgradeCost)->Apply(Levels);

}  // namespace

BENCHMARK_MAIN();
