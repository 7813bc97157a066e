#pragma once
// What the cart, warehouse and merchant formulas share: the arithmetic series and the level multiplier
// in big integers, and paying for an upgrade with the player's gold.
//
// Levels are 64-bit and grow by typed steps, so they can pass 3·10^9, where n·(n − 1) no longer fits
// in 64 bits. Every series is therefore summed in big integers; below that point the results are the
// same as with 64-bit sums.
#include <cstdint>

#include "platform/bigint.h"

namespace economy {

// a1·n + d·(n·(n − 1)/2), without a bound.
BigInt Series(std::int64_t a1, std::int64_t n, std::int64_t d);

// The late-game multiplier M(n, x): x × 50 from level 10^7, × 100 more from 2·10^7 and × 150 more
// from 3·10^7 (so × 750 000 from there on).
BigInt LevelMultiplier(std::int64_t n, const BigInt& x);

// Whether the player's gold covers cost. Every upgrade asks first and changes nothing when it does not.
bool CanAfford(const BigInt& cost);
// Takes cost from the player's gold through the gold setter (which announces the change).
void Charge(const BigInt& cost);

}  // namespace economy
