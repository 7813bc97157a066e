/*
 * Opens an SDL window with a renderer and passes the window's events on to the engine's input.
 * Open builds in layers: SDL's video, the window, the SDL renderer, then the SdlRenderer that
 * draws through it. After that the pump refreshes the geometry, delivers the waiting events and
 * settles text input, in that order. The destructor takes the layers down in reverse, each behind
 * its own check, so an Open that stopped halfway is cleaned up too.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/dev_log.h"

SdlWindow::~SdlWindow() {
  renderer_.reset();  // its textures belong to the SDL renderer
  if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // SDL counts the starts of a subsystem, so this gives back the one start that video_ stands for.
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlWindow::Open(Options options) {
  if (window_) return {};
  if (!libraries_.error().empty()) return libraries_.error();
  // The phone's back key arrives as a key press instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // SDL reads this while video starts, so it has to be set before SDL_InitSubSystem.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return std::string("cannot start the display: ") + SDL_GetError();
  }
  video_ = true;

  int height = options.height;
  if (height <= 0) {
    // Prefilled so that a failed query still gives a height: 1280 · 9 / 10 = 1152, and then a
    // width of 648.
    SDL_Rect usable{0, 0, 720, 1280};
    SDL_GetDisplayUsableBounds(0, &usable);
    height = std::clamp(usable.h * 9 / 10, 320, 1280);
  }
  int width = height * 720 / 1280;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, flags);
  if (!window_) return std::string("cannot open the window: ") + SDL_GetError();
  SDL_SetWindowMinimumSize(window_, 180, 320);

  std::filesystem::path folder = options.folder.empty() ? sdlfront::GeneratedFolder() : options.folder;
  if (SDL_Surface* icon = IMG_Load((folder / "Res/icon/app.png").string().c_str())) {
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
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
  devlog::Info("window: {} × {}, renderer {}", width, height, renderer_name_);

  SdlRenderer::Options drawing;
  drawing.folder = folder;
  drawing.present = true;
  renderer_ = std::make_unique<SdlRenderer>(sdl_renderer_, std::move(drawing));
  // Desktops start with text input on; it is on only while a field has the focus.
  SDL_StopTextInput();
  UpdateGeometry();
  return {};
}

void SdlWindow::UpdateGeometry() {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdl_renderer_, &pw, &ph);
  // Window units and output pixels differ on a high-density screen, say 360 × 640 units over 720 ×
  // 1280 pixels, so the input gets both.
  input_.SetGeometry(ww, wh, pw, ph);
}

std::function<void(InputSystem&)> SdlWindow::InputPump() {
  // The function holds this window's address, so the window must outlive it.
  return [this](InputSystem& input) { Pump(input); };
}

void SdlWindow::Pump(InputSystem& input) {
  if (!window_) return;
  UpdateGeometry();  // the window may have been resized or moved to another screen
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Refreshed inside the loop so that events queued behind the resize are handled with the new
    // size.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateGeometry();
    input_.Handle(e, input);
  }
  input_.SyncTextInput(input);
}

void SdlWindow::WaitWhilePaused(InputSystem& input) {
  SDL_Event e;
  while (window_ && input_.paused() && !input_.quit()) {
    // The timeout makes the loop look at its conditions again every 200 ms even when no event
    // comes.
    if (SDL_WaitEventTimeout(&e, 200)) input_.Handle(e, input);
  }
}
