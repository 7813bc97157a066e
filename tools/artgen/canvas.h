#pragma once
// A floating-point picture to draw on, and the colours painted into it.
// Pixels are kept premultiplied so that layers with soft edges composite without dark fringes;
// they become straight 8-bit RGBA only when written out.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace art {

// A colour with straight alpha, components 0..1 in sRGB.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

Color Hex(uint32_t rgb, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color WithAlpha(Color c, float alpha);
// Moves a colour toward white (t > 0) or black (t < 0) by |t|.
Color Tone(Color c, float t);
// Rotates the hue by `turns` (1 = a full circle) and scales the saturation.
Color Hue(Color c, float turns, float saturation = 1.0f);

enum class Blend {
  kOver,   // paint on top
  kAtop,   // paint only where something is already drawn, keeping its alpha
  kErase,  // cut a hole
};

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Straight colour of a pixel (transparent outside the canvas).
  Color At(int x, int y) const;
  // Bilinear sample in pixel coordinates (pixel centres at +0.5).
  Color Sample(float x, float y) const;

  // Paints `c` into one pixel with coverage `cov` (0..1).
  void Put(int x, int y, Color c, float cov, Blend mode = Blend::kOver);
  // Draws another canvas with its top-left corner at (dx, dy).
  void Draw(const Canvas& src, int dx, int dy, float opacity = 1.0f, Blend mode = Blend::kOver);
  // Draws only the part of a same-sized layer inside [x0, x1) × [y0, y1), in place.
  void DrawArea(const Canvas& layer, int x0, int y0, int x1, int y1, float opacity = 1.0f);
  void Fill(Color c);

  // Any size, bilinear (only for previews; game pictures are drawn at their size).
  Canvas Resized(int width, int height) const;
  // A nine-slice stretch of this picture to a new size, the way the game draws it.
  Canvas NineSliced(int width, int height, int left, int top, int right, int bottom) const;

  // Recolours every pixel through `f`, keeping coverage.
  template <typename F>
  void MapColors(F f) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        float* p = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
        if (p[3] <= 0) continue;
        Color c{p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
        Color d = f(c, x, y);
        p[0] = d.r * d.a;
        p[1] = d.g * d.a;
        p[2] = d.b * d.a;
        p[3] = d.a;
      }
  }

  // 8-bit straight RGBA rows, rounded.
  std::vector<uint8_t> Rgba8() const;
  bool IsOpaque() const;

 private:
  int width_;
  int height_;
  std::vector<float> px_;  // premultiplied r, g, b, a
};

// Writes RGBA (or RGB when fully opaque) PNG. Returns false on failure.
bool SavePng(const Canvas& canvas, const std::filesystem::path& path);

}  // namespace art
