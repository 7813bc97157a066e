#pragma once
// Shapes as signed distance functions (negative inside, in pixels), so every edge gets an exact
// per-pixel coverage, and paints that colour a point. Filling a shape walks only its bounds.
#include <functional>
#include <initializer_list>
#include <vector>

#include "canvas.h"

namespace art {

struct Vec2 {
  float x = 0, y = 0;
};

struct Bounds {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Bounds Grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};

struct Shape {
  std::function<float(float, float)> distance;
  Bounds bounds;
};

using Paint = std::function<Color(float, float)>;

// Primitive shapes.
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape Capsule(Vec2 a, Vec2 b, float r);  // a thick line with round ends
Shape Polygon(std::vector<Vec2> points);
Shape HalfPlane(Vec2 a, Vec2 b, Bounds bounds);  // everything left of a → b, within bounds
Shape Ring(float cx, float cy, float r, float thickness);

// Combinations.
Shape Union(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Grow(const Shape& s, float d);  // outline by d pixels (negative shrinks)
Shape Moved(const Shape& s, float dx, float dy);
Shape Rotated(const Shape& s, float radians, Vec2 pivot);  // clockwise on screen for positive angles

// Paints.
struct Stop {
  float t;
  Color c;
};
Paint Solid(Color c);
Paint Linear(Vec2 from, Vec2 to, std::initializer_list<Stop> stops);
Paint Radial(Vec2 centre, float radius, std::initializer_list<Stop> stops);
Color Gradient(const std::vector<Stop>& stops, float t);

// Paints `shape` with coverage from its distance: hard-edged anti-aliasing when soft is 0,
// otherwise a smooth falloff of ±soft pixels (shadows and glows).
void Fill(Canvas& c, const Shape& shape, const Paint& paint, float soft = 0, Blend mode = Blend::kOver,
          float opacity = 1);
inline void Fill(Canvas& c, const Shape& shape, Color color, float soft = 0, Blend mode = Blend::kOver,
                 float opacity = 1) {
  Fill(c, shape, Solid(color), soft, mode, opacity);
}

// Paints everything below the curve y = top(x) down to `bottom`, between x0 and x1. Coverage is
// exact vertically and supersampled over `samples` columns per pixel horizontally.
void FillBelow(Canvas& c, const std::function<float(float)>& top, float x0, float x1, float bottom,
               const Paint& paint, Blend mode = Blend::kOver, int samples = 4);

float Smoothstep(float e0, float e1, float x);

}  // namespace art
