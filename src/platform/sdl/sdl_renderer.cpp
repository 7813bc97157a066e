#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>

#include "platform/dev_log.h"
#include "platform/sdl/sdl_blend.h"
#include "platform/sdl/sdl_text.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"

struct SdlRenderer::Picture {
  SDL_Texture* texture = nullptr;  // null: the file is missing
  int w = 0, h = 0;
  // Premultiplied, for a renderer that blends them itself. A window, which draws most pictures scaled
  // (from their ready-made copies), reads them from the file the first time one is drawn as it is.
  mutable std::vector<std::uint32_t> pixels;
  mutable bool pixels_read = false;
  std::filesystem::path file;
  bool opaque = false;  // every pixel opaque: copied without blending
  sdlfront::Skin::Sprite sprite;
};

// A piece of a text's picture, drawn the first time it is on screen.
struct SdlRenderer::TextTile {
  SDL_Texture* texture = nullptr;     // null when drawn: nothing shows in it
  std::vector<std::uint32_t> pixels;  // premultiplied, for a renderer that blends them itself
  int w = 0, h = 0;
  bool drawn = false;
  std::uint64_t serial = 0;  // told apart from a later piece at the same address
  std::uint64_t last_frame = 0;
};

// A text's pictures: tiles of at most the renderer's texture size.
struct SdlRenderer::TextEntry {
  // What the pictures show; any change shapes the text again.
  std::uint64_t layout = 0;  // Text::LayoutStamp
  int pixel_size = 0;
  TextAlign align = TextAlign::Center;
  std::array<Uint8, 3> rgb{};

  SdlTextShape shape;
  int tile_w = 1, tile_h = 1, columns = 0, rows = 0;
  std::vector<TextTile> tiles;  // row by row
  std::uint64_t last_frame = 0;

  static void DropTile(TextTile& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t = TextTile();
  }
  ~TextEntry() {
    for (TextTile& t : tiles) DropTile(t);
  }
};

namespace {

// Behind a selected entry: a light blue wash the text reads through.
constexpr Color kSelection{0.35f, 0.6f, 1.0f, 0.45f};

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool Empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

// The screen rectangle with its edges on whole pixels, so that neighbouring pieces share their edges.
SDL_Rect Snap(const SDL_FRect& r) {
  int x0 = static_cast<int>(std::lround(r.x));
  int y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.x + r.w));
  int y1 = static_cast<int>(std::lround(r.y + r.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Texts under a scale are drawn from a texture made at the next power of two of that scale, so that a
// popping window does not draw its texts again on every frame of its animation.
float RenderScale(float scale) {
  if (scale <= 0) return 0;
  float exponent = std::ceil(std::log2(scale) - 0.02f);
  return std::exp2(std::clamp(exponent, -3.0f, 3.0f));
}

bool AllOpaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

// An ARGB8888 surface's pixels, premultiplied, row after row.
std::vector<std::uint32_t> PremultipliedPixels(SDL_Surface* s) {
  std::vector<std::uint32_t> out(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    std::transform(row, row + s->w, out.begin() + static_cast<ptrdiff_t>(y) * s->w, sdlblend::Premultiply);
  }
  SDL_UnlockSurface(s);
  return out;
}

}  // namespace

// ---------------------------------------------------------------- Frame

// An opaque picture over the whole canvas with a translucent colour over it (a darkened background),
// blended once into a picture of its own, which the software renderer then copies without blending.
struct SdlRenderer::Fold {
  Command picture, colour;
  SDL_Texture* texture = nullptr;
  std::uint64_t last_frame = 0;
  ~Fold() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

// A plain colour that lets what is under it show through, as a picture of that colour: SDL's software
// renderer blends an opaque picture at a constant alpha several times faster than a filled rectangle.
struct SdlRenderer::Overlay {
  std::uint8_t rgb[3] = {0, 0, 0};
  int w = 0, h = 0;
  SDL_Texture* texture = nullptr;
  std::uint64_t last_frame = 0;
  ~Overlay() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Options options)
    : renderer_(renderer), options_(std::move(options)), clips_(1, SDL_Rect{0, 0, 0, 0}) {
  if (options_.folder.empty()) options_.folder = sdlfront::GeneratedFolder();
  fonts_ = options_.fonts ? options_.fonts : std::make_shared<SdlFonts>();
  skin_ = sdlfront::Skin::Load(options_.folder);
  if (skin_.size() == 0) devlog::Warn("renderer: no skin.json under {}", options_.folder.string());
  SDL_RendererInfo info;
  int reported = 0;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    reported = std::min(info.max_texture_width, info.max_texture_height);
  }
  // Some drivers answer 0 (no limit known), and some answer more than they can hold in memory.
  texture_limit_ = reported > 0 ? std::min(reported, kSafeTextureSize) : kSafeTextureSize;
  if (options_.max_texture_size > 0) texture_limit_ = std::min(texture_limit_, options_.max_texture_size);
  // A graphics chip scales and tints for free; only the software renderer gains from copies.
  if (options_.window && software_) {
    window_ = options_.window;
    options_.surface = SDL_GetWindowSurface(window_);
  }
  if (SDL_Surface* s = options_.surface;
      options_.own_blending && software_ && s && !SDL_MUSTLOCK(s) &&
      (s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888)) {
    surface_ = s;
  }
  if (software_ && options_.picture_copy_bytes > 0) {
    auto keep = surface_ ? SdlPictureCache::Keep::Pixels : SdlPictureCache::Keep::Textures;
    picture_copies_ = std::make_unique<SdlPictureCache>(renderer_, options_.picture_copy_bytes, keep);
  }
}

SdlRenderer::~SdlRenderer() {
  texts_.clear();
  overlays_.clear();
  folds_.clear();
  picture_copies_.reset();
  if (kept_frame_) SDL_DestroyTexture(kept_frame_);
  for (auto& [path, picture] : pictures_) {
    if (picture->texture) SDL_DestroyTexture(picture->texture);
  }
}

std::unique_ptr<TextMeasurer> SdlRenderer::MakeTextMeasurer() const {
  return std::make_unique<SdlTextMeasurer>(fonts_);
}

void SdlRenderer::BeginFrame() {
  int w = output_w_, h = output_h_;
  SDL_GetRendererOutputSize(renderer_, &output_w_, &output_h_);
  if (w != output_w_ || h != output_h_) redraw_all_ = true;
  // A resized window has a new surface; SDL's renderer takes it up the same way.
  if (window_ && surface_) {
    SDL_Surface* now = SDL_GetWindowSurface(window_);
    if (now && now->format->format == surface_->format->format) {
      redraw_all_ = redraw_all_ || now != surface_;
      surface_ = now;
    }
  }
  scaler_ = CanvasScaler::Fit(static_cast<float>(output_w_), static_cast<float>(output_h_));
  // Nothing is drawn over the bars of a letterboxed canvas.
  clips_.assign(1, Snap(ToScreen({0, 0, kCanvasWidth, kCanvasHeight})));
  commands_.clear();
  vertices_.clear();
  indices_.clear();
}

void SdlRenderer::EndFrame() {
  size_t first = FirstShown();
  if (!options_.present) {
    Run(first);
    SDL_RenderFlush(renderer_);  // a picture renderer's surface is read right after
  } else if (!redraw_all_ && SameAsShown(first)) {
    ++stats_.unchanged;
  } else {
    // An accelerated window draws into a picture of the screen kept between frames, and copies that.
    SDL_Texture* kept = software_ ? nullptr : KeptFrame();
    std::vector<SDL_Rect> rects;
    if (((window_ && surface_) || kept) && !redraw_all_) rects = ChangedRects(first);
    // A graphics chip (or OpenGL's rasteriser) pays for every change of the clip: one rectangle round
    // all the changes draws each call once.
    if (kept && rects.size() > 1) {
      SDL_Rect all = rects.front();
      for (const SDL_Rect& r : rects) SDL_UnionRect(&all, &r, &all);
      rects.assign(1, all);
    }
    if (kept) SDL_SetRenderTarget(renderer_, kept);
    if (rects.empty()) {
      Run(first);
    } else {
      for (const SDL_Rect& r : rects) RunIn(first, r);
    }
    if (kept) {
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, kept, nullptr, nullptr);
      rects.clear();
    }
    Present(rects);
    shown_.assign(commands_.begin() + static_cast<ptrdiff_t>(first), commands_.end());
    shown_vertices_ = vertices_;
    redraw_all_ = false;
  }
  ++frame_;
  if (frame_ % 60 == 0) DropStale();
}

// The texture an accelerated window's frames are drawn into, as large as the output; null where the
// renderer has none (the frame is then drawn straight into the window, whole). A new one is drawn whole.
SDL_Texture* SdlRenderer::KeptFrame() {
  if (kept_frame_ && (kept_w_ != output_w_ || kept_h_ != output_h_)) {
    SDL_DestroyTexture(kept_frame_);
    kept_frame_ = nullptr;
  }
  if (!kept_frame_ && !no_kept_frame_) {
    kept_frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, output_w_,
                                    output_h_);
    no_kept_frame_ = kept_frame_ == nullptr;
    if (kept_frame_) SDL_SetTextureBlendMode(kept_frame_, SDL_BLENDMODE_NONE);
    kept_w_ = output_w_;
    kept_h_ = output_h_;
    redraw_all_ = true;
  }
  return kept_frame_;
}

// rects: what changed on the window's surface; empty: the whole frame.
void SdlRenderer::Present(const std::vector<SDL_Rect>& rects) {
  auto start = SDL_GetPerformanceCounter();
  if (window_ && !rects.empty()) {
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> shown;
    std::copy_if(rects.begin(), rects.end(), std::back_inserter(shown),
                 [](const SDL_Rect& r) { return !Empty(r); });
    if (!shown.empty()) SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
  } else {
    SDL_RenderPresent(renderer_);
  }
  stats_.last_present_seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                static_cast<double>(SDL_GetPerformanceFrequency());
  stats_.last_rects = static_cast<int>(rects.size());
  ++stats_.presented;
}

SDL_FRect SdlRenderer::ToScreen(const Rect& r) const {
  Vec2 top_left = scaler_.CanvasToScreen({r.x, r.Top()});
  return {top_left.x, top_left.y, r.w * scaler_.scale, r.h * scaler_.scale};
}

void SdlRenderer::PushClip(const Rect& rect) {
  SDL_Rect r = Snap(ToScreen(rect));
  SDL_Rect inner{0, 0, 0, 0};
  if (!SDL_IntersectRect(&clips_.back(), &r, &inner)) inner = {0, 0, 0, 0};
  clips_.push_back(inner);
}

void SdlRenderer::PopClip() {
  if (clips_.size() > 1) clips_.pop_back();
}

// ---------------------------------------------------------------- The frame's drawing calls

// A picture scaled or tinted is drawn from its ready-made copy when there is one; a renderer on a
// surface of its own draws the picture's pixels itself when it is neither.
void SdlRenderer::CopyPicture(const Picture& picture, const SDL_Rect& src, const SDL_Rect& dst, Color color,
                              bool blend) {
  SDL_Rect visible;
  if (Empty(src) || !SDL_IntersectRect(&dst, &clips_.back(), &visible)) return;
  SdlPictureCache::Request r{picture.texture,
                             {src.x, src.y, src.w, src.h},
                             dst.w,
                             dst.h,
                             {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}};
  bool transforms = SdlPictureCache::Transforms(r);
  if (surface_ && !transforms && !PixelsOf(picture).empty()) {
    const std::uint32_t* first = picture.pixels.data() + static_cast<size_t>(src.y) * picture.w + src.x;
    if (Command* c = PixelsCall(first, picture.w, dst, blend)) Name(*c, r);
    return;
  }
  if (picture_copies_ && transforms) {
    if (const SdlPictureCache::Copy* copy = picture_copies_->Find(r, frame_)) {
      for (const SdlPictureCache::Part& p : copy->parts) {
        SDL_Rect to{dst.x + p.x, dst.y + p.y, p.w, p.h};
        if (!surface_) {
          Copy(copy->texture, {p.x, p.y, p.w, p.h}, to, {1, 1, 1, 1}, !p.opaque);
          continue;
        }
        const std::uint32_t* first = copy->pixels.data() + static_cast<size_t>(p.y) * copy->w + p.x;
        if (Command* c = PixelsCall(first, copy->w, to, !p.opaque)) Name(*c, r);
      }
      return;
    }
  }
  Copy(picture.texture, src, dst, color, blend);
}

// The pixels stay where they are until the frame has been drawn: a copy asked for in this frame is
// never evicted before the next, and pictures and texts live longer than a frame.
SdlRenderer::Command* SdlRenderer::PixelsCall(const std::uint32_t* first, int pitch, const SDL_Rect& dst,
                                              bool blend) {
  SDL_Rect visible;
  if (Empty(dst) || !SDL_IntersectRect(&dst, &clips_.back(), &visible)) return nullptr;
  Command& c = commands_.emplace_back();
  c.kind = Command::Kind::Pixels;
  c.pixels = first;
  c.pitch = pitch;
  std::copy_n(&dst.x, 4, c.dst);
  std::copy_n(&clips_.back().x, 4, c.clip);
  c.blend = blend;
  return &c;
}

// A call names what it draws, so that a fold of the frame's background knows it again by its picture
// rather than by where the pixels happen to lie.
void SdlRenderer::Name(Command& c, const SdlPictureCache::Request& r) {
  c.texture = r.source;
  std::copy_n(r.piece.begin(), 4, c.src);
  std::copy_n(r.rgba.begin(), 4, c.rgba);
}

SdlRenderer::Command* SdlRenderer::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                                        Color color, bool blend) {
  SDL_Rect visible;
  if (Empty(src) || !SDL_IntersectRect(&dst, &clips_.back(), &visible)) return nullptr;
  Command c;
  c.texture = texture;
  std::copy_n(&src.x, 4, c.src);
  std::copy_n(&dst.x, 4, c.dst);
  std::copy_n(&clips_.back().x, 4, c.clip);
  c.rgba[0] = Channel(color.r);
  c.rgba[1] = Channel(color.g);
  c.rgba[2] = Channel(color.b);
  c.rgba[3] = Channel(color.a);
  c.blend = blend || c.rgba[3] < 255;
  return &commands_.emplace_back(c);
}

void SdlRenderer::FillRect(const SDL_FRect& dst, Color color) {
  SDL_Rect to = Snap(dst);
  SDL_Rect visible;
  if (!SDL_IntersectRect(&to, &clips_.back(), &visible)) return;
  Command c;
  c.kind = Command::Kind::Fill;
  std::copy_n(&to.x, 4, c.dst);
  std::copy_n(&clips_.back().x, 4, c.clip);
  c.rgba[0] = Channel(color.r);
  c.rgba[1] = Channel(color.g);
  c.rgba[2] = Channel(color.b);
  c.rgba[3] = Channel(color.a);
  c.blend = c.rgba[3] < 255;
  commands_.push_back(c);
}

// An opaque call over the whole canvas hides everything drawn before it.
bool SdlRenderer::Covers(const Command& c) const {
  if (c.blend || c.kind == Command::Kind::Geometry) return false;
  const SDL_Rect& canvas = clips_.front();
  SDL_Rect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
  SDL_Rect clip{c.clip[0], c.clip[1], c.clip[2], c.clip[3]};
  SDL_Rect both;
  return SDL_IntersectRect(&dst, &clip, &both) && SDL_RectEquals(&both, &canvas);
}

// The last call that covers the whole canvas, under which nothing shows; 0 when none does.
size_t SdlRenderer::FirstShown() const {
  for (size_t i = commands_.size(); i-- > 0;) {
    if (Covers(commands_[i])) return i;
  }
  return 0;
}

void SdlRenderer::Run(size_t first) {
  const SDL_Rect& canvas = clips_.front();
  bool covered = first < commands_.size() && Covers(commands_[first]);
  sdl_queued_ = true;
  SDL_RenderSetClipRect(renderer_, nullptr);
  // A phone's graphics chip likes a cleared frame; in software a covered canvas needs none.
  if (!covered || !software_ || canvas.w != output_w_ || canvas.h != output_h_) {
    const Color& c = options_.clear;
    SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderClear(renderer_);
  }
  SDL_Rect all{0, 0, output_w_, output_h_};
  if (covered && software_) first = RunFolded(first, all, true);
  SDL_Rect clip{0, 0, 0, 0};
  for (size_t i = first; i < commands_.size(); ++i) Execute(commands_[i], clip, all);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// One changed rectangle of a software window's surface, drawn again from the calls that reach into it.
void SdlRenderer::RunIn(size_t first, const SDL_Rect& area) {
  sdl_queued_ = true;
  SDL_Rect clip{0, 0, 0, 0};
  if (first >= commands_.size() || !Covers(commands_[first])) {
    Command clear;
    clear.kind = Command::Kind::Fill;
    std::copy_n(&area.x, 4, clear.dst);
    std::copy_n(&area.x, 4, clear.clip);
    const Color& c = options_.clear;
    clear.rgba[0] = Channel(c.r);
    clear.rgba[1] = Channel(c.g);
    clear.rgba[2] = Channel(c.b);
    clear.rgba[3] = 255;
    clear.blend = false;
    Execute(clear, clip, area);
  } else if (software_) {
    first = RunFolded(first, area, false);
  }
  for (size_t i = first; i < commands_.size(); ++i) Execute(commands_[i], clip, area);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {
bool Same(const int a[4], const int b[4]) {
  return std::equal(a, a + 4, b);
}
bool SameCall(const auto& a, const auto& b) {
  return a.kind == b.kind && a.texture == b.texture && Same(a.src, b.src) && Same(a.dst, b.dst) &&
         Same(a.clip, b.clip) && std::equal(a.rgba, a.rgba + 4, b.rgba) && a.blend == b.blend &&
         a.pixels == b.pixels && a.pitch == b.pitch && a.fade == b.fade && a.serial == b.serial;
}
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
         a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}
// The tiles of the screen that changes are counted in: a moving cart marks a few of them.
constexpr int kTile = 32;
}  // namespace

bool SdlRenderer::SameDrawing(const Command& now, const Command& shown) const {
  if (!SameCall(now, shown)) return false;
  if (now.kind != Command::Kind::Geometry) return true;
  if (now.vertex_count != shown.vertex_count) return false;
  for (size_t i = 0; i < now.vertex_count; ++i) {
    if (!SameVertex(vertices_[now.first_vertex + i], shown_vertices_[shown.first_vertex + i])) return false;
  }
  return true;
}

bool SdlRenderer::SameAsShown(size_t first) const {
  if (commands_.size() - first != shown_.size()) return false;
  for (size_t i = 0; i < shown_.size(); ++i) {
    if (!SameDrawing(commands_[first + i], shown_[i])) return false;
  }
  return true;
}

// Where this frame differs from the one on screen: the tiles under every call that is not the one at
// its place in the last frame, there or then, grouped into rectangles (runs of tiles in a row, runs of
// equal rows). Outside them every pixel is drawn by the same calls as before. Empty: draw it all.
std::vector<SDL_Rect> SdlRenderer::ChangedRects(size_t first) const {
  const int columns = (output_w_ + kTile - 1) / kTile, rows = (output_h_ + kTile - 1) / kTile;
  if (columns <= 0 || rows <= 0) return {};
  std::vector<std::uint8_t> dirty(static_cast<size_t>(columns) * rows, 0);
  auto mark = [&](const Command& c) {
    SDL_Rect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]}, clip{c.clip[0], c.clip[1], c.clip[2], c.clip[3]};
    SDL_Rect seen;
    if (!SDL_IntersectRect(&dst, &clip, &seen)) return;
    int x0 = std::max(0, seen.x / kTile), x1 = std::min(columns - 1, (seen.x + seen.w - 1) / kTile);
    int y0 = std::max(0, seen.y / kTile), y1 = std::min(rows - 1, (seen.y + seen.h - 1) / kTile);
    for (int y = y0; y <= y1; ++y) std::fill_n(dirty.begin() + y * columns + x0, std::max(0, x1 - x0 + 1), 1);
  };
  size_t now = commands_.size() - first, count = std::max(now, shown_.size());
  for (size_t i = 0; i < count; ++i) {
    const Command* a = i < now ? &commands_[first + i] : nullptr;
    const Command* b = i < shown_.size() ? &shown_[i] : nullptr;
    if (a && b && SameDrawing(*a, *b)) continue;
    if (a) mark(*a);
    if (b) mark(*b);
  }
  // Runs of dirty tiles in each row; a run that continues the one above it (same columns) extends it.
  std::vector<SDL_Rect> rects;
  size_t marked = 0;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns;) {
      if (!dirty[static_cast<size_t>(y) * columns + x]) {
        ++x;
        continue;
      }
      int start = x;
      while (x < columns && dirty[static_cast<size_t>(y) * columns + x]) ++x;
      marked += static_cast<size_t>(x - start);
      SDL_Rect run{start * kTile, y * kTile, (x - start) * kTile, kTile};
      auto above = std::find_if(rects.begin(), rects.end(), [&](const SDL_Rect& r) {
        return r.x == run.x && r.w == run.w && r.y + r.h == run.y;
      });
      if (above != rects.end()) {
        above->h += kTile;
      } else {
        rects.push_back(run);
      }
    }
  }
  // Most of the screen changed: one whole frame costs less than many pieces.
  if (marked * 2 > dirty.size()) return {};
  SDL_Rect output{0, 0, output_w_, output_h_};
  for (SDL_Rect& r : rects) SDL_IntersectRect(&r, &output, &r);
  if (rects.empty()) rects.push_back({0, 0, 0, 0});  // nothing to draw, yet the frame is not the same
  return rects;
}

// When the covering picture has a translucent colour over the whole canvas right after it, both are
// drawn from (or, the first time, into) their fold. Answers where the rest of the frame starts.
// Only a whole frame makes a fold; a changed rectangle draws from one there is, or else the two calls.
size_t SdlRenderer::RunFolded(size_t first, const SDL_Rect& area, bool whole) {
  if (first + 1 >= commands_.size()) return first;
  const Command& picture = commands_[first];
  const Command& colour = commands_[first + 1];
  const SDL_Rect& canvas = clips_.front();
  SDL_Rect dst{colour.dst[0], colour.dst[1], colour.dst[2], colour.dst[3]};
  SDL_Rect over;
  bool picture_kind = picture.kind == Command::Kind::Copy || picture.kind == Command::Kind::Pixels;
  if (!picture_kind || colour.kind != Command::Kind::Fill || !colour.blend ||
      !Same(colour.clip, picture.clip) || !SDL_IntersectRect(&dst, &canvas, &over) ||
      !SDL_RectEquals(&over, &canvas)) {
    return first;
  }
  SDL_Rect clip{0, 0, 0, 0};
  for (auto& fold : folds_) {
    if (SameCall(fold->picture, picture) && SameCall(fold->colour, colour)) {
      fold->last_frame = frame_;
      SDL_Rect inside;
      if (!SDL_IntersectRect(&canvas, &area, &inside)) return first + 2;
      SDL_RenderSetClipRect(renderer_, &inside);
      SDL_SetTextureBlendMode(fold->texture, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(renderer_, fold->texture, nullptr, &canvas);
      return first + 2;
    }
  }
  Execute(picture, clip, area);
  Execute(colour, clip, area);
  if (!whole) return first + 2;
  // A fading mask changes on every frame: only a pair that stayed the same since the last frame is
  // worth keeping.
  bool steady = last_pair_.size() == 2 && SameCall(last_pair_[0], picture) && SameCall(last_pair_[1], colour);
  last_pair_ = {picture, colour};
  if (!steady) return first + 2;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, canvas.w, canvas.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return first + 2;
  if (SDL_RenderReadPixels(renderer_, &canvas, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0) {
    auto fold = std::make_unique<Fold>();
    fold->picture = picture;
    fold->colour = colour;
    fold->last_frame = frame_;
    fold->texture = SDL_CreateTextureFromSurface(renderer_, s);
    if (fold->texture) {
      if (folds_.size() >= 2) folds_.erase(folds_.begin());  // a screen or two at a time
      folds_.push_back(std::move(fold));
    }
  }
  SDL_FreeSurface(s);
  return first + 2;
}

// area: the part of the output being drawn; the call draws nothing outside it.
void SdlRenderer::Execute(const Command& c, SDL_Rect& clip, const SDL_Rect& area) {
  if (c.kind == Command::Kind::Pixels || (surface_ && c.kind == Command::Kind::Fill)) {
    ExecutePixels(c, area);
    return;
  }
  SDL_Rect own{c.clip[0], c.clip[1], c.clip[2], c.clip[3]};
  SDL_Rect wanted;
  if (!SDL_IntersectRect(&own, &area, &wanted)) return;
  sdl_queued_ = true;
  if (!SDL_RectEquals(&wanted, &clip)) {
    SDL_RenderSetClipRect(renderer_, &wanted);
    clip = wanted;
  }
  SDL_Rect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
  switch (c.kind) {
    case Command::Kind::Copy: {
      SDL_Rect src{c.src[0], c.src[1], c.src[2], c.src[3]};
      SDL_SetTextureColorMod(c.texture, c.rgba[0], c.rgba[1], c.rgba[2]);
      SDL_SetTextureAlphaMod(c.texture, c.rgba[3]);
      SDL_SetTextureBlendMode(c.texture, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_RenderCopy(renderer_, c.texture, &src, &dst);
      break;
    }
    case Command::Kind::Fill:
      if (SDL_Texture* overlay = c.blend && software_ ? OverlayFor(c.rgba, dst.w, dst.h) : nullptr) {
        SDL_SetTextureAlphaMod(overlay, c.rgba[3]);
        SDL_RenderCopy(renderer_, overlay, nullptr, &dst);
        break;
      }
      SDL_SetRenderDrawBlendMode(renderer_, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
      SDL_RenderFillRect(renderer_, &dst);
      break;
    case Command::Kind::Geometry:
      if (c.texture) {
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      }
      SDL_RenderGeometry(renderer_, c.texture, vertices_.data() + c.first_vertex,
                         static_cast<int>(c.vertex_count), indices_.data() + c.first_index,
                         static_cast<int>(c.index_count));
      break;
    case Command::Kind::Pixels:
      break;  // done above
  }
}

// SDL keeps drawing calls in a queue: what it holds goes onto the surface first, so that ours lies
// over it.
void SdlRenderer::ExecutePixels(const Command& c, const SDL_Rect& area) {
  SDL_Rect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
  SDL_Rect own{c.clip[0], c.clip[1], c.clip[2], c.clip[3]};
  SDL_Rect surface{0, 0, surface_->w, surface_->h};
  SDL_Rect clip, shown, inside;
  if (!SDL_IntersectRect(&own, &area, &clip) || !SDL_IntersectRect(&dst, &clip, &shown) ||
      !SDL_IntersectRect(&shown, &surface, &inside)) {
    return;
  }
  if (sdl_queued_) {
    SDL_RenderFlush(renderer_);
    sdl_queued_ = false;
  }
  sdlblend::Pixels to{static_cast<std::uint32_t*>(surface_->pixels), surface_->pitch / 4};
  to.data += static_cast<ptrdiff_t>(inside.y) * to.pitch + inside.x;
  if (c.kind == Command::Kind::Fill) {
    std::uint32_t argb =
        static_cast<std::uint32_t>(c.rgba[3]) << 24 | c.rgba[0] << 16 | c.rgba[1] << 8 | c.rgba[2];
    sdlblend::Fill(to, inside.w, inside.h, sdlblend::Premultiply(argb));
    return;
  }
  sdlblend::ConstPixels src{
      c.pixels + static_cast<ptrdiff_t>(inside.y - dst.y) * c.pitch + (inside.x - dst.x), c.pitch};
  if (c.blend) {
    sdlblend::Blend(src, to, inside.w, inside.h, c.fade);
  } else {
    sdlblend::Copy(src, to, inside.w, inside.h);
  }
}

SDL_Texture* SdlRenderer::OverlayFor(const std::uint8_t rgb[3], int w, int h) {
  // Only large ones (masks over the screen) are worth a picture of their own.
  if (static_cast<long>(w) * h < 64 * 64) return nullptr;
  for (auto& o : overlays_) {
    if (o->w == w && o->h == h && std::equal(rgb, rgb + 3, o->rgb)) {
      o->last_frame = frame_;
      return o->texture;
    }
  }
  auto o = std::make_unique<Overlay>();
  std::copy_n(rgb, 3, o->rgb);
  o->w = w;
  o->h = h;
  o->last_frame = frame_;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, rgb[0], rgb[1], rgb[2]));
  o->texture = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (!o->texture) return nullptr;
  SDL_SetTextureBlendMode(o->texture, SDL_BLENDMODE_BLEND);
  overlays_.push_back(std::move(o));
  return overlays_.back()->texture;
}

// ---------------------------------------------------------------- Images

SdlRenderer::Picture* SdlRenderer::FindPicture(const std::string& path) {
  if (auto it = pictures_.find(path); it != pictures_.end()) return it->second.get();
  auto picture = std::make_unique<Picture>();
  picture->sprite = skin_.Find(path);
  picture->file = options_.folder / picture->sprite.file;
  // In the screen's own format a copy needs no conversion.
  if (SDL_Surface* surface = sdlfront::ToArgb(IMG_Load(picture->file.string().c_str()))) {
    picture->w = surface->w;
    picture->h = surface->h;
    picture->opaque = AllOpaque(surface);
    picture->texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (surface_ && !window_) {
      picture->pixels = PremultipliedPixels(surface);
      picture->pixels_read = true;
    }
    SDL_FreeSurface(surface);
  }
  if (picture->texture) SDL_SetTextureScaleMode(picture->texture, SDL_ScaleModeLinear);
  return pictures_.emplace(path, std::move(picture)).first->second.get();
}

const std::vector<std::uint32_t>& SdlRenderer::PixelsOf(const Picture& picture) {
  if (!picture.pixels_read && picture.texture) {
    picture.pixels_read = true;
    if (SDL_Surface* surface = sdlfront::ToArgb(IMG_Load(picture.file.string().c_str()))) {
      if (surface->w == picture.w && surface->h == picture.h) picture.pixels = PremultipliedPixels(surface);
      SDL_FreeSurface(surface);
    }
  }
  return picture.pixels;
}

SdlRenderer::Picture* SdlRenderer::PictureFor(const Image& image, bool& pressed_variant) {
  pressed_variant = false;
  if (const Button* button = image.node().GetComponent<Button>();
      button && button->look() == Button::Look::Pressed) {
    Picture* pressed = FindPicture(image.sprite + "_pressed");
    if (pressed->texture) {
      pressed_variant = true;
      return pressed;
    }
  }
  Picture* picture = FindPicture(image.sprite);
  if (!picture->texture && !picture->sprite.file.empty()) {
    devlog::Warn("renderer: no picture {} (node {}); drawn as a plain rectangle", image.sprite,
                 image.node().Path());
    picture->sprite.file.clear();  // said once
  }
  return picture->texture ? picture : nullptr;
}

void SdlRenderer::DrawImage(const Rect& rect, const Image& image, Color color) {
  if (color.a <= 0 || Empty(clips_.back())) return;
  if (image.fill_method != Image::FillMethod::None && image.fill_amount() <= 0) return;
  SDL_FRect dst = ToScreen(rect);
  if (dst.w <= 0 || dst.h <= 0) return;
  bool pressed_variant = false;
  Picture* picture = image.sprite.empty() ? nullptr : PictureFor(image, pressed_variant);
  if (pressed_variant) {
    // The pressed picture shows the press; the button's pressed tint would darken it twice.
    const Button* button = image.node().GetComponent<Button>();
    color = Multiply(image.color, button->normal_tint);
  }
  if (image.fill_method == Image::FillMethod::Radial) {
    DrawPie(picture, dst, image, color);
    return;
  }
  bool cropped = image.fill_method != Image::FillMethod::None && image.fill_amount() < 1;
  if (cropped) PushClip(image.FilledRect(rect));
  if (!picture) {
    FillRect(dst, color);
  } else {
    DrawPicture(*picture, dst, image, color);
  }
  if (cropped) PopClip();
}

void SdlRenderer::DrawPicture(const Picture& picture, const SDL_FRect& dst, const Image& image, Color color) {
  bool blend = !picture.opaque;
  if (!picture.sprite.sliced()) {
    CopyPicture(picture, {0, 0, picture.w, picture.h}, Snap(dst), color, blend);
    return;
  }
  // Borders are canvas units: they grow with the screen and with the node's own scale.
  Vec2 scale = image.node().WorldScale();
  float border = scaler_.scale * std::max(std::abs(scale.x), std::abs(scale.y));
  DrawSliced(picture, dst, border, color, blend);
}

void SdlRenderer::DrawSliced(const Picture& picture, const SDL_FRect& dst, float border_scale, Color color,
                             bool blend) {
  const auto& s = picture.sprite.slice;  // left, top, right, bottom
  float left = std::min(s[0], static_cast<float>(picture.w));
  float right = std::min(s[2], picture.w - left);
  float top = std::min(s[1], static_cast<float>(picture.h));
  float bottom = std::min(s[3], picture.h - top);
  // A rectangle smaller than its borders shrinks them, keeping their proportions.
  float fit_x = std::min(1.0f, dst.w / std::max(1e-3f, (left + right) * border_scale));
  float fit_y = std::min(1.0f, dst.h / std::max(1e-3f, (top + bottom) * border_scale));
  float dl = left * border_scale * fit_x, dr = right * border_scale * fit_x;
  float dt = top * border_scale * fit_y, db = bottom * border_scale * fit_y;

  SDL_Rect screen = Snap(dst);
  const int sx[4] = {0, static_cast<int>(left), picture.w - static_cast<int>(right), picture.w};
  const int sy[4] = {0, static_cast<int>(top), picture.h - static_cast<int>(bottom), picture.h};
  const int dx[4] = {screen.x, screen.x + static_cast<int>(std::lround(dl)),
                     screen.x + screen.w - static_cast<int>(std::lround(dr)), screen.x + screen.w};
  const int dy[4] = {screen.y, screen.y + static_cast<int>(std::lround(dt)),
                     screen.y + screen.h - static_cast<int>(std::lround(db)), screen.y + screen.h};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      SDL_Rect to{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      if (!Empty(to)) CopyPicture(picture, src, to, color, blend);
    }
  }
}

// A pie from the centre over the sweep, in the square [-1, 1]² laid over the rectangle: a point at an
// angle lies where its ray leaves the square, and between corners the edge is straight, so the fan
// needs a point at each end of the sweep and at every corner inside it.
void SdlRenderer::DrawPie(const Picture* picture, const SDL_FRect& dst, const Image& image, Color color) {
  float start = 0, sweep = 0;
  image.RadialSweep(start, sweep);
  if (sweep == 0) return;
  if (std::abs(sweep) >= 360) {
    // A full turn is the whole rectangle: as a fan its first and last edges would meet at the origin
    // from two slightly different vertices and leave a hairline seam there.
    picture ? DrawPicture(*picture, dst, image, color) : FillRect(dst, color);
    return;
  }
  float end = start + sweep;
  std::vector<float> angles{start};
  float lo = std::min(start, end), hi = std::max(start, end);
  for (int k = -2; k <= 2; ++k) {
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
      float a = corner + 360.0f * k;
      if (a > lo && a < hi) angles.push_back(a);
    }
  }
  if (sweep > 0) {
    std::sort(angles.begin() + 1, angles.end());
  } else {
    std::sort(angles.begin() + 1, angles.end(), std::greater<>());
  }
  angles.push_back(end);

  Command c;
  c.kind = Command::Kind::Geometry;
  c.texture = picture ? picture->texture : nullptr;
  std::copy_n(&clips_.back().x, 4, c.clip);
  SDL_Rect around = Snap(dst);  // where the pie can change the screen
  std::copy_n(&around.x, 4, c.dst);
  c.first_vertex = vertices_.size();
  c.first_index = indices_.size();
  SDL_Color tint{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
  auto vertex = [&](float u, float v) {
    vertices_.push_back(
        SDL_Vertex{{cx + u * dst.w / 2, cy - v * dst.h / 2}, tint, {(u + 1) / 2, (1 - v) / 2}});
  };
  vertex(0, 0);
  for (float a : angles) {
    float rad = a * std::numbers::pi_v<float> / 180;
    float u = std::cos(rad), v = std::sin(rad);
    // cos 90° is not quite 0 in floats: snapped, the edge at the origin is exactly vertical (or
    // horizontal), as the pieces beside it are.
    if (std::abs(u) < 1e-5f) u = 0;
    if (std::abs(v) < 1e-5f) v = 0;
    float m = std::max(std::abs(u), std::abs(v));
    vertex(u / m, v / m);
  }
  c.vertex_count = vertices_.size() - c.first_vertex;
  for (int i = 1; i + 1 < static_cast<int>(c.vertex_count); ++i)
    indices_.insert(indices_.end(), {0, i, i + 1});
  c.index_count = indices_.size() - c.first_index;
  commands_.push_back(c);
}

// ---------------------------------------------------------------- Texts

void SdlRenderer::DrawText(const Rect& rect, Vec2 scale, const Text& text) {
  if (text.color.a <= 0 || Empty(clips_.back()) || !fonts_->ok()) return;
  float q = RenderScale(std::max(std::abs(scale.x), std::abs(scale.y)));
  float size = text.DrawnFontSize();
  if (q <= 0 || size <= 0) return;
  int pixel_size = static_cast<int>(std::lround(size * scaler_.scale * q));
  if (pixel_size < 1) return;
  TextEntry& entry = TextFor(text, pixel_size);

  // Picture pixels to screen pixels (1 when the text is drawn at the size it was made).
  float per_unit = pixel_size / size;
  float to_x = scaler_.scale * std::abs(scale.x) / per_unit;
  float to_y = scaler_.scale * std::abs(scale.y) / per_unit;
  const SdlTextBox& b = entry.shape.box;
  SDL_FRect area = ToScreen(rect);
  float ax = 0, ay = 0;
  TextAlignFractions(text.align, ax, ay);
  float x = area.x + (area.w - b.block_w * to_x) * ax;
  float y = area.y + (area.h - b.block_h * to_y) * ay;
  if (std::abs(to_x - 1) < 1e-3f && std::abs(to_y - 1) < 1e-3f) {
    x = std::round(x);  // unscaled texts stay on whole pixels, sharp
    y = std::round(y);
  }
  InputField* focused = text.engine().input().focused();
  const bool editing = focused && focused->node().Find(focused->text_path) == &text.node();
  const float caret_w = std::max(1.0f, 2 * scaler_.scale);
  // An entry longer than its field is drawn inside the field only, and while it is edited it moves
  // left so that its end, where the caret is, stays in view.
  const Node* owner = text.node().parent();
  const bool in_field = owner && owner->GetComponent<InputField>();
  if (editing && x + b.caret_x * to_x + caret_w > area.x + area.w)
    x = area.x + area.w - b.caret_x * to_x - caret_w;
  if (in_field) PushClip(rect);
  if (editing && focused->selected()) FillRect({x, y, b.block_w * to_x, b.block_h * to_y}, kSelection);
  SDL_FRect place{x - b.pad_left * to_x, y - b.pad_top * to_y, to_x, to_y};
  if (text.outline.a > 0 && text.outline_width > 0) {
    // The outline: the text's shape darkened, drawn around it in eight directions, then the text on top.
    float d = text.outline_width * scaler_.scale * std::abs(scale.x);
    Color tint{text.outline.r, text.outline.g, text.outline.b, text.outline.a * text.color.a};
    static constexpr float kAround[8][2] = {{-1, 0},        {1, 0},        {0, -1},       {0, 1},
                                            {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
    for (const auto& o : kAround) {
      DrawTiles(text, entry, {place.x + o[0] * d, place.y + o[1] * d, place.w, place.h}, &tint);
    }
  }
  DrawTiles(text, entry, place);
  // On for half a second, off for half, on the game's clock.
  if (editing && std::fmod(text.engine().loop().Now(), 1.0) < 0.5) {
    SDL_FRect caret{x + b.caret_x * to_x, y + b.caret_top * to_y, caret_w, b.caret_h * to_y};
    FillRect(caret, text.color);
  }
  if (in_field) PopClip();
}

// place: the picture's top-left corner on screen (x, y) and its pixels' size there (w, h).
void SdlRenderer::DrawTiles(const Text& text, TextEntry& entry, const SDL_FRect& place, const Color* tint) {
  const SDL_Rect& clip = clips_.back();
  auto edge = [](float origin, int pixels, float per_pixel) {
    // Both neighbours of an edge compute it alike, so tiles meet without a seam or an overlap.
    return static_cast<int>(std::lround(origin + pixels * per_pixel));
  };
  for (int row = 0; row < entry.rows; ++row) {
    int top = row * entry.tile_h;
    int h = std::min(entry.tile_h, entry.shape.box.tex_h - top);
    int y0 = edge(place.y, top, place.h), y1 = edge(place.y, top + h, place.h);
    if (y1 <= clip.y || y0 >= clip.y + clip.h) continue;  // above or below the mask: not even drawn
    for (int col = 0; col < entry.columns; ++col) {
      int left = col * entry.tile_w;
      int w = std::min(entry.tile_w, entry.shape.box.tex_w - left);
      int x0 = edge(place.x, left, place.w), x1 = edge(place.x, left + w, place.w);
      if (x1 <= clip.x || x0 >= clip.x + clip.w) continue;
      TextTile& tile = entry.tiles[static_cast<size_t>(row) * entry.columns + col];
      if (!tile.drawn) DrawTile(text, entry, tile, left, top, w, h);
      tile.last_frame = frame_;
      SDL_Rect to{x0, y0, x1 - x0, y1 - y0};
      Command* c = nullptr;
      if (tint) {
        if (tile.texture) c = Copy(tile.texture, {0, 0, w, h}, to, *tint, true);
      } else if (!tile.pixels.empty() && to.w == tile.w && to.h == tile.h) {
        if ((c = PixelsCall(tile.pixels.data(), tile.w, to, true))) c->fade = Channel(text.color.a);
      } else if (tile.texture) {
        c = Copy(tile.texture, {0, 0, w, h}, to, {1, 1, 1, text.color.a}, true);
      }
      if (c) c->serial = tile.serial;
    }
  }
}

void SdlRenderer::DrawTile(const Text& text, TextEntry& entry, TextTile& tile, int left, int top, int w,
                           int h) {
  tile.drawn = true;
  tile.serial = ++serial_;
  SDL_Surface* surface = DrawTextTile(*fonts_, text, entry.shape, left, top, w, h);
  if (!surface) return;
  tile.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (surface_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    tile.pixels = PremultipliedPixels(surface);
    tile.w = surface->w;
    tile.h = surface->h;
  }
  SDL_FreeSurface(surface);
  if (tile.texture) {
    SDL_SetTextureBlendMode(tile.texture, SDL_BLENDMODE_BLEND);
  } else {
    devlog::Warn("renderer: a {}x{} piece of text {} has no texture: {}", w, h, text.node().Path(),
                 SDL_GetError());
  }
}

SdlRenderer::TextEntry& SdlRenderer::TextFor(const Text& text, int pixel_size) {
  auto& slot = texts_[&text];
  if (!slot) slot = std::make_unique<TextEntry>();
  TextEntry& e = *slot;
  std::array<Uint8, 3> rgb{Channel(text.color.r), Channel(text.color.g), Channel(text.color.b)};
  // The stamp stands for everything the lines were made from (text, size, width, weight, …).
  std::uint64_t layout = text.LayoutStamp();
  if (e.layout != layout || e.pixel_size != pixel_size || e.align != text.align || e.rgb != rgb) {
    e.layout = layout;
    e.pixel_size = pixel_size;
    e.align = text.align;
    e.rgb = rgb;
    ShapeEntry(text, e);
  }
  e.last_frame = frame_;
  return e;
}

void SdlRenderer::ShapeEntry(const Text& text, TextEntry& e) {
  ++text_renders_;
  for (auto& tile : e.tiles) e.DropTile(tile);
  e.shape = ShapeText(*fonts_, text, e.pixel_size);
  // Tall texts are cut in bands of about a screen: a scroll view shows one or two of them at a time.
  e.tile_w = texture_limit_;
  e.tile_h = std::min(texture_limit_, kTextBandHeight);
  e.columns = (e.shape.box.tex_w + e.tile_w - 1) / e.tile_w;
  e.rows = (e.shape.box.tex_h + e.tile_h - 1) / e.tile_h;
  e.tiles.assign(static_cast<size_t>(e.columns) * e.rows, TextTile());
}

namespace {
size_t TextureBytes(SDL_Texture* texture) {
  int w = 0, h = 0;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return 0;
  return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}
}  // namespace

SdlRenderer::MemoryUse SdlRenderer::memory_use() const {
  MemoryUse use;
  for (const auto& [path, p] : pictures_) {
    use.picture_bytes += TextureBytes(p->texture);
    use.picture_pixel_bytes += p->pixels.size() * 4;
  }
  for (const auto& [text, entry] : texts_) {
    for (const auto& tile : entry->tiles) {
      use.text_bytes += TextureBytes(tile.texture);
      use.text_pixel_bytes += tile.pixels.size() * 4;
    }
  }
  use.copy_bytes = picture_copies_ ? picture_copies_->bytes() : 0;
  use.kept_frame_bytes = kept_frame_ ? static_cast<size_t>(kept_w_) * static_cast<size_t>(kept_h_) * 4 : 0;
  return use;
}

size_t SdlRenderer::text_textures() const {
  size_t n = 0;
  for (const auto& [text, entry] : texts_) {
    for (const auto& tile : entry->tiles) n += tile.texture != nullptr;
  }
  return n;
}

void SdlRenderer::ClearTextCache() {
  texts_.clear();
}

void SdlRenderer::DropStale() {
  auto keep = static_cast<std::uint64_t>(text_keep_frames);
  std::erase_if(texts_, [&](const auto& item) { return item.second->last_frame + keep < frame_; });
  // A long text scrolled away gives back the bands that are no longer seen.
  for (auto& [text, entry] : texts_) {
    for (auto& tile : entry->tiles) {
      if (tile.drawn && tile.last_frame + keep < frame_) entry->DropTile(tile);
    }
  }
  std::erase_if(overlays_, [&](const auto& o) { return o->last_frame + keep < frame_; });
  std::erase_if(folds_, [&](const auto& f) { return f->last_frame + keep < frame_; });
  if (picture_copies_ && frame_ > keep) picture_copies_->DropUnusedBefore(frame_ - keep);
}
