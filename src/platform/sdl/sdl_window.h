#pragma once
// The game's window: resizable, titled, with the app's icon, sharp on high-density screens. It draws
// with the accelerated renderer (vsync) where there is a graphics chip, and in software where there is
// none or where the only OpenGL is a software rasteriser (Mesa's llvmpipe or softpipe, told by the
// renderer's name), which costs several times more than our own software drawing. SDL_RENDER_DRIVER,
// when set, has the last word. In software the renderer blends into the window's own surface and puts
// only what changed on the screen. It owns the SdlRenderer that draws into it and the SdlInput that
// turns its events into the engine's input, and knows whether anything of it shows (not minimised,
// unmapped or, where the X server says so, fully covered).
// F11 toggles full screen (the canvas stays letterboxed in it); Place() is what to remember for next
// time. On a desktop it leaves the screen saver and the screen lock alone.
//
//   SdlWindow window;
//   if (auto error = window.Open(); !error.empty()) …
//   engine.SetTextMeasurer(window.renderer().MakeTextMeasurer());
//   engine.SetRenderer(&window.renderer());
//   engine.SetInputPump(window.InputPump());
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_support.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

// Where the window lies and how large it is, in window coordinates. The size is the last size it had
// in a window, kept while it is in full screen.
struct WindowPlace {
  int width = 0;            // 0: from the height, in the canvas's shape
  int height = 0;           // 0: most of the display's height
  std::optional<int> x, y;  // none: centred
  bool fullscreen = false;
};

struct SdlWindowOptions {
  std::string title;  // the game's name
  WindowPlace place;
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
  // Whether Open failed for want of any display (no X server or Wayland compositor to talk to).
  bool no_display() const { return no_display_; }

  SDL_Window* window() const { return window_; }
  SdlRenderer& renderer() { return *renderer_; }
  SdlInput& input() { return input_; }
  // The renderer SDL chose ("opengl", "software", …) and whether it is accelerated.
  const std::string& renderer_name() const { return renderer_name_; }
  bool accelerated() const { return accelerated_; }
  // Whether the renderer asked for presents that wait for the screen's refresh (drivers may not).
  bool vsync() const { return vsync_; }
  // The display's refresh interval in seconds (1/60 where the display does not say).
  double refresh_seconds() const;
  // Whether any of the window shows: not minimised, unmapped or fully covered.
  bool shows() const { return !input_.hidden() && !covered_; }
  // Waits until an event arrives or the time is up, without taking the event.
  void WaitForEvent(double seconds);
  // Whether an event waits to be taken.
  bool HasEvents() const;

  // For UiEngine::SetInputPump: every waiting event to the input system, then text input on or off.
  std::function<void(InputSystem&)> InputPump();
  void Pump(InputSystem& input);
  // Full screen on the desktop (at the display's own resolution) or back into the window.
  void SetFullscreen(bool on);
  bool fullscreen() const;
  WindowPlace Place() const;

  // While the app is in the background: waits for events (delivering them) until it is resumed or
  // quits, without drawing.
  void WaitWhilePaused(InputSystem& input);

 private:
  void UpdateGeometry();
  std::string OpenRenderer(const Options& options);
  void WatchCovering();
  void HandleSystemEvent(const SDL_Event& e);
  void RememberWindowed();
  std::pair<int, int> FramePosition() const;

  sdlfront::Libraries libraries_;
  bool video_ = false;
  bool no_display_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  SdlInput input_;
  std::string renderer_name_;
  bool accelerated_ = false;
  bool vsync_ = false;
  bool covered_ = false;
  WindowPlace windowed_;  // the window's place when last seen out of full screen
};
