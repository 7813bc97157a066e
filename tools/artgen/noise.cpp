/*
 * Supplies two kinds of repeatable numbers. Rng is a stream: each draw advances its state, so
 * adding or reordering draws changes everything drawn after them. The hash keeps no state: a
 * lattice point and seed give the same value in any order of calls; the noise functions blend
 * those corner values, and the Fbm sums stack the noise in octaves.
 */
#include "noise.h"

#include <cmath>

namespace art {

uint64_t Rng::Next() {
  // SplitMix64: tiny, fast and the same everywhere.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float Rng::Unit() {
  // The 24 bits left fit a float exactly, so the largest result stays below 1 instead of rounding
  // up to it.
  return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
}

int Rng::Int(int lo, int hi) {
  // Needs hi >= lo: with hi = lo - 1 the divisor is zero.
  return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

float Rng::Gauss() {
  float s = 0;
  for (int i = 0; i < 4; ++i) s += Unit();
  // Four uniform draws have mean 2 and variance 4/12, so the square root of 3 scales the deviation
  // to 1. Results stay within about ±3.46.
  return (s - 2.0f) * 1.7320508f;
}

uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  uint32_t h = seed * 0x27d4eb2du;
  h ^= static_cast<uint32_t>(x) * 0x85ebca6bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xc2b2ae35u;
  h = (h << 17) | (h >> 15);
  h ^= static_cast<uint32_t>(z) * 0x165667b1u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

float HashUnit(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  return static_cast<float>(Hash(x, y, z, seed) >> 8) / static_cast<float>(1u << 24);
}

namespace {

float Fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
int Wrap(int v, int period) {
  // C++ remainders keep the sign of v: for v = -1 and period 4, -1 + 4 gives 3.
  return period > 0 ? ((v % period) + period) % period : v;
}

}  // namespace

float Noise2(float x, float y, uint32_t seed, int periodX, int periodY) {
  // Floor, not a plain cast, keeps cells even below zero: -0.25 lies in cell -1 at fraction 0.75.
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = Fade(x - ix), fy = Fade(y - iy);
  auto v = [&](int dx, int dy) {
    return HashUnit(Wrap(ix + dx, periodX), Wrap(iy + dy, periodY), 0, seed) * 2 - 1;
  };
  return Lerp(Lerp(v(0, 0), v(1, 0), fx), Lerp(v(0, 1), v(1, 1), fx), fy);
}

float Noise3(float x, float y, float z, uint32_t seed) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)),
      iz = static_cast<int>(std::floor(z));
  float fx = Fade(x - ix), fy = Fade(y - iy), fz = Fade(z - iz);
  auto v = [&](int dx, int dy, int dz) { return HashUnit(ix + dx, iy + dy, iz + dz, seed) * 2 - 1; };
  float a = Lerp(Lerp(v(0, 0, 0), v(1, 0, 0), fx), Lerp(v(0, 1, 0), v(1, 1, 0), fx), fy);
  float b = Lerp(Lerp(v(0, 0, 1), v(1, 0, 1), fx), Lerp(v(0, 1, 1), v(1, 1, 1), fx), fy);
  return Lerp(a, b, fz);
}

float Fbm2(float x, float y, int octaves, uint32_t seed, float gain, int periodX, int periodY) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * Noise2(x, y, seed + o * 1013, periodX, periodY);
    norm += amp;
    amp *= gain;
    x *= 2;
    y *= 2;
    // Periods double with the coordinates, so every octave repeats over the same stretch of the
    // picture; 0 stays 0.
    periodX *= 2;
    periodY *= 2;
  }
  return sum / norm;
}

float Fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * Noise3(x, y, z, seed + o * 1013);
    norm += amp;
    amp *= gain;
    x *= 2.03f;
    y *= 2.03f;
    z *= 2.03f;
  }
  return sum / norm;
}

}  // namespace art
