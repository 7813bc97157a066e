// The eight planets, Pluto and the Sun (sites 20–29) and their "Ex" returns (sites 30–39): shaded
// spheres whose surfaces are painted from noise on the sphere itself, so there is no seam.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "families.h"
#include "noise.h"
#include "style.h"

namespace art {

namespace {

constexpr int kSize = 400;
constexpr float kCx = 200, kCy = 200;

struct Vec3 {
  float x, y, z;
};

float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Normalized(Vec3 v) {
  float l = std::sqrt(Dot(v, v));
  return {v.x / l, v.y / l, v.z / l};
}

// Turns a point of the visible sphere into the planet's own frame: a spin about its axis, then the
// axis tilted in the picture.
Vec3 ToBody(Vec3 n, float spin, float tilt) {
  float ct = std::cos(tilt), st = std::sin(tilt);
  Vec3 a{n.x * ct + n.y * st, -n.x * st + n.y * ct, n.z};
  float cs = std::cos(spin), ss = std::sin(spin);
  return {a.x * cs + a.z * ss, a.y, -a.x * ss + a.z * cs};
}

using Surface = std::function<Color(Vec3)>;

struct Sphere {
  float r = 150;
  float spin = 0, tilt = 0;
  Color atmosphere{1, 1, 1, 0};  // rim glow; alpha = strength
  Color night = Hex(0x1B1640);   // the colour the dark side leans toward
};

const Vec3 kLight = Normalized({-0.6f, -0.5f, 0.62f});

// Paints the lit sphere: soft terminator, a cool night side, and a rim of atmosphere.
void DrawSphere(Canvas& c, const Sphere& s, const Surface& surface) {
  if (s.atmosphere.a > 0)
    Fill(c, Circle(kCx, kCy, s.r + 4), WithAlpha(s.atmosphere, 0.45f * s.atmosphere.a), 14);
  Fill(c, Circle(kCx, kCy, s.r), [&](float x, float y) {
    float nx = (x - kCx) / s.r, ny = (y - kCy) / s.r;
    float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
    Vec3 n{nx, ny, nz};
    Color base = surface(ToBody(n, s.spin, s.tilt));
    float lit = Smoothstep(-0.25f, 0.55f, Dot(n, kLight));
    Color dark = Mix(Tone(base, -0.55f), s.night, 0.35f);
    Color col = Mix(dark, base, lit);
    // A gentle highlight toward the light and a rim of air at the edge.
    col = Tone(col, 0.12f * std::pow(std::max(0.0f, Dot(n, kLight)), 6.0f));
    if (s.atmosphere.a > 0)
      col = Mix(col, s.atmosphere, s.atmosphere.a * std::pow(1 - nz, 2.5f) * (0.3f + 0.7f * lit));
    return WithAlpha(col, 1);
  });
}

float Latitude(Vec3 p) {
  return std::asin(std::clamp(p.y, -1.0f, 1.0f));
}

// Craters as caps on the sphere: a darker floor and a light rim on the side facing away from the light.
struct Crater {
  Vec3 centre;
  float radius;  // in radians of arc
};

std::vector<Crater> Craters(int count, float minR, float maxR, unsigned seed) {
  Rng rng(seed);
  std::vector<Crater> out;
  for (int i = 0; i < count; ++i) {
    Vec3 v{rng.Gauss(), rng.Gauss(), rng.Gauss()};
    out.push_back({Normalized(v), rng.Range(minR, maxR)});
  }
  return out;
}

Color WithCraters(Color base, Vec3 p, const std::vector<Crater>& craters, float depth) {
  for (const Crater& k : craters) {
    float d = std::acos(std::clamp(Dot(p, k.centre), -1.0f, 1.0f)) / k.radius;
    if (d >= 1.15f) continue;
    if (d < 0.85f)
      base = Tone(base, -depth * (1 - 0.4f * d));
    else if (d < 1.15f)
      base = Tone(base, depth * 0.7f * (1 - std::fabs(d - 1) / 0.15f));
  }
  return base;
}

Canvas Mercury() {
  Canvas c(kSize, kSize);
  auto craters = Craters(40, 0.05f, 0.2f, 201);
  DrawSphere(c, {140, 0.4f, 0.1f}, [&](Vec3 p) {
    float n = Fbm3(p.x * 3, p.y * 3, p.z * 3, 4, 211);
    Color base = Mix(Hex(0x8F8780), Hex(0xC2B8AE), 0.5f + 0.6f * n);
    return WithCraters(base, p, craters, 0.14f);
  });
  return c;
}

Canvas Venus() {
  Canvas c(kSize, kSize);
  DrawSphere(c, {150, 0.3f, 0.2f, Hex(0xFFE9B0, 0.5f)}, [](Vec3 p) {
    float swirl = Fbm3(p.x * 2, p.y * 5, p.z * 2, 4, 221);
    float band = 0.5f + 0.5f * std::sin(Latitude(p) * 7 + swirl * 3);
    return Mix(Hex(0xE2B36A), Hex(0xF8E2AE), band);
  });
  return c;
}

Canvas Earth() {
  Canvas c(kSize, kSize);
  DrawSphere(c, {150, 1.9f, 0.25f, Hex(0x8FD3FF, 0.9f)}, [](Vec3 p) {
    float lat = std::fabs(p.y);
    float land = Fbm3(p.x * 1.3f, p.y * 1.3f, p.z * 1.3f, 5, 231);
    Color sea = Mix(Hex(0x1F63C4), Hex(0x3C9BE6), Smoothstep(-0.4f, 0.0f, land));
    float dry = Fbm3(p.x * 3 + 5, p.y * 3, p.z * 3, 3, 232);
    Color ground = Mix(Hex(0x5DB84A), Hex(0x3E9A3E), Smoothstep(0.0f, 0.35f, land));
    if (lat < 0.45f) ground = Mix(ground, Hex(0xD9B76E), Smoothstep(0.15f, 0.35f, dry));
    // Coasts a pixel or two soft rather than stair-stepped.
    Color col = Mix(sea, ground, Smoothstep(-0.01f, 0.02f, land));
    col = Mix(col, Hex(0xF4FAFF), Smoothstep(0.8f, 0.86f, lat + 0.06f * land));
    float cloud = Fbm3(p.x * 2.5f + 9, p.y * 4, p.z * 2.5f, 4, 233);
    return Mix(col, Hex(0xFFFFFF), Smoothstep(0.12f, 0.4f, cloud) * 0.85f);
  });
  return c;
}

Canvas Mars() {
  Canvas c(kSize, kSize);
  auto craters = Craters(14, 0.05f, 0.14f, 241);
  DrawSphere(c, {138, 0.8f, 0.15f, Hex(0xFFB08A, 0.35f)}, [&](Vec3 p) {
    float n = Fbm3(p.x * 2.2f, p.y * 2.2f, p.z * 2.2f, 5, 242);
    Color col = Mix(Hex(0xB4492A), Hex(0xE0814E), Smoothstep(-0.3f, 0.3f, n));
    col = WithCraters(col, p, craters, 0.1f);
    return Mix(col, Hex(0xFFF6F0), Smoothstep(0.84f, 0.9f, -p.y + 0.05f * n));
  });
  return c;
}

Canvas Jupiter() {
  Canvas c(kSize, kSize);
  DrawSphere(c, {158, 0.5f, 0.12f, Hex(0xFFE2C0, 0.3f)}, [](Vec3 p) {
    float lat = Latitude(p);
    float warp = Fbm3(p.x * 3, p.y * 10, p.z * 3, 4, 251) * 0.35f;
    float band = std::sin(lat * 13 + warp * 4);
    Color light = Hex(0xF3E2C4), mid = Hex(0xD9A774), dark = Hex(0xA8653E);
    Color col = band > 0 ? Mix(mid, light, band) : Mix(mid, dark, -band * 0.8f);
    // The great storm: an oval in latitude and longitude.
    float lon = std::atan2(p.x, p.z);
    float dx = (lon - 0.35f) / 0.32f, dy = (lat + 0.38f) / 0.12f;
    float spot = dx * dx + dy * dy;
    if (spot < 1) col = Mix(col, Hex(0xC9502E), Smoothstep(1.0f, 0.4f, spot));
    return col;
  });
  return c;
}

// A flat ring round the planet in the picture plane, tilted: drawn in two halves, behind and in front.
void Rings(Canvas& c, float inner, float outer, float squash, float turn, bool front,
           const std::vector<Stop>& bands) {
  float ct = std::cos(turn), st = std::sin(turn);
  Shape ring{[=](float x, float y) {
               float dx = x - kCx, dy = y - kCy;
               float u = dx * ct + dy * st, side = -dx * st + dy * ct;  // side < 0: the far half
               float v = side / squash;
               float r = std::sqrt(u * u + v * v);
               float d = std::max(r - outer, inner - r) * squash;  // never more than the true distance
               // The halves split at pixel centres without anti-aliasing, so together they leave no gap;
               // near the split the distance is capped so that no tile is taken as wholly inside.
               bool mine = front ? side >= 0 : side < 0;
               return mine ? std::max(d, -std::fabs(side) - 0.5f) : std::max(d, std::fabs(side) + 0.5f);
             },
             {kCx - outer, kCy - outer, kCx + outer, kCy + outer}};
  Fill(c, ring, [=](float x, float y) {
    float dx = x - kCx, dy = y - kCy;
    float u = dx * ct + dy * st, v = (-dx * st + dy * ct) / squash;
    Color col = Gradient(bands, (std::sqrt(u * u + v * v) - inner) / (outer - inner));
    // The far half darkens gradually from where the halves meet, so there is no seam between them.
    return Tone(col, -0.28f * Smoothstep(0, outer * squash, -(-dx * st + dy * ct)));
  });
}

const std::vector<Stop> kSaturnRings = {{0, Hex(0xBFA47A, 0.5f)},     {0.3f, Hex(0xE9D3A4, 0.95f)},
                                        {0.62f, Hex(0xF4E4C0, 1)},    {0.66f, Hex(0x6F5E48, 0.25f)},
                                        {0.72f, Hex(0xD8BE8E, 0.9f)}, {1, Hex(0xB99E76, 0.6f)}};

Canvas Saturn() {
  Canvas c(kSize, kSize);
  const float turn = -0.32f;
  Rings(c, 130, 192, 0.3f, turn, false, kSaturnRings);
  DrawSphere(c, {110, 0.2f, turn, Hex(0xFFF0C8, 0.25f)}, [](Vec3 p) {
    float band = std::sin(Latitude(p) * 11 + Fbm3(p.x * 3, p.y * 8, p.z * 3, 3, 261) * 1.2f);
    return Mix(Hex(0xE0BF80), Hex(0xF5E2B4), 0.5f + 0.5f * band);
  });
  Rings(c, 130, 192, 0.3f, turn, true, kSaturnRings);
  return c;
}

Canvas Uranus() {
  Canvas c(kSize, kSize);
  const std::vector<Stop> bands = {{0, Hex(0xDDF8FA, 0.0f)},
                                   {0.3f, Hex(0xDDF8FA, 0.75f)},
                                   {0.55f, Hex(0xDDF8FA, 0.2f)},
                                   {0.75f, Hex(0xDDF8FA, 0.6f)},
                                   {1, Hex(0xDDF8FA, 0.0f)}};
  const float turn = 1.35f;
  Rings(c, 146, 178, 0.22f, turn, false, bands);
  DrawSphere(c, {132, 0.1f, turn, Hex(0xD6FBFF, 0.6f)}, [](Vec3 p) {
    float band = std::sin(Latitude(p) * 6 + Fbm3(p.x * 2, p.y * 5, p.z * 2, 3, 271) * 0.6f);
    return Mix(Hex(0x86D6DE), Hex(0xA8E8EC), 0.5f + 0.5f * band);
  });
  Rings(c, 146, 178, 0.22f, turn, true, bands);
  return c;
}

Canvas Neptune() {
  Canvas c(kSize, kSize);
  DrawSphere(c, {140, 0.9f, 0.2f, Hex(0x9FC4FF, 0.6f)}, [](Vec3 p) {
    float lat = Latitude(p), lon = std::atan2(p.x, p.z);
    float band = std::sin(lat * 8 + Fbm3(p.x * 3, p.y * 7, p.z * 3, 3, 281) * 1.5f);
    Color col = Mix(Hex(0x2E56C8), Hex(0x4C7FE6), 0.5f + 0.5f * band);
    float dx = (lon + 0.3f) / 0.3f, dy = (lat + 0.3f) / 0.12f;
    if (dx * dx + dy * dy < 1) col = Mix(col, Hex(0x1A2F7A), Smoothstep(1.0f, 0.3f, dx * dx + dy * dy));
    float streak = Fbm3(p.x * 4, p.y * 16, p.z * 4, 3, 282);
    return Mix(col, Hex(0xEAF3FF), Smoothstep(0.35f, 0.6f, streak) * 0.8f);
  });
  return c;
}

Canvas Pluto() {
  Canvas c(kSize, kSize);
  auto craters = Craters(12, 0.05f, 0.12f, 291);
  DrawSphere(c, {120, 0.0f, 0.1f}, [&](Vec3 p) {
    float n = Fbm3(p.x * 2.5f, p.y * 2.5f, p.z * 2.5f, 4, 292);
    Color col = Mix(Hex(0x9C7A62), Hex(0xD2B394), Smoothstep(-0.4f, 0.4f, n));
    // The pale heart on the face turned toward us.
    float hx = (std::atan2(p.x, p.z) - 0.15f) * 2.6f, hy = -(Latitude(p) + 0.05f) * 2.6f + 0.25f;
    float heart = std::pow(hx * hx + hy * hy - 1, 3.0f) - hx * hx * hy * hy * hy;
    if (heart < 0) col = Mix(col, Hex(0xF4EADF), 0.9f);
    return WithCraters(col, p, craters, 0.08f);
  });
  return c;
}

Canvas Sun() {
  Canvas c(kSize, kSize);
  const float r = 130;
  Fill(c, Circle(kCx, kCy, r + 30), Hex(0xFFB23A, 0.45f), 50);
  Fill(c, Circle(kCx, kCy, r + 8), Hex(0xFFD36A, 0.7f), 14);
  // Rays: soft wedges all round.
  for (int i = 0; i < 16; ++i) {
    float a = i * kTau / 16, len = i % 2 ? r + 36 : r + 56;
    Vec2 tip{kCx + len * std::cos(a), kCy + len * std::sin(a)};
    Vec2 l{kCx + r * std::cos(a - 0.12f), kCy + r * std::sin(a - 0.12f)};
    Vec2 rr{kCx + r * std::cos(a + 0.12f), kCy + r * std::sin(a + 0.12f)};
    Fill(c, Polygon({l, tip, rr}), Hex(0xFFC44D, 0.75f), 3);
  }
  Fill(c, Circle(kCx, kCy, r), [&](float x, float y) {
    float dx = (x - kCx) / r, dy = (y - kCy) / r;
    float d = std::sqrt(dx * dx + dy * dy);
    float grain = Fbm2(x * 0.05f, y * 0.05f, 4, 301);
    Color col =
        Gradient({{0, Hex(0xFFF7C0)}, {0.55f, Hex(0xFFD24A)}, {0.9f, Hex(0xFFA126)}, {1, Hex(0xF57A1C)}}, d);
    return Tone(col, grain * 0.07f);
  });
  Fill(c, Circle(kCx - 40, kCy - 44, 40), Color{1, 1, 0.9f, 0.35f}, 30, Blend::kAtop);
  return c;
}

struct BodyStyle {
  const char* name;
  Canvas (*draw)();
  float radius;   // for the aura of the "Ex" return
  float exHue;    // how far the "Ex" return turns the colours (turns of the colour wheel)
  uint32_t aura;  // and the colour of its aura
};

const BodyStyle kBodies[10] = {
    {"水星", Mercury, 140, 0.0f, 0xC77DFF},   {"金星", Venus, 150, -0.08f, 0xFF8FC8},
    {"地球", Earth, 150, 0.1f, 0xC77DFF},     {"火星", Mars, 138, -0.05f, 0xFF6FA0},
    {"木星", Jupiter, 158, -0.07f, 0xFF8FB0}, {"土星", Saturn, 110, 0.5f, 0x8FD8FF},
    {"天王星", Uranus, 132, 0.1f, 0xC77DFF},  {"海王星", Neptune, 140, 0.08f, 0xC77DFF},
    {"冥王星", Pluto, 120, 0.55f, 0x9FD0FF},  {"太阳", Sun, 130, 0.55f, 0x7FB8FF},
};

// The "Ex" return of a body: its colours turned round the wheel and a glowing aura behind it.
Canvas ExVariant(const Canvas& base, const BodyStyle& b) {
  Canvas pic(kSize, kSize);
  Color aura = Hex(b.aura);
  Fill(pic, Circle(kCx, kCy, b.radius + 10), WithAlpha(aura, 0.75f), 22);
  Canvas tinted = base;
  tinted.MapColors([&](Color c, int, int) { return Mix(Hue(c, b.exHue, 1.1f), WithAlpha(aura, c.a), 0.1f); });
  pic.Draw(tinted, 0, 0);
  Rng rng(static_cast<uint64_t>(b.radius * 7));
  for (int i = 0; i < 5; ++i) {
    float a = rng.Range(0, kTau), d = b.radius + rng.Range(14, 36);
    Sparkle(pic, kCx + d * std::cos(a), kCy + d * std::sin(a), rng.Range(5, 9),
            Mix(aura, Hex(0xFFFFFF), 0.7f));
  }
  return pic;
}

}  // namespace

void DrawPlanets(Output& out, int first, int count) {
  for (int i = first; i < first + count && i < 10; ++i) {
    const BodyStyle& b = kBodies[i];
    Canvas pic = b.draw();
    out.Picture("Res/山/" + std::to_string(20 + i), pic, std::string("site picture: ") + b.name);
    out.Picture("Res/山/" + std::to_string(30 + i), ExVariant(pic, b),
                std::string("site picture: ") + b.name + "Ex");
  }
}

}  // namespace art
