#pragma once
// The main of the benchmark programs that set up the developer log first: warnings only, to standard
// error, so that a warning the game logs shows up beside the figures.
#include <benchmark/benchmark.h>

#include "platform/dev_log.h"

inline int RunBenchmarks(int argc, char** argv) {
  devlog::Init(std::nullopt, spdlog::level::warn);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
