// The glyph cache against SDL_ttf itself: runs measured from cached glyphs are as big as TTF_SizeUTF8
// says, runs drawn from them look like SDL_ttf's own pictures of the same runs, and the pictures stay
// within their budget without changing what is drawn.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine_fixture.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_text.h"
#include "platform/tree/rich_text.h"
#include "support/ci_skip.h"

namespace {

struct Style {
  const char* name;
  int size, outline;
  bool italic;
};

// Regular, the traced face that bold lays under the fill, and a small and a large size (italic runs
// are SDL_ttf's to draw).
const Style kStyles[] = {
    {"28", 28, 0, false},
    {"28 traced", 28, SdlFonts::BoldOutline(28), false},
    {"13", 13, 0, false},
    {"60 traced", 60, SdlFonts::BoldOutline(60), false},
};

const char* const kRuns[] = {
    "Cartline 1234567890",
    "矿车远征",
    "本游戏的进度只保存在这台设备上，我们不收集任何个人信息。",
    "金币 x 100 矿石：7",
    " ",
    "  两个空格  ",
    "金币100",
    "第1次：金币137 矿石7",
    "Wo",  // kerned: SDL_ttf's
    "AVATAR Ty fi ffl",
    "(【「《jgpqy》」】)",
    "0",
};

class SdlGlyphsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts_ = std::make_shared<SdlFonts>();
    if (!fonts_->ok()) CARTLINE_SKIP_UNLESS_CI("no CJK font");
  }
  TTF_Font* Face(const Style& s) { return fonts_->Get(s.size, s.outline, s.italic); }

  // SDL_ttf's own picture of the run in opaque white, as alpha.
  static std::vector<std::uint8_t> TtfAlpha(TTF_Font* face, const char* run, Uint8 alpha, int& w, int& h) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(face, run, SDL_Color{255, 255, 255, alpha});
    std::vector<std::uint8_t> out;
    if (!s) return out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    w = argb->w;
    h = argb->h;
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < w; ++x) out.push_back(static_cast<std::uint8_t>(row[x] >> 24));
    }
    SDL_FreeSurface(argb);
    return out;
  }

  // Our picture of the same run, laid out and inked from the cache.
  std::vector<std::uint8_t> CachedAlpha(SdlGlyphCache& cache, TTF_Font* face, const char* run, Uint8 alpha,
                                        int& w, int& h) {
    SdlRunLayout layout;
    if (!cache.Layout(face, utf8::Decode(run), layout)) return {};
    w = layout.w;
    h = layout.h;
    std::vector<std::uint8_t> plane(static_cast<size_t>(w) * h, 0);
    cache.Ink(face, layout, alpha, plane.data(), w, h, 0, 0);
    return plane;
  }

  // How many pixels differ by more than the tolerance, and by how much at most.
  static int Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                         int tolerance, int& worst) {
    int n = 0;
    worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      int d = std::abs(a[i] - b[i]);
      worst = std::max(worst, d);
      n += d > tolerance;
    }
    return n;
  }

  std::shared_ptr<SdlFonts> fonts_;
};

TEST_F(SdlGlyphsTest, RunsAreAsBigAsSdlTtfMeasuresThem) {
  for (const Style& style : kStyles) {
    TTF_Font* face = Face(style);
    ASSERT_NE(face, nullptr);
    for (const char* run : kRuns) {
      if (!fonts_->glyphs().Simple(utf8::Decode(run))) continue;  // SDL_ttf's to measure and draw
      int w = 0, h = 0;
      ASSERT_EQ(TTF_SizeUTF8(face, run, &w, &h), 0);
      SdlRunLayout layout;
      ASSERT_TRUE(fonts_->glyphs().Layout(face, utf8::Decode(run), layout)) << style.name << " " << run;
      EXPECT_EQ(layout.w, w) << style.name << " \"" << run << "\"";
      EXPECT_EQ(layout.h, h) << style.name << " \"" << run << "\"";
    }
  }
  // The font's kerned pairs and ligatures are found and left to SDL_ttf; Chinese text, spaces and
  // numbers between Chinese words are ours.
  EXPECT_FALSE(fonts_->glyphs().Simple(U"Wo"));
  EXPECT_FALSE(fonts_->glyphs().Simple(U"AV"));
  EXPECT_TRUE(fonts_->glyphs().Simple(U"本游戏的进度，只保存在这台设备上。"));
  EXPECT_TRUE(fonts_->glyphs().Simple(U"金币 100"));
  EXPECT_FALSE(fonts_->glyphs().Simple(U"e\u0301"));
  // Nothing to draw: SDL_ttf makes no picture of a run without width.
  SdlRunLayout empty;
  EXPECT_FALSE(fonts_->glyphs().Layout(fonts_->Get(28), U"", empty));
}

// Glyph by glyph on the same pen positions, overlaps OR'ed as SDL_ttf does: the pictures agree pixel for
// pixel, opaque or see-through; the tolerance only allows for a rounding step.
TEST_F(SdlGlyphsTest, RunsDrawnFromTheCacheLookLikeSdlTtfsOwn) {
  for (const Style& style : kStyles) {
    TTF_Font* face = Face(style);
    for (const char* run : kRuns) {
      if (!fonts_->glyphs().Simple(utf8::Decode(run))) continue;
      for (Uint8 alpha : {Uint8{255}, Uint8{128}}) {
        int tw = 0, th = 0, cw = 0, ch = 0;
        std::vector<std::uint8_t> theirs = TtfAlpha(face, run, alpha, tw, th);
        std::vector<std::uint8_t> ours = CachedAlpha(fonts_->glyphs(), face, run, alpha, cw, ch);
        std::string what = std::string(style.name) + " \"" + run + "\" alpha " + std::to_string(alpha);
        ASSERT_EQ(cw, tw) << what;
        ASSERT_EQ(ch, th) << what;
        int worst = 0;
        EXPECT_EQ(Differences(ours, theirs, 1, worst), 0) << what << ", worst " << worst;
      }
    }
  }
}

// A budget far smaller than a page: pictures are dropped, least recently drawn first, the cache stays
// within it, and a glyph drawn again after being dropped is the same picture.
TEST_F(SdlGlyphsTest, PicturesStayWithinTheirBudgetAndComeBackTheSame) {
  const size_t budget = 16 * 1024;
  SdlGlyphCache cache([&] { return fonts_->Get(512); }, budget);
  TTF_Font* face = fonts_->Get(28);
  const char* page =
      "本游戏的进度只保存在这台设备上，我们不收集任何个人信息。观看广告可以获得额外奖励，广告由第三方提供";
  int w = 0, h = 0;
  std::vector<std::uint8_t> first = CachedAlpha(cache, face, page, 255, w, h);
  EXPECT_LE(cache.picture_bytes(), budget);
  EXPECT_LT(cache.pictures(), utf8::Length(page)) << "some were dropped";
  const SdlGlyph* kept = cache.Picture(face, U'本');
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->drawn);
  std::vector<std::uint8_t> again = CachedAlpha(cache, face, page, 255, w, h);
  EXPECT_EQ(again, first);
  EXPECT_LE(cache.picture_bytes(), budget);
  // Metrics are kept for good: they are what lines wrap by.
  const SdlGlyph* dropped = cache.Metrics(face, U'本');
  ASSERT_NE(dropped, nullptr);
  int advance = 0;
  TTF_GlyphMetrics32(face, U'本', nullptr, nullptr, nullptr, nullptr, &advance);
  EXPECT_EQ(dropped->advance, advance);
}

// Whole texts through DrawTextTile: rich runs in colours, bold and sizes on several lines, drawn from the
// cache, against each run drawn by SDL_ttf and laid where the shape puts it.
class SdlTextTileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fonts_ = std::make_shared<SdlFonts>();
    if (!fonts_->ok()) CARTLINE_SKIP_UNLESS_CI("no CJK font");
    engine.SetTextMeasurer(std::make_unique<SdlTextMeasurer>(fonts_));
  }
  std::shared_ptr<SdlFonts> fonts_;
};

// The font's own answer: it draws the game's characters, not a private-use one.
TEST_F(SdlTextTileTest, TheMeasurerKnowsWhichCharactersTheFontDraws) {
  const TextMeasurer& m = engine.text_measurer();
  for (char32_t c : {U'a', U'7', U'矿', U'，'}) EXPECT_TRUE(m.CanDraw(c)) << static_cast<int>(c);
  EXPECT_FALSE(m.CanDraw(0xE000));
  EXPECT_FALSE(m.CanDraw(0x10FFFD));
}

SDL_Surface* Argb(SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return argb;
}

Uint32 Pixel(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

TEST_F(SdlTextTileTest, MatchesSdlTtfRunByRun) {
  Node* node = Box(Canvas(), "text", {0, 0, 400, 300});
  Text* text = node->AddComponent<Text>();
  text->font_size = 28;
  text->align = TextAlign::TopLeft;
  text->color = {1, 1, 1, 1};
  text->text =
      "<color=#E53C3C>抽奖结果：</color>金币 <b>100</b>\n<size=20>矿石</size> "
      "<color=#20C0FF80>半透明</color> <i>斜体 Wo</i>";
  SdlTextShape shape = ShapeText(*fonts_, *text, 28);
  ASSERT_GE(shape.pieces.size(), 4u);
  SDL_Surface* tile = DrawTextTile(*fonts_, *text, shape, 0, 0, shape.box.tex_w, shape.box.tex_h);
  ASSERT_NE(tile, nullptr);
  const std::vector<TextLine>& lines = text->Lines();
  int checked = 0;
  for (const SdlTextPiece& p : shape.pieces) {
    const std::string& words = lines[p.line].pieces[p.run].text;
    SDL_Color fg{p.rgba[0], p.rgba[1], p.rgba[2], p.rgba[3]};
    SDL_Surface* theirs =
        Argb(TTF_RenderUTF8_Blended(fonts_->Get(p.size, p.offset, p.italic), words.c_str(), fg));
    ASSERT_NE(theirs, nullptr) << words;
    if (p.bold) {
      // Bold: the fill over its outline, as far in from the corner as the outline is wide.
      SDL_Surface* fill = Argb(TTF_RenderUTF8_Blended(fonts_->Get(p.size, 0, p.italic), words.c_str(), fg));
      SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
      SDL_Rect at{p.offset, p.offset, fill->w, fill->h};
      SDL_BlitSurface(fill, nullptr, theirs, &at);
      SDL_FreeSurface(fill);
    }
    EXPECT_EQ(theirs->w, p.w) << words;
    EXPECT_EQ(theirs->h, p.h) << words;
    // Where no other run reaches, the tile shows the run's own picture; SDL's blending of the bold
    // layers rounds a little differently from ours.
    int tolerance = p.bold ? 2 : 1;
    for (int y = 0; y < theirs->h; ++y) {
      for (int x = 0; x < theirs->w; ++x) {
        Uint32 t = Pixel(theirs, x, y), o = Pixel(tile, p.x + x, p.y + y);
        if ((t >> 24) == 0) continue;
        for (int shift = 0; shift <= 24; shift += 8) {
          int d = std::abs(static_cast<int>((t >> shift) & 0xFF) - static_cast<int>((o >> shift) & 0xFF));
          ASSERT_LE(d, tolerance) << words << " at " << x << "," << y << " channel " << shift / 8;
        }
        ++checked;
      }
    }
    SDL_FreeSurface(theirs);
  }
  EXPECT_GT(checked, 500);
  SDL_FreeSurface(tile);
}

}  // namespace
