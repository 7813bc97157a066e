// The simulator and the save transfer on the gift save's state, through the real program: 24 game hours
// of the idle player (goal: at least 1000 times real time, resident memory flat between the first hour
// and the last), 24 hours of the greedy player from a new game, and export and import (goal: 50 ms each).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kDir = fs::temp_directory_path() / "cartline-bench-simulate";

std::string Binary() {
  return (fs::path(CARTLINE_BENCH_DIR) / "cartline").string();
}

// Runs a command line and answers its wall time in seconds and the children's peak resident memory.
double Timed(const std::string& command) {
  auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long PeakChildKb() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

// A save of an earlier build, turned into the gift save by one short run of the game.
void MakeGiftSave() {
  fs::remove_all(kDir);
  fs::create_directories(kDir / "gift");
  std::ofstream(kDir / "gift" / "Playerinformation.json")
      << R"({"Playerinformation": {"版本号": 21, "金币str": "0"}})";
  Timed(Binary() + " --headless --agree --run-for 1 --seed 1 --clock 1800000000 --data-dir " +
        (kDir / "gift").string() + " 2>/dev/null");
}

void Simulate(benchmark::State& state, const std::string& start, const std::string& policy, double hours) {
  for (auto _ : state) {
    state.PauseTiming();
    MakeGiftSave();
    state.ResumeTiming();
    double wall =
        Timed(Binary() + " simulate " + start + " --policy " + policy + " --hours " + std::to_string(hours) +
              " --seed 1 --clock 1800000000 --no-charts --out " + (kDir / "out").string() + " >/dev/null");
    state.counters["times_real_time"] = hours * 3600 / wall;
    state.counters["peak_rss_kB"] = static_cast<double>(PeakChildKb());
  }
}

// Each in a program of its own, so that the peak memory is this run's (run with a filter).
void BM_IdleGiftSave1h(benchmark::State& s) {
  Simulate(s, "--data-dir " + (kDir / "gift").string(), "idle", 1);
}
void BM_IdleGiftSave24h(benchmark::State& s) {
  Simulate(s, "--data-dir " + (kDir / "gift").string(), "idle", 24);
}
void BM_GreedyNew24h(benchmark::State& s) {
  Simulate(s, "--new", "greedy", 24);
}
BENCHMARK(BM_IdleGiftSave1h)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_IdleGiftSave24h)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GreedyNew24h)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ExportGiftSave(benchmark::State& state) {
  MakeGiftSave();
  for (auto _ : state) {
    Timed(Binary() + " export --data-dir " + (kDir / "gift").string() + " > " + (kDir / "text.txt").string());
  }
}
BENCHMARK(BM_ExportGiftSave)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_ImportGiftSave(benchmark::State& state) {
  MakeGiftSave();
  Timed(Binary() + " export --data-dir " + (kDir / "gift").string() + " > " + (kDir / "text.txt").string());
  for (auto _ : state) {
    Timed(Binary() + " import --data-dir " + (kDir / "copy").string() + " - < " +
          (kDir / "text.txt").string() + " >/dev/null");
  }
}
BENCHMARK(BM_ImportGiftSave)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
