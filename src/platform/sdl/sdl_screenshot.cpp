/*
 * Draws an engine's UI into a memory surface through an SDL software renderer, for reading single
 * pixels or writing a PNG. The surface, the SDL renderer and the SdlRenderer are made in that
 * order and released in reverse. When a step fails, error_ says why and Draw does nothing.
 */
#include "platform/sdl/sdl_screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/tree/ui_engine.h"

SdlOffscreen::SdlOffscreen(int width, int height, SdlRenderer::Options options)
    : width_(width), height_(height) {
  if (!libraries_.error().empty()) {
    error_ = libraries_.error();
    return;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) sdl_renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_renderer_) {
    error_ = std::string("cannot make a picture renderer: ") + SDL_GetError();
    return;
  }
  options.present = false;
  options.surface = surface_;
  renderer_ = std::make_unique<SdlRenderer>(sdl_renderer_, std::move(options));
}

SdlOffscreen::~SdlOffscreen() {
  renderer_.reset();  // its textures belong to the SDL renderer
  if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlOffscreen::Draw(UiEngine& engine, Renderer* restore) {
  if (!renderer_) return;
  engine.RunLayout();
  engine.SetRenderer(renderer_.get());
  engine.RunRender();
  engine.SetRenderer(restore);
}

Color SdlOffscreen::Pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // The pitch counts bytes, so the row is found on a byte pointer before it is read as 32-bit
  // pixels.
  auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
  // Red sits in bits 16 to 23 of ARGB8888: 0xFFFF8000 gives red 1, green 128 / 255 (about 0.5) and
  // blue 0.
  return {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f, 1};
}

std::string SdlOffscreen::SavePng(const std::filesystem::path& path) const {
  if (!surface_) return error_;
  // A missing folder is the caller's mistake, as for every other file the game writes on request.
  // The picture is opaque: the frame clears every pixel.
  if (IMG_SavePNG(surface_, path.string().c_str()) != 0) {
    return "cannot write " + path.string() + ": " + IMG_GetError();
  }
  return {};
}

std::string TakeScreenshot(UiEngine& engine, const std::filesystem::path& path, Renderer* restore) {
  SdlOffscreen offscreen;
  if (!offscreen.error().empty()) return offscreen.error();
  // Sets restore on the engine before offscreen is destroyed, so the engine is not left pointing
  // at a dead renderer.
  offscreen.Draw(engine, restore);
  return offscreen.SavePng(path);
}
