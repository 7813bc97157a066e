#pragma once
// Our own glyph cache over SDL_ttf. SDL_ttf keeps 256 glyphs per face, and a page of Chinese text has far
// more distinct characters than that: every measure and every draw of it loaded and rasterised each one
// again. Here every face's glyphs keep their metrics for good and their pictures (coverage only, drawn
// once in white) up to a budget in bytes, the least recently drawn going first. Runs are measured and
// drawn from them exactly as SDL_ttf lays out a run of simple text: the same pen positions, picture
// sizes and overlaps, so a run drawn here is the run SDL_ttf draws.
#include <SDL_pixels.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

struct SdlGlyph {
  bool ok = false;  // the face has the glyph's metrics
  // As TTF_GlyphMetrics32 gives them: the outline's box and how far the pen moves.
  int min_x = 0, max_x = 0, min_y = 0, max_y = 0, advance = 0;
  bool drawn = false;  // the picture below is loaded
  // The picture's inked part, from the pen's whole pixel and the top of the face's line box.
  int left = 0, top = 0, w = 0, h = 0;
  std::vector<std::uint8_t> coverage;  // w × h, 0 … 255
  std::list<std::uint64_t>::iterator recent;
};

// A run as SDL_ttf lays it out: the size of its picture, where the pen starts and the line box's top lie
// in it, and each glyph's pen position (whole pixels, from the start).
struct SdlRunLayout {
  int w = 0, h = 0;
  int origin_x = 0, origin_y = 0;
  std::vector<std::pair<char32_t, int>> glyphs;
};

class SdlGlyphCache {
 public:
  // probe: a large face of the font, where any kerning between two characters shows as a whole pixel.
  explicit SdlGlyphCache(std::function<TTF_Font*()> probe, size_t picture_budget = size_t{32} << 20)
      : probe_(std::move(probe)), budget_(picture_budget) {}
  SdlGlyphCache(const SdlGlyphCache&) = delete;
  SdlGlyphCache& operator=(const SdlGlyphCache&) = delete;

  // Null when the face has no such glyph's metrics. The reference lasts until the next call.
  const SdlGlyph* Metrics(TTF_Font* face, char32_t c);
  // The same with its picture loaded.
  const SdlGlyph* Picture(TTF_Font* face, char32_t c);

  // Whether our layout is SDL_ttf's for this text: characters that its shaper would reorder, join or
  // drop (marks, controls, complex scripts), and pairs that the font kerns or joins (its positioning
  // and ligature tables, which SDL_ttf's shaper applies whatever its kerning switch says), are left
  // to SDL_ttf.
  bool Simple(std::u32string_view text);
  // TTF_SizeUTF8's picture for a simple text; false when nothing would be drawn (SDL_ttf gives no
  // picture for a zero width).
  bool Layout(TTF_Font* face, std::u32string_view text, SdlRunLayout& out);
  // Lays the run's glyph pictures into an alpha plane of plane_w × plane_h pixels whose top-left is the
  // run picture's (x, y), as SDL_ttf's blended rendering does in colour fg: each glyph's coverage
  // scaled by fg's alpha, overlaps OR'ed together.
  void Ink(TTF_Font* face, const SdlRunLayout& run, Uint8 alpha, std::uint8_t* plane, int plane_w,
           int plane_h, int x, int y);

  size_t picture_bytes() const { return bytes_; }
  size_t pictures() const { return recent_.size(); }

 private:
  struct Face {
    std::uint32_t id = 0;
    int ascent = 0, height = 0, outline = 0;
  };
  const Face& FaceOf(TTF_Font* face);
  SdlGlyph* Find(TTF_Font* face, char32_t c);
  void Draw(TTF_Font* face, char32_t c, SdlGlyph& g);
  void Trim();
  bool Kerned(char32_t a, char32_t b);

  std::function<TTF_Font*()> probe_;
  std::unordered_map<std::uint64_t, bool> kerned_;  // pairs of characters, for the whole font
  size_t budget_;
  size_t bytes_ = 0;
  std::unordered_map<TTF_Font*, std::uint32_t> face_ids_;
  std::vector<Face> faces_;
  TTF_Font* last_face_ = nullptr;  // a run asks for one face many times over
  std::uint32_t last_id_ = 0;
  std::unordered_map<std::uint64_t, SdlGlyph> glyphs_;  // face id << 32 | code point
  std::list<std::uint64_t> recent_;                     // glyphs with pictures, most recently drawn first
};
