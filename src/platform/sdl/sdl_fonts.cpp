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
  for (auto& [key, face] : faces_) TTF_CloseFont(face);
}

int SdlFonts::BoldOutline(int pixel_size) {
  return std::max(1, (pixel_size + 20) / 40);
}

TTF_Font* SdlFonts::Get(int pixel_size, int outline, bool italic) {
  if (file_.empty()) return nullptr;
  pixel_size = std::clamp(pixel_size, 1, 512);
  auto key = std::make_tuple(pixel_size, outline, italic);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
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
    file_.clear();
    return nullptr;
  }
  TTF_SetFontKerning(face, 0);
  TTF_SetFontStyle(face, italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
  TTF_SetFontOutline(face, outline);
  faces_[key] = face;
  return face;
}

int SdlFonts::Advance(char32_t c, int pixel_size) {
  std::uint64_t key = (static_cast<std::uint64_t>(pixel_size) << 32) | c;
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  int advance = 0;
  if (TTF_Font* face = Get(pixel_size)) {
    if (TTF_GlyphMetrics32(face, c, nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
  }
  advances_[key] = advance;
  return advance;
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
  return fonts_->Advance(c, size) * (font_size / size);
}

float SdlTextMeasurer::LineHeight(float font_size) const {
  if (!fonts_ || !fonts_->ok()) return TextMeasurer::LineHeight(font_size);
  int size = WholeSize(font_size);
  return fonts_->LineSkip(size) * (font_size / size);
}
