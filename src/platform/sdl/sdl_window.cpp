#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <thread>

#include "platform/dev_log.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#define CARTLINE_PROBE_IN_CHILD 1
#endif

#if defined(CARTLINE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#define CARTLINE_WATCH_COVERING 1
#endif

namespace {

// What OpenGL's renderer calls itself (Mesa: "llvmpipe (LLVM 15.0.6, 256 bits)").
std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// A rasteriser on the processor behind OpenGL: SDL's software renderer, with our own blending and only
// the changed rectangles put on the screen, draws the same frame for a fraction of the time.
bool SoftwareRasteriser(std::string_view gl_renderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"}) {
    if (gl_renderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

// The accelerated renderer SDL would choose, and OpenGL's name for itself when it is one; asked in a
// child process, so that a game that then draws in software never loads the OpenGL stack (llvmpipe and
// LLVM stay resident, some 60 MB, once loaded). Must run before this process opens the display.
// Nothing (no child processes here): ask in this process.
std::optional<std::string> ProbeAccelerated() {
#ifdef CARTLINE_PROBE_IN_CHILD
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(fds[0]);
    std::string name;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
      SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
      SDL_RendererInfo info;
      if (r && SDL_GetRendererInfo(r, &info) == 0) {
        name = std::string_view(info.name).starts_with("opengl") ? GlRendererName() : info.name;
      }
    }
    ssize_t written = write(fds[1], name.data(), name.size());
    (void)written;
    _exit(0);
  }
  close(fds[1]);
  std::string name;
  char buffer[256];
  // A display that does not answer leaves the choice to this process.
  pollfd answer{fds[0], POLLIN, 0};
  bool answered = true;
  for (ssize_t n = 1; n > 0;) {
    if (poll(&answer, 1, 5000) <= 0) {
      answered = false;
      kill(child, SIGKILL);
      break;
    }
    if ((n = read(fds[0], buffer, sizeof buffer)) > 0) name.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!answered) return std::nullopt;
  return name;
#else
  return std::nullopt;
#endif
}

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
  // SDL counts the starts of a subsystem, so this gives back the one start that video_ stands for.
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
  if (!HasDisplay()) {
    no_display_ = true;
    return "no display";
  }
  const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (!options.software && !forced) {
    if (std::optional<std::string> probed = ProbeAccelerated(); probed && SoftwareRasteriser(*probed)) {
      devlog::Info("window: OpenGL here is {}, a rasteriser on the processor; drawing in software", *probed);
      options.software = true;
    }
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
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

  if (std::string problem = OpenRenderer(options); !problem.empty()) return problem;
  devlog::Info("window: {} × {}{}, renderer {}", width, height, fullscreen() ? " (full screen)" : "",
               renderer_name_);

  SdlRenderer::Options drawing;
  drawing.folder = folder;
  drawing.present = true;
  if (!accelerated_) drawing.window = window_;
  renderer_ = std::make_unique<SdlRenderer>(sdl_renderer_, std::move(drawing));
  WatchCovering();
  // Desktops start with text input on; it is on only while a field has the focus.
  SDL_StopTextInput();
  UpdateGeometry();
  return {};
}

std::string SdlWindow::OpenRenderer(const Options& options) {
  const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  bool software = options.software || (forced && std::strcmp(forced, "software") == 0);
  if (!software) {
    // Should OpenGL be Mesa's llvmpipe after all (asked for by name), one thread of it draws this
    // game's frames for less than its default thread a core, which it wakes 60 times a second.
    setenv("LP_NUM_THREADS", "1", 0);
    Uint32 wanted = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdl_renderer_ = SDL_CreateRenderer(window_, -1, wanted);
    if (!sdl_renderer_) {
      devlog::Info("window: no accelerated renderer ({}); drawing in software", SDL_GetError());
    } else if (std::string gl = GlRendererName(); !forced && SoftwareRasteriser(gl)) {
      devlog::Info("window: OpenGL here is {}, a rasteriser on the processor; drawing in software", gl);
      SDL_DestroyRenderer(sdl_renderer_);
      sdl_renderer_ = nullptr;
    }
  }
  if (!sdl_renderer_) {
    // SDL would otherwise put the window's surface on the screen through an OpenGL texture of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdl_renderer_) return std::string("cannot draw into the window: ") + SDL_GetError();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl_renderer_, &info) == 0) {
    renderer_name_ = info.name;
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    // The software renderer claims vsync but does not wait for the screen.
    vsync_ = accelerated_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  return {};
}

double SdlWindow::refresh_seconds() const {
  SDL_DisplayMode mode;
  if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    return 1.0 / mode.refresh_rate;
  }
  return 1.0 / 60;
}

void SdlWindow::WaitForEvent(double seconds) {
  using Clock = std::chrono::steady_clock;
  auto until =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  // SDL waits in whole milliseconds; the rest of the time is slept to the microsecond.
  auto ms = static_cast<int>(std::floor(seconds * 1000));
  if (ms > 0 && SDL_WaitEventTimeout(nullptr, ms)) return;
  if (HasEvents()) return;
  std::this_thread::sleep_until(until);
}

bool SdlWindow::HasEvents() const {
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

// An X server tells a window when it is fully covered by others; SDL passes that on only as a system
// event, which it has to be asked for. Elsewhere a covered window draws on.
void SdlWindow::WatchCovering() {
#ifdef CARTLINE_WATCH_COVERING
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window_, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(wm.info.x11.display, wm.info.x11.window, &attributes)) return;
  XSelectInput(wm.info.x11.display, wm.info.x11.window, attributes.your_event_mask | VisibilityChangeMask);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

void SdlWindow::HandleSystemEvent([[maybe_unused]] const SDL_Event& e) {
#ifdef CARTLINE_WATCH_COVERING
  const SDL_SysWMmsg* msg = e.syswm.msg;
  if (!msg || msg->subsystem != SDL_SYSWM_X11 || msg->msg.x11.event.type != VisibilityNotify) return;
  bool covered = msg->msg.x11.event.xvisibility.state == VisibilityFullyObscured;
  if (covered_ && !covered) renderer_->Invalidate();
  covered_ = covered;
#endif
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
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateGeometry();
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
      SetFullscreen(!fullscreen());
      continue;
    }
    if (e.type == SDL_SYSWMEVENT) HandleSystemEvent(e);
    // A lost graphics context takes the kept frame with it.
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) renderer_->Invalidate();
    input_.Handle(e, input);
  }
  if (input_.TakeExposed()) renderer_->Invalidate();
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
