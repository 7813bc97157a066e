/*
 * Composes effects from Fill calls with derived shapes and paints, keeping no state between calls.
 * Order matters on the canvas: DropShadow goes down before the shape itself, while InnerShadow and
 * Gloss blend with kAtop and follow it.
 */
#include "style.h"

#include <cmath>

#include "noise.h"

namespace art {

void DropShadow(Canvas& c, const Shape& s, float dx, float dy, float blur, float alpha) {
  Fill(c, Moved(s, dx, dy), Color{0.16f, 0.08f, 0.02f, alpha}, blur);
}

// With size = 10 and dy = 4, a point 2 below a flat top edge has depth -2 and gets full alpha; 9
// below, depth 5 gives half.
void InnerShadow(Canvas& c, const Shape& s, float size, float dy, float alpha) {
  auto d = s.distance;
  Paint shade = [=](float x, float y) {
    // How deep this point lies under the shifted edge: 0 at the edge, 1 once `size` pixels in.
    float depth = -d(x, y - dy);
    return Color{0.12f, 0.06f, 0.0f, alpha * (1 - Smoothstep(0, size, depth))};
  };
  Fill(c, s, shade, 0, Blend::kAtop);
}

void Gloss(Canvas& c, const Shape& s, float y0, float y1, float alpha) {
  Fill(c, s, Linear({0, y0}, {0, y1}, {{0, Color{1, 1, 1, alpha}}, {1, Color{1, 1, 1, 0}}}), 0, Blend::kAtop);
}

// Outer and inner corners alternate, and -kPi / 2 points the first one up.
Shape Star(float cx, float cy, float outer, float inner, int points, float rotation) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    float a = rotation + kPi * i / points - kPi / 2;
    float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Polygon(pts);
}

void Sparkle(Canvas& c, float cx, float cy, float r, Color color, float opacity) {
  Fill(c, Circle(cx, cy, r * 0.9f), WithAlpha(color, 0.35f * opacity), r * 0.6f);
  Fill(c, Star(cx, cy, r, r * 0.22f, 4), color, 0, Blend::kOver, opacity);
}

}  // namespace art
