#pragma once
// Deterministic randomness for the generators: our own generator and hash-based value noise, so the
// same build always draws the same pictures and sounds (library distributions may differ between
// standard libraries).
#include <cstdint>

namespace art {

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2 * kPi;

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next();
  float Unit();  // [0, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  int Int(int lo, int hi);  // [lo, hi]
  float Gauss();            // roughly normal, mean 0, deviation 1

 private:
  uint64_t state_;
};

uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed);
float HashUnit(int32_t x, int32_t y, int32_t z, uint32_t seed);

// Value noise in [-1, 1]. The 2-D form can repeat with a period (0 = no period) so that strips tile.
float Noise2(float x, float y, uint32_t seed, int periodX = 0, int periodY = 0);
float Noise3(float x, float y, float z, uint32_t seed);
// Sums of octaves, each at twice the frequency and `gain` times the amplitude, normalised to [-1, 1].
float Fbm2(float x, float y, int octaves, uint32_t seed, float gain = 0.5f, int periodX = 0, int periodY = 0);
float Fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain = 0.5f);

}  // namespace art
