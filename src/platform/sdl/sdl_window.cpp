#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "platform/dev_log.h"

namespace {

// A Linux desktop's display is named in the environment; without one SDL would try each of its drivers
// (and Wayland's library would complain on standard error) before drawing into memory.
bool HasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  // An X display without Wayland's: only X is tried.
  if (!set("SDL_VIDEODRIVER") && !set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

}  // namespace

SdlWindow::~SdlWindow() {
  renderer_.reset();  // its textures belong to the SDL renderer
  if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlWindow::Open(Options options) {
  if (window_) return {};
  if (!libraries_.error().empty()) return libraries_.error();
  // The phone's back key arrives as a key press instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  // SDL would keep the screen awake for as long as the window is open; a desktop locks as it likes
  // (the phone's device keeps its screen on itself).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
  if (!HasDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    no_display_ = true;
    return std::string("cannot start the display: ") + SDL_GetError();
  }
  video_ = true;
  // Without a display SDL falls back on drawing into memory, where no one would see the game; that is
  // only for who asks for it by name (SDL_VIDEODRIVER, as the tests do).
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (!std::getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
    no_display_ = true;
    return "no display (only SDL's " + driver + " driver)";
  }

  const WindowPlace& place = options.place;
  int height = place.height;
  if (height <= 0) {
    SDL_Rect usable{0, 0, 720, 1280};
    SDL_GetDisplayUsableBounds(0, &usable);
    height = std::clamp(usable.h * 9 / 10, 320, 1280);
  }
  int width = place.width > 0 ? place.width : height * 720 / 1280;
  // A remembered place is kept only while some display still shows the window's top left corner.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  for (int d = 0; place.x && place.y && d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect bounds;
    SDL_Point corner{*place.x, *place.y};
    if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&corner, &bounds))
      x = *place.x, y = *place.y;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  if (!window_) return std::string("cannot open the window: ") + SDL_GetError();
  SDL_SetWindowMinimumSize(window_, 180, 320);
  RememberWindowed();
  if (place.fullscreen) SetFullscreen(true);

  std::filesystem::path folder = options.folder.empty() ? sdlfront::GeneratedFolder() : options.folder;
  if (SDL_Surface* icon = IMG_Load((folder / "Res/icon/app.png").string().c_str())) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  } else {
    devlog::Warn("window: no icon under {}", folder.string());
  }

  if (!options.software) {
    Uint32 wanted = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdl_renderer_ = SDL_CreateRenderer(window_, -1, wanted);
    if (!sdl_renderer_)
      devlog::Info("window: no accelerated renderer ({}); drawing in software", SDL_GetError());
  }
  if (!sdl_renderer_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl_renderer_) return std::string("cannot draw into the window: ") + SDL_GetError();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl_renderer_, &info) == 0) {
    renderer_name_ = info.name;
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    // The software renderer claims vsync but does not wait for the screen.
    vsync_ = accelerated_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  devlog::Info("window: {} × {}{}, renderer {}", width, height, fullscreen() ? " (full screen)" : "",
               renderer_name_);

  SdlRenderer::Options drawing;
  drawing.folder = folder;
  drawing.present = true;
  renderer_ = std::make_unique<SdlRenderer>(sdl_renderer_, std::move(drawing));
  // Desktops start with text input on; it is on only while a field has the focus.
  SDL_StopTextInput();
  UpdateGeometry();
  return {};
}

// The window's place as it is asked for when it opens: window managers put their frame there, so the
// frame's top and left edges are taken off the place of the window's inside (else every start would
// open it a title bar lower).
std::pair<int, int> SdlWindow::FramePosition() const {
  int x = 0, y = 0, top = 0, left = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  return {x - left, y - top};
}

void SdlWindow::RememberWindowed() {
  if (fullscreen()) return;
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  std::tie(windowed_.x, windowed_.y) = FramePosition();
}

bool SdlWindow::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen()) return;
  RememberWindowed();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    devlog::Warn("window: cannot {} full screen: {}", on ? "enter" : "leave", SDL_GetError());
  }
  UpdateGeometry();
}

WindowPlace SdlWindow::Place() const {
  WindowPlace place = windowed_;
  if (window_ && !fullscreen()) {
    SDL_GetWindowSize(window_, &place.width, &place.height);
    std::tie(place.x, place.y) = FramePosition();
  }
  place.fullscreen = fullscreen();
  return place;
}

void SdlWindow::UpdateGeometry() {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdl_renderer_, &pw, &ph);
  input_.SetGeometry(ww, wh, pw, ph);
}

std::function<void(InputSystem&)> SdlWindow::InputPump() {
  return [this](InputSystem& input) { Pump(input); };
}

void SdlWindow::Pump(InputSystem& input) {
  if (!window_) return;
  UpdateGeometry();  // the window may have been resized or moved to another screen
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateGeometry();
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
      SetFullscreen(!fullscreen());
      continue;
    }
    input_.Handle(e, input);
  }
  input_.SyncTextInput(input);
}

void SdlWindow::WaitWhilePaused(InputSystem& input) {
  SDL_Event e;
  while (window_ && input_.paused() && !input_.quit()) {
    if (SDL_WaitEventTimeout(&e, 200)) input_.Handle(e, input);
  }
}
