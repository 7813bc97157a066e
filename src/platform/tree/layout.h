#pragma once
// Geometry of the UI: points, rectangles and the anchor-based layout rectangle of a node.
//
// Everything is laid out on a 720 × 1280 portrait reference canvas in canvas units, with the origin at
// the lower-left corner and y growing upwards: a floating text that rises goes from y −50 to 30, and
// list rows placed below each other get negative y. A root node lays itself out against the whole
// canvas. The real window (or phone screen) shows the canvas scaled to fit; CanvasScaler converts
// between screen pixels (origin top-left, y down, as SDL reports them) and canvas units.
#include <algorithm>
#include <cmath>

struct Vec2 {
  float x = 0, y = 0;

  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Component-wise product, the way scales and anchors combine.
  Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  bool operator==(const Vec2&) const = default;
};

// An axis-aligned rectangle; (x, y) is its lower-left corner.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  float Left() const { return x; }
  float Right() const { return x + w; }
  float Bottom() const { return y; }
  float Top() const { return y + h; }
  Vec2 Center() const { return {x + w / 2, y + h / 2}; }
  // An empty rectangle (a node scaled to zero, say) contains nothing, not even its own corner.
  bool Contains(Vec2 p) const {
    return w > 0 && h > 0 && p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
  }
  bool operator==(const Rect&) const = default;
};

inline constexpr float kCanvasWidth = 720;
inline constexpr float kCanvasHeight = 1280;

// Where a node sits inside its parent's rectangle. The anchors are fractions of the parent's size; the
// node's size is the anchored span plus size_delta, and anchored_position moves its pivot away from the
// anchor point (the pivot's place between the anchors). The corner offsets are another view of the
// same numbers: the distances of the node's lower-left and upper-right corners from their anchors.
struct RectTransform {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position;
  Vec2 size_delta{100, 100};
  Vec2 local_scale{1, 1};

  Vec2 Size(Vec2 parent_size) const { return parent_size * (anchor_max - anchor_min) + size_delta; }

  Vec2 OffsetMin() const { return anchored_position - size_delta * pivot; }
  Vec2 OffsetMax() const { return anchored_position + size_delta * (Vec2{1, 1} - pivot); }
  void SetOffsetMin(Vec2 value) {
    Vec2 change = value - OffsetMin();
    size_delta = size_delta - change;
    anchored_position += change * (Vec2{1, 1} - pivot);
  }
  void SetOffsetMax(Vec2 value) {
    Vec2 change = value - OffsetMax();
    size_delta += change;
    anchored_position += change * pivot;
  }
  // Fills the parent: anchors at its corners, both offsets zero.
  void Stretch() {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    SetOffsetMin({0, 0});
    SetOffsetMax({0, 0});
  }
};

// Fits the reference canvas into a window of any size, keeping its proportions (bars on the long side).
struct CanvasScaler {
  float scale = 1;
  float offset_x = 0;  // screen pixels left of the canvas
  float offset_y = 0;  // screen pixels above the canvas

  static CanvasScaler Fit(float screen_w, float screen_h) {
    CanvasScaler s;
    s.scale = std::min(screen_w / kCanvasWidth, screen_h / kCanvasHeight);
    s.offset_x = (screen_w - kCanvasWidth * s.scale) / 2;
    s.offset_y = (screen_h - kCanvasHeight * s.scale) / 2;
    return s;
  }
  Vec2 ScreenToCanvas(Vec2 px) const {
    return {(px.x - offset_x) / scale, kCanvasHeight - (px.y - offset_y) / scale};
  }
  Vec2 CanvasToScreen(Vec2 p) const {
    return {offset_x + p.x * scale, offset_y + (kCanvasHeight - p.y) * scale};
  }
};
