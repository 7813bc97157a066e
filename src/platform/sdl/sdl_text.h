#pragma once
// A text drawn into pictures: the engine's lines (Text::Lines) as SDL_ttf draws them, each run in its
// colour, size, weight and slant, on one baseline per line, aligned within the block. Shaping says where
// every run lands without drawing any; any rectangle of the picture (a tile) is then drawn on its own,
// so that a very tall text becomes several textures, each under the renderer's limit, and a tile that
// is not on screen is never drawn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_fonts.h"
#include "platform/tree/widgets.h"

struct SDL_Surface;

// Where the picture lies around the text's lines, in its own pixels.
struct SdlTextBox {
  int tex_w = 0, tex_h = 0;
  // The lines' boxes: as wide as the widest line, from the first line's top to the last one's bottom;
  // the picture reaches pad_left and pad_top beyond them (bold, tall glyphs).
  float block_w = 0, block_h = 0;
  float pad_left = 0, pad_top = 0;
  // The end of the last line, where the caret goes, from the block's top-left.
  float caret_x = 0, caret_top = 0, caret_h = 0;
};

// One run of one line as SDL_ttf will draw it: its picture's place and size in the text's picture.
struct SdlTextPiece {
  size_t line = 0, run = 0;  // in Text::Lines()
  int x = 0, y = 0, w = 0, h = 0;
  int size = 0;    // pixels
  int offset = 0;  // a bold run's picture reaches this far beyond its advance on every side
  bool bold = false, italic = false;
  std::uint8_t rgba[4] = {0, 0, 0, 0};
};

struct SdlTextShape {
  SdlTextBox box;
  std::vector<SdlTextPiece> pieces;  // top to bottom
};

// The text's picture at a pixel size for its font size, measured, not drawn.
SdlTextShape ShapeText(SdlFonts& fonts, const Text& text, int pixel_size);
// The part of the picture from (left, top), w × h pixels (cut to the picture), as an ARGB8888 surface the
// caller frees; null when nothing shows there. The text must still have the lines it was shaped from.
SDL_Surface* DrawTextTile(SdlFonts& fonts, const Text& text, const SdlTextShape& shape, int left, int top,
                          int w, int h);

// An alignment as fractions: 0 left / top, 0.5 centre, 1 right / bottom.
inline void TextAlignFractions(TextAlign align, float& ax, float& ay) {
  int index = static_cast<int>(align);
  ax = (index % 3) * 0.5f;
  ay = (index / 3) * 0.5f;
}
