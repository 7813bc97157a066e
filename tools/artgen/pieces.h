#pragma once
// Pictures that appear in more than one place (the cart is also on the app icon).
#include "canvas.h"

namespace art {

// The two cart parts at scale k (k = 1: upper 96 × 56, lower 96 × 40), white and grey so that the
// game tints each with the cart type's colour. The lower part sits kCartLowerTop × k below the
// upper's top and is drawn first.
constexpr int kCartWidth = 96, kCartUpperHeight = 56, kCartLowerHeight = 40, kCartLowerTop = 46;
Canvas CartUpper(float k);
Canvas CartLower(float k);
// A heap of ore and gold that can sit in the tub (in colour, not for tinting): 96 × 28 at k = 1.
Canvas CartOre(float k);
// Multiplies a picture's colours by a tint, the way the game colours the cart parts.
void Tint(Canvas& c, Color tint);

// A mound of rocks with gold nuggets, `w` wide, for the warehouse yard and the icon.
void OrePile(Canvas& c, float cx, float baseY, float w, unsigned seed);

}  // namespace art
