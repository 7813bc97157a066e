/*
 * Each shape function returns a closure that measures distance, paired with a box, and the
 * combining functions copy their operands' closures, so a result stays valid after its inputs are
 * gone. Fill asks the closure for the distance at pixel centres, turns it into coverage and hands
 * the paint's colour to Canvas::Put. Since Fill looks nowhere beyond the box plus a small margin,
 * each box has to enclose its whole shape. FillBelow skips shapes and measures coverage from a
 * curve directly.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

Bounds Join(Bounds a, Bounds b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that lie apart give x0 > x1 or y0 > y1. Once the gap exceeds the margin Fill adds, its
// loops run zero times.
Bounds Meet(Bounds a, Bounds b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// std::hypot guards against overflow we never meet here, at several times the cost.
float Length(float x, float y) {
  return std::sqrt(x * x + y * y);
}

// h is how far along a → b the nearest point lies, clamped to the ends; a zero-length segment uses
// h = 0, the distance to a. With a = (0,0), b = (10,0) and the point (13,4), h clamps to 1 and the
// result is 3² + 4² = 25. It stays squared so that Polygon needs one root for all its edges.
float SegmentDistance2(float px, float py, Vec2 a, Vec2 b) {
  float bx = b.x - a.x, by = b.y - a.y, qx = px - a.x, qy = py - a.y;
  float len2 = bx * bx + by * by;
  float h = len2 > 0 ? Clamp01((qx * bx + qy * by) / len2) : 0;
  float dx = qx - bx * h, dy = qy - by * h;
  return dx * dx + dy * dy;
}

float SegmentDistance(float px, float py, Vec2 a, Vec2 b) {
  return std::sqrt(SegmentDistance2(px, py, a, b));
}

}  // namespace

// e0 and e1 must differ, because their difference is the divisor. Smoothstep(-2, 2, 1) has t =
// 0.75 and gives 0.84.
float Smoothstep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
  // Capped at half the shorter side, so a 40 x 10 box with radius 8 gets r = 5 and fully round
  // ends.
  float r = std::min({radius, hx, hy});
  return {[=](float x, float y) {
            // Symmetry folds the point into one quadrant, measured from the centre of the corner
            // arc. Both parts positive means the arc decides; otherwise the nearer flat side does,
            // and the min term below supplies the negative depth inside.
            float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
            float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
          },
          {x0, y0, x1, y1}};
}

Shape Circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return Length(x - cx, y - cy) - r; }, {cx - r, cy - r, cx + r, cy + r}};
}

// An estimate rather than a true distance: k0 is 1 on the edge, and k0 / k1 scales the excess back
// to pixels. With rx = 10, ry = 5 and a point 12 right of the centre, 1.2 * 0.2 / 0.12 = 2. At the
// exact centre k1 is 0, so the shorter radius stands in. Both radii must be non-zero.
Shape Ellipse(float cx, float cy, float rx, float ry) {
  return {[=](float x, float y) {
            float px = (x - cx) / rx, py = (y - cy) / ry;
            float k0 = Length(px, py);
            float k1 = Length(px / rx, py / ry);
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
          },
          {cx - rx, cy - ry, cx + rx, cy + ry}};
}

Shape Capsule(Vec2 a, Vec2 b, float r) {
  return {[=](float x, float y) { return SegmentDistance(x, y, a, b) - r; },
          {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r}};
}

// Needs at least one point, as pts[0] seeds the box. The last point joins back to the first by
// itself.
Shape Polygon(std::vector<Vec2> pts) {
  Bounds bb{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const Vec2& p : pts) bb = Join(bb, {p.x, p.y, p.x, p.y});
  return {[pts = std::move(pts)](float x, float y) {
            float d2 = 1e18f;
            bool inside = false;
            // j trails i and starts at the last point, which brings in the closing edge. A
            // horizontal edge never passes the crossing test, so the division there cannot be by
            // zero.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
              const Vec2 &a = pts[i], &b = pts[j];
              d2 = std::min(d2, SegmentDistance2(x, y, a, b));
              // Even-odd crossing test along a ray to the right.
              if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            float d = std::sqrt(d2);
            return inside ? -d : d;
          },
          bb};
}

// a and b must differ, or the normal has no length. For a = (0,0) and b = (10,0) the unit normal
// is (0,-1), so (5,-3) measures -3, inside. The distance ignores bounds, which only tells Fill
// where to look.
Shape HalfPlane(Vec2 a, Vec2 b, Bounds bounds) {
  float nx = b.y - a.y, ny = a.x - b.x;
  float len = Length(nx, ny);
  nx /= len;
  ny /= len;
  return {[=](float x, float y) { return -((x - a.x) * nx + (y - a.y) * ny); }, bounds};
}

Shape Ring(float cx, float cy, float r, float thickness) {
  return {[=](float x, float y) { return std::fabs(Length(x - cx, y - cy) - r) - thickness / 2; },
          Bounds{cx - r, cy - r, cx + r, cy + r}.Grown(thickness / 2)};
}

Shape Union(const Shape& a, const Shape& b) {
  return {[da = a.distance, db = b.distance](float x, float y) { return std::min(da(x, y), db(x, y)); },
          Join(a.bounds, b.bounds)};
}

// Negating b's distance swaps its inside and outside. Cutting away can only shrink a, so a's box
// still holds.
Shape Subtract(const Shape& a, const Shape& b) {
  return {[da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), -db(x, y)); },
          a.bounds};
}

Shape Intersect(const Shape& a, const Shape& b) {
  return {[da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), db(x, y)); },
          Meet(a.bounds, b.bounds)};
}

// A negative d keeps the old box: one that is too large costs time but loses no pixels.
Shape Grow(const Shape& s, float d) {
  return {[ds = s.distance, d](float x, float y) { return ds(x, y) - d; }, s.bounds.Grown(std::max(d, 0.0f))};
}

// The query point moves back by the offset, which moves the shape forward; the box moves forward
// directly.
Shape Moved(const Shape& s, float dx, float dy) {
  return {[ds = s.distance, dx, dy](float x, float y) { return ds(x - dx, y - dy); },
          {s.bounds.x0 + dx, s.bounds.y0 + dy, s.bounds.x1 + dx, s.bounds.y1 + dy}};
}

// Box corners turn forward (sign 1) while query points turn back (sign -1) into the unrotated
// shape's frame. The new box surrounds the four turned corners, so it may be looser than the
// shape.
Shape Rotated(const Shape& s, float radians, Vec2 pivot) {
  float c = std::cos(radians), sn = std::sin(radians);
  auto turn = [=](float x, float y, float sign) {
    float dx = x - pivot.x, dy = y - pivot.y;
    return Vec2{pivot.x + dx * c - sign * dy * sn, pivot.y + sign * dx * sn + dy * c};
  };
  Bounds b = s.bounds;
  Bounds out{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 corner : {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x0, b.y1}, Vec2{b.x1, b.y1}}) {
    Vec2 p = turn(corner.x, corner.y, 1);
    out = Join(out, {p.x, p.y, p.x, p.y});
  }
  return {[ds = s.distance, turn](float x, float y) {
            Vec2 p = turn(x, y, -1);
            return ds(p.x, p.y);
          },
          out};
}

Paint Solid(Color c) {
  return [c](float, float) { return c; };
}

// Needs at least one stop, in ascending t; beyond the ends the end colours hold. With stops at 0
// and 0.5, t = 0.2 blends with weight 0.4. Two stops sharing a t make a hard edge there.
Color Gradient(const std::vector<Stop>& stops, float t) {
  if (t <= stops.front().t) return stops.front().c;
  for (size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].t) {
      float span = stops[i].t - stops[i - 1].t;
      return Mix(stops[i - 1].c, stops[i].c, span > 0 ? (t - stops[i - 1].t) / span : 1);
    }
  return stops.back().c;
}

Paint Linear(Vec2 from, Vec2 to, std::initializer_list<Stop> list) {
  // The closure outlives the call, but an initializer_list's backing array need not, so the stops
  // are copied into a vector.
  std::vector<Stop> stops(list);
  float dx = to.x - from.x, dy = to.y - from.y, len2 = dx * dx + dy * dy;
  return [=](float x, float y) { return Gradient(stops, ((x - from.x) * dx + (y - from.y) * dy) / len2); };
}

Paint Radial(Vec2 centre, float radius, std::initializer_list<Stop> list) {
  std::vector<Stop> stops(list);
  return [=](float x, float y) { return Gradient(stops, Length(x - centre.x, y - centre.y) / radius); };
}

void Fill(Canvas& c, const Shape& shape, const Paint& paint, float soft, Blend mode, float opacity) {
  // Leaves room for the soft falloff and for partly covered pixels just outside the edge.
  Bounds b = shape.bounds.Grown(soft + 1.5f);
  int x0 = std::max(0, static_cast<int>(std::floor(b.x0))),
      y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
  int x1 = std::min(c.width(), static_cast<int>(std::ceil(b.x1))),
      y1 = std::min(c.height(), static_cast<int>(std::ceil(b.y1)));
  // Walk 4 x 4 tiles: a tile whose centre lies farther from the edge than the tile's reach is wholly
  // inside or outside, so only tiles along the edge need a distance per pixel.
  constexpr int kTile = 4;
  // The skip relies on distance changing by no more than about one per pixel moved. With soft = 0
  // the reach is about 3.83, while the farthest pixel centre is 2.12 from the tile's centre and
  // coverage ends 0.5 past the edge.
  const float reach = kTile * 0.7072f + soft + 1.0f;
  for (int ty = y0; ty < y1; ty += kTile)
    for (int tx = x0; tx < x1; tx += kTile) {
      int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
      float dc = shape.distance(tx + kTile * 0.5f, ty + kTile * 0.5f);
      if (dc > reach) continue;
      bool inside = dc < -reach;
      for (int y = ty; y < ey; ++y)
        for (int x = tx; x < ex; ++x) {
          float px = x + 0.5f, py = y + 0.5f;
          float cov = 1;
          if (!inside) {
            float d = shape.distance(px, py);
            // Both forms give half coverage on the edge itself. The hard one runs from full at d =
            // -0.5 to none at d = 0.5.
            cov = soft > 0 ? 1 - Smoothstep(-soft, soft, d) : Clamp01(0.5f - d);
            if (cov <= 0) continue;
          }
          c.Put(x, y, paint(px, py), cov * opacity, mode);
        }
    }
}

void FillBelow(Canvas& c, const std::function<float(float)>& top, float x0, float x1, float bottom,
               const Paint& paint, Blend mode, int samples) {
  int ix0 = std::max(0, static_cast<int>(std::floor(x0))),
      ix1 = std::min(c.width(), static_cast<int>(std::ceil(x1)));
  // samples must be at least 1, since it also divides the coverage below.
  std::vector<float> tops(samples);
  for (int x = ix0; x < ix1; ++x) {
    float minTop = 1e9f;
    for (int s = 0; s < samples; ++s) {
      float sx = x + (s + 0.5f) / samples;
      // A sample outside x0..x1 gets a top far below the canvas and so adds nothing. With x0 =
      // 10.5 and 4 samples, column 10 counts two of them and comes out half covered. If none
      // count, yStart lands past yEnd and the column is skipped.
      tops[s] = (sx < x0 || sx > x1) ? 1e9f : top(sx);
      minTop = std::min(minTop, tops[s]);
    }
    int yStart = std::max(0, static_cast<int>(std::floor(minTop)));
    int yEnd = std::min(c.height(), static_cast<int>(std::ceil(bottom)));
    for (int y = yStart; y < yEnd; ++y) {
      float cov = 0;
      // Each sample adds the part of the pixel below its top: for y = 7 and a top of 7.25 that is
      // 0.75. The factor on the next line trims the last row when bottom is fractional.
      for (int s = 0; s < samples; ++s) cov += Clamp01(y + 1 - tops[s]);
      cov = cov / samples * Clamp01(bottom - y);
      if (cov > 0) c.Put(x, y, paint(x + 0.5f, y + 0.5f), cov, mode);
    }
  }
}

}  // namespace art
