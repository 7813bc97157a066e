// The ten mountain ranges (sites 0–9) and their "Ex" returns (sites 10–19): flat, faceted peaks
// with a lit and a shaded side, snow caps, hazy ranges behind, foothills and the mine's mouth.
#include <algorithm>
#include <cmath>
#include <string>

#include "families.h"
#include "noise.h"
#include "style.h"

namespace art {

namespace {

using namespace palette;

constexpr int kWidth = 640, kHeight = 400;
constexpr float kBase = 388;  // where the peaks stand; the foothills hide the line

struct RangeStyle {
  const char* name;
  uint32_t rock, shade;
  int peaks;      // peaks in the main row
  float tallest;  // height of the highest summit above the base, in pixels
  float spread;   // half-width of a peak per pixel of its height
  float snow;     // depth of the snow cap as a share of each peak's height
  float jag;      // roughness of the slopes, in pixels
  uint32_t foot;  // foothill colour
  unsigned seed;
};

const RangeStyle kRanges[10] = {
    {"大高加索山脉", 0x7E8C78, 0x5C6A58, 4, 250, 0.95f, 0.34f, 6, 0x7FAF5A, 101},
    {"祁连山脉", 0xA38566, 0x7A5F47, 5, 225, 1.15f, 0.24f, 5, 0x9FB45E, 102},
    {"天山山脉", 0x7C8EA6, 0x5A6A84, 3, 275, 0.9f, 0.48f, 7, 0x78AE66, 103},
    {"兴都库什山脉", 0xBA945F, 0x8E6D42, 5, 240, 0.85f, 0.2f, 8, 0xB6B062, 104},
    {"念青唐古拉山脉", 0x6F7582, 0x4F545F, 4, 262, 0.8f, 0.44f, 7, 0x82A86A, 105},
    {"冈底斯山脉", 0xA96B4F, 0x7D4B36, 4, 250, 1.0f, 0.3f, 6, 0xA7A65A, 106},
    {"昆仑山脉", 0x9AA39A, 0x727C73, 5, 240, 1.1f, 0.4f, 5, 0x8DB872, 107},
    {"唐古拉山脉", 0xB59B73, 0x8A7352, 6, 205, 1.35f, 0.3f, 4, 0xA9B866, 108},
    {"喀喇昆仑山脉", 0x625E61, 0x423E42, 4, 292, 0.6f, 0.34f, 9, 0x7AA060, 109},
    {"喜马拉雅山脉", 0x7D8799, 0x596173, 3, 325, 0.85f, 0.58f, 7, 0x7EAA66, 110},
};

struct Peak {
  float x, height, left, right;  // summit position and the half-widths of its two slopes
};

// A slope from the foot up to the summit with bumps along it; `bow` > 1 makes it concave.
std::vector<Vec2> Slope(Vec2 foot, Vec2 top, float jag, float bow, Rng& rng) {
  std::vector<Vec2> pts;
  const int n = 9;
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    float x = foot.x + (top.x - foot.x) * t;
    float y = foot.y + (top.y - foot.y) * std::pow(t, bow);
    if (i > 0 && i < n) {
      x += rng.Range(-jag, jag) * 0.6f;
      y += rng.Range(-jag, jag);
    }
    pts.push_back({x, y});
  }
  return pts;
}

struct PeakShapes {
  Shape body, shade, snow, snowShade;
  Bounds area;
};

PeakShapes MakePeak(const Peak& p, float jag, float snowDepth, Rng& rng) {
  Vec2 top{p.x, kBase - p.height};
  std::vector<Vec2> outline = Slope({p.x - p.left, kBase + 14}, top, jag, 1.25f, rng);
  std::vector<Vec2> right = Slope({p.x + p.right, kBase + 14}, top, jag, 1.25f, rng);
  for (auto it = right.rbegin() + 1; it != right.rend(); ++it) outline.push_back(*it);
  PeakShapes s;
  s.body = Polygon(outline);
  s.area = s.body.bounds.Grown(4);

  // The ridge that parts the sunlit left face from the shaded right one zigzags down from the summit.
  std::vector<Vec2> shade = {{top.x, top.y - 30}};
  float footX = p.x + (p.right - p.left) * 0.25f + rng.Range(-0.1f, 0.1f) * p.height;
  for (int i = 0; i <= 6; ++i) {
    float t = i / 6.0f;
    float zig = (i > 0 && i < 6) ? rng.Range(-1.6f, 1.6f) * jag : 0;
    shade.push_back({top.x + (footX - top.x) * t + zig, top.y + (kBase + 20 - top.y) * t});
  }
  shade.push_back({p.x + p.right + 60, kBase + 20});
  shade.push_back({p.x + p.right + 60, top.y - 30});
  s.shade = Polygon(shade);

  // The snow's lower edge: drips that reach further down near the ridge.
  if (snowDepth > 0) {
    std::vector<Vec2> snow;
    float depth = p.height * snowDepth;
    float x0 = p.x - p.left * 0.9f, x1 = p.x + p.right * 0.9f;
    const int n = 12;
    for (int i = 0; i <= n; ++i) {
      float x = x0 + (x1 - x0) * i / n;
      float near = 1 - std::fabs(x - p.x) / std::max(p.left, p.right);
      float y = top.y + depth * (0.55f + 0.45f * near) + (i % 2 ? rng.Range(8, 18) : -rng.Range(0, 6));
      snow.push_back({x, y});
    }
    snow.push_back({x1, top.y - 30});
    snow.push_back({x0, top.y - 30});
    s.snow = Polygon(snow);
    s.snowShade = Intersect(s.snow, s.shade);
  }
  return s;
}

// Draws one peak on its own layer (so snow and shade touch only this peak) and lays it on the picture.
void DrawPeak(Canvas& pic, Canvas& layer, const PeakShapes& s, Color rock, Color shade, bool outline,
              float haze, Rng& rng) {
  layer.Fill({0, 0, 0, 0});
  Color haze_ = Hex(0xC4DAEE);
  rock = Mix(rock, haze_, haze);
  shade = Mix(shade, haze_, haze);
  if (outline) Fill(layer, Grow(s.body, 2.5f), Tone(shade, -0.45f));
  Fill(layer, s.body, Linear({0, s.area.y0}, {0, kBase}, {{0, Tone(rock, 0.08f)}, {1, Tone(rock, -0.06f)}}));
  Fill(layer, Intersect(s.shade, s.body), shade);
  if (haze < 0.5f) {
    // Faint strata and a few gullies give the rock some grain.
    Fill(
        layer, s.body,
        [&](float x, float y) {
          float band = std::fmod(y * 0.9f + x * 0.32f + 12 * Noise2(x * 0.02f, y * 0.02f, 7), 26.0f);
          return Color{0.1f, 0.05f, 0.0f, band < 2.5f ? 0.1f : 0.0f};
        },
        0, Blend::kAtop);
    for (int i = 0; i < 5; ++i) {
      float x = rng.Range(s.area.x0 + 30, s.area.x1 - 30), y = rng.Range(s.area.y0 + 50, kBase - 20);
      Fill(layer, Capsule({x, y}, {x + rng.Range(-8, 8), y + rng.Range(20, 40)}, 1.2f),
           Color{0.1f, 0.05f, 0.0f, 0.16f}, 0, Blend::kAtop);
    }
  }
  if (s.snow.distance) {
    // Clipped to the body, not the layer, so the outline stays round the snow too.
    Fill(layer, Intersect(s.snow, s.body), Mix(Hex(0xFFFFFF), haze_, haze * 0.6f));
    Fill(layer, Intersect(s.snowShade, s.body), Mix(Hex(0xCFE0F2), haze_, haze * 0.6f));
  }
  pic.DrawArea(layer, static_cast<int>(s.area.x0) - 2, static_cast<int>(s.area.y0) - 2,
               static_cast<int>(s.area.x1) + 3, static_cast<int>(s.area.y1) + 3);
}

std::vector<Peak> PlacePeaks(int count, float tallest, float spread, float minShare, float maxShare,
                             Rng& rng) {
  std::vector<Peak> peaks;
  for (int i = 0; i < count; ++i) {
    float slot = (i + 0.5f) / count;
    float x = 110 + (kWidth - 220) * slot + rng.Range(-25, 25);
    // The middle of the row stands tallest.
    float centre = 1 - std::fabs(slot - 0.5f) * 2;
    float h = tallest * (minShare + (maxShare - minShare) * (0.35f + 0.65f * centre) * rng.Range(0.8f, 1.0f));
    // Slopes end inside the picture, so the range never looks cut off at the sides.
    float left = std::min(h * spread * rng.Range(0.85f, 1.2f), x - 4);
    float right = std::min(h * spread * rng.Range(0.85f, 1.2f), kWidth - 4 - x);
    peaks.push_back({x, h, left, right});
  }
  // Taller peaks stand behind lower ones.
  std::sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) { return a.height > b.height; });
  return peaks;
}

void Foothills(Canvas& pic, Color foot, unsigned seed) {
  // The hills roll down at both ends so the picture stands on its own against any sky.
  auto top = [seed](float x) {
    float ends = Smoothstep(70, 0, x) + Smoothstep(kWidth - 70, kWidth, x);
    return 352 + 14 * Fbm2(x * 0.01f, 1.5f, 3, seed) + 6 * std::sin(x * 0.02f) + 56 * ends;
  };
  FillBelow(
      pic, [&](float x) { return top(x) - 3; }, 0, kWidth, kHeight, Solid(Tone(foot, -0.35f)));
  FillBelow(pic, top, 0, kWidth, kHeight,
            Linear({0, 350}, {0, kHeight}, {{0, Tone(foot, 0.1f)}, {1, Tone(foot, -0.12f)}}));
  // Little shrubs dotted along the crest.
  Rng rng(seed);
  for (int i = 0; i < 16; ++i) {
    float x = rng.Range(60, kWidth - 60), y = top(x) + rng.Range(4, 22), r = rng.Range(4, 8);
    Fill(pic, Circle(x, y, r + 1.5f), Tone(foot, -0.4f));
    Fill(pic, Circle(x, y, r),
         Linear({0, y - r}, {0, y + r}, {{0, Tone(foot, 0.05f)}, {1, Tone(foot, -0.2f)}}));
  }
}

// The timbered mouth of the mine where the carts dig, with rails running out of it.
void MineMouth(Canvas& pic) {
  const float cx = kWidth / 2.0f;
  Shape opening = Union(RoundRect(cx - 26, 350, cx + 26, 400, 0), Circle(cx, 350, 26));
  Fill(pic, Grow(opening, 8), Hex(0x6B5A4A));
  Fill(pic, opening, Linear({0, 324}, {0, 400}, {{0, Hex(0x140B05)}, {1, Hex(0x3A2414)}}));
  Color wood = Hex(0xB9783F);
  for (float x : {cx - 34, cx + 24}) {
    Shape post = RoundRect(x, 336, x + 10, 400, 2);
    Fill(pic, Grow(post, 2.5f), kInk);
    Fill(pic, post, Linear({x, 0}, {x + 10, 0}, {{0, Tone(wood, 0.15f)}, {1, Tone(wood, -0.15f)}}));
  }
  Shape beam = RoundRect(cx - 44, 326, cx + 44, 340, 3);
  Fill(pic, Grow(beam, 2.5f), kInk);
  Fill(pic, beam, Linear({0, 326}, {0, 340}, {{0, Tone(wood, 0.2f)}, {1, Tone(wood, -0.1f)}}));
  for (float x : {cx - 10, cx + 10})
    Fill(pic,
         Polygon({{x - 0.8f, 372},
                  {x + 0.8f, 372},
                  {x * 1.6f - cx * 0.6f + 1.5f, 400},
                  {x * 1.6f - cx * 0.6f - 1.5f, 400}}),
         Hex(0xC9D1D8));
  Fill(pic, Circle(cx + 46, 352, 12), Color{1, 0.85f, 0.4f, 0.5f}, 7);
  Fill(pic, RoundRect(cx + 41, 345, cx + 51, 359, 3), kInk);
  Fill(pic, RoundRect(cx + 43, 347, cx + 49, 357, 2), Hex(0xFFE27A));
}

// Gold glinting in the rock: the reason the carts come here.
void GoldSeams(Canvas& pic, Rng& rng) {
  for (int found = 0, tries = 0; found < 7 && tries < 400; ++tries) {
    float x = rng.Range(60, kWidth - 60), y = rng.Range(170, 330);
    // Only on bare rock: covered all round, and not on snow.
    Color here = pic.At(static_cast<int>(x), static_cast<int>(y));
    if (here.a < 1 || pic.At(static_cast<int>(x), static_cast<int>(y) - 12).a < 1) continue;
    if (here.r + here.g + here.b > 2.2f) continue;
    float r = rng.Range(3, 5.5f);
    Shape n = Polygon({{x - r, y},
                       {x - r * 0.2f, y - r},
                       {x + r, y - r * 0.4f},
                       {x + r * 0.6f, y + r * 0.8f},
                       {x - r * 0.6f, y + r * 0.7f}});
    Fill(pic, Grow(n, 1.3f), kGoldInk);
    Fill(pic, n, Linear({0, y - r}, {0, y + r}, {{0, kGoldLight}, {1, kGoldDark}}));
    if (found % 3 == 0) Sparkle(pic, x + r * 0.5f, y - r, 6, Color{1, 1, 1, 1});
    ++found;
  }
}

Canvas Mountain(const RangeStyle& st) {
  Canvas pic(kWidth, kHeight), layer(kWidth, kHeight);
  Rng rng(st.seed);
  Color rock = Hex(st.rock), shade = Hex(st.shade);
  // A hazy row far behind, then the main row.
  for (const Peak& p : PlacePeaks(6, st.tallest * 0.85f, st.spread * 1.1f, 0.55f, 0.95f, rng))
    DrawPeak(pic, layer, MakePeak(p, st.jag * 0.7f, st.snow * 0.8f, rng), rock, shade, false, 0.62f, rng);
  for (const Peak& p : PlacePeaks(st.peaks, st.tallest, st.spread, 0.6f, 1.0f, rng))
    DrawPeak(pic, layer, MakePeak(p, st.jag, st.snow, rng), rock, shade, true, 0.0f, rng);
  GoldSeams(pic, rng);
  Foothills(pic, Hex(st.foot), st.seed);
  MineMouth(pic);
  return pic;
}

// The "Ex" return of a range: the same peaks in a fiery dusk, with glowing crystals in the rock.
Canvas ExVariant(const Canvas& base, unsigned seed) {
  Canvas pic = base;
  pic.MapColors([](Color c, int, int y) {
    float glow = 1 - y / static_cast<float>(kHeight);
    Color warm = Hue({c.r, c.g * 0.76f, c.b * 0.84f, c.a}, -0.02f, 1.1f);
    return Mix(warm, Color{1.0f, 0.6f, 0.5f, c.a}, 0.1f * glow);
  });
  Rng rng(seed);
  for (int found = 0, tries = 0; found < 5 && tries < 400; ++tries) {
    float x = rng.Range(70, kWidth - 70), y = rng.Range(200, 320);
    if (pic.At(static_cast<int>(x), static_cast<int>(y) - 16).a < 1) continue;
    Fill(pic, Circle(x, y - 6, 16), Color{0.85f, 0.4f, 1.0f, 0.4f}, 10);
    for (int k = -1; k <= 1; ++k) {
      float h = 16 - std::abs(k) * 5.0f, cx = x + k * 6.0f, lean = k * 3.0f;
      Shape crystal = Polygon({{cx - 3.2f, y},
                               {cx + 3.2f, y},
                               {cx + 2.5f + lean, y - h},
                               {cx + lean, y - h - 5},
                               {cx - 2.5f + lean, y - h}});
      Fill(pic, Grow(crystal, 1.3f), Hex(0x3C1A5C));
      Fill(pic, crystal, Linear({0, y - h - 5}, {0, y}, {{0, Hex(0xF3D2FF)}, {1, Hex(0x9B4DE0)}}));
    }
    ++found;
  }
  return pic;
}

}  // namespace

void DrawMountains(Output& out, int first, int count) {
  if (first == 0)
    out.Note("sites",
             "Res/山/<i>: 0-9 the ten ranges, 10-19 the same ranges' Ex returns (dusk tint, crystals), "
             "20-29 Mercury ... Neptune, Pluto, the Sun, 30-39 their Ex returns (shifted colours, aura). "
             "Ranges are 640 x 400 with the mine's mouth at the bottom centre; bodies are 400 x 400.");
  for (int i = first; i < first + count && i < 10; ++i) {
    Canvas pic = Mountain(kRanges[i]);
    out.Picture("Res/山/" + std::to_string(i), pic, std::string("site picture: ") + kRanges[i].name);
    out.Picture("Res/山/" + std::to_string(i + 10), ExVariant(pic, 500 + i),
                std::string("site picture: ") + kRanges[i].name + "Ex");
  }
}

}  // namespace art
