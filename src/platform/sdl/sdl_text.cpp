#include "platform/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/tree/rich_text.h"

namespace {

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Source-over of one straight-alpha ARGB pixel onto another.
inline Uint32 Over(Uint32 sp, Uint32 dp) {
  Uint32 sa = sp >> 24;
  Uint32 da = dp >> 24;
  if (sa == 255 || da == 0) return sp;
  // out = s·sa + d·da·(1 − sa), in 0…255² units
  Uint32 keep = da * (255 - sa);
  Uint32 out_a = sa * 255 + keep;
  Uint32 result = ((out_a + 127) / 255) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    Uint32 sc = (sp >> shift) & 0xFF;
    Uint32 dc = (dp >> shift) & 0xFF;
    Uint32 c = (sc * sa * 255 + dc * keep + out_a / 2) / out_a;
    result |= std::min<Uint32>(c, 255) << shift;
  }
  return result;
}

Uint32* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

// Source-over of src onto dst at (x, y), both ARGB8888 with straight alpha. The pieces of a line lie
// side by side; this keeps the edges of touching glyphs that a plain copy would cut.
void Composite(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  for (int sy = 0; sy < src->h; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    const Uint32* s = Row(src, sy);
    Uint32* d = Row(dst, dy);
    for (int sx = 0; sx < src->w; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= dst->w || (s[sx] >> 24) == 0) continue;
      d[dx] = Over(s[sx], d[dx]);
    }
  }
}

// A run that our glyph cache cannot lay out as SDL_ttf would (see SdlGlyphCache::Simple), drawn by
// SDL_ttf itself in one colour; bold lays the regular glyphs over their outline, which thickens every stroke
// without moving the next character.
SDL_Surface* DrawRun(SdlFonts& fonts, const std::string& text, int size, bool bold, bool italic,
                     SDL_Color fg) {
  TTF_Font* face = fonts.Get(size, 0, italic);
  if (!face) return nullptr;
  SDL_Surface* fill = sdlfront::ToArgb(TTF_RenderUTF8_Blended(face, text.c_str(), fg));
  if (!fill || !bold) return fill;
  int outline = SdlFonts::BoldOutline(size);
  TTF_Font* traced = fonts.Get(size, outline, italic);
  SDL_Surface* wide = traced ? sdlfront::ToArgb(TTF_RenderUTF8_Blended(traced, text.c_str(), fg)) : nullptr;
  if (!wide) return fill;
  Composite(wide, fill, outline, outline);
  SDL_FreeSurface(fill);
  return wide;
}

// The size of the picture DrawRun makes, without drawing it: SDL_ttf makes its pictures exactly as big
// as TTF_SizeUTF8 says. False when nothing would be drawn.
bool MeasureRunWithTtf(SdlFonts& fonts, const std::string& text, SdlTextPiece& piece) {
  TTF_Font* face = fonts.Get(piece.size, 0, piece.italic);
  if (!face || TTF_SizeUTF8(face, text.c_str(), &piece.w, &piece.h) != 0 || piece.w <= 0) return false;
  piece.offset = 0;
  if (!piece.bold) return true;
  int outline = SdlFonts::BoldOutline(piece.size);
  TTF_Font* traced = fonts.Get(piece.size, outline, piece.italic);
  int w = 0, h = 0;
  if (!traced || TTF_SizeUTF8(traced, text.c_str(), &w, &h) != 0 || w <= 0) return true;  // drawn thin
  piece.w = w;
  piece.h = h;
  piece.offset = outline;
  return true;
}

// Whether the glyph cache draws the run. SDL_ttf slants italic glyphs past their boxes, and a lone
// glyph's picture is cut at other edges than the same glyph's in a run: italic stays SDL_ttf's.
bool Ours(SdlFonts& fonts, const SdlTextPiece& piece, std::u32string_view chars) {
  return !piece.italic && fonts.glyphs().Simple(chars);
}

// The same from the glyph cache, which keeps every glyph of the page where SDL_ttf keeps 256.
bool MeasureRun(SdlFonts& fonts, const std::string& text, SdlTextPiece& piece) {
  std::u32string chars = utf8::Decode(text);
  if (!Ours(fonts, piece, chars)) return MeasureRunWithTtf(fonts, text, piece);
  TTF_Font* face = fonts.Get(piece.size, 0, piece.italic);
  SdlRunLayout run;
  if (!face || !fonts.glyphs().Layout(face, chars, run)) return false;
  piece.w = run.w;
  piece.h = run.h;
  piece.offset = 0;
  if (!piece.bold) return true;
  int outline = SdlFonts::BoldOutline(piece.size);
  TTF_Font* traced = fonts.Get(piece.size, outline, piece.italic);
  if (!traced || !fonts.glyphs().Layout(traced, chars, run)) return true;  // drawn thin
  piece.w = run.w;
  piece.h = run.h;
  piece.offset = outline;
  return true;
}

// Where a run's picture meets the tile, in the tile's pixels.
struct Overlap {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
};

bool Meet(const Overlap& a, const Overlap& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// A bold run's fill laid over its outline, in alpha alone: both are the run's one colour.
void OverAlpha(const std::vector<std::uint8_t>& fill, std::vector<std::uint8_t>& wide) {
  for (size_t i = 0; i < wide.size(); ++i) {
    Uint32 sa = fill[i], da = wide[i];
    if (sa == 0) continue;
    wide[i] = static_cast<std::uint8_t>(sa == 255 || da == 0 ? sa : (sa * 255 + da * (255 - sa) + 127) / 255);
  }
}

// Draws the piece's part inside the tile from cached glyphs, as DrawRun and Composite would: the run's
// coverage is laid out where SDL_ttf lays it, then composited in the run's colour. False when the run
// is one for SDL_ttf to draw. blank: no other run has drawn inside the overlap.
bool InkPiece(SdlFonts& fonts, const std::string& text, const SdlTextPiece& p, SDL_Surface* tile,
              const Overlap& o, bool blank, int left, int top) {
  std::u32string chars = utf8::Decode(text);
  if (!Ours(fonts, p, chars)) return false;
  SdlGlyphCache& glyphs = fonts.glyphs();
  // The overlap's corner in the run picture's own pixels.
  int rx = left + o.x0 - p.x, ry = top + o.y0 - p.y;
  std::vector<std::uint8_t> alpha(static_cast<size_t>(o.w()) * o.h(), 0);
  SdlRunLayout run;
  TTF_Font* face = fonts.Get(p.size, 0, p.italic);
  if (face && glyphs.Layout(face, chars, run))
    glyphs.Ink(face, run, p.rgba[3], alpha.data(), o.w(), o.h(), rx - p.offset, ry - p.offset);
  if (p.offset > 0) {
    TTF_Font* traced = fonts.Get(p.size, p.offset, p.italic);
    std::vector<std::uint8_t> wide(alpha.size(), 0);
    if (traced && glyphs.Layout(traced, chars, run))
      glyphs.Ink(traced, run, p.rgba[3], wide.data(), o.w(), o.h(), rx, ry);
    OverAlpha(alpha, wide);
    alpha.swap(wide);
  }
  Uint32 rgb = (Uint32{p.rgba[0]} << 16) | (Uint32{p.rgba[1]} << 8) | p.rgba[2];
  if (blank) {
    // Nothing under the run yet (the common case): its pixels are the tile's.
    for (int y = 0; y < o.h(); ++y) {
      const std::uint8_t* a = alpha.data() + static_cast<size_t>(y) * o.w();
      Uint32* d = Row(tile, o.y0 + y) + o.x0;
      for (int x = 0; x < o.w(); ++x) d[x] = a[x] ? rgb | (Uint32{a[x]} << 24) : 0;
    }
    return true;
  }
  for (int y = 0; y < o.h(); ++y) {
    const std::uint8_t* a = alpha.data() + static_cast<size_t>(y) * o.w();
    Uint32* d = Row(tile, o.y0 + y) + o.x0;
    for (int x = 0; x < o.w(); ++x) {
      if (a[x]) d[x] = Over(rgb | (Uint32{a[x]} << 24), d[x]);
    }
  }
  return true;
}

struct PieceOut {
  SdlTextPiece piece;
  int ascent = 0;
  float pen = 0;  // from the line's left, then from the block's
};

struct LineOut {
  std::vector<PieceOut> pieces;
  float width = 0, top = 0, height = 0, baseline = 0;
};

// The lines as SDL_ttf draws them, in block coordinates: x from the left of the widest line (before
// alignment), y down from the first line's top.
std::vector<LineOut> ShapeLines(SdlFonts& fonts, const Text& text, int pixel_size) {
  float per_unit = pixel_size / text.DrawnFontSize();
  const std::vector<TextLine>& laid_out = text.Lines();
  std::vector<LineOut> lines;
  lines.reserve(laid_out.size());
  float y = 0;
  for (size_t l = 0; l < laid_out.size(); ++l) {
    const TextLine& line = laid_out[l];
    LineOut out;
    out.top = y;
    out.height = line.height * per_unit;
    int ascent = 0, descent = 0;
    for (size_t r = 0; r < line.pieces.size(); ++r) {
      const TextRun& run = line.pieces[r];
      if (run.text.empty()) continue;
      PieceOut p;
      p.piece.line = l;
      p.piece.run = r;
      p.piece.size = static_cast<int>(std::lround(run.size.value_or(text.DrawnFontSize()) * per_unit));
      p.piece.bold = run.bold || text.bold;
      p.piece.italic = run.italic;
      Color c = run.color.value_or(Color{text.color.r, text.color.g, text.color.b, 1});
      const std::uint8_t rgba[4] = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
      std::copy_n(rgba, 4, p.piece.rgba);
      if (!MeasureRun(fonts, run.text, p.piece)) continue;
      TTF_Font* face = fonts.Get(p.piece.size);
      p.ascent = TTF_FontAscent(face);
      p.pen = out.width;
      out.width += p.piece.w - 2 * p.piece.offset;
      ascent = std::max(ascent, p.ascent);
      descent = std::max(descent, -TTF_FontDescent(face));
      out.pieces.push_back(p);
    }
    if (ascent + descent == 0) {  // an empty line is as tall as the text's own face
      TTF_Font* face = fonts.Get(pixel_size);
      ascent = face ? TTF_FontAscent(face) : 0;
      descent = face ? -TTF_FontDescent(face) : 0;
    }
    // Glyphs sit on one baseline, the line's box centred on the tallest face.
    out.baseline = std::round(out.top + (out.height - (ascent + descent)) / 2 + ascent);
    y += out.height;
    lines.push_back(std::move(out));
  }
  return lines;
}

// Aligns each line within the block, and sizes the picture to cover every pixel drawn, which may reach
// outside the lines' boxes.
SdlTextBox PlaceLines(TextAlign align, std::vector<LineOut>& lines, int pixel_size) {
  SdlTextBox box;
  float widest = 0;
  for (const LineOut& line : lines) widest = std::max(widest, line.width);
  box.block_w = std::ceil(widest);
  box.block_h = lines.empty() ? 0 : lines.back().top + lines.back().height;
  float ax = 0, ay = 0;
  TextAlignFractions(align, ax, ay);
  float x0 = 0, y0 = 0, x1 = box.block_w, y1 = box.block_h;
  for (LineOut& line : lines) {
    float left = std::round((box.block_w - line.width) * ax);
    for (PieceOut& p : line.pieces) {
      p.pen += left;
      x0 = std::min(x0, p.pen - p.piece.offset);
      x1 = std::max(x1, p.pen - p.piece.offset + p.piece.w);
      y0 = std::min(y0, line.baseline - p.ascent - p.piece.offset);
      y1 = std::max(y1, line.baseline - p.ascent - p.piece.offset + p.piece.h);
    }
  }
  const LineOut* last = lines.empty() ? nullptr : &lines.back();
  box.caret_x = last ? std::round((box.block_w - last->width) * ax) + last->width : box.block_w * ax;
  box.caret_top = last ? last->top : 0;
  box.caret_h = last ? last->height : static_cast<float>(pixel_size);
  box.pad_left = -x0;
  box.pad_top = -y0;
  box.tex_w = static_cast<int>(std::ceil(x1 - x0));
  box.tex_h = static_cast<int>(std::ceil(y1 - y0));
  return box;
}

}  // namespace

SdlTextShape ShapeText(SdlFonts& fonts, const Text& text, int pixel_size) {
  std::vector<LineOut> lines = ShapeLines(fonts, text, pixel_size);
  SdlTextShape shape;
  shape.box = PlaceLines(text.align, lines, pixel_size);
  for (const LineOut& line : lines) {
    for (const PieceOut& p : line.pieces) {
      SdlTextPiece piece = p.piece;
      piece.x = static_cast<int>(p.pen - piece.offset + shape.box.pad_left);
      piece.y = static_cast<int>(line.baseline - p.ascent - piece.offset + shape.box.pad_top);
      shape.pieces.push_back(piece);
    }
  }
  return shape;
}

SDL_Surface* DrawTextTile(SdlFonts& fonts, const Text& text, const SdlTextShape& shape, int left, int top,
                          int w, int h) {
  w = std::min(w, shape.box.tex_w - left);
  h = std::min(h, shape.box.tex_h - top);
  if (w <= 0 || h <= 0) return nullptr;
  const std::vector<TextLine>& lines = text.Lines();
  SDL_Surface* tile = nullptr;
  std::vector<Overlap> drawn;  // a run drawn where none was is copied, not composited
  for (const SdlTextPiece& p : shape.pieces) {
    Overlap o{std::max(p.x - left, 0), std::max(p.y - top, 0), std::min(p.x + p.w - left, w),
              std::min(p.y + p.h - top, h)};
    if (o.w() <= 0 || o.h() <= 0) continue;
    if (p.line >= lines.size() || p.run >= lines[p.line].pieces.size()) continue;
    const std::string& words = lines[p.line].pieces[p.run].text;
    if (!tile) tile = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!tile) return nullptr;
    bool blank = std::none_of(drawn.begin(), drawn.end(), [&](const Overlap& d) { return Meet(d, o); });
    drawn.push_back(o);
    if (InkPiece(fonts, words, p, tile, o, blank, left, top)) continue;
    SDL_Color fg{p.rgba[0], p.rgba[1], p.rgba[2], p.rgba[3]};
    SDL_Surface* run = DrawRun(fonts, words, p.size, p.bold, p.italic, fg);
    if (!run) continue;
    Composite(tile, run, p.x - left, p.y - top);
    SDL_FreeSurface(run);
  }
  return tile;
}
