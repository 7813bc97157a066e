#pragma once
// The CJK font through SDL_ttf: one opened face per pixel size and style, and the text measurer that
// lays texts out with the same metrics that draw them, so that a line wraps where it will be drawn.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/sdl_glyphs.h"
#include "platform/sdl/sdl_support.h"
#include "platform/tree/rich_text.h"

typedef struct _TTF_Font TTF_Font;

class SdlFonts {
 public:
  // An empty file: the font is looked for (sdlfront::FindFontFile).
  explicit SdlFonts(std::filesystem::path file = {});
  ~SdlFonts();
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  bool ok() const { return !file_.empty(); }
  const std::filesystem::path& file() const { return file_; }

  // The face at a pixel size (clamped to 1 … 512), kerning off so that a piece of text is exactly as
  // wide as its characters' advances; null without a font. With an outline its glyphs are traced that
  // many pixels wide around their shape (how bold text is drawn, see BoldOutline).
  TTF_Font* Get(int pixel_size, int outline = 0, bool italic = false);
  // Bold is the regular face widened by an outline of this many pixels: the font's own emboldening
  // widens every advance by a tenth and breaks some characters, and then lines would no longer wrap
  // where the layout measured them.
  static int BoldOutline(int pixel_size);
  // How far the pen moves after c at a pixel size, in pixels (cached).
  int Advance(char32_t c, int pixel_size);
  int LineSkip(int pixel_size);
  // Whether the font file has a glyph of c (SDL_ttf's own check; any face answers for the file).
  bool Provides(char32_t c);
  // Every face's glyphs, measured and drawn once; they live as long as the faces.
  SdlGlyphCache& glyphs() { return glyphs_; }

 private:
  sdlfront::Libraries libraries_;
  std::filesystem::path file_;
  std::vector<char> data_;                                 // the font file, read once; the faces read from it
  std::map<std::tuple<int, int, bool>, TTF_Font*> faces_;  // size, outline, italic
  // Laying out a page asks for the same face for every character.
  std::tuple<int, int, bool> last_key_{0, 0, false};
  TTF_Font* last_face_ = nullptr;
  SdlGlyphCache glyphs_{[this] { return Get(512); }};  // keyed by the faces above, open as long as it lives
};

// Measures in canvas units: a font size of 28 is the face at 28 pixels, since the reference canvas is
// drawn one unit to a pixel; fractional sizes scale the nearest whole one. Without a font it falls back
// to the engine's estimate.
class SdlTextMeasurer : public TextMeasurer {
 public:
  explicit SdlTextMeasurer(std::shared_ptr<SdlFonts> fonts) : fonts_(std::move(fonts)) {}
  float Advance(char32_t c, float font_size) const override;
  float LineHeight(float font_size) const override;
  bool CanDraw(char32_t c) const override;

 private:
  std::shared_ptr<SdlFonts> fonts_;
};
