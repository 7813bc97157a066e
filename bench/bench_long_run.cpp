// A whole game day played headless, as fast as the machine goes, from the state a gift save leaves
// (the largest fleet and numbers a fresh game holds): the real program, run the way a user runs it.
// Its memory must not grow with game time: the goal is a peak resident size of at most 40 MB after
// 86 400 game seconds. The shorter runs show whether the peak still climbs with game time. The wall
// time is the figure reported beside it.
//
// Run by hand: build/bench_long_run (it finds the game beside itself).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_main.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPeakGoalMb = 40.0;

fs::path Game() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "cartline";
}

struct Run {
  int status = -1;
  double peak_mb = 0;
  double wall_s = 0;
};

// The game with these arguments, its own peak resident size (not the benchmark's) and its wall time.
Run Play(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string game = Game().string();
  argv.push_back(game.data());
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    // The game's log goes to its own file in the data folder; its standard error would only clutter
    // the figures.
    if (!freopen("/dev/null", "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Run run;
  int raw = 0;
  rusage usage{};
  wait4(pid, &raw, 0, &usage);
  run.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return run;
}

void BM_HeadlessRunPeakMemory(benchmark::State& state) {
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("cartline-bench-long-run-" + std::to_string(rd()));
  const std::string seconds = std::to_string(state.range(0));
  const std::vector<std::string> common = {"--headless", "--agree", "--data-dir", dir.string(),
                                           "--seed",     "7",       "--clock",    "1800000000"};
  Run last;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A save of another version: the first start turns it into the gift save and quits.
    std::ofstream(dir / "Playerinformation.json")
        << R"({"Playerinformation": {"版本号": 21, "金币str": "1"}})";
    std::vector<std::string> gift = common;
    gift.insert(gift.end(), {"--run-for", "1"});
    if (Play(gift).status != 0) {
      state.SkipWithError("the gift-save start failed");
      break;
    }
    state.ResumeTiming();

    std::vector<std::string> day = common;
    day.insert(day.end(), {"--run-for", seconds});
    last = Play(day);
    state.SetIterationTime(last.wall_s);
    if (last.status != 0) {
      state.SkipWithError("the game did not exit with status 0");
      break;
    }
  }
  fs::remove_all(dir);
  state.counters["peak_rss_MB"] = last.peak_mb;
  state.counters["wall_s"] = last.wall_s;
  state.counters["game_s_per_wall_s"] = static_cast<double>(state.range(0)) / last.wall_s;
  if (state.range(0) == 86400 && last.peak_mb > kPeakGoalMb) {
    state.SkipWithError("peak resident size above 40 MB");
  }
}
BENCHMARK(BM_HeadlessRunPeakMemory)
    ->Arg(600)
    ->Arg(14400)
    ->Arg(86400)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv);
}
