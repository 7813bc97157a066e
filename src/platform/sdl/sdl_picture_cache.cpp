#include "platform/sdl/sdl_picture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/dev_log.h"
#include "platform/sdl/sdl_blend.h"

namespace {

// A popping window leaves a trail of sizes asked for once; past this many they are forgotten at once.
constexpr size_t kMostFirstRequests = 4096;

size_t Mix(size_t seed, size_t v) {
  return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

using Part = SdlPictureCache::Part;

// The stretch of a row between its first and last pixel that shows anything, and whether all of it is
// opaque.
struct RowSpan {
  int left = 0, right = 0;  // right is past the last; equal: nothing shows
  bool opaque = false;
};

RowSpan SpanOf(const std::uint32_t* row, int w) {
  RowSpan s;
  int x = 0;
  while (x < w && (row[x] >> 24) == 0) ++x;
  if (x == w) return s;
  int end = w;
  while ((row[end - 1] >> 24) == 0) --end;
  s.left = x;
  s.right = end;
  s.opaque = std::all_of(row + x, row + end, [](std::uint32_t p) { return (p >> 24) == 0xFF; });
  return s;
}

// An opaque band smaller than this costs more as a call of its own than blending it saves.
constexpr int kLeastOpaquePart = 512;

// Puts a blended band below another, both becoming their common bounds.
bool Merge(Part& into, const Part& p) {
  if (into.opaque || p.opaque || into.y + into.h != p.y) return false;
  int right = std::max(into.x + into.w, p.x + p.w);
  into.x = std::min(into.x, p.x);
  into.w = right - into.x;
  into.h += p.h;
  return true;
}

// Bands of rows: an opaque band is rows with the same opaque span, copied as they are; the other rows
// between empty ones are blended within their common bounds.
std::vector<Part> FindPartsOf(const std::vector<RowSpan>& rows) {
  std::vector<Part> bands;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    const RowSpan& s = rows[static_cast<size_t>(y)];
    if (s.left == s.right) continue;
    Part row{s.left, y, s.right - s.left, 1, s.opaque};
    if (!bands.empty()) {
      Part& last = bands.back();
      if (row.opaque && last.opaque && last.y + last.h == y && last.x == row.x && last.w == row.w) {
        ++last.h;
        continue;
      }
      if (Merge(last, row)) continue;
    }
    bands.push_back(row);
  }
  std::vector<Part> parts;
  for (Part band : bands) {
    if (band.opaque && band.w * band.h < kLeastOpaquePart) band.opaque = false;
    if (parts.empty() || !Merge(parts.back(), band)) parts.push_back(band);
  }
  return parts;
}

}  // namespace

std::vector<SdlPictureCache::Part> SdlPictureCache::FindParts(const std::vector<std::uint32_t>& pixels, int w,
                                                              int h) {
  std::vector<RowSpan> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    rows[static_cast<size_t>(y)] = SpanOf(pixels.data() + static_cast<size_t>(y) * w, w);
  std::vector<Part> parts = FindPartsOf(rows);
  if (parts.size() <= kMostParts) return parts;
  Part all = parts.front();
  bool opaque = true;
  int right = 0, bottom = 0;
  for (const Part& p : parts) {
    all.x = std::min(all.x, p.x);
    right = std::max(right, p.x + p.w);
    bottom = p.y + p.h;
    opaque = opaque && p.opaque;
  }
  all.w = right - all.x;
  all.h = bottom - all.y;
  // Opaque parts of different widths do not make an opaque whole.
  all.opaque = opaque && all.w * all.h == [&] {
    int sum = 0;
    for (const Part& p : parts) sum += p.w * p.h;
    return sum;
  }();
  return {all};
}

size_t SdlPictureCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.source);
  for (int v : k.piece) h = Mix(h, static_cast<size_t>(v));
  h = Mix(Mix(h, static_cast<size_t>(k.w)),
          static_cast<size_t>(k.h));  // no 64-bit shift: phones may be 32-bit
  std::uint32_t rgba = 0;
  for (std::uint8_t c : k.rgba) rgba = rgba << 8 | c;
  return Mix(h, rgba);
}

SdlPictureCache::SdlPictureCache(SDL_Renderer* renderer, size_t budget_bytes, Keep keep)
    : renderer_(renderer), budget_(budget_bytes), keep_(keep) {}

SdlPictureCache::~SdlPictureCache() {
  Clear();
}

bool SdlPictureCache::Transforms(const Request& r) {
  return r.piece[2] != r.w || r.piece[3] != r.h ||
         std::any_of(r.rgba.begin(), r.rgba.end(), [](std::uint8_t c) { return c != 255; });
}

const SdlPictureCache::Copy* SdlPictureCache::Find(const Request& r, std::uint64_t frame) {
  if (!r.source || r.w <= 0 || r.h <= 0 || r.piece[2] <= 0 || r.piece[3] <= 0) return nullptr;
  Key key{r.source, r.piece, r.w, r.h, r.rgba};
  if (auto it = copies_.find(key); it != copies_.end()) {
    it->second.last_frame = frame;
    return &it->second.copy;
  }
  auto seen = first_seen_.find(key);
  if (seen == first_seen_.end()) {
    if (first_seen_.size() >= kMostFirstRequests) first_seen_.clear();
    first_seen_.emplace(key, frame);
    return nullptr;
  }
  size_t bytes = static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4;
  if (!MakeRoom(bytes, frame)) {
    seen->second = frame;  // still wanted: made as soon as there is room
    return nullptr;
  }
  first_seen_.erase(seen);
  Entry entry{{}, bytes, frame};
  if (!Make(key, entry.copy)) return nullptr;
  ++made_;
  bytes_ += bytes;
  return &copies_.emplace(key, std::move(entry)).first->second.copy;
}

// Evicts the least recently used copies of earlier frames until bytes more fit in the budget.
bool SdlPictureCache::MakeRoom(size_t bytes, std::uint64_t frame) {
  if (bytes > budget_) return false;
  if (bytes_ + bytes <= budget_) return true;
  std::vector<decltype(copies_)::iterator> old;
  size_t freeable = 0;
  for (auto it = copies_.begin(); it != copies_.end(); ++it) {
    if (it->second.last_frame < frame) {
      old.push_back(it);
      freeable += it->second.bytes;
    }
  }
  if (bytes_ - freeable + bytes > budget_) return false;
  std::sort(old.begin(), old.end(),
            [](auto a, auto b) { return a->second.last_frame < b->second.last_frame; });
  for (auto it : old) {
    if (bytes_ + bytes <= budget_) break;
    Drop(it);
  }
  return true;
}

// Draws the piece into a texture of its own with SDL's scaling and colour modulation, nothing blended,
// and reads it back to find its parts.
bool SdlPictureCache::Make(const Key& key, Copy& made) {
  SDL_Texture* copy =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
  if (!copy) {
    devlog::Warn("renderer: no {}x{} copy of a picture: {}", key.w, key.h, SDL_GetError());
    return false;
  }
  std::vector<std::uint32_t> pixels(static_cast<size_t>(key.w) * static_cast<size_t>(key.h));
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, copy) == 0;
  if (ok) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureColorMod(key.source, key.rgba[0], key.rgba[1], key.rgba[2]);
    SDL_SetTextureAlphaMod(key.source, key.rgba[3]);
    SDL_SetTextureBlendMode(key.source, SDL_BLENDMODE_NONE);
    SDL_Rect piece{key.piece[0], key.piece[1], key.piece[2], key.piece[3]};
    ok = SDL_RenderCopy(renderer_, key.source, &piece, nullptr) == 0 &&
         SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), key.w * 4) == 0;
  }
  SDL_SetRenderTarget(renderer_, target);
  if (!ok) {
    devlog::Warn("renderer: cannot draw a copy of a picture: {}", SDL_GetError());
    SDL_DestroyTexture(copy);
    return false;
  }
  made.w = key.w;
  made.h = key.h;
  made.parts = FindParts(pixels, key.w, key.h);
  if (keep_ == Keep::Pixels) {
    SDL_DestroyTexture(copy);
    for (std::uint32_t& p : pixels) p = sdlblend::Premultiply(p);
    made.pixels = std::move(pixels);
  } else {
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    made.texture = copy;
  }
  return true;
}

void SdlPictureCache::Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
  if (it->second.copy.texture) SDL_DestroyTexture(it->second.copy.texture);
  bytes_ -= it->second.bytes;
  copies_.erase(it);
}

void SdlPictureCache::Forget(SDL_Texture* source) {
  for (auto it = copies_.begin(); it != copies_.end();) {
    auto next = std::next(it);
    if (it->first.source == source) Drop(it);
    it = next;
  }
  std::erase_if(first_seen_, [&](const auto& item) { return item.first.source == source; });
}

void SdlPictureCache::DropUnusedBefore(std::uint64_t frame) {
  for (auto it = copies_.begin(); it != copies_.end();) {
    auto next = std::next(it);
    if (it->second.last_frame < frame) Drop(it);
    it = next;
  }
  std::erase_if(first_seen_, [&](const auto& item) { return item.second < frame; });
}

void SdlPictureCache::Clear() {
  for (auto& [key, entry] : copies_) {
    if (entry.copy.texture) SDL_DestroyTexture(entry.copy.texture);
  }
  copies_.clear();
  first_seen_.clear();
  bytes_ = 0;
}
