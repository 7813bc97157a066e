// Our own blending into the software renderer's surface: the same sums as SDL's blend, four pixels at a
// time or one by one, whatever the row's length, the mix of alphas or the fade.
#include "platform/sdl/sdl_blend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/sdl_support.h"

namespace {

// The largest difference of a channel (alpha included) between two rows of pixels.
int Farthest(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
      most = std::max(most, std::abs(d));
    }
  }
  return most;
}

// What SDL's own blitter makes of straight pixels over the backdrop, faded by its alpha modulation.
std::vector<std::uint32_t> SdlBlend(const std::vector<std::uint32_t>& straight,
                                    const std::vector<std::uint32_t>& backdrop, int w, int h, Uint8 fade) {
  std::vector<std::uint32_t> src = straight, out = backdrop;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(s, fade);
  SDL_BlitSurface(s, nullptr, d, nullptr);
  SDL_FreeSurface(s);
  SDL_FreeSurface(d);
  return out;
}

TEST(SdlBlend, BlendsAsSdlDoesForEveryMixOfAlphasRowLengthAndFade) {
  sdlfront::Libraries libraries;
  ASSERT_EQ(libraries.error(), "");
  struct Case {
    std::string what;
    int w, h;
    Uint8 fade;
    // The alpha of the pixel at x, y.
    std::uint32_t (*alpha)(int x, int y);
  };
  auto soft = [](int x, int y) { return static_cast<std::uint32_t>((x * 37 + y * 11) % 256); };
  auto clear = [](int, int) { return 0u; };
  auto solid = [](int, int) { return 255u; };
  // Groups of four that are all clear, all solid, or mixed, and a tail shorter than four.
  auto groups = [](int x, int) { return x < 4 ? 0u : x < 8 ? 255u : x < 11 ? 128u : x % 2 ? 255u : 0u; };
  std::vector<Case> cases = {
      {"one pixel", 1, 1, 255, soft},
      {"three: no group of four", 3, 2, 255, soft},
      {"a group and a tail", 7, 3, 255, soft},
      {"long soft rows", 61, 5, 255, soft},
      {"clear, solid and mixed groups", 15, 2, 255, groups},
      {"all clear", 9, 2, 255, clear},
      {"all solid", 9, 2, 255, solid},
      {"faded soft rows", 13, 3, 100, soft},
      {"faded solid rows", 13, 3, 200, solid},
      {"faded to almost nothing", 13, 3, 1, soft},
      {"faded away", 13, 3, 0, soft},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> straight, premultiplied, backdrop;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        std::uint32_t rgb = static_cast<std::uint32_t>((x * 53 + 17) % 256) << 16 |
                            static_cast<std::uint32_t>((y * 91 + x * 7) % 256) << 8 |
                            static_cast<std::uint32_t>(255 - x * 5 % 256);
        straight.push_back(c.alpha(x, y) << 24 | rgb);
        premultiplied.push_back(sdlblend::Premultiply(straight.back()));
        backdrop.push_back((x + y) % 3 ? 0xFF2040A0u : 0x80E0C060u);
      }
    }
    std::vector<std::uint32_t> sdl = SdlBlend(straight, backdrop, c.w, c.h, c.fade);
    std::vector<std::uint32_t> fast = backdrop, plain = backdrop;
    sdlblend::Blend({premultiplied.data(), c.w}, {fast.data(), c.w}, c.w, c.h, c.fade);
    sdlblend::BlendPlain({premultiplied.data(), c.w}, {plain.data(), c.w}, c.w, c.h, c.fade);
    EXPECT_EQ(fast, plain) << c.what << ": the fast loop and the plain one differ";
    EXPECT_LE(Farthest(fast, sdl), 2) << c.what;
  }
}

TEST(SdlBlend, WorksOnAPieceOfALargerPicture) {
  // 3 × 2 pixels out of a 5-wide picture into a 6-wide screen: nothing outside the piece changes.
  std::vector<std::uint32_t> picture(5 * 3, 0x80400000u), screen(6 * 4, 0xFF0000FFu);
  std::vector<std::uint32_t> before = screen;
  sdlblend::Blend({picture.data() + 5 + 1, 5}, {screen.data() + 6 + 2, 6}, 3, 2);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      bool inside = y >= 1 && y < 3 && x >= 2 && x < 5;
      std::uint32_t p = screen[static_cast<size_t>(y * 6 + x)];
      if (inside) {
        EXPECT_EQ(p, 0xFF40007Fu) << x << "," << y;  // 0x40 red over 127/255 of the blue
      } else {
        EXPECT_EQ(p, before[static_cast<size_t>(y * 6 + x)]) << x << "," << y;
      }
    }
  }
}

TEST(SdlBlend, FillsWithAColourAndPremultipliesExactly) {
  std::vector<std::uint32_t> screen(10, 0xFF000000u);
  sdlblend::Fill({screen.data(), 10}, 9, 1, sdlblend::Premultiply(0x80FF0000u));
  EXPECT_EQ(screen[0] & 0xFFFFFF, 0x800000u);
  EXPECT_EQ(screen[8], screen[0]);
  EXPECT_EQ(screen[9], 0xFF000000u) << "past the width";
  sdlblend::Fill({screen.data(), 10}, 10, 1, 0xFF00FF00u);
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](std::uint32_t p) { return p == 0xFF00FF00u; }));
  // Every channel at every alpha: c × a / 255, rounded down as SDL does.
  for (std::uint32_t a = 0; a < 256; ++a) {
    for (std::uint32_t c = 0; c < 256; ++c) {
      std::uint32_t p = sdlblend::Premultiply(a << 24 | c << 8);
      ASSERT_EQ((p >> 8) & 0xFF, c * a / 255) << "channel " << c << " alpha " << a;
      ASSERT_EQ(p >> 24, a);
    }
  }
}

}  // namespace
