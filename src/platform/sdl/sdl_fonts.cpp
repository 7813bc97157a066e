/*
 * Opens faces of one font file on demand and answers measuring questions from them.
 * SdlTextMeasurer rounds a canvas font size to a whole pixel size, asks SdlFonts for the metric
 * and scales it back. SdlFonts::Get supplies the face for each of these queries, and an empty
 * file_ is the shared sign that there is no usable font.
 */
#include "platform/sdl/sdl_fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/dev_log.h"

SdlFonts::SdlFonts(std::filesystem::path file) {
  file_ = file.empty() ? sdlfront::FindFontFile() : std::move(file);
  if (file_.empty()) devlog::Warn("font: no font with Chinese characters found; set CARTLINE_FONT to one");
}

SdlFonts::~SdlFonts() {
  // The faces must close here, while data_, which they read from, and libraries_ still exist:
  // members are destroyed after this body.
  for (auto& [key, face] : faces_) TTF_CloseFont(face);
}

int SdlFonts::BoldOutline(int pixel_size) {
  // A fortieth of the size, rounded to nearest: 28 gives 1, 60 gives 2, 100 gives 3.
  return std::max(1, (pixel_size + 20) / 40);
}

TTF_Font* SdlFonts::Get(int pixel_size, int outline, bool italic) {
  if (file_.empty()) return nullptr;
  // Clamped before the key is built, so 600 and 512 share one face.
  pixel_size = std::clamp(pixel_size, 1, 512);
  auto key = std::make_tuple(pixel_size, outline, italic);
  if (last_face_ && key == last_key_) return last_face_;
  if (auto it = faces_.find(key); it != faces_.end()) {
    last_key_ = key;
    last_face_ = it->second;
    return last_face_;
  }
  // Every face reads the one copy of the file in memory: SDL_ttf keeps few glyphs per face, and a page
  // of Chinese text that missed them read the file again, a seek and a read per character.
  if (data_.empty()) {
    std::ifstream in(file_, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  SDL_RWops* source =
      data_.empty() ? nullptr : SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
  // At 72 dpi a point is a pixel.
  TTF_Font* face = source ? TTF_OpenFontIndexRW(source, 1, pixel_size, 0) : nullptr;
  if (!face) {
    devlog::Warn("font: {} cannot be opened: {}", file_.string(), TTF_GetError());
    // Makes ok() false, so later calls return at once without retrying or warning again, and the
    // measurer falls back to its estimates.
    file_.clear();
    return nullptr;
  }
  TTF_SetFontKerning(face, 0);
  TTF_SetFontStyle(face, italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
  TTF_SetFontOutline(face, outline);
  faces_[key] = face;
  return face;
}

bool SdlFonts::Provides(char32_t c) {
  TTF_Font* face = Get(32);
  return face && TTF_GlyphIsProvided32(face, static_cast<Uint32>(c)) != 0;
}

int SdlFonts::Advance(char32_t c, int pixel_size) {
  TTF_Font* face = Get(pixel_size);
  const SdlGlyph* glyph = face ? glyphs_.Metrics(face, c) : nullptr;
  return glyph ? glyph->advance : 0;
}

int SdlFonts::LineSkip(int pixel_size) {
  TTF_Font* face = Get(pixel_size);
  return face ? TTF_FontLineSkip(face) : 0;
}

namespace {
int WholeSize(float font_size) {
  return std::clamp(static_cast<int>(std::lround(font_size)), 1, 512);
}
}  // namespace

float SdlTextMeasurer::Advance(char32_t c, float font_size) const {
  if (!fonts_ || !fonts_->ok()) return TextMeasurer::Advance(c, font_size);
  if (c == '\n') return 0;
  int size = WholeSize(font_size);
  // Size 20.4 uses the 20-pixel face, so an advance of 20 becomes 20 × 1.02 = 20.4.
  return fonts_->Advance(c, size) * (font_size / size);
}

bool SdlTextMeasurer::CanDraw(char32_t c) const {
  return !fonts_ || !fonts_->ok() || fonts_->Provides(c);
}

float SdlTextMeasurer::LineHeight(float font_size) const {
  if (!fonts_ || !fonts_->ok()) return TextMeasurer::LineHeight(font_size);
  int size = WholeSize(font_size);
  return fonts_->LineSkip(size) * (font_size / size);
}
