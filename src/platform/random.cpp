/*
 * Draws whole numbers and floats from one engine per object; an empty range answers min without
 * moving the sequence on.
 */
#include "platform/random.h"

#include <cmath>
#include <limits>

Random::Random() : engine_(std::random_device{}()) {}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Both ends are included here, hence the minus one: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
  return dist(engine_);
}

float Random::Range(float min, float maxInclusive) {
  if (maxInclusive <= min) return min;
  // uniform_real_distribution excludes its upper end; widening by one step includes it.
  std::uniform_real_distribution<float> dist(
      min, std::nextafter(maxInclusive, std::numeric_limits<float>::infinity()));
  float v = dist(engine_);
  return v > maxInclusive ? maxInclusive : v;
}
