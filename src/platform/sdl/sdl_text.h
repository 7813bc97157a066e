#pragma once
// A text drawn once into a picture: the engine's lines (Text::Lines) as SDL_ttf draws them, each run in
// its colour, size, weight and slant, on one baseline per line, aligned within the block. The renderer
// turns the picture into a texture and keeps it.
#include "platform/sdl/sdl_fonts.h"
#include "platform/widgets.h"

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

// The text at a pixel size for its font size, as an ARGB8888 surface the caller frees; null when no
// character shows (the box still says where a caret goes).
SDL_Surface* DrawTextBlock(SdlFonts& fonts, const Text& text, int pixel_size, SdlTextBox& box);

// An alignment as fractions: 0 left / top, 0.5 centre, 1 right / bottom.
inline void TextAlignFractions(TextAlign align, float& ax, float& ay) {
  int index = static_cast<int>(align);
  ax = (index % 3) * 0.5f;
  ay = (index / 3) * 0.5f;
}
