#pragma once
// The look shared by every picture: the palette and the few effects that make flat shapes read as
// soft, finished game art (drop shadows, inner shadows, gloss, outlines, sparkles).
#include "shapes.h"

namespace art {

namespace palette {
// Warm earth and gold for the mine, a clear blue for the sky.
inline const Color kInk = Hex(0x4A2A14);        // outlines of wooden and earthy things
inline const Color kWoodLight = Hex(0xE9A552);  // frames
inline const Color kWoodDark = Hex(0xC0742E);
inline const Color kCreamLight = Hex(0xFFF8E8);  // window paper
inline const Color kCreamDark = Hex(0xFBE6BF);
inline const Color kTanLight = Hex(0xF1D6A6);  // inset areas
inline const Color kTanDark = Hex(0xE3BE86);
inline const Color kGoldLight = Hex(0xFFE47A);
inline const Color kGold = Hex(0xFFC229);
inline const Color kGoldDark = Hex(0xD98E12);
inline const Color kGoldInk = Hex(0x8F520C);
inline const Color kSkyTop = Hex(0x4FB0F0);
inline const Color kSkyHorizon = Hex(0xC9ECFF);
inline const Color kGrass = Hex(0x8CC152);
inline const Color kEarthLight = Hex(0xE7BE84);
inline const Color kEarthDark = Hex(0xC68B52);
inline const Color kRed = Hex(0xEA4A3C);
}  // namespace palette

// A blurred, offset copy of the shape's silhouette underneath it.
void DropShadow(Canvas& c, const Shape& s, float dx, float dy, float blur, float alpha);
// Darkens the inside of a shape near its edge, as if sunk in (dy > 0 puts it under the top edge).
void InnerShadow(Canvas& c, const Shape& s, float size, float dy, float alpha);
// A white sheen over the top part of a shape, fading out between y0 and y1.
void Gloss(Canvas& c, const Shape& s, float y0, float y1, float alpha);
// A four-pointed twinkle.
void Sparkle(Canvas& c, float cx, float cy, float r, Color color, float opacity = 1);
Shape Star(float cx, float cy, float outer, float inner, int points, float rotation = 0);

}  // namespace art
