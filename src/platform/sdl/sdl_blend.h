#pragma once
// Our own blending of ready-made pictures into the software renderer's surface. SDL's software blitter
// blends a picture with an alpha channel one channel at a time in plain C, which is most of a busy
// frame; these loops do four pixels at once with SSE2 where the processor has it (every x86_64) and
// the same sums one pixel at a time elsewhere (a phone's ARM), and copy opaque rows as they are.
//
// Pixels are 32-bit ARGB (SDL_PIXELFORMAT_ARGB8888) with the colour premultiplied by its alpha, so a
// pixel over the screen is src + dst × (255 − alpha) / 255 in every channel, alpha included; that is
// the sum SDL's own blend makes with the colour not yet multiplied.
#include <cstdint>

namespace sdlblend {

// A block of pixels: rows of w pixels, pitch pixels apart.
struct Pixels {
  std::uint32_t* data = nullptr;
  int pitch = 0;
};
struct ConstPixels {
  const std::uint32_t* data = nullptr;
  int pitch = 0;
};

// The colour of a straight (not premultiplied) ARGB pixel multiplied by its alpha.
std::uint32_t Premultiply(std::uint32_t argb);

// Blends w × h premultiplied pixels over the destination, faded by fade / 255 first.
void Blend(ConstPixels src, Pixels dst, int w, int h, std::uint8_t fade = 255);
// Puts w × h pixels in place of the destination's.
void Copy(ConstPixels src, Pixels dst, int w, int h);
// Blends one premultiplied colour over w × h pixels (puts it there when opaque).
void Fill(Pixels dst, int w, int h, std::uint32_t colour);
// The portable loop, also used for the last pixels of a row; for tests to compare against.
void BlendPlain(ConstPixels src, Pixels dst, int w, int h, std::uint8_t fade = 255);

}  // namespace sdlblend
