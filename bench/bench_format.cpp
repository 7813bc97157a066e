// The myriad-unit text of a 30-digit amount against the bare decimal text of the same amount: the
// windows rewrite every amount after every action, so the unit must cost little beside the digits.
#include <benchmark/benchmark.h>

#include "platform/bigint.h"
#include "ui/mod_methods.h"

namespace {

const BigInt& Amount() {
  static const BigInt amount("123456789012345678901234567890");
  return amount;
}

void BM_DecimalText(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = Amount().str();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_DecimalText);

void BM_MyriadText(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = Mod_方法::Fun_大额数值处理(Amount());
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_MyriadText);

}  // namespace

BENCHMARK_MAIN();
