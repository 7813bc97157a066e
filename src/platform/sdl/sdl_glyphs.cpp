#include "platform/sdl/sdl_glyphs.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "platform/tree/rich_text.h"

namespace {

std::uint64_t KeyOf(std::uint32_t face, char32_t c) {
  return (static_cast<std::uint64_t>(face) << 32) | c;
}

// SDL_ttf's own rounding of a coverage scaled by the colour's alpha.
std::uint8_t Scale(std::uint8_t coverage, Uint8 alpha) {
  Uint32 v = static_cast<Uint32>(coverage) * alpha;
  return static_cast<std::uint8_t>((v + 1 + (v >> 8)) >> 8);
}

// What SDL_ttf's shaper does more with than place one glyph after the other: controls, combining
// marks, invisible formatting characters, the scripts whose letters join or reorder, and the
// replacement mark (a bad byte sequence, which decoders count differently).
bool Shaped(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x300 && c <= 0x36F) ||
         (c >= 0x590 && c <= 0x1DFF) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xA800 && c <= 0xABFF) ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0xFEFF ||
         (c >= 0xFFF0 && c <= 0xFFFD) || c >= 0x10000;
}

}  // namespace

const SdlGlyphCache::Face& SdlGlyphCache::FaceOf(TTF_Font* face) {
  if (face == last_face_) return faces_[last_id_];
  auto [it, added] = face_ids_.try_emplace(face, static_cast<std::uint32_t>(faces_.size()));
  if (added) {
    Face f;
    f.id = it->second;
    f.outline = TTF_GetFontOutline(face);
    // SDL_ttf reports the ascent widened by the outline on both sides; its layout uses the face's own.
    f.ascent = TTF_FontAscent(face) - 2 * f.outline;
    f.height = TTF_FontHeight(face);
    faces_.push_back(f);
  }
  last_face_ = face;
  last_id_ = it->second;
  return faces_[it->second];
}

SdlGlyph* SdlGlyphCache::Find(TTF_Font* face, char32_t c) {
  auto [it, added] = glyphs_.try_emplace(KeyOf(FaceOf(face).id, c));
  SdlGlyph& g = it->second;
  if (added) {
    g.ok = TTF_GlyphMetrics32(face, c, &g.min_x, &g.max_x, &g.min_y, &g.max_y, &g.advance) == 0;
    g.recent = recent_.end();
  }
  return g.ok ? &g : nullptr;
}

const SdlGlyph* SdlGlyphCache::Metrics(TTF_Font* face, char32_t c) {
  return Find(face, c);
}

const SdlGlyph* SdlGlyphCache::Picture(TTF_Font* face, char32_t c) {
  SdlGlyph* g = Find(face, c);
  if (!g) return nullptr;
  std::uint64_t key = KeyOf(FaceOf(face).id, c);
  if (g->drawn) {
    recent_.splice(recent_.begin(), recent_, g->recent);
    return g;
  }
  Draw(face, c, *g);
  recent_.push_front(key);
  g->recent = recent_.begin();
  bytes_ += g->coverage.size() + sizeof(SdlGlyph);
  Trim();  // never the glyph just drawn: it is the most recent
  return g;
}

// SDL_ttf draws a lone glyph with its pen at the picture's start: where that start lies in its picture
// follows from the same layout as a run's, so the picture can be moved to any pen position.
void SdlGlyphCache::Draw(TTF_Font* face, char32_t c, SdlGlyph& g) {
  g.drawn = true;
  g.coverage.clear();
  g.w = g.h = 0;
  SdlRunLayout lone;
  const char32_t text[1] = {c};
  if (!Layout(face, {text, 1}, lone)) return;
  SDL_Surface* s = TTF_RenderGlyph32_Blended(face, c, SDL_Color{255, 255, 255, 255});
  if (!s) return;
  SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? s
                          : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb) {
    auto alpha = [&](int x, int y) {
      auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      return static_cast<std::uint8_t>(row[x] >> 24);
    };
    int x0 = argb->w, y0 = argb->h, x1 = 0, y1 = 0;
    for (int y = 0; y < argb->h; ++y) {
      for (int x = 0; x < argb->w; ++x) {
        if (!alpha(x, y)) continue;
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
      }
    }
    if (x1 > x0) {
      g.w = x1 - x0;
      g.h = y1 - y0;
      g.left = x0 - lone.origin_x;
      g.top = y0 - lone.origin_y;
      g.coverage.resize(static_cast<size_t>(g.w) * g.h);
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) g.coverage[static_cast<size_t>(y) * g.w + x] = alpha(x0 + x, y0 + y);
    }
    if (argb != s) SDL_FreeSurface(argb);
  }
  SDL_FreeSurface(s);
}

void SdlGlyphCache::Trim() {
  while (bytes_ > budget_ && recent_.size() > 1) {
    SdlGlyph& g = glyphs_[recent_.back()];
    bytes_ -= g.coverage.size() + sizeof(SdlGlyph);
    g.coverage = {};
    g.drawn = false;
    g.recent = recent_.end();
    recent_.pop_back();
  }
}

// The font kerns Latin letters, digits and punctuation among themselves, never a Chinese character.
static bool MayKern(char32_t c) {
  return c < 0x2E80 || c >= 0xFF00;
}

bool SdlGlyphCache::Simple(std::u32string_view text) {
  if (std::any_of(text.begin(), text.end(), Shaped)) return false;
  for (size_t i = 1; i < text.size(); ++i) {
    if (MayKern(text[i - 1]) && MayKern(text[i]) && Kerned(text[i - 1], text[i])) return false;
  }
  return true;
}

// A pair SDL_ttf lays out otherwise than side by side on their advances, found once for the font: at
// the probe's size any kerning of a few font units moves the second glyph a whole pixel.
bool SdlGlyphCache::Kerned(char32_t a, char32_t b) {
  std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
  if (auto it = kerned_.find(key); it != kerned_.end()) return it->second;
  TTF_Font* face = probe_ ? probe_() : nullptr;
  bool kerned = true;
  SdlRunLayout ours;
  const char32_t pair[2] = {a, b};
  std::string text;
  for (char32_t c : pair) utf8::Append(text, c);
  int w = 0, h = 0;
  if (face && TTF_SizeUTF8(face, text.c_str(), &w, &h) == 0 && Layout(face, {pair, 2}, ours))
    kerned = ours.w != w;
  kerned_[key] = kerned;
  return kerned;
}

// TTF_SizeUTF8 for glyphs on whole-pixel advances, with no kerning: the box of every glyph's outline
// from its pen, at least as wide as the advances and as tall as the face, widened by the outline.
bool SdlGlyphCache::Layout(TTF_Font* face, std::u32string_view text, SdlRunLayout& out) {
  const Face f = FaceOf(face);
  out.glyphs.clear();
  int pen = 0, min_x = 0, max_x = 0, min_y = 0, max_y = f.height;
  for (char32_t c : text) {
    const SdlGlyph* g = Find(face, c);
    if (!g) return false;
    int top = g->max_y - 2 * f.outline;
    int x = pen + g->min_x, y = f.ascent - top;
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, pen + g->max_x - 2 * f.outline);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y + top - g->min_y);
    out.glyphs.emplace_back(c, pen);
    pen += g->advance;
  }
  max_x = std::max(max_x, pen);
  out.w = max_x - min_x;
  if (out.w == 0) return false;
  out.w += 2 * f.outline;
  out.h = max_y - min_y + 2 * f.outline;
  out.origin_x = -min_x + f.outline;
  out.origin_y = -min_y + f.outline;
  return true;
}

void SdlGlyphCache::Ink(TTF_Font* face, const SdlRunLayout& run, Uint8 alpha, std::uint8_t* plane,
                        int plane_w, int plane_h, int x, int y) {
  if (alpha == 0) alpha = 255;  // as SDL_ttf: no alpha means opaque
  for (const auto& [c, pen] : run.glyphs) {
    int gx = run.origin_x + pen - x, gy = run.origin_y - y;
    const SdlGlyph* g = Picture(face, c);
    if (!g || g->coverage.empty()) continue;
    int left = gx + g->left, top = gy + g->top;
    int sx0 = std::max(0, -left), sx1 = std::min(g->w, plane_w - left);
    int sy0 = std::max(0, -top), sy1 = std::min(g->h, plane_h - top);
    for (int sy = sy0; sy < sy1; ++sy) {
      const std::uint8_t* src = g->coverage.data() + static_cast<size_t>(sy) * g->w;
      std::uint8_t* dst = plane + static_cast<size_t>(top + sy) * plane_w + left;
      if (alpha == 255) {
        for (int sx = sx0; sx < sx1; ++sx) dst[sx] |= src[sx];
      } else {
        for (int sx = sx0; sx < sx1; ++sx) dst[sx] |= Scale(src[sx], alpha);
      }
    }
  }
}
