/*
 * Blends, copies and fills rows of premultiplied pixels. Blend and Fill send each row through the
 * SSE2 loop where it is compiled in, and that loop hands the last 0 to 3 pixels to the plain one.
 * Both loops therefore have to round and saturate alike, or the right edge of a picture would
 * differ from the rest.
 */
#include "platform/sdl/sdl_blend.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define CARTLINE_BLEND_SSE2 1
#endif

namespace sdlblend {

namespace {

// x / 255 rounded down, exactly, for every x up to 255 × 255 (as SDL's blend divides).
constexpr std::uint32_t Div255(std::uint32_t x) {
  // For 65025 the sum is 65025 + 1 + 254 = 65280, and the shift gives 255. That sum still fits in
  // 16 bits, which Scale relies on.
  return (x + 1 + (x >> 8)) >> 8;
}

// Alpha is scaled along with the colour, so the pixel stays premultiplied: a channel of 200 at
// fade 128 becomes 100.
std::uint32_t FadePixel(std::uint32_t s, std::uint32_t fade) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= Div255(((s >> shift) & 0xFF) * fade) << shift;
  return out;
}

std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d) {
  std::uint32_t keep = 255 - (s >> 24);
  if (keep == 0) return s;
  if (keep == 255) return d;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // With source alpha 128, keep is 127: a source channel of 100 over 200 gives 100 + 99 = 199.
    std::uint32_t c = ((s >> shift) & 0xFF) + Div255(((d >> shift) & 0xFF) * keep);
    // A colour no greater than its alpha cannot pass 255; for others the cap stops a carry into
    // the next channel.
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}

void BlendRow(const std::uint32_t* s, std::uint32_t* d, int w, std::uint32_t fade) {
  if (fade == 255) {
    for (int x = 0; x < w; ++x) d[x] = BlendPixel(s[x], d[x]);
  } else {
    for (int x = 0; x < w; ++x) d[x] = BlendPixel(FadePixel(s[x], fade), d[x]);
  }
}

#ifdef CARTLINE_BLEND_SSE2
// Two pixels' channels (16 bits each) times a factor each, divided by 255.
inline __m128i Scale(__m128i channels, __m128i by) {
  // The low 16 bits hold the whole product, at most 65025, and the logical shifts treat it as
  // unsigned.
  __m128i x = _mm_mullo_epi16(channels, by);
  x = _mm_add_epi16(x, _mm_add_epi16(_mm_set1_epi16(1), _mm_srli_epi16(x, 8)));
  return _mm_srli_epi16(x, 8);
}

void BlendRowSse2(const std::uint32_t* s, std::uint32_t* d, int w, std::uint32_t fade) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i faded = _mm_set1_epi16(static_cast<short>(fade));
  int x = 0;
  for (; x + 4 <= w; x += 4) {
    __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    if (fade != 255) {
      src = _mm_packus_epi16(Scale(_mm_unpacklo_epi8(src, zero), faded),
                             Scale(_mm_unpackhi_epi8(src, zero), faded));
    }
    // Four see-through pixels leave the screen as it is; four opaque ones replace it.
    __m128i a = _mm_and_si128(src, alpha);
    // Tested after the fade, so opaque pixels that are faded take the full sum below.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), src);
      continue;
    }
    __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    // 255 − alpha of each pixel, in all four of its 16-bit channels.
    __m128i keep = _mm_xor_si128(_mm_srli_epi32(src, 24), _mm_set1_epi32(0xFF));
    // Alpha 0x80 gives keep 0x7F, here doubled to 0x007F007F; unpacking keep with itself then
    // covers all four channels.
    keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
    __m128i lo = Scale(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi32(keep, keep));
    __m128i hi = Scale(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi32(keep, keep));
    // The saturating add caps at 255 as BlendPixel does.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_adds_epu8(src, _mm_packus_epi16(lo, hi)));
  }
  BlendRow(s + x, d + x, w - x, fade);
}
#endif

void BlendAny(const std::uint32_t* s, std::uint32_t* d, int w, std::uint32_t fade) {
#ifdef CARTLINE_BLEND_SSE2
  BlendRowSse2(s, d, w, fade);
#else
  BlendRow(s, d, w, fade);
#endif
}

}  // namespace

// For example 0x80FF8000 becomes 0x80804000: red 255 × 128 / 255 = 128, green 128 × 128 / 255 =
// 64. The loop stops before the alpha byte, which is kept as it is.
std::uint32_t Premultiply(std::uint32_t argb) {
  std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  std::uint32_t out = a << 24;
  for (int shift = 0; shift < 24; shift += 8) out |= Div255(((argb >> shift) & 0xFF) * a) << shift;
  return out;
}

void BlendPlain(ConstPixels src, Pixels dst, int w, int h, std::uint8_t fade) {
  for (int y = 0; y < h; ++y) BlendRow(src.data + y * src.pitch, dst.data + y * dst.pitch, w, fade);
}

void Blend(ConstPixels src, Pixels dst, int w, int h, std::uint8_t fade) {
  if (fade == 0) return;
  for (int y = 0; y < h; ++y) BlendAny(src.data + y * src.pitch, dst.data + y * dst.pitch, w, fade);
}

// Uses memcpy, so the two blocks must not overlap.
void Copy(ConstPixels src, Pixels dst, int w, int h) {
  for (int y = 0; y < h; ++y)
    std::memcpy(dst.data + y * dst.pitch, src.data + y * src.pitch, static_cast<size_t>(w) * 4);
}

void Fill(Pixels dst, int w, int h, std::uint32_t colour) {
  // Has to come before the row is made: a negative width cast to size_t would ask for an enormous
  // vector.
  if (w <= 0) return;
  if ((colour >> 24) == 255) {
    for (int y = 0; y < h; ++y) std::fill_n(dst.data + y * dst.pitch, w, colour);
    return;
  }
  if ((colour >> 24) == 0) return;
  // A row of the colour, blended over each row.
  std::vector<std::uint32_t> row(static_cast<size_t>(w), colour);
  for (int y = 0; y < h; ++y) BlendAny(row.data(), dst.data + y * dst.pitch, w, 255);
}

}  // namespace sdlblend
