#include "platform/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Source-over of src onto dst at (x, y), both ARGB8888 with straight alpha. The pieces of a line lie
// side by side; this keeps the edges of touching glyphs that a plain copy would cut.
void Composite(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  for (int sy = 0; sy < src->h; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
    for (int sx = 0; sx < src->w; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= dst->w) continue;
      Uint32 sp = s[sx];
      Uint32 sa = sp >> 24;
      if (sa == 0) continue;
      Uint32 dp = d[dx];
      Uint32 da = dp >> 24;
      if (sa == 255 || da == 0) {
        d[dx] = sp;
        continue;
      }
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
      d[dx] = result;
    }
  }
}

// One run of a line as SDL_ttf drew it, placed at its pen position; a bold run's picture reaches a few
// pixels beyond its advance on every side (offset).
struct Piece {
  SDL_Surface* surface = nullptr;
  int ascent = 0;
  float pen = 0;
  int offset = 0;
};

struct LineOut {
  std::vector<Piece> pieces;
  float width = 0, top = 0, height = 0, baseline = 0;
};

// A run in one colour; bold lays the regular glyphs over their outline, which thickens every stroke
// without moving the next character.
SDL_Surface* DrawRun(SdlFonts& fonts, const std::string& text, int size, bool bold, bool italic, SDL_Color fg,
                     int& offset) {
  offset = 0;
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
  offset = outline;
  return wide;
}

// The lines as SDL_ttf draws them, in block coordinates: x from the left of the widest line (before
// alignment), y down from the first line's top.
std::vector<LineOut> ShapeLines(SdlFonts& fonts, const Text& text, int pixel_size) {
  float per_unit = pixel_size / text.font_size;
  std::vector<LineOut> lines;
  float y = 0;
  for (const TextLine& line : text.Lines()) {
    LineOut out;
    out.top = y;
    out.height = line.height * per_unit;
    int ascent = 0, descent = 0;
    for (const TextRun& run : line.pieces) {
      if (run.text.empty()) continue;
      int size = static_cast<int>(std::lround(run.size.value_or(text.font_size) * per_unit));
      Color c = run.color.value_or(Color{text.color.r, text.color.g, text.color.b, 1});
      SDL_Color fg{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
      Piece piece;
      piece.surface = DrawRun(fonts, run.text, size, run.bold || text.bold, run.italic, fg, piece.offset);
      if (!piece.surface) continue;
      TTF_Font* face = fonts.Get(size);
      piece.ascent = TTF_FontAscent(face);
      piece.pen = out.width;
      out.width += piece.surface->w - 2 * piece.offset;
      ascent = std::max(ascent, piece.ascent);
      descent = std::max(descent, -TTF_FontDescent(face));
      out.pieces.push_back(piece);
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

// Aligns each line within the block, and sizes the texture to cover every pixel drawn, which may
// reach outside the lines' boxes.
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
    for (Piece& p : line.pieces) {
      p.pen += left;
      x0 = std::min(x0, p.pen - p.offset);
      x1 = std::max(x1, p.pen - p.offset + p.surface->w);
      y0 = std::min(y0, line.baseline - p.ascent - p.offset);
      y1 = std::max(y1, line.baseline - p.ascent - p.offset + p.surface->h);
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

SDL_Surface* DrawTextBlock(SdlFonts& fonts, const Text& text, int pixel_size, SdlTextBox& box) {
  std::vector<LineOut> lines = ShapeLines(fonts, text, pixel_size);
  box = PlaceLines(text.align, lines, pixel_size);
  bool any = std::any_of(lines.begin(), lines.end(), [](const LineOut& l) { return !l.pieces.empty(); });
  SDL_Surface* block =
      any && box.tex_w > 0 && box.tex_h > 0
          ? SDL_CreateRGBSurfaceWithFormat(0, box.tex_w, box.tex_h, 32, SDL_PIXELFORMAT_ARGB8888)
          : nullptr;
  for (LineOut& line : lines) {
    for (Piece& p : line.pieces) {
      if (block) {
        Composite(block, p.surface, static_cast<int>(p.pen - p.offset + box.pad_left),
                  static_cast<int>(line.baseline - p.ascent - p.offset + box.pad_top));
      }
      SDL_FreeSurface(p.surface);
    }
  }
  return block;
}
