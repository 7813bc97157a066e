#pragma once
// Ready-made copies of pictures at the size and tint they are drawn with, for the software renderer.
// SDL's software renderer scales a picture through a temporary surface on every copy and modulates its
// colour in its slowest blitter, so a road of 200 tinted carts spends the whole frame there; drawn from a
// copy made once at the right size and tint, each cart is a plain blit (clipped, for a fill).
//
// A copy is made the second time the same piece of a picture is asked for at the same size and tint: a
// popping window asks for a new size on every frame and would only churn the cache. The copies stay
// within a budget of bytes; the least recently used go first, but never one asked for in the current
// frame (its drawing call may still be waiting), so a frame that needs more than the budget draws the
// rest the slow way instead of evicting what it is about to draw. Copies not asked for in a while are
// dropped by DropUnusedBefore. The copies are made by the SDL renderer itself, so they hold exactly the
// pixels SDL's own scaled, tinted copy would blend.
//
// Each copy also knows where its pixels are: it is drawn as a few parts, its see-through margins left
// out and its solid bands copied without blending (a panel's middle, the foot of a mountain), which
// puts the same pixels on the screen for less work. A copy with nothing to show has no parts.
//
// A renderer that blends into its surface itself keeps the copies as pixels in memory (premultiplied,
// for sdlblend) instead of as textures.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

class SdlPictureCache {
 public:
  // What to draw: a piece of a texture (x, y, w, h in its pixels) at w × h screen pixels, colour and
  // alpha multiplied by rgba.
  struct Request {
    SDL_Texture* source = nullptr;
    std::array<int, 4> piece{0, 0, 0, 0};
    int w = 0, h = 0;
    std::array<std::uint8_t, 4> rgba{255, 255, 255, 255};
  };

  // A rectangle of a copy (in its pixels) and whether every pixel of it is opaque.
  struct Part {
    int x = 0, y = 0, w = 0, h = 0;
    bool opaque = false;
  };
  struct Copy {
    SDL_Texture* texture = nullptr;     // kept as a texture
    std::vector<std::uint32_t> pixels;  // kept as pixels: w × h, premultiplied ARGB, row by row
    int w = 0, h = 0;
    std::vector<Part> parts;
  };
  enum class Keep : std::uint8_t { Textures, Pixels };
  // More parts than this cost more in calls than they save in pixels.
  static constexpr size_t kMostParts = 6;

  SdlPictureCache(SDL_Renderer* renderer, size_t budget_bytes, Keep keep = Keep::Textures);
  ~SdlPictureCache();
  SdlPictureCache(const SdlPictureCache&) = delete;
  SdlPictureCache& operator=(const SdlPictureCache&) = delete;

  // Whether a request differs from a plain copy of its piece (a copy would save anything).
  static bool Transforms(const Request& r);
  // The parts of a w × h picture in ARGB8888, row by row.
  static std::vector<Part> FindParts(const std::vector<std::uint32_t>& pixels, int w, int h);
  // The copy for the request, whose parts are drawn unscaled and untinted at their place in the w × h
  // rectangle; null when there is none (yet): draw the piece itself. frame is the caller's frame number.
  // The copy stays valid until the next call.
  const Copy* Find(const Request& r, std::uint64_t frame);
  // The source texture is about to be destroyed: its copies go, and a later texture at the same
  // address starts afresh.
  void Forget(SDL_Texture* source);
  // Copies and first requests last asked for before this frame go.
  void DropUnusedBefore(std::uint64_t frame);
  void Clear();

  size_t budget() const { return budget_; }
  size_t bytes() const { return bytes_; }
  size_t copies() const { return copies_.size(); }
  // How many copies were made so far.
  std::uint64_t made() const { return made_; }

 private:
  struct Key {
    SDL_Texture* source;
    std::array<int, 4> piece;
    int w, h;
    std::array<std::uint8_t, 4> rgba;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Copy copy;
    size_t bytes = 0;
    std::uint64_t last_frame = 0;
  };

  bool Make(const Key& key, Copy& copy);
  bool MakeRoom(size_t bytes, std::uint64_t frame);
  void Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it);

  SDL_Renderer* renderer_;
  size_t budget_;
  Keep keep_;
  size_t bytes_ = 0;
  std::uint64_t made_ = 0;
  std::unordered_map<Key, Entry, KeyHash> copies_;
  // Requests seen once, with the frame they were last seen in.
  std::unordered_map<Key, std::uint64_t, KeyHash> first_seen_;
};
