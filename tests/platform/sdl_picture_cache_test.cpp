// The software renderer's copies of pictures at their drawn size and tint: they put the same pixels on
// the screen as SDL's own scaled, tinted copy; they are made on the second request, stay within their
// budget without evicting what the frame is drawing, are dropped with their source, and are drawn in
// parts that leave out what shows nothing.
#include "platform/sdl/sdl_picture_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_blend.h"
#include "platform/sdl/sdl_support.h"

namespace {

using Part = SdlPictureCache::Part;
using Request = SdlPictureCache::Request;

// A software renderer on a surface of its own, and pictures made in memory.
class PictureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(libraries_.error(), "");
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
  }

  // A w × h picture: colour(x, y) in ARGB.
  template <class F>
  SDL_Texture* Picture(int w, int h, F colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) Row(s, y)[x] = colour(x, y);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_.push_back(t);
    return t;
  }
  // Something to blend over: stripes of two colours.
  void Backdrop() {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) Row(target_, y)[x] = (x / 7 + y / 5) % 2 ? 0xFF2040A0 : 0xFFE0C060;
    }
  }
  // What SDL draws for the request by itself.
  void DrawDirect(const Request& r, int x, int y) {
    SDL_SetTextureColorMod(r.source, r.rgba[0], r.rgba[1], r.rgba[2]);
    SDL_SetTextureAlphaMod(r.source, r.rgba[3]);
    SDL_SetTextureBlendMode(r.source, SDL_BLENDMODE_BLEND);
    SDL_Rect piece{r.piece[0], r.piece[1], r.piece[2], r.piece[3]};
    SDL_Rect dst{x, y, r.w, r.h};
    SDL_RenderCopy(renderer_, r.source, &piece, &dst);
    SDL_RenderFlush(renderer_);
  }
  void DrawCopy(const SdlPictureCache::Copy& copy, int x, int y) {
    if (!copy.texture) {
      // Kept as pixels: blended as the renderer on a surface blends them.
      for (const Part& p : copy.parts) {
        sdlblend::ConstPixels src{copy.pixels.data() + p.y * copy.w + p.x, copy.w};
        sdlblend::Pixels dst{Row(target_, y + p.y) + x + p.x, target_->pitch / 4};
        if (p.opaque) {
          sdlblend::Copy(src, dst, p.w, p.h);
        } else {
          sdlblend::Blend(src, dst, p.w, p.h);
        }
      }
      return;
    }
    for (const Part& p : copy.parts) {
      SDL_SetTextureBlendMode(copy.texture, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_Rect src{p.x, p.y, p.w, p.h}, dst{x + p.x, y + p.y, p.w, p.h};
      SDL_RenderCopy(renderer_, copy.texture, &src, &dst);
    }
    SDL_RenderFlush(renderer_);
  }
  std::vector<std::uint32_t> Screen() const {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < kSide; ++y) out.insert(out.end(), Row(target_, y), Row(target_, y) + kSide);
    return out;
  }
  static std::uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
  }
  // The largest difference of a colour channel between two screens.
  static int Farthest(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      for (int shift : {0, 8, 16}) {
        int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
        most = std::max(most, std::abs(d));
      }
    }
    return most;
  }

  static constexpr int kSide = 96;
  sdlfront::Libraries libraries_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;
};

// A soft round blob over a see-through square, with colour in every channel.
std::uint32_t Blob(int x, int y) {
  int dx = x - 15, dy = y - 11;
  int d2 = dx * dx + dy * dy;
  std::uint32_t alpha = d2 < 64 ? 255 : d2 < 121 ? 140 : 0;
  return alpha << 24 | static_cast<std::uint32_t>(40 + 6 * x) << 16 |
         static_cast<std::uint32_t>(200 - 5 * y) << 8 | 0x70;
}

TEST_F(PictureCacheTest, DrawsWhatSdlDrawsForEveryScaleAndTint) {
  SDL_Texture* blob = Picture(30, 22, Blob);
  SDL_Texture* solid = Picture(20, 20, [](int x, int y) { return 0xFF000000u | (x * 12) << 16 | (y * 12); });
  struct Case {
    std::string what;
    Request r;
  };
  std::vector<Case> cases = {
      {"shrunk and tinted", {blob, {0, 0, 30, 22}, 12, 9, {200, 90, 40, 255}}},
      {"grown", {blob, {0, 0, 30, 22}, 75, 55, {255, 255, 255, 255}}},
      {"same size, tinted and faded", {blob, {0, 0, 30, 22}, 30, 22, {90, 160, 255, 120}}},
      {"a piece, stretched one way", {blob, {10, 4, 12, 10}, 60, 10, {255, 255, 255, 255}}},
      {"opaque, grown and tinted", {solid, {0, 0, 20, 20}, 50, 33, {128, 255, 64, 255}}},
      {"opaque, faded", {solid, {0, 0, 20, 20}, 40, 40, {255, 255, 255, 100}}},
  };
  for (auto keep : {SdlPictureCache::Keep::Textures, SdlPictureCache::Keep::Pixels}) {
    for (const Case& c : cases) {
      SdlPictureCache cache(renderer_, 1 << 20, keep);
      ASSERT_TRUE(SdlPictureCache::Transforms(c.r)) << c.what;
      ASSERT_EQ(cache.Find(c.r, 1), nullptr) << c.what << ": made on the first request";
      const SdlPictureCache::Copy* copy = cache.Find(c.r, 1);
      ASSERT_NE(copy, nullptr) << c.what;
      Backdrop();
      DrawDirect(c.r, 9, 13);
      std::vector<std::uint32_t> direct = Screen();
      Backdrop();
      DrawCopy(*copy, 9, 13);
      // SDL's blending of a tinted pixel and of an already tinted one round apart by a step at most.
      EXPECT_LE(Farthest(direct, Screen()), 2) << c.what;
      EXPECT_EQ(copy->texture == nullptr, keep == SdlPictureCache::Keep::Pixels) << c.what;
    }
  }
}

TEST_F(PictureCacheTest, PlainCopiesNeedNone) {
  SDL_Texture* blob = Picture(30, 22, Blob);
  EXPECT_FALSE(SdlPictureCache::Transforms({blob, {0, 0, 30, 22}, 30, 22, {255, 255, 255, 255}}));
  EXPECT_FALSE(SdlPictureCache::Transforms({blob, {4, 2, 10, 8}, 10, 8, {255, 255, 255, 255}}));
}

TEST_F(PictureCacheTest, ASizeAskedForOnceIsNeverCopied) {
  SDL_Texture* blob = Picture(30, 22, Blob);
  SdlPictureCache cache(renderer_, 1 << 20);
  // A window popping open: a new size on every frame.
  for (int frame = 1; frame <= 30; ++frame) {
    EXPECT_EQ(cache.Find({blob, {0, 0, 30, 22}, 20 + frame, 15 + frame, {255, 255, 255, 255}}, frame),
              nullptr);
  }
  EXPECT_EQ(cache.made(), 0u);
  // Then it stays: the next frame draws from a copy, and every frame after from the same one.
  Request settled{blob, {0, 0, 30, 22}, 64, 40, {255, 255, 255, 255}};
  EXPECT_EQ(cache.Find(settled, 31), nullptr);
  const SdlPictureCache::Copy* copy = cache.Find(settled, 32);
  ASSERT_NE(copy, nullptr);
  for (int frame = 33; frame < 40; ++frame) EXPECT_EQ(cache.Find(settled, frame), copy);
  EXPECT_EQ(cache.made(), 1u);
}

TEST_F(PictureCacheTest, StaysWithinItsBudgetAndKeepsWhatTheFrameDraws) {
  SDL_Texture* blob = Picture(30, 22, Blob);
  const size_t copy_bytes = 20 * 20 * 4;
  SdlPictureCache cache(renderer_, 3 * copy_bytes);
  auto ask = [&](int tint, std::uint64_t frame) {
    Request r{blob, {0, 0, 30, 22}, 20, 20, {static_cast<std::uint8_t>(tint), 255, 255, 255}};
    cache.Find(r, frame);
    return cache.Find(r, frame);
  };
  // Three tints fill the budget; a fourth in the same frame finds no room and is drawn the slow way.
  for (int tint = 0; tint < 3; ++tint) ASSERT_NE(ask(tint, 1), nullptr);
  EXPECT_EQ(ask(3, 1), nullptr);
  EXPECT_EQ(cache.copies(), 3u);
  // A later frame that still draws tints 1 and 2: the fourth takes the place of tint 0, the oldest.
  ASSERT_NE(ask(1, 2), nullptr);
  ASSERT_NE(ask(2, 2), nullptr);
  ASSERT_NE(ask(3, 2), nullptr);
  EXPECT_EQ(cache.copies(), 3u);
  EXPECT_EQ(cache.bytes(), 3 * copy_bytes);
  EXPECT_EQ(cache.made(), 4u);
  // Tint 0 again is made anew, in place of the least recently used of the last frame.
  EXPECT_NE(ask(0, 3), nullptr);
  EXPECT_EQ(cache.made(), 5u);
  // Copies larger than the whole budget are never made.
  Request huge{blob, {0, 0, 30, 22}, 60, 60, {255, 255, 255, 255}};
  cache.Find(huge, 4);
  EXPECT_EQ(cache.Find(huge, 4), nullptr);
  EXPECT_LE(cache.bytes(), cache.budget());
}

TEST_F(PictureCacheTest, ManySizesKeepItsMemoryFlat) {
  SDL_Texture* blob = Picture(30, 22, Blob);
  const size_t budget = 64 * 1024;
  SdlPictureCache cache(renderer_, budget);
  size_t most = 0;
  for (std::uint64_t frame = 1; frame <= 400; ++frame) {
    int side = 8 + static_cast<int>(frame % 57);
    Request r{blob, {0, 0, 30, 22}, side, side + 3, {255, 255, 255, 255}};
    cache.Find(r, frame);
    cache.Find(r, frame);
    most = std::max(most, cache.bytes());
    if (frame % 60 == 0) cache.DropUnusedBefore(frame - 30);
  }
  EXPECT_LE(most, budget);
  EXPECT_GT(cache.made(), 57u) << "sizes asked for twice are copied";
}

TEST_F(PictureCacheTest, ACopyGoesWithItsSource) {
  const Request red_blob{nullptr, {0, 0, 16, 16}, 32, 32, {255, 255, 255, 255}};
  SdlPictureCache cache(renderer_, 1 << 20);
  SDL_Texture* red = Picture(16, 16, [](int, int) { return 0xFFFF0000u; });
  Request r = red_blob;
  r.source = red;
  cache.Find(r, 1);
  ASSERT_NE(cache.Find(r, 1), nullptr);
  cache.Forget(red);
  EXPECT_EQ(cache.copies(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
  textures_.pop_back();
  SDL_DestroyTexture(red);
  // A new picture, quite possibly at the freed one's address, shows its own colour.
  SDL_Texture* green = Picture(16, 16, [](int, int) { return 0xFF00FF00u; });
  r.source = green;
  cache.Find(r, 2);
  const SdlPictureCache::Copy* copy = cache.Find(r, 2);
  ASSERT_NE(copy, nullptr);
  Backdrop();
  DrawCopy(*copy, 0, 0);
  EXPECT_EQ(Row(target_, 10)[10] & 0xFFFFFF, 0x00FF00u);
}

// Pictures as rows of characters: ' ' shows nothing, '#' is opaque, '+' half see-through.
std::vector<std::uint32_t> Pixels(const std::vector<std::string>& rows) {
  std::vector<std::uint32_t> out;
  for (const std::string& row : rows) {
    for (char c : row) out.push_back(c == '#' ? 0xFF808080u : c == '+' ? 0x80808080u : 0u);
  }
  return out;
}

std::string Show(const std::vector<Part>& parts) {
  std::ostringstream s;
  for (const Part& p : parts) {
    s << "[" << p.x << "," << p.y << " " << p.w << "x" << p.h << (p.opaque ? " opaque]" : "]");
  }
  return s.str();
}

TEST(PictureCacheParts, LeaveOutWhatShowsNothingAndCopySolidBands) {
  // Wide enough for a solid band to be worth a call of its own.
  const std::string solid(64, '#'), clear(64, ' ');
  const std::string edged = "+" + std::string(62, '#') + "+";
  struct Case {
    std::string what;
    std::vector<std::string> rows;
    std::string parts;
  };
  std::vector<std::string> mountain(3, "  ++  ##" + std::string(52, ' ') + "  + ");
  for (int i = 0; i < 10; ++i) mountain.push_back(solid);
  std::vector<std::string> too_many;
  for (int i = 0; i < 8; ++i) {
    too_many.push_back(clear);
    for (int j = 0; j < 9; ++j) too_many.push_back(solid);
  }
  std::vector<Case> cases = {
      {"nothing shows", {"    ", "    "}, ""},
      {"opaque through", std::vector<std::string>(8, solid), "[0,0 64x8 opaque]"},
      {"see-through margins", {"      ", "  +#  ", " ##+  ", "      "}, "[1,1 3x2]"},
      {"a ragged top over a solid foot", mountain, "[2,0 61x3][0,3 64x10 opaque]"},
      {"rows with soft edges are blended", std::vector<std::string>(9, edged), "[0,0 64x9]"},
      {"a thin solid band is blended with its neighbours", {" + ", "###", " + "}, "[0,0 3x3]"},
      {"bands apart stay apart", {"+ ", "  ", " +"}, "[0,0 1x1][1,2 1x1]"},
      {"too many bands: one around them all", too_many, "[0,1 64x79]"},
  };
  for (const Case& c : cases) {
    int w = static_cast<int>(c.rows.front().size()), h = static_cast<int>(c.rows.size());
    EXPECT_EQ(Show(SdlPictureCache::FindParts(Pixels(c.rows), w, h)), c.parts) << c.what;
  }
}

}  // namespace
