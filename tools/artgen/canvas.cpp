/*
 * Paints on a floating-point RGBA canvas and writes it out as a PNG. Pixels lie row by row in one
 * array with colour already multiplied by alpha, while the Color values passed in and out are not
 * multiplied, so reads divide by alpha and writes multiply. Blending and resampling rely on that
 * form; Rgba8 turns it into plain 8-bit values, which SavePng packs and hands to libpng. The free
 * colour functions work on unmultiplied colours, and hue shifts go through a private HSV form.
 */
#include "canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Hue is counted in turns, so a full circle is 1, not 360. Alpha is not carried, which is why
// FromHsv takes it separately.
struct Hsv {
  float h, s, v;
};

Hsv ToHsv(Color c) {
  float mx = std::max({c.r, c.g, c.b});
  float mn = std::min({c.r, c.g, c.b});
  float d = mx - mn;
  float h = 0;
  // Greys have no hue: they keep 0 and avoid a division by almost nothing.
  if (d > 1e-6f) {
    // Adding 6 keeps reds that lean to blue positive: (1, 0, 0.5) gives -0.5 + 6 = 5.5, or 0.917
    // of a turn.
    if (mx == c.r)
      h = std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
    else if (mx == c.g)
      h = (c.b - c.r) / d + 2.0f;
    else
      h = (c.r - c.g) / d + 4.0f;
    h /= 6.0f;
  }
  return {h, mx > 0 ? d / mx : 0.0f, mx};
}

Color FromHsv(Hsv in, float alpha) {
  // Taking off the floor wraps hues outside 0..1: -0.25 becomes 0.75, which is 4.5, so sector 4
  // and halfway through it.
  float h = (in.h - std::floor(in.h)) * 6.0f;
  // A tiny negative hue can round up to exactly 6 here; the remainder brings it back to sector 0.
  int i = static_cast<int>(h) % 6;
  float f = h - std::floor(h);
  float p = in.v * (1 - in.s), q = in.v * (1 - in.s * f), t = in.v * (1 - in.s * (1 - f));
  switch (i) {
    case 0:
      return {in.v, t, p, alpha};
    case 1:
      return {q, in.v, p, alpha};
    case 2:
      return {p, in.v, t, alpha};
    case 3:
      return {p, q, in.v, alpha};
    case 4:
      return {t, p, in.v, alpha};
    default:
      return {in.v, p, q, alpha};
  }
}

}  // namespace

Color Hex(uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

// t is not limited: outside 0..1 the result runs past a or b.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color WithAlpha(Color c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

Color Tone(Color c, float t) {
  Color target = t >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
  return Mix(c, target, std::fabs(t));
}

// Saturation is a factor, so 0 gives grey. A grey stays as it is whatever the turn, its saturation
// being 0.
Color Hue(Color c, float turns, float saturation) {
  Hsv h = ToHsv(c);
  h.h += turns;
  h.s = Clamp01(h.s * saturation);
  return FromHsv(h, c.a);
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

Color Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const float* p = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
  if (p[3] <= 0) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

Color Canvas::Sample(float x, float y) const {
  // Interpolate premultiplied values, then un-premultiply.
  float fx = x - 0.5f, fy = y - 0.5f;
  // Floor rather than a plain cast, which would round -0.25 to 0 and make the weight negative.
  // Pixel centres lie at .5, so x = 2.5 reads pixel 2 alone.
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  float acc[4] = {0, 0, 0, 0};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      // Beyond the border the edge pixels repeat, unlike At, which returns transparent there. The
      // canvas needs at least one pixel.
      int sx = std::clamp(x0 + i, 0, width_ - 1), sy = std::clamp(y0 + j, 0, height_ - 1);
      float wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
      const float* p = &px_[(static_cast<size_t>(sy) * width_ + sx) * 4];
      for (int k = 0; k < 4; ++k) acc[k] += p[k] * wgt;
    }
  if (acc[3] <= 0) return {0, 0, 0, 0};
  return {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]};
}

void Canvas::Put(int x, int y, Color c, float cov, Blend mode) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || cov <= 0) return;
  float* p = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
  float a = Clamp01(c.a * cov);
  switch (mode) {
    case Blend::kOver:
      p[0] = c.r * a + p[0] * (1 - a);
      p[1] = c.g * a + p[1] * (1 - a);
      p[2] = c.b * a + p[2] * (1 - a);
      p[3] = a + p[3] * (1 - a);
      break;
    // Paints only where something is already there: the colour is scaled by the existing alpha,
    // which itself stays unchanged.
    case Blend::kAtop: {
      float da = p[3];
      p[0] = c.r * a * da + p[0] * (1 - a);
      p[1] = c.g * a * da + p[1] * (1 - a);
      p[2] = c.b * a * da + p[2] * (1 - a);
      break;
    }
    // The colour of c is ignored. All four values shrink together, so the pixel stays correctly
    // multiplied.
    case Blend::kErase:
      for (int k = 0; k < 4; ++k) p[k] *= (1 - a);
      break;
  }
}

void Canvas::Draw(const Canvas& src, int dx, int dy, float opacity, Blend mode) {
  for (int y = std::max(0, -dy); y < src.height_ && y + dy < height_; ++y)
    for (int x = std::max(0, -dx); x < src.width_ && x + dx < width_; ++x) {
      const float* p = &src.px_[(static_cast<size_t>(y) * src.width_ + x) * 4];
      if (p[3] <= 0) continue;
      // Both sides are already multiplied by alpha, so they blend directly, without the division
      // in At and the multiplication in Put.
      if (mode == Blend::kOver) {
        float* q = &px_[(static_cast<size_t>(y + dy) * width_ + x + dx) * 4];
        for (int k = 0; k < 4; ++k) q[k] = p[k] * opacity + q[k] * (1 - p[3] * opacity);
      } else {
        Put(x + dx, y + dy, src.At(x, y), opacity, mode);
      }
    }
}

// Both canvases use the same coordinates, and x1 and y1 are exclusive. The area is cut to what the
// two share.
void Canvas::DrawArea(const Canvas& layer, int x0, int y0, int x1, int y1, float opacity) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min({x1, width_, layer.width_});
  y1 = std::min({y1, height_, layer.height_});
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float* p = &layer.px_[(static_cast<size_t>(y) * layer.width_ + x) * 4];
      if (p[3] <= 0) continue;
      float* q = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
      for (int k = 0; k < 4; ++k) q[k] = p[k] * opacity + q[k] * (1 - p[3] * opacity);
    }
}

void Canvas::Fill(Color c) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r * c.a;
    px_[i + 1] = c.g * c.a;
    px_[i + 2] = c.b * c.a;
    px_[i + 3] = c.a;
  }
}

Canvas Canvas::Resized(int width, int height) const {
  Canvas out(width, height);
  float sx = static_cast<float>(width_) / width, sy = static_cast<float>(height_) / height;
  // Shrinking a lot: average a few bilinear taps so thumbnails do not shimmer.
  int taps = std::max(1, static_cast<int>(std::ceil(std::max(sx, sy))));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < taps; ++j)
        for (int i = 0; i < taps; ++i) {
          Color c = Sample((x + (i + 0.5f) / taps) * sx, (y + (j + 0.5f) / taps) * sy);
          // Multiplied by alpha again before averaging, so transparent taps add no colour.
          acc[0] += c.r * c.a;
          acc[1] += c.g * c.a;
          acc[2] += c.b * c.a;
          acc[3] += c.a;
        }
      float* o = &out.px_[(static_cast<size_t>(y) * width + x) * 4];
      for (int k = 0; k < 4; ++k) o[k] = acc[k] / (taps * taps);
    }
  return out;
}

Canvas Canvas::NineSliced(int width, int height, int left, int top, int right, int bottom) const {
  Canvas out(width, height);
  // Maps one output coordinate to the source along an axis: borders keep their size, the middle stretches.
  auto map = [](int o, int outSize, int srcSize, int lo, int hi) {
    float c = o + 0.5f;
    if (c < lo) return c;
    if (c >= outSize - hi) return srcSize - (outSize - c);
    // Cannot be zero here, since c lies between the two borders. With 10-pixel borders and width
    // 30 stretched to 100, c = 50.5 maps to 10 + 40.5 / 80 * 10, about 15.06.
    float mid = static_cast<float>(outSize - lo - hi), srcMid = static_cast<float>(srcSize - lo - hi);
    return lo + (c - lo) / mid * srcMid;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Color c = Sample(map(x, width, width_, left, right), map(y, height, height_, top, bottom));
      out.Put(x, y, c, 1.0f);
    }
  return out;
}

std::vector<uint8_t> Canvas::Rgba8() const {
  std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
  for (size_t i = 0; i < out.size(); i += 4) {
    float a = Clamp01(px_[i + 3]);
    uint8_t a8 = static_cast<uint8_t>(std::lround(a * 255));
    out[i + 3] = a8;
    for (int k = 0; k < 3; ++k) {
      float v = a8 ? Clamp01(px_[i + k] / std::max(a, 1e-6f)) : 0.0f;
      out[i + k] = static_cast<uint8_t>(std::lround(v * 255));
    }
  }
  return out;
}

bool Canvas::IsOpaque() const {
  // From 254.5 up, alpha rounds to 255 in Rgba8, so SavePng loses nothing by dropping the channel.
  for (size_t i = 3; i < px_.size(); i += 4)
    if (px_[i] < 254.5f / 255.0f) return false;
  return true;
}

bool SavePng(const Canvas& canvas, const std::filesystem::path& path) {
  std::vector<uint8_t> rgba = canvas.Rgba8();
  bool opaque = canvas.IsOpaque();
  int channels = opaque ? 3 : 4;
  std::vector<uint8_t> rows(static_cast<size_t>(canvas.width()) * canvas.height() * channels);
  for (size_t i = 0, o = 0; i < rgba.size(); i += 4)
    for (int k = 0; k < channels; ++k) rows[o++] = rgba[i + k];

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // On an error libpng jumps back to this setjmp. Both vectors are built before it, so the jump
  // skips no destructor.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, canvas.width(), canvas.height(), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  for (int y = 0; y < canvas.height(); ++y)
    png_write_row(png, &rows[static_cast<size_t>(y) * canvas.width() * channels]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may show only here.
  return std::fclose(f) == 0;
}

}  // namespace art
