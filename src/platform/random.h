#pragma once
// The game's one random source. `--seed N` makes a run repeatable; without it every start differs.
#include <cstdint>
#include <random>

class Random {
 public:
  Random();
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // A whole number in [min, max); min when the range is empty.
  int Range(int min, int maxExclusive);
  // A float in [min, max], both ends included.
  float Range(float min, float maxInclusive);

 private:
  std::mt19937_64 engine_;
};
