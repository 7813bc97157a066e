#pragma once
// Pictures of the UI without a display: the software renderer draws the engine's tree into a 720 × 1280
// surface in memory (no SDL video subsystem, no window), which can be read or written as a PNG.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/sdl_renderer.h"
#include "platform/tree/color.h"

class UiEngine;
struct SDL_Surface;
struct SDL_Renderer;

class SdlOffscreen {
 public:
  SdlOffscreen(int width = static_cast<int>(kCanvasWidth), int height = static_cast<int>(kCanvasHeight),
               SdlRenderer::Options options = {});
  ~SdlOffscreen();
  SdlOffscreen(const SdlOffscreen&) = delete;
  SdlOffscreen& operator=(const SdlOffscreen&) = delete;

  // Empty when the surface and its renderer were made.
  const std::string& error() const { return error_; }
  SdlRenderer* renderer() { return renderer_.get(); }
  SDL_Surface* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // One frame of the engine's tree: its layout, then its drawing with this renderer. The engine's own
  // renderer is set again afterwards (restore; null for a headless engine).
  void Draw(UiEngine& engine, Renderer* restore = nullptr);
  // The colour of a pixel, x from the left and y from the top in surface pixels (alpha 1).
  Color Pixel(int x, int y) const;
  // Empty on success, else what went wrong.
  std::string SavePng(const std::filesystem::path& path) const;

 private:
  sdlfront::Libraries libraries_;
  int width_, height_;
  std::string error_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

// Draws the engine's current tree into a 720 × 1280 PNG at path. Answers empty on success, else the
// error. restore is the renderer the engine draws with otherwise (the window's; null when headless).
std::string TakeScreenshot(UiEngine& engine, const std::filesystem::path& path, Renderer* restore = nullptr);
