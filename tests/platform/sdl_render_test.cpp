// The SDL renderer drawing offscreen with the software renderer, checked pixel by pixel: tints, nine-slice
// borders, fills, clipping, texts and their cache, texts taller than a texture may be, the pressed look,
// the caret, letterboxing, and pictures of the real first screen and the info box. No display is needed.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/assets.h"
#include "platform/dev_log.h"
#include "platform/engine_fixture.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_screenshot.h"
#include "support/ci_skip.h"

namespace {

namespace fs = std::filesystem;

bool Near(Color a, Color b, float tolerance = 3 / 255.0f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Color c) {
  return "(" + std::to_string(std::lround(c.r * 255)) + ", " + std::to_string(std::lround(c.g * 255)) + ", " +
         std::to_string(std::lround(c.b * 255)) + ")";
}

const Color kBlack{0, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Pictures of our own for the tests, in a folder of their own with a skin.json.
class SdlRenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Pictures need no display: make sure none is reachable.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    art_ = dir_ / "art";
    fs::create_directories(art_ / "Res");
    // 30 × 30: red 10-pixel corners, green edges, a blue middle.
    WritePicture("Res/framed", 30, 30, [](int x, int y) {
      bool edge_x = x < 10 || x >= 20, edge_y = y < 10 || y >= 20;
      return edge_x && edge_y ? kRed : (edge_x || edge_y) ? kGreen : kBlue;
    });
    WritePicture("Res/white", 8, 8, [](int, int) { return kWhite; });
    WritePicture("Res/button", 8, 8, [](int, int) { return kWhite; });
    WritePicture("Res/button_pressed", 8, 8, [](int, int) { return kGreen; });
    // White with a see-through left half.
    WritePicture("Res/half", 8, 8, [](int x, int) { return x < 4 ? Color{0, 0, 0, 0} : kWhite; });
    std::ofstream(art_ / "skin.json") << R"({"sprites": {"Res/framed": {"slice": [10, 10, 10, 10]}}})";
    SdlRenderer::Options options;
    options.folder = art_;
    offscreen_ = std::make_unique<SdlOffscreen>(720, 1280, options);
    ASSERT_EQ(offscreen_->error(), "");
    ASSERT_TRUE(offscreen_->renderer()->fonts()->ok()) << "no CJK font";
    engine.SetTextMeasurer(offscreen_->renderer()->MakeTextMeasurer());
    canvas_ = Canvas();
  }
  void TearDown() override {
    engine.DestroyAll();
    engine.CollectGarbage();
    offscreen_.reset();
    EngineTest::TearDown();
  }

  template <class F>
  void WritePicture(const std::string& path, int w, int h, F colour_at) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        Color c = colour_at(x, y);
        Uint32 p = SDL_MapRGBA(s->format, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                               static_cast<Uint8>(c.b * 255), static_cast<Uint8>(c.a * 255));
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = p;
      }
    }
    fs::create_directories((art_ / path).parent_path());
    ASSERT_EQ(IMG_SavePNG(s, (art_ / (path + ".png")).string().c_str()), 0);
    SDL_FreeSurface(s);
  }

  Image* AddImage(Node* parent, Rect r, const std::string& sprite, Color color = kWhite) {
    Image* image = Box(parent, "image", r)->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
  }
  Text* AddText(Node* parent, Rect r, const std::string& content, Color color) {
    Text* text = Box(parent, "text", r)->AddComponent<Text>();
    text->text = content;
    text->color = color;
    return text;
  }

  void Draw() { offscreen_->Draw(engine); }
  // The pixel at a canvas point (y up), read from the surface (y down).
  Color At(float x, float y) const {
    return offscreen_->Pixel(static_cast<int>(x), static_cast<int>(kCanvasHeight - 1 - y));
  }
  // How many pixels of a canvas rectangle are near the colour.
  int Count(Rect r, Color c, float tolerance = 0.25f) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.Top()); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.Right()); ++x) {
        if (Near(At(x, y), c, tolerance)) ++n;
      }
    }
    return n;
  }
  int CountOutside(Rect inner, Color c, float tolerance = 0.25f) const {
    return Count({0, 0, kCanvasWidth, kCanvasHeight}, c, tolerance) - Count(inner, c, tolerance);
  }
  void KeepPicture(const std::string& name) {
    if (const char* keep = std::getenv("CARTLINE_TEST_PICTURES")) {
      EXPECT_EQ(offscreen_->SavePng(fs::path(keep) / (name + ".png")), "");
    }
  }

  fs::path art_;
  std::unique_ptr<SdlOffscreen> offscreen_;
  Node* canvas_ = nullptr;
};

// ---------------------------------------------------------------- Images

TEST_F(SdlRenderTest, TintsPicturesAndFillsPlainRectangles) {
  AddImage(canvas_, {100, 100, 200, 200}, "Res/white", {0.2f, 0.6f, 1, 1});
  AddImage(canvas_, {400, 100, 200, 200}, "", {1, 0.5f, 0, 1});
  // Half transparent white over black: mid grey.
  AddImage(canvas_, {100, 600, 200, 200}, "Res/white", {1, 1, 1, 0.5f});
  Draw();
  EXPECT_TRUE(Near(At(200, 200), {0.2f, 0.6f, 1, 1})) << Show(At(200, 200));
  EXPECT_TRUE(Near(At(500, 200), {1, 0.5f, 0, 1})) << Show(At(500, 200));
  EXPECT_TRUE(Near(At(200, 700), {0.5f, 0.5f, 0.5f, 1}, 4 / 255.0f)) << Show(At(200, 700));
  EXPECT_TRUE(Near(At(50, 50), kBlack));
  // y points up: the first picture lies near the bottom of the surface.
  EXPECT_TRUE(Near(offscreen_->Pixel(200, 1280 - 200), {0.2f, 0.6f, 1, 1}));
}

TEST_F(SdlRenderTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  AddImage(canvas_, {100, 100, 300, 200}, "Res/framed");
  // Not in the skin: stretched whole, its red corner grows with it.
  AddImage(canvas_, {100, 500, 300, 300}, "Res/white");
  Draw();
  // Corners stay 10 × 10 at a unit per pixel.
  EXPECT_TRUE(Near(At(102, 297), kRed, 0.1f)) << Show(At(102, 297));
  EXPECT_TRUE(Near(At(107, 292), kRed, 0.1f));
  EXPECT_TRUE(Near(At(397, 102), kRed, 0.1f));
  EXPECT_TRUE(Near(At(115, 295), kGreen, 0.1f)) << "top edge right of the corner: " << Show(At(115, 295));
  EXPECT_TRUE(Near(At(105, 200), kGreen, 0.1f)) << "left edge";
  EXPECT_TRUE(Near(At(250, 200), kBlue, 0.1f)) << "middle";
  EXPECT_TRUE(Near(At(130, 200), kBlue, 0.1f)) << "the middle reaches the border";
}

TEST_F(SdlRenderTest, ShrinksBordersOfARectangleSmallerThanThem) {
  AddImage(canvas_, {100, 100, 10, 10}, "Res/framed");
  Draw();
  // 20 units of border in 10: both halves shrink to 5, so no blue middle and no gap.
  EXPECT_EQ(Count({100, 100, 10, 10}, kRed, 0.2f), 100) << Show(At(104, 104));
}

TEST_F(SdlRenderTest, FillsCropFromTheirOrigin) {
  struct Case {
    Image::FillMethod method;
    int origin;
    Vec2 shown, hidden;  // points of the 200 × 200 square at (100, 100)
  };
  using F = Image::FillMethod;
  std::vector<Case> cases = {
      {F::Horizontal, 0, {150, 200}, {250, 200}}, {F::Horizontal, 1, {250, 200}, {150, 200}},
      {F::Vertical, 0, {200, 150}, {200, 250}},   {F::Vertical, 1, {200, 250}, {200, 150}},
      {F::Radial, 2, {250, 250}, {150, 250}},  // a quarter clockwise from the top: the upper right
  };
  for (const auto& c : cases) {
    for (const std::string& sprite : {std::string(), std::string("Res/white"), std::string("Res/framed")}) {
      engine.DestroyAll();
      engine.CollectGarbage();
      canvas_ = Canvas();
      Image* image = AddImage(canvas_, {100, 100, 200, 200}, sprite, sprite.empty() ? kRed : kWhite);
      image->fill_method = c.method;
      image->fill_origin = c.origin;
      image->SetFillAmount(c.method == F::Radial ? 0.25f : 0.5f);
      Draw();
      std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                         std::to_string(c.origin) + " sprite '" + sprite + "'";
      EXPECT_FALSE(Near(At(c.shown.x, c.shown.y), kBlack)) << what;
      EXPECT_TRUE(Near(At(c.hidden.x, c.hidden.y), kBlack))
          << what << ": " << Show(At(c.hidden.x, c.hidden.y));
    }
  }
}

// The cool-down's overlay: a translucent radial fill from the top. Full, or nearly so, it has no seam
// along the line from its centre to the top where its sweep starts and ends, nor darker lines where
// the pieces of the fan meet: every covered pixel is blended once.
TEST_F(SdlRenderTest, ARadialFillFromTheTopHasNoSeam) {
  for (float amount : {1.0f, 0.75f}) {
    SCOPED_TRACE(amount);
    engine.DestroyAll();
    engine.CollectGarbage();
    canvas_ = Canvas();
    AddImage(canvas_, {0, 0, kCanvasWidth, kCanvasHeight}, "", kWhite);
    Image* pie = AddImage(canvas_, {100, 100, 200, 200}, "Res/white", Color{0, 0, 0, 0.5f});
    pie->fill_method = Image::FillMethod::Radial;
    pie->fill_origin = 2;
    pie->fill_clockwise = true;
    pie->SetFillAmount(amount);
    Draw();
    const Color shade = At(250, 150);  // inside every fill tried
    EXPECT_TRUE(Near(shade, {0.5f, 0.5f, 0.5f, 1}, 0.06f)) << Show(shade);
    // Just left of the top line (the end of the sweep) and along the fan's diagonals.
    for (Vec2 p : {Vec2{199, 290}, Vec2{199, 250}, Vec2{200, 299}, Vec2{270, 270}, Vec2{271, 271},
                   Vec2{130, 130}, Vec2{260, 140}}) {
      if (amount < 1 && p.x < 200 && p.y > 200) continue;  // the last quarter is left open
      EXPECT_TRUE(Near(At(p.x, p.y), shade, 0.04f)) << p.x << "," << p.y << ": " << Show(At(p.x, p.y));
    }
  }
}

TEST_F(SdlRenderTest, HalfHorizontalFillEndsAtTheMiddle) {
  Image* image = AddImage(canvas_, {100, 100, 200, 50}, "", kRed);
  image->fill_method = Image::FillMethod::Horizontal;
  image->SetFillAmount(0.5f);
  Draw();
  EXPECT_TRUE(Near(At(198, 120), kRed));
  EXPECT_TRUE(Near(At(201, 120), kBlack));
  EXPECT_EQ(Count({100, 100, 200, 50}, kRed, 0.05f), 100 * 50);
}

TEST_F(SdlRenderTest, ClipsChildrenToTheirViewport) {
  Node* viewport = Box(canvas_, "Viewport", {200, 200, 200, 200});
  viewport->clip_children = true;
  AddImage(viewport, {-100, -100, 400, 400}, "Res/white", kRed);
  // A clip inside a clip that misses it hides everything in it.
  Node* inner = Box(viewport, "inner", {300, 0, 50, 50});
  inner->clip_children = true;
  AddImage(inner, {-300, 0, 400, 200}, "", kGreen);
  Draw();
  EXPECT_EQ(Count({200, 200, 200, 200}, kRed, 0.05f), 200 * 200);
  EXPECT_EQ(CountOutside({200, 200, 200, 200}, kRed), 0);
  EXPECT_EQ(Count({0, 0, 720, 1280}, kGreen), 0);
}

// The software renderer draws scaled and tinted pictures from copies of its own: the screen is the same
// as without them, from the first frame (no copy yet) to the later ones (drawn from the copies).
// The renderer blends most of a frame into its surface itself; SDL still draws pies, scaled texts and
// pictures on their first frame. Layered over each other in both orders, they look as SDL alone draws
// them, so what SDL keeps in its queue goes onto the surface before what lies over it.
TEST_F(SdlRenderTest, PicturesLookTheSameDrawnFromCopiesAndBlendedByUs) {
  // A soft ring, drawn at its own size: its pixels are blended as they are.
  WritePicture("Res/ring", 40, 40, [](int x, int y) {
    float d = std::hypot(x - 19.5f, y - 19.5f);
    float a = d < 8 ? 0.3f : d < 14 ? 1.0f : d < 19 ? 0.6f : 0.0f;
    return Color{x / 40.0f, 0.8f, y / 40.0f, a};
  });
  SdlRenderer::Options options;
  options.folder = art_;
  options.picture_copy_bytes = 0;
  options.own_blending = false;
  SdlOffscreen plain(720, 1280, options);
  ASSERT_EQ(plain.error(), "");
  ASSERT_EQ(plain.renderer()->picture_copies(), nullptr);
  ASSERT_NE(offscreen_->renderer()->picture_copies(), nullptr);
  AddImage(canvas_, {0, 0, 720, 1280}, "Res/framed", {0.3f, 0.5f, 0.4f, 1});
  for (int i = 0; i < 4; ++i)
    AddImage(canvas_, {40.0f + 90 * i, 900, 70, 52}, "Res/half", {0.9f, 0.4f, 0.2f, 1});
  AddImage(canvas_, {420, 880, 130, 90}, "Res/framed", {1, 1, 1, 0.6f});
  Image* fill = AddImage(canvas_, {100, 400, 160, 200}, "Res/white", {0.2f, 0.7f, 0.9f, 1});
  fill->fill_method = Image::FillMethod::Vertical;
  fill->SetFillAmount(0.35f);
  // Ours, then SDL's pie over it, then ours over the pie.
  AddImage(canvas_, {300, 300, 40, 40}, "Res/ring");
  Image* pie = AddImage(canvas_, {310, 250, 80, 80}, "Res/white", {0.9f, 0.2f, 0.6f, 0.7f});
  pie->fill_method = Image::FillMethod::Radial;
  pie->SetFillAmount(0.6f);
  AddImage(canvas_, {330, 270, 40, 40}, "Res/ring");
  AddImage(canvas_, {280, 240, 150, 60}, "", {0.1f, 0.1f, 0.6f, 0.45f});
  // Over the edges of the screen: only what lies on it is drawn.
  AddImage(canvas_, {-15, 1260, 40, 40}, "Res/ring");
  AddImage(canvas_, {700, -20, 40, 40}, "Res/ring");
  AddText(canvas_, {60, 700, 600, 80}, "矿车 Cartline 123", {1, 0.9f, 0.3f, 0.7f})->font_size = 40;
  // Twice as large as it was made: SDL scales it.
  Node* big = Box(canvas_, "big", {60, 600, 300, 80});
  big->rect.local_scale = {2, 2};
  AddText(big, {0, 0, 300, 80}, "大字", {1, 1, 1, 1})->font_size = 30;
  for (int frame = 0; frame < 3; ++frame) {
    plain.Draw(engine);
    Draw();
    int most = 0, x_at = 0, y_at = 0;
    for (int y = 0; y < 1280; ++y) {
      for (int x = 0; x < 720; ++x) {
        Color a = plain.Pixel(x, y), b = offscreen_->Pixel(x, y);
        int d = static_cast<int>(
            std::lround(255 * std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)})));
        if (d > most) most = d, x_at = x, y_at = y;
      }
    }
    EXPECT_LE(most, 2) << "frame " << frame << " at " << x_at << "," << y_at;
  }
  EXPECT_GT(offscreen_->renderer()->picture_copies()->copies(), 0u);
  KeepPicture("blended_by_us");
}

TEST_F(SdlRenderTest, HeldButtonShowsItsPressedPicture) {
  Node* node = Box(canvas_, "Button", {100, 100, 200, 100});
  node->AddComponent<Image>()->sprite = "Res/button";
  node->AddComponent<Button>();
  Image* plain = AddImage(canvas_, {400, 100, 200, 100}, "Res/white");
  plain->node().AddComponent<Button>();  // no pressed picture: the pressed tint darkens it
  Draw();
  EXPECT_TRUE(Near(At(200, 150), kWhite));
  engine.input().PointerDown({200, 150});
  Draw();
  EXPECT_TRUE(Near(At(200, 150), kGreen)) << "the pressed picture, not tinted: " << Show(At(200, 150));
  engine.input().PointerUp({200, 150});
  engine.input().PointerDown({500, 150});
  Draw();
  EXPECT_TRUE(Near(At(500, 150), {0.78f, 0.78f, 0.78f, 1})) << Show(At(500, 150));
  engine.input().PointerUp({500, 150});
  Draw();
  EXPECT_TRUE(Near(At(200, 150), kWhite));
  EXPECT_TRUE(Near(At(500, 150), kWhite));
}

TEST_F(SdlRenderTest, MissingPictureIsAPlainRectangleAndSaidOnce) {
  AddImage(canvas_, {100, 100, 100, 100}, "Res/nothing_here", kBlue);
  Draw();
  Draw();
  EXPECT_TRUE(Near(At(150, 150), kBlue));
  int lines = 0;
  for (const auto& line : devlog::Captured()) lines += line.find("Res/nothing_here") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(SdlRenderTest, WholeScreenPictureHidesWhatIsUnderAndKeepsItsMask) {
  AddImage(canvas_, {100, 100, 100, 100}, "", kRed);
  AddImage(canvas_, {0, 0, 720, 1280}, "Res/white");
  Image* mask = AddImage(canvas_, {0, 0, 720, 1280}, "", {0, 0, 0, 0.5f});
  AddImage(canvas_, {400, 400, 100, 100}, "", kGreen);
  // The same on every frame: the mask is blended over the picture the first two times, then drawn from
  // what that gave.
  for (int frame = 0; frame < 3; ++frame) {
    Draw();
    EXPECT_TRUE(Near(At(150, 150), {0.5f, 0.5f, 0.5f, 1}, 2 / 255.0f)) << frame << ": " << Show(At(150, 150));
    EXPECT_TRUE(Near(At(450, 450), kGreen)) << frame;
  }
  mask->color.a = 0.25f;
  Draw();
  EXPECT_TRUE(Near(At(150, 150), {0.75f, 0.75f, 0.75f, 1}, 2 / 255.0f)) << Show(At(150, 150));
  // A whole-screen picture that can be seen through hides nothing.
  engine.DestroyAll();
  engine.CollectGarbage();
  canvas_ = Canvas();
  AddImage(canvas_, {100, 100, 100, 100}, "", kRed);
  AddImage(canvas_, {0, 0, 720, 1280}, "Res/half");
  Draw();
  EXPECT_TRUE(Near(At(150, 150), kRed)) << Show(At(150, 150));
  EXPECT_TRUE(Near(At(600, 150), kWhite));
}

TEST_F(SdlRenderTest, LetterboxesAWideScreen) {
  SdlRenderer::Options options;
  options.folder = art_;
  SdlOffscreen wide(1000, 1280, options);
  AddImage(canvas_, {0, 0, 720, 1280}, "Res/white");
  AddImage(canvas_, {-200, 0, 100, 100}, "", kRed);  // off the canvas: under the bar, not shown
  wide.Draw(engine);
  EXPECT_EQ(wide.renderer()->scaler().offset_x, 140);
  EXPECT_TRUE(Near(wide.Pixel(139, 640), kBlack));
  EXPECT_TRUE(Near(wide.Pixel(140, 640), kWhite));
  EXPECT_TRUE(Near(wide.Pixel(859, 640), kWhite));
  EXPECT_TRUE(Near(wide.Pixel(860, 640), kBlack));
  EXPECT_TRUE(Near(wide.Pixel(100, 1250), kBlack));
}

// ---------------------------------------------------------------- Texts

TEST_F(SdlRenderTest, TextDrawsInsideItsRectangleOnly) {
  Rect box{100, 600, 300, 80};
  AddText(canvas_, box, "矿车<color=#00ff00>远征</color>", kRed)->font_size = 40;
  Draw();
  EXPECT_GT(Count(box, kRed), 40);
  EXPECT_GT(Count(box, kGreen), 40);
  EXPECT_EQ(CountOutside(box, kRed), 0);
  EXPECT_EQ(CountOutside(box, kGreen), 0);
  // Centred: the red run lies left of the middle, the green one right of it.
  EXPECT_EQ(Count({250, 600, 150, 80}, kRed), 0);
  EXPECT_EQ(Count({100, 600, 150, 80}, kGreen), 0);
}

TEST_F(SdlRenderTest, WrapsWhereTheLayoutBreaksAndStaysInside) {
  // Four characters fit a line exactly as the measurer sees them; the fifth goes to the next line.
  const TextMeasurer& m = engine.text_measurer();
  float four = 4 * m.Advance(U'矿', 30);
  Rect box{100, 500, four, 200};
  Text* text = AddText(canvas_, box, "矿车远征矿车远征", kWhite);
  text->font_size = 30;
  text->align = TextAlign::TopLeft;
  Draw();
  ASSERT_EQ(text->Lines().size(), 2u);
  float line = m.LineHeight(30);
  EXPECT_GT(Count({box.x, box.Top() - line, box.w, line}, kWhite), 50) << "first line";
  EXPECT_GT(Count({box.x, box.Top() - 2 * line, box.w, line}, kWhite), 50) << "second line";
  EXPECT_EQ(Count({box.x, box.y, box.w, box.h - 2 * line}, kWhite), 0) << "nothing below";
  EXPECT_EQ(CountOutside(box, kWhite), 0);
  KeepPicture("wrapped_text");
}

TEST(SdlFontTest, FindsAChineseFontPastABadChoice) {
  std::optional<std::string> saved;
  if (const char* env = std::getenv("CARTLINE_FONT")) saved = env;
  unsetenv("CARTLINE_FONT");
  fs::path found = sdlfront::FindFontFile();
  ASSERT_FALSE(found.empty()) << "no CJK font on this machine";
  for (const char* bad : {"/nowhere/font.ttc", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    setenv("CARTLINE_FONT", bad, 1);
    EXPECT_EQ(sdlfront::FindFontFile(), found) << bad;
  }
  setenv("CARTLINE_FONT", found.c_str(), 1);
  EXPECT_EQ(sdlfront::FindFontFile(), found);
  if (saved) {
    setenv("CARTLINE_FONT", saved->c_str(), 1);
  } else {
    unsetenv("CARTLINE_FONT");
  }
}

// The font configuration is asked through its library: with no programs on the path it still answers.
TEST(SdlFontTest, TheDesktopsChoiceNeedsNoOtherProgram) {
  std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "", 1);
  fs::path choice = sdlfront::FontconfigChoice();
  setenv("PATH", saved.c_str(), 1);
  EXPECT_FALSE(choice.empty());
  EXPECT_TRUE(fs::is_regular_file(choice)) << choice;
}

TEST_F(SdlRenderTest, MeasuresWithTheFont) {
  const TextMeasurer& m = engine.text_measurer();
  EXPECT_NEAR(m.Advance(U'矿', 28), 28, 2);
  EXPECT_LT(m.Advance(U'1', 28), 20);
  EXPECT_GT(m.Advance(U'1', 28), 8);
  EXPECT_NEAR(m.Advance(U'矿', 28.5f), m.Advance(U'矿', 28) * 28.5f / 28, 1e-3);
  EXPECT_GE(m.LineHeight(28), 28);
  EXPECT_EQ(m.Advance(U'\n', 28), 0);
}

TEST_F(SdlRenderTest, TextIsRenderedOnceUntilItChanges) {
  Text* text = AddText(canvas_, {100, 100, 400, 60}, "金币", kWhite);
  SdlRenderer& r = *offscreen_->renderer();
  Draw();
  Draw();
  EXPECT_EQ(r.text_renders(), 1u);
  text->color.a = 0.5f;  // fading only changes how the texture is drawn
  Draw();
  EXPECT_EQ(r.text_renders(), 1u);
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  std::vector<Change> changes = {
      {"text", [&] { text->text = "金币 100"; }},
      {"colour", [&] { text->color = kRed; }},
      {"size", [&] { text->font_size = 40; }},
      {"width",
       [&] {
         text->node().SetSize({300, 60});
       }},
      {"bold", [&] { text->bold = true; }},
      {"line spacing", [&] { text->line_spacing = 1.2f; }},
      {"alignment", [&] { text->align = TextAlign::Left; }},
  };
  std::uint64_t expected = 1;
  for (const auto& change : changes) {
    change.apply();
    Draw();
    Draw();
    EXPECT_EQ(r.text_renders(), ++expected) << change.what;
  }
  // A node scaled up a little is drawn from a texture made at twice the size, once.
  text->node().rect.local_scale = {1.1f, 1.1f};
  Draw();
  text->node().rect.local_scale = {1.3f, 1.3f};
  Draw();
  EXPECT_EQ(r.text_renders(), expected + 1);
}

// A long report in a scroll view's viewport, drawn by a renderer whose textures may be no larger than a
// few lines of it.
class SdlTallTextTest : public SdlRenderTest {
 protected:
  static constexpr int kLimit = 128;
  static constexpr Rect kViewport{100, 200, 500, 800};

  void SetUp() override {
    SdlRenderTest::SetUp();
    offscreen_ = Offscreen(kLimit);
    Node* viewport = Box(canvas_, "Viewport", kViewport);
    viewport->clip_children = true;
    body_ = viewport->AddChild("Text");
    body_->rect.anchor_min = {0, 1};
    body_->rect.anchor_max = {1, 1};
    body_->rect.pivot = {0.5f, 1};
    text_ = body_->AddComponent<Text>();
    text_->fit_height = true;
    text_->font_size = 20;
    text_->align = TextAlign::TopLeft;
  }
  // limit 0: the renderer's own.
  std::unique_ptr<SdlOffscreen> Offscreen(int limit) {
    SdlRenderer::Options options;
    options.folder = art_;
    options.max_texture_size = limit;
    return std::make_unique<SdlOffscreen>(720, 1280, options);
  }
  // How far the text has moved up in its viewport, as a scroll view moves its content.
  void ScrollTo(float offset) { body_->rect.anchored_position.y = offset; }
  std::string Report(int lines) {
    std::string s = "<color=#ff0000>第1行：金币×100</color>";
    for (int i = 2; i < lines; ++i) s += "\n第" + std::to_string(i) + "行：矿石×" + std::to_string(i * 7);
    return s + "\n<color=#00ff00>第" + std::to_string(lines) + "行：最后一行</color>";
  }
  int CountAll(Color c) { return Count({0, 0, kCanvasWidth, kCanvasHeight}, c); }

  Node* body_ = nullptr;
  Text* text_ = nullptr;
};

TEST_F(SdlTallTextTest, DrawsItsLastLinesInPiecesUnderTheTextureLimitAndOnlyInsideItsViewport) {
  text_->text = Report(301);
  engine.RunLayout();
  float height = body_->Size().y;
  ASSERT_GT(height, 40 * kLimit) << "far taller than a texture may be";
  SdlRenderer& r = *offscreen_->renderer();
  ScrollTo(height - kViewport.h);
  Draw();
  EXPECT_GT(Count({kViewport.x, kViewport.y, kViewport.w, 60}, kGreen), 30) << "the last line";
  EXPECT_GT(Count({kViewport.x, kViewport.Top() - 60, kViewport.w, 60}, kWhite), 30) << "lines above it";
  EXPECT_EQ(CountOutside(kViewport, kWhite), 0);
  EXPECT_EQ(CountOutside(kViewport, kGreen), 0);
  EXPECT_EQ(CountAll(kRed), 0) << "the first line is far above";
  // Only the pieces that meet the viewport were made: the limit cuts the lines (under 256 pixels
  // wide) into two columns too, and about 56 rows of bands lie outside.
  size_t in_view = 2 * (static_cast<size_t>(kViewport.h / kLimit) + 2);
  EXPECT_GE(r.text_textures(), in_view / 2);
  EXPECT_LE(r.text_textures(), in_view);

  ScrollTo(0);
  Draw();
  EXPECT_GT(Count({kViewport.x, kViewport.Top() - 40, kViewport.w, 40}, kRed), 30) << "the first line";
  EXPECT_EQ(CountAll(kGreen), 0);
  EXPECT_EQ(CountOutside(kViewport, kWhite), 0);
  EXPECT_EQ(r.text_renders(), 1u) << "scrolling draws pieces; it does not shape the text again";
  // The pieces scrolled away give their textures back after a while.
  r.text_keep_frames = 1;
  for (int i = 0; i < 60; ++i) Draw();
  EXPECT_LE(r.text_textures(), in_view);
}

TEST_F(SdlTallTextTest, PiecesMeetWithoutSeams) {
  // Lines of mixed sizes, weights and colours, cut into bands, look as one picture of them does.
  std::string s;
  for (int i = 0; i < 30; ++i) {
    s += i % 3 == 0   ? "<b>粗体一行 bold</b>"
         : i % 3 == 1 ? "<size=34>大字</size>小字 gy"
                      : "<color=#e53c3c>红色</color>";
    s += "\n";
  }
  text_->text = s;
  text_->align = TextAlign::Top;
  auto whole = Offscreen(0);
  whole->Draw(engine);
  Draw();
  int differ = 0;
  for (int y = 0; y < 1280; ++y) {
    for (int x = 0; x < 720; ++x) differ += !Near(offscreen_->Pixel(x, y), whole->Pixel(x, y), 0);
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(offscreen_->renderer()->text_textures(), 6u);
  EXPECT_EQ(whole->renderer()->text_textures(), 1u);
}

TEST_F(SdlRenderTest, FocusedInputFieldBlinksItsCaret) {
  Node* field = Box(canvas_, "InputField", {100, 100, 300, 60});
  field->AddComponent<Image>()->color = kBlack;
  Node* label = field->AddChild("Text");
  label->rect.Stretch();
  Text* text = label->AddComponent<Text>();
  text->color = kWhite;
  text->align = TextAlign::Left;
  InputField* input = field->AddComponent<InputField>();
  Rect caret_zone{100, 100, 6, 60};  // an empty left-aligned field: the caret sits at the left edge
  Draw();
  EXPECT_EQ(Count(caret_zone, kWhite), 0);
  input->Focus();
  loop.RunFor(0.1);
  Draw();
  EXPECT_GT(Count(caret_zone, kWhite), 20) << "visible in the first half second";
  loop.RunFor(0.5);
  Draw();
  EXPECT_EQ(Count(caret_zone, kWhite), 0) << "hidden in the second";
  // Typed text pushes it right, past the characters.
  input->Type("12");
  float end = 100 + engine.text_measurer().Advance(U'1', text->font_size) * 2;
  Rect after{end, 100, 4, 60};
  loop.RunFor(0.5);
  Draw();
  EXPECT_GT(Count(after, kWhite), 20) << "after the text";
  loop.RunFor(0.5);
  Draw();
  EXPECT_EQ(Count(after, kWhite), 0);
  input->EndEdit();
  loop.RunFor(1.0);
  Draw();
  EXPECT_EQ(Count({130, 100, 270, 60}, kWhite), 0) << "no caret after the edit";
}

// An entry longer than its field stays inside the field; while it is edited its end, with the caret,
// is in view at the right edge, and once the edit ends it shows from its start again.
TEST_F(SdlRenderTest, ALongEntryStaysInItsFieldWithTheCaretInView) {
  Rect box{100, 100, 300, 60};
  Node* field = Box(canvas_, "InputField", box);
  field->AddComponent<Image>()->color = kBlack;
  Node* label = field->AddChild("Text");
  label->rect.Stretch();
  Text* text = label->AddComponent<Text>();
  text->color = kWhite;
  text->align = TextAlign::Left;
  text->wrap = false;
  InputField* input = field->AddComponent<InputField>();
  input->Focus();
  input->Type(std::string(40, '8'));
  loop.RunFor(0.1);  // the caret is on
  Draw();
  EXPECT_EQ(CountOutside(box, kWhite), 0) << "nothing of the entry outside the field";
  EXPECT_GT(Count({box.Right() - 8, 100, 8, 60}, kWhite), 20) << "the caret at the right edge";
  EXPECT_GT(Count({100, 100, 20, 60}, kWhite), 10) << "the entry's last digits fill the field";
  input->EndEdit();
  Draw();
  EXPECT_EQ(CountOutside(box, kWhite), 0);
  EXPECT_GT(Count({100, 100, 20, 60}, kWhite), 10) << "from its start";
}

// ---------------------------------------------------------------- Screenshots

TEST_F(SdlRenderTest, ScreenshotIsA720By1280Png) {
  AddImage(canvas_, {0, 0, 720, 1280}, "Res/white", kBlue);
  fs::path file = dir_ / "shots" / "screen.png";
  // The folder must be there: a screenshot makes none, like every file the game writes on request.
  EXPECT_NE(TakeScreenshot(engine, file), "");
  EXPECT_FALSE(fs::exists(dir_ / "shots"));
  fs::create_directories(dir_ / "shots");
  EXPECT_EQ(TakeScreenshot(engine, file), "");
  ASSERT_TRUE(fs::exists(file));
  SDL_Surface* picture = IMG_Load(file.string().c_str());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 720);
  EXPECT_EQ(picture->h, 1280);
  SDL_FreeSurface(picture);
  WriteFile("blocker", "");
  EXPECT_NE(TakeScreenshot(engine, dir_ / "blocker" / "x.png"), "") << "a file where a folder must be";
}

// The real templates and art, drawn the way the game shows them.
class SdlTemplatePictureTest : public SdlRenderTest {
 protected:
  void SetUp() override {
    SdlRenderTest::SetUp();
    if (!fs::exists(sdlfront::GeneratedFolder() / "skin.json"))
      CARTLINE_SKIP_UNLESS_CI("the generated art is not built");
    offscreen_ = std::make_unique<SdlOffscreen>();
    engine.SetTextMeasurer(offscreen_->renderer()->MakeTextMeasurer());
    // The game's panel classes live above the engine; stand-ins keep the templates quiet.
    for (const char* panel : {"Game", "进度加载窗口", "信息框"})
      engine.templates().RegisterComponent<Component>(panel);
  }
  bool Have(const std::string& path) { return fs::exists(assets::Folder() / (path + ".json")); }
};

TEST_F(SdlTemplatePictureTest, FirstScreenShowsTheTitleAndTheBar) {
  if (!Have("UI/Game") || !Have("UI/场景页面/进度加载窗口")) CARTLINE_SKIP_UNLESS_CI("templates not present");
  ASSERT_NE(engine.Instantiate("UI/Game", canvas_), nullptr);
  Node* loading = engine.Instantiate("UI/场景页面/进度加载窗口", canvas_);
  ASSERT_NE(loading, nullptr);
  loading->GetComponentsInChildren<Slider>()[0]->SetValue(0.6f);
  Draw();
  KeepPicture("first_screen");
  // The gold title in the upper middle, the bar's fill up to 60 % and the cream hint below it.
  Node* title = loading->Find("标题");
  EXPECT_GT(Count(title->WorldRect(), *ParseColor("#ffd45a"), 0.08f), 500);
  Rect bar = loading->Find("Slider")->WorldRect();
  Color left = At(bar.x + bar.w * 0.3f, bar.Center().y);
  Color right = At(bar.x + bar.w * 0.8f, bar.Center().y);
  EXPECT_FALSE(Near(left, right, 0.1f)) << Show(left) << " vs " << Show(right);
  EXPECT_GT(Count(loading->Find("Text_提示")->WorldRect(), *ParseColor("#fff3d6"), 0.1f), 100);
  for (const auto& line : devlog::Captured()) EXPECT_EQ(line.find("no picture"), std::string::npos) << line;
}

TEST_F(SdlTemplatePictureTest, InfoBoxShowsItsWindowTitleAndButton) {
  if (!Have("常用/信息框")) CARTLINE_SKIP_UNLESS_CI("template not present");
  if (Have("UI/Game")) engine.Instantiate("UI/Game", canvas_);
  Node* box = engine.Instantiate("常用/信息框", canvas_);
  ASSERT_NE(box, nullptr);
  box->Find("窗口/Text_内容")->GetComponent<Text>()->text =
      "仓库已满，矿车无法卸货。升级仓库可以存放更多<color=#E53C3C>矿石</color>。";
  Draw();
  KeepPicture("info_box");
  Rect window = box->Find("窗口")->WorldRect();
  // The window's paper is lighter than the dimmed screen around it.
  Color paper = At(window.Center().x, window.Center().y);
  Color dimmed = At(20, 20);
  EXPECT_GT(paper.r + paper.g + paper.b, dimmed.r + dimmed.g + dimmed.b + 0.5f) << Show(paper);
  EXPECT_GT(Count(box->Find("窗口/Text_内容")->WorldRect(), *ParseColor("#E53C3C"), 0.1f), 30);
  EXPECT_GT(Count(box->Find("窗口/Button_关闭2")->WorldRect(), kWhite, 0.1f), 30) << "确定 in white";
  for (const auto& line : devlog::Captured()) EXPECT_EQ(line.find("no picture"), std::string::npos) << line;
}

}  // namespace
