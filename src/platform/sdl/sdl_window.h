#pragma once
// The game's window: resizable, titled, with the app's icon, sharp on high-density screens, drawn with
// the accelerated renderer (vsync) where there is one and the software renderer otherwise. It owns the
// SdlRenderer that draws into it and the SdlInput that turns its events into the engine's input.
//
//   SdlWindow window;
//   if (auto error = window.Open(); !error.empty()) …
//   engine.SetTextMeasurer(window.renderer().MakeTextMeasurer());
//   engine.SetRenderer(&window.renderer());
//   engine.SetInputPump(window.InputPump());
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_support.h"

struct SDL_Window;
struct SDL_Renderer;

struct SdlWindowOptions {
  std::string title = "矿车远征";
  int height = 0;  // in window coordinates; 0: most of the display's height
  bool vsync = true;
  bool software = false;         // the software renderer even where an accelerated one exists
  std::filesystem::path folder;  // the generated pictures (the icon among them); empty: the default
};

class SdlWindow {
 public:
  using Options = SdlWindowOptions;

  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window and its renderer; answers the error, or empty.
  std::string Open(Options options = {});
  bool is_open() const { return window_ != nullptr; }

  SDL_Window* window() const { return window_; }
  SdlRenderer& renderer() { return *renderer_; }
  SdlInput& input() { return input_; }
  // The renderer SDL chose ("opengl", "software", …) and whether it is accelerated.
  const std::string& renderer_name() const { return renderer_name_; }
  bool accelerated() const { return accelerated_; }
  // Whether presenting a frame waits for the screen's refresh (else the main loop keeps its own pace).
  bool vsync() const { return vsync_; }

  // For UiEngine::SetInputPump: every waiting event to the input system, then text input on or off.
  std::function<void(InputSystem&)> InputPump();
  void Pump(InputSystem& input);
  // While the app is in the background: waits for events (delivering them) until it is resumed or
  // quits, without drawing.
  void WaitWhilePaused(InputSystem& input);

 private:
  void UpdateGeometry();

  sdlfront::Libraries libraries_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  SdlInput input_;
  std::string renderer_name_;
  bool accelerated_ = false;
  bool vsync_ = false;
};
