// The game screen's own pictures: backgrounds, the warehouse, the depot the carts leave from, the
// road they drive on, and the cart itself.
#include <cmath>
#include <tuple>

#include "families.h"
#include "noise.h"
#include "pieces.h"
#include "style.h"

namespace art {

namespace {

using namespace palette;

// Equal channels keep the cart parts neutral, so multiplying by a tint gives just a lighter or
// darker shade of that tint.
Color Grey(float v, float a = 1) {
  return {v, v, v, a};
}

// One lumpy stone: an irregular polygon with a lit facet.
void Rock(Canvas& c, float cx, float cy, float r, Color base, Rng& rng) {
  std::vector<Vec2> pts, facet;
  int n = rng.Int(6, 8);
  float turn = rng.Range(0, kTau);
  for (int i = 0; i < n; ++i) {
    // The outline and the facet share the angle and the random radius of each corner, so the facet
    // follows the stone's own lumps. The vertical factors flatten the stone, and the facet is
    // shrunk to about half and moved up and left, which reads as light from that side.
    float a = turn + kTau * i / n, rr = r * rng.Range(0.78f, 1.08f);
    pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a) * 0.82f});
    facet.push_back(
        {cx - r * 0.18f + rr * 0.55f * std::cos(a), cy - r * 0.22f + rr * 0.5f * std::sin(a) * 0.8f});
  }
  Shape rock = Polygon(pts);
  // The outline is 12% of the radius but at least 1.2 px, so small stones keep a visible edge: r =
  // 8 would give 0.96 and gets 1.2, while r = 12 gets 1.44. It is painted first because the stone
  // then covers all but its border.
  Fill(c, Grow(rock, std::max(1.2f, r * 0.12f)), Tone(base, -0.55f));
  Fill(c, rock, Linear({cx, cy - r}, {cx, cy + r}, {{0, Tone(base, 0.12f)}, {1, Tone(base, -0.18f)}}));
  Fill(c, Polygon(facet), Color{1, 1, 1, 0.22f}, 0, Blend::kAtop);
}

void Nugget(Canvas& c, float cx, float cy, float r) {
  Shape n = Union(Circle(cx, cy, r), Circle(cx + r * 0.6f, cy + r * 0.25f, r * 0.7f));
  // As with the stones, a floor keeps the edge visible: a nugget of r = 4.7 would get 0.85 px and
  // gets 1.
  Fill(c, Grow(n, std::max(1.0f, r * 0.18f)), kGoldInk);
  Fill(c, n, Linear({cx, cy - r}, {cx, cy + r}, {{0, kGoldLight}, {1, kGoldDark}}));
  Fill(c, Circle(cx - r * 0.35f, cy - r * 0.35f, r * 0.28f), Color{1, 1, 1, 0.85f});
}

}  // namespace

// Only the tint's r, g and b count; its alpha is ignored and the picture keeps its own. White
// becomes the tint itself, and dark outlines stay dark.
void Tint(Canvas& c, Color tint) {
  c.MapColors([&](Color p, int, int) { return Color{p.r * tint.r, p.g * tint.g, p.b * tint.b, p.a}; });
}

void OrePile(Canvas& c, float cx, float baseY, float w, unsigned seed) {
  Rng rng(seed);
  // Sizes all derive from w, so the heap keeps its proportions: w = 112 gives half = 56 and stones
  // of about r = 12.4.
  float half = w / 2, r = w / 9;
  Fill(c, Ellipse(cx, baseY, half * 1.05f, r * 0.7f), Color{0.2f, 0.1f, 0.02f, 0.25f}, r * 0.3f);
  // Back rows first so the front stones overlap them.
  for (int row = 0; row < 4; ++row) {
    // Row 0 is the lowest and widest; each later row is 24% of `half` narrower on either side,
    // sits 0.95 r higher and is painted over the one below. With four rows the factor ends at
    // 0.28; a sixth row would make it negative.
    float rowHalf = half * (1 - row * 0.24f), y = baseY - r * 0.5f - row * r * 0.95f;
    // One stone per 1.2 r of row width. As r is w / 9, the width cancels out: the rows work out at
    // 7.5, 5.7, 3.9 and 2.1, cut to 7, 5, 3 and 2 stones. The floor of 1 also keeps the division
    // by count below valid.
    int count = std::max(1, static_cast<int>(rowHalf * 2 / (r * 1.2f)));
    for (int i = 0; i < count; ++i) {
      // Each stone takes the middle of its equal share of the row, then a small jitter. At w = 112
      // the lowest row has a stone every 16 px, less than a stone's width, so neighbours overlap
      // and hide the gaps.
      float x = cx - rowHalf + (i + 0.5f) * rowHalf * 2 / count + rng.Range(-r * 0.25f, r * 0.25f);
      Color base = Mix(Hex(0x8E7A66), Hex(0x6F6258), rng.Unit());
      Rock(c, x, y + rng.Range(-r * 0.15f, r * 0.15f), r * rng.Range(0.8f, 1.05f), base, rng);
      // The nugget goes on top of the stone just drawn, though later stones may still cover it.
      // Its offset is drawn from rng only when the test passes, so changing 0.45 also rearranges
      // the stones that follow.
      if (rng.Unit() < 0.45f) Nugget(c, x + rng.Range(-r * 0.4f, r * 0.4f), y - r * 0.3f, r * 0.38f);
    }
  }
}

Canvas CartUpper(float k) {
  // The casts drop any fraction of a pixel, so choose k to give whole sizes. The coordinates below
  // are in k = 1 units and P scales them; lengths that skip P would not grow with the cart.
  Canvas c(static_cast<int>(kCartWidth * k), static_cast<int>(kCartUpperHeight * k));
  auto P = [k](float v) { return v * k; };
  std::vector<Vec2> core = {{P(11), P(13)}, {P(85), P(13)}, {P(77), P(48)}, {P(19), P(48)}};
  // The core runs from y = 13 to 48; growing it by 3 and then 2.5 for the outline brings the
  // bottom to 53.5, inside the 56 of the canvas. A deeper tub needs a taller canvas.
  Shape tub = Grow(Polygon(core), P(3));
  Fill(c, Grow(tub, P(2.5f)), Grey(0.22f));
  float w = P(96);
  Fill(c, tub, [&](float x, float y) {
    // Light falls from the top left: 0.98 there, 0.2 less by y = 52 and 0.1 less by the right
    // edge, so the middle (48, 26) gets 0.83. Both terms are ratios, so k does not change the
    // shading.
    float v = 0.98f - 0.2f * (y / P(52)) - 0.1f * (x / w);
    return Grey(v);
  });
  // Two vertical straps that follow the tub's slant, and a rivet at each end.
  for (float t : {0.33f, 0.67f}) {
    // These interpolate between the corners of `core`: the top edge runs 11 to 85 (74 wide), the
    // lower edge 19 to 77 (58 wide). At t = 0.33 the strap leans from x = 35.4 to 38.1. If the
    // corners move, these numbers must move with them.
    Vec2 top{P(11 + 74 * t), P(16)}, bottom{P(19 + 58 * t), P(47)};
    Fill(c, Capsule(top, bottom, P(3.2f)), Grey(0.62f), 0, Blend::kAtop);
    Fill(c, Capsule({top.x - P(1), top.y}, {bottom.x - P(1), bottom.y}, P(1.1f)), Grey(1, 0.7f), 0,
         Blend::kAtop);
    Fill(c, Circle(bottom.x, bottom.y - P(3), P(1.6f)), Grey(0.4f), 0, Blend::kAtop);
  }
  // The rim band along the top.
  Shape rim = RoundRect(P(3), P(5), P(93), P(17), P(5));
  // The rim comes after the straps so that it hides their upper ends, which start at y = 16 while
  // the rim reaches 17. Its outline spans x = 0.8 to 95.2, almost the full canvas width, so there
  // is no room to thicken it.
  Fill(c, Grow(rim, P(2.2f)), Grey(0.22f));
  Fill(c, rim, Linear({0, P(5)}, {0, P(17)}, {{0, Grey(1)}, {1, Grey(0.8f)}}));
  Fill(c, Capsule({P(9), P(8)}, {P(30), P(8)}, P(1.3f)), Grey(1, 0.9f), 0, Blend::kAtop);
  for (float x : {P(10), P(86)}) Fill(c, Circle(x, P(12), P(1.8f)), Grey(0.45f));
  return c;
}

Canvas CartLower(float k) {
  Canvas c(static_cast<int>(kCartWidth * k), static_cast<int>(kCartLowerHeight * k));
  auto P = [k](float v) { return v * k; };
  // Axle brackets, then the chassis bar over them.
  for (float x : {P(28), P(68)}) {
    Shape bracket = Polygon({{x - P(7), P(6)}, {x + P(7), P(6)}, {x + P(4), P(24)}, {x - P(4), P(24)}});
    Fill(c, Grow(bracket, P(2)), Grey(0.2f));
    Fill(c, bracket, Grey(0.6f));
  }
  // Placed 46 below the upper part's top, the bar lies at 47 to 58 in the cart's frame. The tub
  // reaches 53.5 there and is drawn later, so it overlaps the bar and the two parts look joined.
  Shape bar = RoundRect(P(10), P(1), P(86), P(12), P(4));
  Fill(c, Grow(bar, P(2)), Grey(0.2f));
  Fill(c, bar, Linear({0, P(1)}, {0, P(12)}, {{0, Grey(0.95f)}, {1, Grey(0.7f)}}));
  for (float x : {P(28), P(68)}) {
    // The wheel with its outline ends at 25 + 12.5 + 2 = 39.5, just within the 40 of the canvas; a
    // larger or lower wheel would be cut off. Wheels are drawn last to cover the feet of the
    // brackets.
    float cy = P(25), r = P(12.5f);
    Fill(c, Circle(x, cy, r + P(2)), Grey(0.14f));
    Fill(c, Circle(x, cy, r), Linear({0, cy - r}, {0, cy + r}, {{0, Grey(0.42f)}, {1, Grey(0.26f)}}));
    Fill(c, Circle(x, cy, P(8)), Grey(0.2f));
    Fill(c, Circle(x, cy, P(7)), Linear({0, cy - P(7)}, {0, cy + P(7)}, {{0, Grey(0.95f)}, {1, Grey(0.7f)}}));
    for (int s = 0; s < 4; ++s) {
      // Starting at 45° and going on by quarter turns sets the four spokes as an X.
      float a = kPi / 4 + s * kPi / 2;
      Fill(c, Capsule({x, cy}, {x + P(6) * std::cos(a), cy + P(6) * std::sin(a)}, P(1.1f)), Grey(0.5f));
    }
    Fill(c, Circle(x, cy, P(2.6f)), Grey(0.35f));
    // A faint glint at radius 10.3, on the dark tyre between the 8 of the hub's edge and the 12.5
    // of the wheel.
    Fill(c, Ring(x, cy, r - P(2.2f), P(1.4f)), Grey(1, 0.18f));
  }
  return c;
}

Canvas CartOre(float k) {
  // The height of 28 is repeated in the "ore" rectangle that DrawScene notes for the cart; change
  // both together.
  Canvas c(static_cast<int>(kCartWidth * k), static_cast<int>(28 * k));
  Rng rng(404);
  auto P = [k](float v) { return v * k; };
  for (int i = 0; i < 7; ++i) {
    float x = P(14 + i * 11.3f) + rng.Range(-P(2), P(2));
    // Half a sine wave arches the heap: the end stones rise 2 and the middle one 9, so their
    // centres lie at y = 19 and 12 at k = 1. The random offsets are scaled too; only the pixel
    // floors of the outlines in Rock and Nugget do not follow k.
    float lift = std::sin(kPi * (i + 0.5f) / 7) * P(9);
    Rock(c, x, P(21) - lift, P(rng.Range(7, 9)), Mix(Hex(0x8E7A66), Hex(0x6F6258), rng.Unit()), rng);
  }
  for (float x : {P(26), P(50), P(70)}) Nugget(c, x, P(13) - rng.Range(0, P(4)), P(3.6f));
  return c;
}

namespace {

// Puffy cloud: circles on a rounded base, white with a cool shade along the bottom.
void Cloud(Canvas& c, float x, float y, float s, float alpha) {
  Shape puff = RoundRect(x - 66 * s, y - 18 * s, x + 66 * s, y + 14 * s, 16 * s);
  // Naming std::tuple in the first entry fixes the element type, and the other braces convert to
  // it. The f suffixes matter, since plain literals would make it a tuple of doubles.
  for (auto [dx, dy, r] : {std::tuple{-38.f, -12.f, 28.f}, {-4.f, -26.f, 38.f}, {34.f, -12.f, 28.f}})
    puff = Union(puff, Circle(x + dx * s, y + dy * s, r * s));
  // The cloud is finished on its own layer and then drawn once with alpha. Painted straight onto
  // the sky, the white and the shade would each let some through and add up: two coats at 0.6 hide
  // 84%. The layer has the size of c, so the same coordinates serve both.
  Canvas layer(c.width(), c.height());
  Fill(layer, puff, Color{1, 1, 1, 1});
  Fill(layer, puff, Linear({0, y - 4 * s}, {0, y + 14 * s}, {{0, Hex(0xE2F1FC, 0)}, {1, Hex(0xD3E8F8, 1)}}),
       0, Blend::kAtop);
  c.Draw(layer, 0, 0, alpha);
}

// Rolling hills along the horizon: y = base − height × (noise shape).
void Hills(Canvas& c, float base, float height, float freq, unsigned seed, const Paint& paint) {
  // The fixed second coordinate takes one line through the noise, giving a single height per x.
  // Where the noise is 0 the crest stands 55% of `height` above the base: 430 − 70 × 0.55 = 391.5
  // for the far hills.
  auto top = [=](float x) { return base - height * (0.55f + 0.45f * Fbm2(x * freq, 0.5f, 3, seed)); };
  // The fill runs 40 px below the base, so the caller has to paint the ground afterwards, starting
  // near the base, to hide the lower edge.
  FillBelow(c, top, 0, static_cast<float>(c.width()), base + 40, paint);
}

void Pebbles(Canvas& c, float y0, float y1, int count, Color base, unsigned seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    float x = rng.Range(0, static_cast<float>(c.width())), y = rng.Range(y0, y1);
    // Stones grow from 60% of their size at y0 to full size at y1, so lower ones look nearer. y0
    // and y1 must differ, or this divides by zero.
    float r = rng.Range(2.0f, 5.5f) * (0.6f + 0.4f * (y - y0) / (y1 - y0));
    Fill(c, Ellipse(x, y + r * 0.5f, r * 1.2f, r * 0.55f), Color{0.25f, 0.12f, 0.03f, 0.2f}, 1);
    Fill(c, Ellipse(x, y, r * 1.1f, r * 0.7f), Tone(base, rng.Range(-0.15f, 0.1f)));
    Fill(c, Ellipse(x - r * 0.3f, y - r * 0.25f, r * 0.45f, r * 0.25f), Color{1, 1, 1, 0.35f});
  }
}

void GrassTufts(Canvas& c, float y0, float y1, int count, unsigned seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    float x = rng.Range(0, static_cast<float>(c.width())), y = rng.Range(y0, y1), h = rng.Range(7, 13);
    Color g = Tone(kGrass, rng.Range(-0.2f, 0.05f));
    for (float lean : {-0.6f, 0.0f, 0.55f})
      Fill(c, Polygon({{x - 2.2f + lean * 2, y}, {x + 2.2f + lean * 2, y}, {x + lean * h * 0.7f, y - h}}), g);
  }
}

Canvas Background() {
  Canvas c(720, 1280);
  const float horizon = 430;
  // The sky runs 40 px past the horizon so that there is paint behind the uneven hills and the top
  // of the meadow.
  Fill(c, RoundRect(0, 0, 720, horizon + 40, 0),
       Linear({0, 0}, {0, horizon}, {{0, kSkyTop}, {0.7f, Hex(0x9ED8FA)}, {1, kSkyHorizon}}));
  Fill(c, Circle(600, 92, 150), Color{1, 0.95f, 0.7f, 0.3f}, 120);
  Fill(c, Circle(600, 92, 58), Color{1, 0.96f, 0.7f, 0.55f}, 14);
  // The gradient is centred 6 px up and left of the disc, which puts the brightest spot off centre
  // and makes the sun look round.
  Fill(c, Circle(600, 92, 40), Radial({594, 86}, 42, {{0, Hex(0xFFFFF4)}, {1, Hex(0xFFE98A)}}));
  Cloud(c, 150, 120, 1.0f, 0.95f);
  Cloud(c, 470, 210, 0.75f, 0.85f);
  Cloud(c, 640, 330, 0.55f, 0.7f);
  Cloud(c, 60, 300, 0.5f, 0.6f);
  Hills(c, horizon, 70, 0.006f, 11,
        Linear({0, horizon - 70}, {0, horizon}, {{0, Hex(0xA9D3C4)}, {1, Hex(0xC4E3D6)}}));
  Hills(c, horizon + 14, 46, 0.009f, 12,
        Linear({0, horizon - 40}, {0, horizon + 14}, {{0, Hex(0x8FC67A)}, {1, Hex(0x7DB866)}}));
  // A meadow along the horizon, then the packed earth of the mine yard below a wavy edge.
  Fill(c, RoundRect(0, horizon + 10, 720, 700, 0),
       Linear({0, horizon + 10}, {0, 620}, {{0, Hex(0x7DB866)}, {1, Hex(0x9ACB5E)}}));
  auto edge = [](float x) { return 540 + 26 * Fbm2(x * 0.008f, 3.5f, 3, 23); };
  // The same edge is filled first in dark green, 5 px higher; the earth then covers all but that
  // strip, which stays as a lip of turf. Both fills must use `edge` so the strip keeps its width.
  FillBelow(
      c, [&](float x) { return edge(x) - 5; }, 0, 720, 1280, Solid(Hex(0x6FA84F)));
  FillBelow(c, edge, 0, 720, 1280,
            Linear({0, 520}, {0, 1280}, {{0, kEarthLight}, {0.6f, Hex(0xDDAE74)}, {1, kEarthDark}}));
  // Broad soft patches so the earth is not a flat fill.
  FillBelow(c, edge, 0, 720, 1280, [](float x, float y) {
    float n = Fbm2(x * 0.006f, y * 0.01f, 3, 21);
    // The sign picks a pale or a brown wash and the size of n its strength, so both fade to
    // nothing at n = 0 and meet without a line. For example, n = 0.3 gives alpha 0.048 and n =
    // −0.3 gives 0.036.
    return n > 0 ? Color{1, 0.96f, 0.85f, n * 0.16f} : Color{0.55f, 0.32f, 0.12f, -n * 0.12f};
  });
  GrassTufts(c, horizon + 20, 520, 60, 31);
  Pebbles(c, 600, 1270, 80, Hex(0xC9A27A), 41);
  // A little darker toward the bottom corners, so the eye stays on the middle.
  Fill(c, RoundRect(0, 0, 720, 1280, 0), [](float x, float y) {
    // Distance is measured in an ellipse about (360, 760), and nothing within 0.7 changes. A
    // bottom corner has dx = 1, dy = 0.81 and distance 1.29, which gives an alpha of about 0.23.
    // It comes last so that it shades the stones and grass too.
    float dx = (x - 360) / 360, dy = (y - 760) / 640;
    float v = Smoothstep(0.7f, 1.5f, std::sqrt(dx * dx + dy * dy));
    return Color{0.25f, 0.12f, 0.03f, 0.28f * v};
  });
  return c;
}

// The same yard on an airless world, for the planet sites.
Canvas SpaceBackground() {
  Canvas c(720, 1280);
  const float horizon = 430;
  Fill(c, RoundRect(0, 0, 720, horizon + 40, 0),
       Linear({0, 0}, {0, horizon}, {{0, Hex(0x0B1030)}, {0.65f, Hex(0x23194A)}, {1, Hex(0x4A2E6E)}}));
  Fill(c, RoundRect(0, 0, 720, horizon + 40, 0), [](float x, float y) {
    float n = Fbm2(x * 0.004f, y * 0.006f, 4, 61);
    float m = Fbm2(x * 0.006f + 9, y * 0.005f, 3, 62);
    Color tint = m > 0 ? Hex(0x5FD3E6) : Hex(0xD05FD0);
    // n sets the strength and m, from another seed, the hue, so colour and brightness vary apart.
    // Negative n is cut to 0 and leaves bare sky; n = 0.4 gives alpha 0.14.
    return WithAlpha(tint, std::max(0.0f, n) * 0.35f);
  });
  Rng rng(71);
  for (int i = 0; i < 220; ++i) {
    float x = rng.Range(0, 720), y = rng.Range(0, horizon - 10), r = rng.Range(0.5f, 1.6f);
    Fill(c, Circle(x, y, r), Color{1, 1, 1, rng.Range(0.4f, 1.0f)});
  }
  // The sparkles go on with the stars' rng, so changing the number of stars moves them as well.
  // The craters have their own generator and stay put.
  for (int i = 0; i < 9; ++i)
    Sparkle(c, rng.Range(20, 700), rng.Range(20, horizon - 60), rng.Range(5, 9), Hex(0xFFF6D8));
  Hills(c, horizon + 10, 54, 0.007f, 63,
        Linear({0, horizon - 50}, {0, horizon + 10}, {{0, Hex(0x6A5C86)}, {1, Hex(0x7E6E96)}}));
  Fill(c, RoundRect(0, horizon + 8, 720, 1280, 0),
       Linear({0, horizon + 8}, {0, 1280}, {{0, Hex(0x9C8FB0)}, {0.3f, Hex(0xB2A6BE)}, {1, Hex(0x877A9A)}}));
  // Craters: a dark bowl with a lit lower rim.
  Rng crater(72);
  for (int i = 0; i < 26; ++i) {
    float x = crater.Range(0, 720), y = crater.Range(horizon + 50, 1260);
    // Perspective again: the factor is about 0.53 at the highest craters (y = 480) and 0.99 at the
    // lowest.
    float r = crater.Range(10, 34) * (0.5f + 0.5f * (y - horizon) / (1280 - horizon));
    Fill(c, Ellipse(x, y, r, r * 0.42f), Hex(0x6E6288, 0.55f));
    Fill(c, Ellipse(x, y + r * 0.08f, r * 0.84f, r * 0.32f), Hex(0x5A4F74, 0.6f));
    // Taking away an ellipse set slightly higher leaves a crescent. At the bottom the edges lie at
    // 0.49 r and 0.36 r, so the rim is 0.13 r thick; at the top the subtracted ellipse reaches
    // further, so nothing is left there.
    Fill(c, Subtract(Ellipse(x, y + r * 0.05f, r, r * 0.44f), Ellipse(x, y - r * 0.06f, r, r * 0.42f)),
         Color{1, 1, 1, 0.25f});
  }
  Pebbles(c, horizon + 80, 1270, 60, Hex(0xA89CBC), 73);
  return c;
}

// Wooden warehouse with a gabled roof, a sign board and a pile of ore at its side.
Canvas Warehouse() {
  Canvas c(360, 300);
  Fill(c, Ellipse(180, 288, 172, 14), Color{0.2f, 0.1f, 0.02f, 0.3f}, 6);
  // Walls of vertical planks.
  Shape wall = RoundRect(34, 112, 326, 288, 4);
  Fill(c, Grow(wall, 4), kInk);
  Fill(c, wall, [](float x, float y) {
    // Planks are 24 px wide from the wall's left edge: x = 100 is 66 in, so plank 2, which is even
    // and darker, and 18 px into it, clear of the 1.6 px seam.
    int plank = static_cast<int>((x - 34) / 24);
    Color base = plank % 2 ? Hex(0xC98B4E) : Hex(0xBD7F44);
    float edge = std::fmod(x - 34, 24.0f);
    if (edge < 1.6f) base = Hex(0x7A4B25);
    return Tone(base, -0.12f * (y - 112) / 176);
  });
  Fill(c, RoundRect(34, 112, 326, 130, 0), Color{0.2f, 0.08f, 0.0f, 0.3f}, 0, Blend::kAtop);  // eaves shadow
  // Windows, warm light inside.
  for (float x : {70.f, 258.f}) {
    Shape win = RoundRect(x, 160, x + 36, 200, 4);
    Fill(c, Grow(win, 4), kInk);
    Fill(c, win, Linear({0, 160}, {0, 200}, {{0, Hex(0xFFE9A0)}, {1, Hex(0xF7B54A)}}));
    Fill(c, RoundRect(x + 16.5f, 160, x + 19.5f, 200, 0), kInk);
    Fill(c, RoundRect(x, 178.5f, x + 36, 181.5f, 0), kInk);
  }
  // The double door with cross braces.
  Shape door = RoundRect(128, 176, 232, 288, 6);
  Fill(c, Grow(door, 5), kInk);
  Fill(c, door, Linear({0, 176}, {0, 288}, {{0, Hex(0xA86A3A)}, {1, Hex(0x8A532B)}}));
  Fill(c, RoundRect(178.5f, 176, 181.5f, 288, 0), kInk);
  for (float x0 : {128.f, 182.f}) {
    Shape brace =
        Union(Capsule({x0 + 6, 182}, {x0 + 44, 282}, 3.5f), Capsule({x0 + 44, 182}, {x0 + 6, 282}, 3.5f));
    Fill(c, Intersect(brace, door), Hex(0xD79A5C));
  }
  Fill(c, Circle(172, 234, 3), kGold);
  Fill(c, Circle(188, 234, 3), kGold);
  // Sign board with an ore sign on it.
  Shape board = RoundRect(128, 128, 232, 164, 8);
  Fill(c, Grow(board, 4), kInk);
  Fill(c, board, Linear({0, 128}, {0, 164}, {{0, Hex(0xFFF3D2)}, {1, Hex(0xF2D59A)}}));
  Shape gem = Polygon({{180, 134}, {194, 142}, {188, 158}, {172, 158}, {166, 142}});
  Fill(c, Grow(gem, 2), kGoldInk);
  Fill(c, gem, Linear({0, 134}, {0, 158}, {{0, kGoldLight}, {1, kGoldDark}}));
  Fill(c, Polygon({{180, 134}, {194, 142}, {180, 146}, {166, 142}}), Color{1, 1, 1, 0.45f}, 0, Blend::kAtop);
  // The roof: red shingles in rows, with a light trim along the eaves.
  Shape roof = Polygon({{8, 124}, {64, 34}, {296, 34}, {352, 124}});
  Fill(c, Grow(roof, 4), kInk);
  Fill(c, roof, [](float, float y) {
    // Shingle rows are 18 px high and the last 3 px of each are darkened as its shadow: y = 50 is
    // 16 into the first row, so dark. The roof's 90 px hold exactly five rows.
    float row = std::fmod(y - 34, 18.0f);
    Color base = Mix(Hex(0xEE6B3B), Hex(0xC44A2A), (y - 34) / 90);
    return row > 15 ? Tone(base, -0.25f) : base;
  });
  // The trim is drawn after the roof, whose lower edge at y = 124 it covers, along with the join
  // to the wall.
  Fill(c, RoundRect(4, 116, 356, 130, 6), kInk);
  Fill(c, RoundRect(7, 118, 353, 127, 4),
       Linear({0, 118}, {0, 127}, {{0, Hex(0xFFE1B0)}, {1, Hex(0xE8A867)}}));
  Gloss(c, roof, 34, 70, 0.18f);
  // Chimney-like vent and the ore heap outside.
  Shape vent = RoundRect(250, 14, 276, 50, 3);
  Fill(c, Grow(vent, 4), kInk);
  Fill(c, vent, Linear({250, 0}, {276, 0}, {{0, Hex(0xB7B0A6)}, {1, Hex(0x8E877E)}}));
  OrePile(c, 298, 292, 112, 91);
  return c;
}

// The depot: a stone shed whose dark mouth the carts roll out of.
Canvas Depot() {
  Canvas c(240, 180);
  Fill(c, Ellipse(120, 172, 112, 10), Color{0.2f, 0.1f, 0.02f, 0.3f}, 5);
  Shape body = RoundRect(18, 58, 222, 172, 6);
  Fill(c, Grow(body, 4), kInk);
  Fill(c, body, [](float x, float y) {
    // Stone blocks in staggered courses.
    int course = static_cast<int>((y - 58) / 19);
    // Odd courses shift by 17, half a block. The colour is hashed from the block's index with the
    // same shift, so a block has one tone throughout. For (60, 80): course 1, 59 px along, so
    // block 1, bx = 25 and by = 3, which is stone and not mortar.
    float bx = std::fmod(x - 18 + (course % 2) * 17, 34.0f), by = std::fmod(y - 58, 19.0f);
    Color base = Mix(Hex(0xD8CBB4), Hex(0xC2B398),
                     HashUnit(static_cast<int>((x - 18 + (course % 2) * 17) / 34), course, 0, 5));
    if (bx < 1.8f || by < 1.8f) base = Hex(0x9C8B72);
    return base;
  });
  // The mouth under a hazard-striped arch.
  Shape opening = Union(RoundRect(76, 120, 164, 172, 0), Circle(120, 120, 44));
  // The band lies between 3 and 14 px outside the mouth and is cut at y = 150, so its feet stop
  // above the ground. Its ink outline spills inward, and the later fill of the mouth grown by 3
  // covers that.
  Shape arch = Intersect(Subtract(Grow(opening, 14), Grow(opening, 3)), RoundRect(0, 0, 240, 150, 0));
  Fill(c, Grow(arch, 3), kInk);
  // x + y is constant along a diagonal, so the stripes slant, changing every 10 px across. The 400
  // is a multiple of the 20 px period and does not shift them.
  Fill(c, arch, [](float x, float y) { return std::fmod(x + y + 400, 20.0f) < 10 ? kGold : Hex(0x3A2A1A); });
  Fill(c, Grow(opening, 3), kInk);
  Fill(c, opening, Linear({0, 76}, {0, 172}, {{0, Hex(0x1E120A)}, {1, Hex(0x3B2616)}}));
  // Rails leading out of the mouth.
  for (float x : {102.f, 138.f})
    Fill(c,
         Polygon({{x - 1, 146},
                  {x + 1, 146},
                  {x + 2.5f + (x - 120) * 0.25f, 172},
                  {x - 2.5f + (x - 120) * 0.25f, 172}}),
         Hex(0xB8C0C8));
  // Roof.
  Shape roof = Polygon({{4, 66}, {36, 22}, {204, 22}, {236, 66}});
  Fill(c, Grow(roof, 4), kInk);
  Fill(c, roof, Linear({0, 22}, {0, 66}, {{0, Hex(0x5DB3D6)}, {1, Hex(0x2F7FA8)}}));
  for (float x = 40; x < 210; x += 20)
    Fill(c, Capsule({x, 26}, {x - 4 + (x - 120) * 0.2f, 62}, 1.2f), Color{0.1f, 0.2f, 0.35f, 0.35f}, 0,
         Blend::kAtop);
  Gloss(c, roof, 22, 46, 0.25f);
  Fill(c, RoundRect(0, 60, 240, 70, 5), kInk);
  Fill(c, RoundRect(3, 62, 237, 68, 3), Hex(0xA9DDF0));
  // A lantern beside the mouth.
  Fill(c, Circle(198, 100, 16), Color{1, 0.85f, 0.4f, 0.45f}, 9);
  Fill(c, RoundRect(191, 91, 205, 109, 4), kInk);
  Fill(c, RoundRect(193, 93, 203, 107, 3), Hex(0xFFE27A));
  return c;
}

// A stretch of packed-earth track, repeating seamlessly from top to bottom; kerbs of stone and
// grass on both sides stay fixed while the middle stretches.
Canvas Road() {
  Canvas c(256, 256);
  Fill(c, RoundRect(0, 0, 256, 256, 0), [](float x, float y) {
    // The tile is 256 / 32 = 8 noise units across, matching the two 8s at the end, so the pattern
    // meets itself at the edges. Change the size or the divisor and these must follow.
    float n = Fbm2(x / 32, y / 32, 4, 81, 0.5f, 8, 8);
    // Wheel ruts: soft darker lanes along the track.
    float rut = 0.5f + 0.5f * std::cos((x - 128) / 256 * kTau * 5);
    Color base = Mix(Hex(0xD8A86E), Hex(0xC28F58), 0.5f + 0.5f * n);
    // The cosine peaks five times, at x = 25.6, 76.8, 128, 179.2 and 230.4, but this fade is close
    // to 0 near the kerbs, so only the middle three show as ruts. They depend on x alone and so do
    // not disturb the tiling.
    return Tone(base, -0.09f * rut * Smoothstep(24, 60, std::min(x, 256 - x)));
  });
  // Gravel, tiled by placing each stone at y and y ± 256.
  Rng rng(82);
  for (int i = 0; i < 70; ++i) {
    float x = rng.Range(30, 226), y = rng.Range(0, 256), r = rng.Range(1.2f, 3.0f);
    Color g = Tone(Hex(0xB98C5E), rng.Range(-0.2f, 0.15f));
    for (float dy : {-256.f, 0.f, 256.f}) Fill(c, Ellipse(x, y + dy, r * 1.2f, r * 0.8f), g);
  }
  // Kerbs: a grass verge and a row of stones on each side, one stone every 32 px so it tiles.
  for (int side = 0; side < 2; ++side) {
    float x0 = side ? 232 : 0, x1 = side ? 256 : 24;
    Color outer = kGrass, inner = Hex(0x7DB866);
    Fill(c, RoundRect(x0, 0, x1, 256, 0),
         Linear({side ? x1 : x0, 0}, {side ? x0 : x1, 0}, {{0, outer}, {1, inner}}));
    float sx = side ? 232 : 24;
    // The loop runs to y = 256 inclusive: the stones at 0 and 256 are cut in half by the edges and
    // join when the tile repeats. The spacing must divide 256.
    for (float y = 0; y < 256 + 32; y += 32) {
      Shape stone = RoundRect(sx - 7, y - 12, sx + 7, y + 12, 5);
      Fill(c, Grow(stone, 1.5f), Hex(0x7E6A55));
      Fill(c, stone, Linear({0, y - 12}, {0, y + 12}, {{0, Hex(0xE4D9C6)}, {1, Hex(0xB9AA92)}}));
    }
  }
  return c;
}

}  // namespace

void DrawScene(Output& out) {
  out.Picture("Res/scene/background", Background(), "game screen: sky, hills and the mine yard (720 x 1280)");
  out.Picture("Res/scene/background_space", SpaceBackground(),
              "game screen for the planet sites: starry sky and a cratered yard (720 x 1280)");
  out.Picture("Res/scene/warehouse", Warehouse(), "the warehouse building");
  out.Picture("Res/scene/depot", Depot(), "the depot the carts leave from");
  out.Picture("Res/scene/road", Road(),
              "the carts' track: tiles vertically; the middle stretches between fixed 28 px kerbs",
              Slice{28, 0, 28, 0});
  out.Picture("Res/scene/cart_upper", CartUpper(1), "cart tub, greyscale for tinting with the upper colour");
  out.Picture("Res/scene/cart_lower", CartLower(1),
              "cart chassis and wheels, greyscale for the lower colour");
  out.Picture("Res/scene/cart_ore", CartOre(1), "a load of ore peeking over the tub's rim (in colour)");
  nlohmann::ordered_json cart;
  cart["comment"] =
      "The cart in a 96 x 86 frame: draw lower first, then upper. Each part's rectangle is [x, y, w, h] in "
      "the frame; cart_ore sits over the rim.";
  cart["frame"] = {kCartWidth, kCartLowerTop + kCartLowerHeight};
  cart["upper"] = {0, 0, kCartWidth, kCartUpperHeight};
  cart["lower"] = {0, kCartLowerTop, kCartWidth, kCartLowerHeight};
  // The ore starts 14 above the frame and ends 14 below its top, so it overlaps the rim, which
  // runs from 5 to 17.
  cart["ore"] = {0, -14, kCartWidth, 28};
  out.Note("cart", cart);
}

}  // namespace art
