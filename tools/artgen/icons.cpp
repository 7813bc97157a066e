// Icons: gold coin, ore, the tutorial pointer, small glyphs for buttons, and the app icon.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "families.h"
#include "noise.h"
#include "pieces.h"
#include "style.h"

namespace art {

namespace {

using namespace palette;

// An old round coin with a square hole: rim, sunken face, raised square, and a sheen.
Canvas Coin() {
  Canvas c(96, 96);
  const float cx = 48, cy = 46;
  DropShadow(c, Circle(cx, cy, 40), 0, 3, 2.5f, 0.3f);
  Fill(c, Circle(cx, cy, 42), kGoldInk);
  Shape rim = Circle(cx, cy, 39.5f);
  Fill(c, rim, Linear({20, 10}, {76, 86}, {{0, Hex(0xFFF1A8)}, {0.5f, kGold}, {1, kGoldDark}}));
  Shape face = Circle(cx, cy, 30.5f);
  Fill(c, Grow(face, 1.5f), Hex(0xB7700F));
  Fill(c, face, Linear({30, 20}, {66, 76}, {{0, kGoldDark}, {1, Hex(0xFFD84D)}}));
  // Four little studs between the hole and the rim.
  for (int i = 0; i < 4; ++i) {
    float a = kPi / 4 + i * kPi / 2, x = cx + 21 * std::cos(a), y = cy + 21 * std::sin(a);
    Fill(c, Star(x, y, 4.5f, 1.8f, 4, kPi / 4), Hex(0xFFF0A0));
  }
  Shape square = RoundRect(cx - 12, cy - 12, cx + 12, cy + 12, 3);
  Fill(c, Grow(square, 1.5f), Hex(0xB7700F));
  Fill(c, square, Linear({cx - 12, cy - 12}, {cx + 12, cy + 12}, {{0, Hex(0xFFF1A8)}, {1, kGoldDark}}));
  Shape hole = RoundRect(cx - 7, cy - 7, cx + 7, cy + 7, 2);
  Fill(c, hole, Linear({0, cy - 7}, {0, cy + 7}, {{0, Hex(0x7A430A)}, {1, Hex(0xA8650F)}}));
  // A diagonal sheen across the whole coin.
  Shape band = Rotated(RoundRect(cx - 60, cy - 30, cx + 60, cy - 16, 0), -kPi / 4, {cx, cy});
  Fill(c, band, Color{1, 1, 1, 0.28f}, 0, Blend::kAtop);
  Sparkle(c, 78, 18, 9, Color{1, 1, 1, 1});
  return c;
}

// A faceted chunk of rock with gold showing through.
Canvas Ore() {
  Canvas c(96, 96);
  std::vector<Vec2> outline = {{16, 58}, {24, 30}, {46, 14}, {72, 20},
                               {86, 46}, {76, 76}, {44, 86}, {22, 76}};
  Shape rock = Polygon(outline);
  DropShadow(c, rock, 0, 4, 3, 0.3f);
  Fill(c, Grow(rock, 3), Hex(0x3E3028));
  // Each facet fans out from a point left of centre and takes its shade from how it faces the light.
  Vec2 hub{44, 44};
  const Color base = Hex(0x8C7B6B);
  for (size_t i = 0; i < outline.size(); ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    float nx = b.y - a.y, ny = a.x - b.x, len = std::hypot(nx, ny);
    float light = (-nx * 0.6f - ny * 0.8f) / len;  // light from the upper left
    Fill(c, Grow(Polygon({hub, a, b}), 0.6f), Tone(base, light > 0 ? light * 0.35f : light * 0.4f), 0,
         Blend::kAtop);
  }
  Fill(c, Polygon({{32, 34}, {46, 20}, {58, 30}, {44, 44}}), Color{1, 1, 1, 0.25f}, 0, Blend::kAtop);
  // Gold veins.
  for (auto [x, y, r] :
       {std::tuple{58.f, 56.f, 9.f}, {34.f, 62.f, 6.f}, {66.f, 34.f, 5.f}, {48.f, 72.f, 4.f}}) {
    Shape n = Polygon({{x - r, y},
                       {x - r * 0.3f, y - r},
                       {x + r * 0.8f, y - r * 0.6f},
                       {x + r, y + r * 0.3f},
                       {x + r * 0.2f, y + r},
                       {x - r * 0.8f, y + r * 0.7f}});
    Fill(c, Grow(n, 1.8f), kGoldInk);
    Fill(c, n, Linear({x, y - r}, {x, y + r}, {{0, kGoldLight}, {1, kGoldDark}}));
    Fill(c, Polygon({{x - r * 0.3f, y - r}, {x + r * 0.8f, y - r * 0.6f}, {x, y}}), Color{1, 1, 1, 0.45f}, 0,
         Blend::kAtop);
  }
  Sparkle(c, 62, 50, 8, Color{1, 1, 1, 1});
  Sparkle(c, 28, 28, 5, Color{1, 1, 1, 0.9f});
  return c;
}

// A cartoon hand pointing up and a little to the left; the fingertip is the hot spot.
constexpr float kHandTilt = -0.35f;
const Vec2 kHandPivot{64, 64};

Canvas PointerHand(Vec2* hotspot) {
  Canvas c(128, 128);
  auto turn = [](const Shape& s) { return Rotated(s, kHandTilt, kHandPivot); };
  Shape finger = turn(Capsule({56, 20}, {56, 60}, 10));
  Shape palm = turn(RoundRect(40, 52, 94, 104, 18));
  Shape knuckles = turn(Union(Union(Capsule({64, 62}, {86, 62}, 9), Capsule({64, 77}, {89, 77}, 9)),
                              Capsule({64, 92}, {85, 92}, 8.5f)));
  Shape thumb = turn(Capsule({44, 82}, {30, 64}, 8.5f));
  Shape hand = Union(Union(finger, palm), Union(knuckles, thumb));
  Shape cuff = turn(RoundRect(44, 100, 94, 122, 6));
  DropShadow(c, Union(hand, cuff), 3, 5, 3, 0.3f);
  Fill(c, Grow(Union(hand, cuff), 3.5f), kInk);
  Fill(c, hand, Linear({40, 20}, {90, 110}, {{0, Hex(0xFFEBD6)}, {1, Hex(0xF4BE94)}}));
  // Creases between the folded fingers, and the nail.
  for (float y : {69.5f, 84.5f})
    Fill(c, turn(Capsule({70, y}, {86, y}, 1.2f)), WithAlpha(kInk, 0.55f), 0, Blend::kAtop);
  Fill(c, turn(Capsule({60, 73}, {63, 90}, 1.2f)), WithAlpha(kInk, 0.35f), 0, Blend::kAtop);
  Fill(c, turn(RoundRect(50, 14, 62, 28, 5)), Hex(0xFFF4EC), 0, Blend::kAtop);
  Fill(c, turn(Capsule({50, 30}, {50, 52}, 2.5f)), Color{1, 1, 1, 0.45f}, 0, Blend::kAtop);
  Fill(c, cuff, Linear({0, 100}, {0, 122}, {{0, Hex(0x6FC0FF)}, {1, Hex(0x2F84D8)}}));
  Fill(c, turn(RoundRect(44, 104, 94, 108, 0)), Color{1, 1, 1, 0.6f}, 0, Blend::kAtop);
  // Where the fingertip ends up after the tilt.
  float dx = 56 - kHandPivot.x, dy = 10 - kHandPivot.y;
  *hotspot = {kHandPivot.x + dx * std::cos(kHandTilt) - dy * std::sin(kHandTilt),
              kHandPivot.y + dx * std::sin(kHandTilt) + dy * std::cos(kHandTilt)};
  return c;
}

Canvas TapRing() {
  Canvas c(96, 96);
  Fill(c, Ring(48, 48, 38, 6), Color{1, 0.95f, 0.7f, 0.5f}, 4);
  Fill(c, Ring(48, 48, 38, 5), Color{1, 1, 1, 1});
  return c;
}

// Small glyphs for buttons (64 × 64), each with the same dark outline.
Canvas VideoGlyph() {
  Canvas c(64, 64);
  Shape screen = RoundRect(6, 12, 58, 52, 10);
  Fill(c, Grow(screen, 3), kInk);
  Fill(c, screen, Linear({0, 12}, {0, 52}, {{0, Hex(0xFFFFFF)}, {1, Hex(0xE6EEF5)}}));
  Shape play = Grow(Polygon({{26, 22}, {44, 32}, {26, 42}}), 2.5f);
  Fill(c, play, Linear({0, 20}, {0, 44}, {{0, Hex(0xFFB347)}, {1, Hex(0xF07A1A)}}));
  return c;
}

Canvas GearGlyph() {
  Canvas c(64, 64);
  Shape gear = Circle(32, 32, 19);
  for (int i = 0; i < 8; ++i) gear = Union(gear, Rotated(RoundRect(27, 5, 37, 20, 3), i * kPi / 4, {32, 32}));
  gear = Subtract(gear, Circle(32, 32, 8));
  Fill(c, Grow(gear, 3), kInk);
  Fill(c, gear, Linear({0, 6}, {0, 58}, {{0, Hex(0xDDE6EE)}, {1, Hex(0x8FA3B5)}}));
  Fill(c, Ring(32, 32, 14, 2.5f), Color{1, 1, 1, 0.5f}, 0, Blend::kAtop);
  return c;
}

Canvas GiftGlyph() {
  Canvas c(64, 64);
  Shape box = RoundRect(10, 28, 54, 58, 4), lid = RoundRect(6, 20, 58, 31, 4);
  Shape bow = Union(Ellipse(24, 15, 9, 6), Ellipse(40, 15, 9, 6));
  Fill(c, Grow(Union(Union(box, lid), bow), 3), kInk);
  Fill(c, box, Linear({0, 28}, {0, 58}, {{0, Hex(0xFF7B6B)}, {1, Hex(0xD63A30)}}));
  Fill(c, lid, Linear({0, 20}, {0, 31}, {{0, Hex(0xFF9A8A)}, {1, Hex(0xE8493B)}}));
  Fill(c, bow, kGold);
  Fill(c, Union(Circle(24, 15, 3), Circle(40, 15, 3)), kGoldDark);
  Fill(c, RoundRect(28, 20, 36, 58, 0), Linear({0, 20}, {0, 58}, {{0, kGoldLight}, {1, kGoldDark}}));
  Gloss(c, lid, 20, 28, 0.4f);
  return c;
}

Canvas ClockGlyph() {
  Canvas c(64, 64);
  Fill(c, Circle(32, 33, 27), kInk);
  Fill(c, Circle(32, 33, 24), Linear({0, 9}, {0, 57}, {{0, kGoldLight}, {1, kGoldDark}}));
  Fill(c, Circle(32, 33, 19), Hex(0xFFFBF0));
  for (int i = 0; i < 12; ++i) {
    float a = i * kPi / 6;
    float r0 = i % 3 == 0 ? 13.5f : 15.5f;
    Fill(c,
         Capsule({32 + r0 * std::sin(a), 33 - r0 * std::cos(a)},
                 {32 + 17 * std::sin(a), 33 - 17 * std::cos(a)}, 1),
         kInk);
  }
  Fill(c, Capsule({32, 33}, {32, 20}, 2.2f), kInk);
  Fill(c, Capsule({32, 33}, {41, 38}, 2.2f), kInk);
  Fill(c, Circle(32, 33, 3), kRed);
  return c;
}

Canvas TrophyGlyph() {
  Canvas c(64, 64);
  Shape cup = Union(RoundRect(16, 8, 48, 18, 2), Intersect(Circle(32, 18, 16), RoundRect(16, 18, 48, 40, 0)));
  Shape handles = Subtract(Union(Ring(15, 22, 7, 4), Ring(49, 22, 7, 4)), RoundRect(16, 0, 48, 64, 0));
  Shape stem = Union(RoundRect(28, 32, 36, 46, 0), RoundRect(18, 46, 46, 56, 3));
  Shape all = Union(Union(cup, handles), stem);
  Fill(c, Grow(all, 3), kInk);
  Fill(c, all, Linear({16, 8}, {48, 56}, {{0, Hex(0xFFF1A8)}, {0.5f, kGold}, {1, kGoldDark}}));
  Fill(c, Star(32, 22, 7, 3, 5), Hex(0xFFFBE6));
  Fill(c, RoundRect(20, 48, 44, 54, 2), Hex(0xB7700F));
  return c;
}

// A sack of coins: what the merchants pay.
Canvas BagGlyph() {
  Canvas c(64, 64);
  Shape sack = Union(Ellipse(32, 42, 22, 18), Polygon({{22, 28}, {42, 28}, {38, 18}, {26, 18}}));
  Shape tie = RoundRect(22, 16, 42, 22, 3);
  Shape ears = Union(Ellipse(25, 11, 6, 5), Ellipse(39, 11, 6, 5));
  Fill(c, Grow(Union(Union(sack, tie), ears), 3), kInk);
  Fill(c, Union(sack, ears), Linear({0, 8}, {0, 60}, {{0, Hex(0xE8C288)}, {1, Hex(0xB88250)}}));
  Fill(c, tie, kRed);
  Shape coinSign = Circle(32, 42, 10);
  Fill(c, Grow(coinSign, 1.5f), kGoldInk);
  Fill(c, coinSign, Linear({0, 32}, {0, 52}, {{0, kGoldLight}, {1, kGoldDark}}));
  Fill(c, RoundRect(28, 38, 36, 46, 1.5f), Hex(0xB7700F));
  Gloss(c, sack, 24, 44, 0.3f);
  return c;
}

Canvas CartGlyph() {
  Canvas c(64, 64);
  float k = 0.62f;
  Canvas lower = CartLower(k), upper = CartUpper(k), ore = CartOre(k);
  Tint(lower, Hex(0x5A6470));
  Tint(upper, Hex(0xFF9A3C));
  int x = (64 - upper.width()) / 2, y = 14;
  c.Draw(lower, x, y + static_cast<int>(kCartLowerTop * k));
  c.Draw(ore, x, y - static_cast<int>(11 * k));
  c.Draw(upper, x, y);
  return c;
}

// Calling every cart home: two thick bars on a white disc. And sending them out again: a green arrow.
Canvas PauseGlyph() {
  Canvas c(64, 64);
  Fill(c, Circle(32, 32, 28), kInk);
  Fill(c, Circle(32, 32, 25), Linear({0, 7}, {0, 57}, {{0, Hex(0xFFFFFF)}, {1, Hex(0xDCE4EC)}}));
  Shape bars = Union(RoundRect(20, 18, 29, 46, 3), RoundRect(35, 18, 44, 46, 3));
  Fill(c, Grow(bars, 1.5f), kInk);
  Fill(c, bars, Linear({0, 18}, {0, 46}, {{0, Hex(0xFF8A5C)}, {1, Hex(0xD9452B)}}));
  return c;
}

Canvas GoGlyph() {
  Canvas c(64, 64);
  Fill(c, Circle(32, 32, 28), kInk);
  Fill(c, Circle(32, 32, 25), Linear({0, 7}, {0, 57}, {{0, Hex(0xFFFFFF)}, {1, Hex(0xDCE4EC)}}));
  Shape arrow = Grow(Polygon({{24, 17}, {47, 32}, {24, 47}}), 2.5f);
  Fill(c, Grow(arrow, 1.5f), kInk);
  Fill(c, arrow, Linear({0, 17}, {0, 47}, {{0, Hex(0x8BE36B)}, {1, Hex(0x2E9E3A)}}));
  return c;
}

// The app icon: the cart full of gold in front of a snowy peak under a blue sky. Drawn at each size
// rather than shrunk, so that the small desktop icons keep crisp edges; the layout is in units of a
// 256-pixel tile.
Canvas AppIcon(int size) {
  const float u = size / 256.0f;
  auto P = [u](float x, float y) { return Vec2{x * u, y * u}; };
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  Shape tile = RoundRect(0, 0, s, s, 56 * u);
  Fill(c, tile, Linear({0, 0}, P(0, 180), {{0, Hex(0x3FA2EA)}, {1, Hex(0xBDE7FF)}}));
  Fill(c, Circle(196 * u, 58 * u, 60 * u), Color{1, 0.96f, 0.75f, 0.5f}, 40 * u);
  Fill(c, Circle(196 * u, 58 * u, 22 * u), Hex(0xFFF6C8), 1.5f * u, Blend::kAtop);
  // Two peaks: one behind, one in front with snow.
  Fill(c, Polygon({P(-10, 196), P(70, 84), P(150, 196)}), Hex(0x9FB7CC), 0, Blend::kAtop);
  Shape peak = Polygon({P(40, 210), P(140, 58), P(250, 210)});
  Shape shade = HalfPlane(P(140, 58), P(170, 210), {0, 0, s, s});
  Fill(c, peak, Hex(0x8A6A52), 0, Blend::kAtop);
  Fill(c, Intersect(peak, shade), Hex(0x6E5240), 0, Blend::kAtop);
  Shape snow = Intersect(peak, Polygon({P(90, 134), P(108, 122), P(122, 136), P(140, 118), P(158, 134),
                                        P(176, 120), P(196, 138), P(196, 40), P(90, 40)}));
  Fill(c, snow, Hex(0xFFFFFF), 0, Blend::kAtop);
  Fill(c, Intersect(snow, shade), Hex(0xD6E6F5), 0, Blend::kAtop);
  // Ground.
  Fill(c, RoundRect(0, 184 * u, s, s, 0),
       Linear(P(0, 184), P(0, 256), {{0, Hex(0x8CC152)}, {0.3f, kEarthLight}, {1, kEarthDark}}), 0,
       Blend::kAtop);
  // The cart, big, in the cart type colours of the first cart.
  float k = 1.5f * u;
  Canvas lower = CartLower(k), upper = CartUpper(k), ore = CartOre(k);
  Tint(lower, Hex(0x55606C));
  Tint(upper, Hex(0xFF8A2A));
  int x = (size - upper.width()) / 2;
  int y = static_cast<int>(232 * u) - static_cast<int>((kCartLowerTop + kCartLowerHeight) * k);
  Fill(c, Ellipse(s / 2, 230 * u, 74 * u, 9 * u), Color{0.2f, 0.1f, 0.02f, 0.35f}, 5 * u, Blend::kAtop);
  c.Draw(lower, x, y + static_cast<int>(kCartLowerTop * k), 1, Blend::kAtop);
  c.Draw(ore, x, y - static_cast<int>(14 * k), 1, Blend::kAtop);
  c.Draw(upper, x, y, 1, Blend::kAtop);
  // The sparkles would be noise at the smallest sizes.
  if (size >= 48) {
    Sparkle(c, 92 * u, 100 * u, 10 * u, Color{1, 1, 1, 1});
    Sparkle(c, 170 * u, 94 * u, 7 * u, Color{1, 1, 1, 1});
  }
  // A soft inner edge so the tile reads as a button on any home screen.
  Fill(c, Subtract(tile, Grow(tile, -std::max(1.0f, 4 * u))), Color{1, 1, 1, 0.25f}, 0, Blend::kAtop);
  return c;
}

}  // namespace

void DrawIcons(Output& out) {
  out.Picture("Res/icon/coin", Coin(), "gold coin");
  out.Picture("Res/icon/ore", Ore(), "ore: a chunk of rock with gold");
  Vec2 hotspot;
  out.Picture("Res/ui/pointer_hand", PointerHand(&hotspot), "tutorial pointer: a pointing hand");
  out.Note("pointer_hand", {{"hotspot", {std::lround(hotspot.x), std::lround(hotspot.y)}},
                            {"comment", "the fingertip, in pixels of Res/ui/pointer_hand"}});
  out.Picture("Res/ui/tap_ring", TapRing(), "ring that pulses under the tutorial pointer");
  out.Picture("Res/icon/video", VideoGlyph(), "watch-a-video glyph for ad boost buttons");
  out.Picture("Res/icon/settings", GearGlyph(), "settings gear");
  out.Picture("Res/icon/gift", GiftGlyph(), "gift box: lottery and rewards");
  out.Picture("Res/icon/clock", ClockGlyph(), "clock: intervals and offline time");
  out.Picture("Res/icon/trophy", TrophyGlyph(), "trophy: achievements");
  out.Picture("Res/icon/bag", BagGlyph(), "sack of coins: selling ore");
  out.Picture("Res/icon/cart", CartGlyph(), "a loaded cart: carts and dispatch");
  out.Picture("Res/icon/pause", PauseGlyph(), "pause: every cart called home before the mountain rages");
  out.Picture("Res/icon/go", GoGlyph(), "continue: every cart sent out again");
  out.Picture("Res/icon/app", AppIcon(256), "app icon, 256 x 256");
  // The desktop menu's icons, in the sizes icon themes ask for (192 and 512 also for the web app's
  // manifest); the game itself never reads them.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 192, 256, 512}) {
    std::string px = std::to_string(size) + "x" + std::to_string(size);
    out.DesktopPicture("desktop/icons/hicolor/" + px + "/apps/cartline.png", AppIcon(size));
  }
}

}  // namespace art
