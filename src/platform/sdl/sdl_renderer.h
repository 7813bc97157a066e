#pragma once
// The engine's Renderer on an SDL_Renderer: the window's, or a software renderer drawing into a surface
// for pictures without a display. The canvas (y up, 720 × 1280) is fitted into the renderer's output
// with CanvasScaler and letterboxed; the bars stay black.
//
// Images: PNG pictures by resource path under the generated folder, loaded once and kept; tinted by the
// draw colour; nine-slice borders from skin.json keep their size while the middle stretches; the
// horizontal and vertical fills crop, the radial fill draws a pie; an empty sprite is a plain colour
// rectangle. A button held down shows its "<sprite>_pressed" picture when there is one.
// Texts: SDL_ttf with the CJK font, broken into lines by the engine's layout (Text::Lines, through the
// engine's TextMeasurer: give it MakeTextMeasurer() so both agree), coloured runs, bold and italic;
// each text becomes textures once and is drawn from them until its layout (Text::LayoutStamp), pixel
// size, alignment or colour change. A text taller than a band (or than the renderer's texture limit)
// is cut into bands, each its own texture, made the first time it shows inside the clip.
// The focused input field's text shows a blinking caret.
//
// Drawing calls are kept until EndFrame and then run in order, leaving out whatever lies under an
// opaque picture that covers the whole canvas (a window's own background); the software renderer also
// keeps a darkened full-screen background as one picture. Given the surface it draws into, it blends
// pictures drawn unscaled, their ready-made copies, texts and plain colours into it with loops of our
// own (sdlblend), SDL's blitter being most of a busy frame; what SDL still draws (pies, scaled texts,
// pictures not copied yet) is flushed from SDL's queue before ours, so the order of drawing stays.
//
// In a window (present), a frame whose drawing calls are those of the frame on screen draws and
// presents nothing. The software renderer on the window's own surface (a window given) redraws only
// the screen's tiles that a changed call covers, in this frame or the last, and puts only those on the
// screen; everything else redraws the whole frame when anything changed. Invalidate() asks for the
// whole frame again (the window was exposed, shown or resized).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_picture_cache.h"
#include "platform/sdl/sdl_support.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_Vertex;
struct SDL_Surface;
struct SDL_Window;

class SdlRenderer : public Renderer {
 public:
  struct Options {
    std::filesystem::path folder;     // the generated pictures; empty: sdlfront::GeneratedFolder()
    std::shared_ptr<SdlFonts> fonts;  // null: a font library of its own
    bool present = false;             // show the frame at EndFrame (a window)
    Color clear{0, 0, 0, 1};          // the bars around the canvas, and what nothing covers
    int max_texture_size = 0;         // > 0: no texture larger than this (a test of tall texts)
    // The software renderer's ready-scaled, ready-tinted copies of pictures stay within this; 0: none.
    size_t picture_copy_bytes = 24u << 20;
    // The surface a software renderer draws into (SDL_CreateSoftwareRenderer's), in ARGB8888 or
    // RGB888: the copies are then kept as pixels and blended into it by our own loops.
    SDL_Surface* surface = nullptr;
    bool own_blending = true;  // false: everything through SDL even with a surface (to compare)
    // A software renderer on this window's surface (SDL_GetWindowSurface), which it blends into as
    // into a surface of its own and puts on the screen a changed rectangle at a time.
    SDL_Window* window = nullptr;
  };
  // What a window's frames cost, for the frame loop's pacing and the frame counter.
  struct FrameStats {
    std::uint64_t presented = 0;      // frames put on the screen
    std::uint64_t unchanged = 0;      // frames that drew nothing, nothing having changed
    double last_present_seconds = 0;  // how long the last present took
    int last_rects = 0;               // rectangles put on the screen in the last presented frame (0: all)
  };
  // Used when the renderer reports no limit, and as a cap on what it reports.
  static constexpr int kSafeTextureSize = 4096;
  // The height of a tall text's bands (at most the texture limit).
  static constexpr int kTextBandHeight = 1024;

  explicit SdlRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer, Options()) {}
  SdlRenderer(SDL_Renderer* renderer, Options options);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void BeginFrame() override;
  void DrawImage(const Rect& rect, const Image& image, Color color) override;
  void DrawText(const Rect& rect, Vec2 scale, const Text& text) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  void EndFrame() override;
  // The next frame is drawn whole, and presented even when nothing in it changed.
  void Invalidate() { redraw_all_ = true; }
  const FrameStats& frame_stats() const { return stats_; }

  // The fit of the canvas into the output at the last BeginFrame.
  const CanvasScaler& scaler() const { return scaler_; }
  // A measurer with this renderer's fonts, for UiEngine::SetTextMeasurer.
  std::unique_ptr<TextMeasurer> MakeTextMeasurer() const;
  const std::shared_ptr<SdlFonts>& fonts() const { return fonts_; }

  // How many texts were turned into textures so far (each change of a text counts once).
  std::uint64_t text_renders() const { return text_renders_; }
  size_t cached_texts() const { return texts_.size(); }
  // The textures that texts are drawn from now (a tall text has one per band that has been seen).
  size_t text_textures() const;
  // What the renderer holds, in bytes (textures at four bytes a pixel, at most a tile's size for texts).
  struct MemoryUse {
    size_t picture_bytes = 0, picture_pixel_bytes = 0;  // pictures as textures, and as our pixels
    size_t text_bytes = 0, text_pixel_bytes = 0;        // texts' pieces, the same
    size_t copy_bytes = 0;                              // ready-made copies of pictures
    size_t kept_frame_bytes = 0;
  };
  MemoryUse memory_use() const;
  // The largest texture side this renderer makes.
  int texture_limit() const { return texture_limit_; }
  void ClearTextCache();
  // The copies of pictures at the size and tint they are drawn (software renderer only, else null).
  const SdlPictureCache* picture_copies() const { return picture_copies_.get(); }
  // Texts not drawn for this many frames give their texture back.
  int text_keep_frames = 300;

 private:
  struct Picture;
  struct TextTile;
  struct TextEntry;
  struct Overlay;
  struct Fold;
  // One drawing call, kept until EndFrame: what lies under an opaque picture that covers the whole
  // canvas is then never drawn, which matters to the software renderer.
  struct Command {
    // Pixels: premultiplied pixels (a picture's, a ready-made copy's, a text's) blended (or, opaque,
    // copied) into the surface by us; so are Fills on a renderer with a surface.
    enum class Kind : std::uint8_t { Copy, Fill, Geometry, Pixels } kind = Kind::Copy;
    SDL_Texture* texture = nullptr;         // Pixels: the picture the copy was made from
    const std::uint32_t* pixels = nullptr;  // the copy's top-left pixel
    int pitch = 0;                          // in pixels
    std::uint8_t fade = 255;                // Pixels: the alpha they are blended at
    int src[4] = {0, 0, 0, 0};              // x, y, w, h
    int dst[4] = {0, 0, 0, 0};
    int clip[4] = {0, 0, 0, 0};
    std::uint8_t rgba[4] = {255, 255, 255, 255};
    bool blend = true;
    std::uint64_t serial = 0;  // of the text piece drawn: a new one at the same address is not the same
    size_t first_vertex = 0, vertex_count = 0, first_index = 0, index_count = 0;
  };

  Picture* FindPicture(const std::string& path);
  static const std::vector<std::uint32_t>& PixelsOf(const Picture& picture);
  Picture* PictureFor(const Image& image, bool& pressed_variant);
  void DrawPicture(const Picture& picture, const SDL_FRect& dst, const Image& image, Color color);
  void DrawSliced(const Picture& picture, const SDL_FRect& dst, float border_scale, Color color, bool blend);
  void DrawPie(const Picture* picture, const SDL_FRect& dst, const Image& image, Color color);
  void CopyPicture(const Picture& picture, const SDL_Rect& src, const SDL_Rect& dst, Color color, bool blend);
  Command* Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, Color color, bool blend);
  Command* PixelsCall(const std::uint32_t* first, int pitch, const SDL_Rect& dst, bool blend);
  static void Name(Command& c, const SdlPictureCache::Request& r);
  void ExecutePixels(const Command& c, const SDL_Rect& area);
  void FillRect(const SDL_FRect& dst, Color color);
  SDL_FRect ToScreen(const Rect& rect) const;
  size_t FirstShown() const;
  bool SameAsShown(size_t first) const;
  bool SameDrawing(const Command& now, const Command& shown) const;
  std::vector<SDL_Rect> ChangedRects(size_t first) const;
  void Run(size_t first);
  void RunIn(size_t first, const SDL_Rect& area);
  void Present(const std::vector<SDL_Rect>& rects);
  SDL_Texture* KeptFrame();
  bool Covers(const Command& c) const;
  void Execute(const Command& c, SDL_Rect& clip, const SDL_Rect& area);
  SDL_Texture* OverlayFor(const std::uint8_t rgb[3], int w, int h);
  size_t RunFolded(size_t first, const SDL_Rect& area, bool whole);
  TextEntry& TextFor(const Text& text, int pixel_size);
  void ShapeEntry(const Text& text, TextEntry& entry);
  // tint: the text's shape in one colour (its outline), instead of the text itself.
  void DrawTiles(const Text& text, TextEntry& entry, const SDL_FRect& place, const Color* tint = nullptr);
  void DrawTile(const Text& text, TextEntry& entry, TextTile& tile, int left, int top, int w, int h);
  void DropStale();

  SDL_Renderer* renderer_;
  Options options_;
  std::shared_ptr<SdlFonts> fonts_;
  sdlfront::Skin skin_;
  bool software_ = false;
  SDL_Surface* surface_ = nullptr;  // blended into directly; null: everything through SDL
  SDL_Window* window_ = nullptr;    // whose surface surface_ is (a software window)
  bool sdl_queued_ = false;         // SDL may hold drawing not yet done on the surface
  int texture_limit_ = kSafeTextureSize;
  CanvasScaler scaler_;
  int output_w_ = 0, output_h_ = 0;
  std::vector<SDL_Rect> clips_;  // the innermost last; an empty one hides everything
  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::uint64_t frame_ = 0;
  std::uint64_t text_renders_ = 0;
  std::unordered_map<std::string, std::unique_ptr<Picture>> pictures_;
  std::unordered_map<const Text*, std::unique_ptr<TextEntry>> texts_;
  std::unique_ptr<SdlPictureCache> picture_copies_;
  std::vector<std::unique_ptr<Overlay>> overlays_;
  std::vector<std::unique_ptr<Fold>> folds_;
  std::vector<Command> last_pair_;  // the picture and colour that could have been folded last frame
  // A window's frame on screen: its drawing calls from the covering one on, and its pies' corners.
  std::vector<Command> shown_;
  std::vector<SDL_Vertex> shown_vertices_;
  bool redraw_all_ = true;
  SDL_Texture* kept_frame_ = nullptr;  // an accelerated window's frame, kept between frames
  int kept_w_ = 0, kept_h_ = 0;
  bool no_kept_frame_ = false;  // the renderer cannot draw into a texture
  std::uint64_t serial_ = 0;    // the last serial given to a text piece
  FrameStats stats_;
};
