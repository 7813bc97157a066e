/*
 * Runs the game from its home scene to its closing save, either headless on steps of virtual time
 * or in a window that draws, plays sound and takes input. Both ways build the UI first, then Main,
 * then open the home scene, and a save that fails in Main::OnQuit turns an otherwise good exit
 * status into 1. They share the frame loop's single instance and a stop flag that a signal sets
 * and the running loops poll. SetUpServices comes before either of them, because it names the save
 * folder that start-up loads from.
 */
#include "app/game_run.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>

#include "app/game_main.h"
#include "app/script_driver.h"
#include "app/window_loop.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/frame_loop.h"
#include "platform/frame_pacer.h"
#include "platform/headless/headless_device.h"
#include "platform/random.h"
#include "platform/saves/save_serializer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_support.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/sdl_window_place.h"
#include "platform/tree/widgets.h"
#include "platform/wall_clock.h"
#include "ui/app_hooks.h"
#include "ui/info_box.h"
#include "ui/keyboard_navigation.h"
#include "ui/mod_singleton.h"
#include "ui/panel_base.h"
#include "ui/ui_context.h"
#include "ui/ui_manager.h"

namespace fs = std::filesystem;

namespace {

// The handler only sets this flag; the loops see it between frames and leave normally, so the
// closing save runs in ordinary code and not inside a signal handler, where very little may be
// called.
std::atomic<bool> g_stop{false};
extern "C" void OnStopSignal(int) {
  g_stop = true;
}

// Asks for the instance on each call: ResetAllInstances drops the loop, and a reference kept
// across that would dangle.
FrameLoop& Loop() {
  return Mod_单例模式<FrameLoop>::GetInstance();
}

// Until this runs, SIGINT and SIGTERM keep their default action, which ends the process at once
// without saving.
void CatchStopSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

// Answers the problem as text, or an empty string when the picture was written.
std::string Screenshot(const std::string& file) {
  return TakeScreenshot(Engine(), file, Engine().renderer());
}

// The topmost panel of a layer: its last child that carries one.
Mod_ui基类* TopmostPanel(枚举_UI层级 layer) {
  Node* father = Mod_单例模式<Mod_ui管理器>::GetInstance().GetLayerFather(layer);
  // Counts down with an unsigned index: the test comes before the decrement, so three children are
  // visited as 2, 1, 0 and a layer without a node or children is not entered at all.
  for (size_t i = father ? father->ChildCount() : 0; i-- > 0;) {
    Node* child = father->Child(i);
    // A panel that is not showing must not take the back key from a visible one below it.
    if (!child->ActiveInHierarchy()) continue;
    if (auto* panel = child->GetComponent<Mod_ui基类>()) return panel;
  }
  return nullptr;
}

// Escape or the phone's back key closes the topmost info box, else the topmost window, the way its close
// button does.
void Back() {
  for (枚举_UI层级 layer : {枚举_UI层级::System, 枚举_UI层级::Mid}) {
    Mod_ui基类* panel = TopmostPanel(layer);
    // Only the topmost panel of each layer is asked. If it has no close button, the search moves
    // on to the next layer, not to the panel beneath it.
    if (!panel || !panel->Fun_Get控件<Button>("Button_关闭")) continue;
    panel->OnClick("Button_关闭");
    return;
  }
}

// --agree: on the frame the policy window shows, its agree button is pressed the way a player presses
// it. Per-frame callbacks come after the first-frame hooks, so that is the window's first frame.
void AgreeForThePlayer() {
  // Only the address matters, as the key under which the callback is registered and cancelled.
  // Being static, it stays valid after this function returns and the lambda can use it without a
  // capture.
  static const int owner = 0;
  Loop().EachFrame(&owner, [](double) {
    // An empty answer means the press worked, and the callback removes itself; otherwise it tries
    // again on the next frame.
    if (PressButton(kAgreeButton).empty()) Loop().CancelOwner(&owner);
  });
}

// What the window showed and what its renderer holds, for the log a player's report carries.
void LogWindowFigures(const FramePacer& pacer, const SdlRenderer& renderer,
                      std::chrono::steady_clock::duration open) {
  // At least a millisecond, so that a window closed at once does not divide by zero below.
  double seconds = std::max(std::chrono::duration<double>(open).count(), 1e-3);
  devlog::Info(
      "window: {} frames shown of {} in {:.1f} s, {:.1f} frames shown per second ({:.0f} in the "
      "last second), presents {:.2f} ms on average",
      pacer.shown(), pacer.frames(), seconds, static_cast<double>(pacer.shown()) / seconds,
      pacer.ShownPerSecond(), pacer.AveragePresent() * 1000);
  SdlRenderer::MemoryUse use = renderer.memory_use();
  // A double, so the byte counts keep their fraction: 1572864 bytes are logged as 1.5 MB.
  constexpr double kMb = 1 << 20;
  devlog::Info(
      "window: pictures {:.1f} MB as textures and {:.1f} MB as pixels, texts {:.1f} MB and {:.1f} MB, "
      "copies {:.1f} MB, kept frame {:.1f} MB",
      use.picture_bytes / kMb, use.picture_pixel_bytes / kMb, use.text_bytes / kMb,
      use.text_pixel_bytes / kMb, use.copy_bytes / kMb, use.kept_frame_bytes / kMb);
}

// The remembered place, then what the command line asks for.
WindowPlace StartingPlace(const GameOptions& options) {
  WindowPlace place = LoadWindowPlace(WindowPlaceFile()).value_or(WindowPlace{});
  if (options.window) {
    place.width = options.window->first;
    place.height = options.window->second;
  }
  // The option can only switch full screen on; without it the remembered state stands.
  if (options.fullscreen) place.fullscreen = true;
  return place;
}

}  // namespace

int FailedStart(const std::string& line, bool windowed, std::ostream& err) {
  err << "cartline: " << line << '\n';
  if (windowed) sdlfront::ShowErrorBox(kGameName, line);
  return 1;
}

void OpenTheGame(Main& game, bool agree) {
  if (agree) AgreeForThePlayer();
  OpenHomeScene(game);
}

void SetUpServices(const std::filesystem::path& folder, std::optional<std::uint64_t> seed,
                   std::optional<std::int64_t> clock, bool readOnly) {
  auto& loop = Mod_单例模式<FrameLoop>::GetInstance();
  // The callback keeps a reference to this loop, so the loop has to live as long as the pinned
  // clock is read.
  if (clock) Mod_单例模式<WallClock>::GetInstance().Pin(*clock, [&loop] { return loop.Now(); });
  if (seed) Mod_单例模式<Random>::GetInstance().Seed(*seed);
  auto& saves = Mod_单例模式<SaveSerializer>::GetInstance();
  saves.SetFolder(folder);
  saves.SetReadOnly(readOnly);
  // Saves read the same clock as the game, in whole seconds, so a pinned clock governs them too.
  saves.SetClock(
      [] { return static_cast<std::int64_t>(Mod_单例模式<WallClock>::GetInstance().NowSeconds()); });
}

int RunHeadless(const GameOptions& options, std::ostream& err) {
  // The stand-in of the hooks, so that what the game asked of the device can be looked at afterwards.
  HeadlessDevice& device = Hooks().headless_device;
  Hooks().headless_ads.answer = options.ads;
  CatchStopSignals();
  // Texts are laid out with the real font's measures, so that a screenshot wraps where the window would.
  Engine().SetTextMeasurer(std::make_unique<SdlTextMeasurer>(std::make_shared<SdlFonts>()));
  SetUpGameUi();
  Main game(device);
  OpenTheGame(game, options.agree);

  if (!options.script.empty()) {
    std::ifstream file;
    if (options.script != "-") file.open(options.script);
    std::istream& in = options.script == "-" ? std::cin : file;
    ScriptHooks hooks;
    // Starts true, so a script that never calls the quit hook is not reported as a failed save.
    bool quit_saved = true;
    hooks.quit = [&game, &quit_saved] { quit_saved = game.OnQuit(); };
    hooks.screenshot = Screenshot;
    hooks.stop_requested = [] { return g_stop.load(); };
    hooks.game_started = [&game] { return game.Started(); };
    int status = RunScript(in, err, hooks);
    // The script's own failure status wins; a failed save only turns 0 into 1.
    return status == 0 && !quit_saved ? 1 : status;
  }

  // A negative end means no time limit.
  double end = options.run_for ? Loop().Now() + *options.run_for : -1;
  // The small tolerance absorbs rounding in the summed steps: ten additions of 0.1 give slightly
  // less than 1.0, which would otherwise cost one step too many.
  while (!Loop().QuitRequested() && !g_stop && (end < 0 || Loop().Now() < end - 1e-9)) {
    Loop().Tick(FrameLoop::kHeadlessStep);
  }
  int status = 0;
  if (!options.screenshot.empty()) {
    if (std::string problem = Screenshot(options.screenshot); !problem.empty()) {
      err << "cartline: " << problem << '\n';
      status = 1;
    }
  }
  // OnQuit stands first in the condition, so a failed screenshot cannot skip the save.
  if (!game.OnQuit() && status == 0) status = 1;  // the log says why
  devlog::Info("矿车远征 stopped after {:.1f} s of game time", Loop().Now());
  return status;
}

WindowedGame::WindowedGame(const GameOptions& options) : options_(options) {}

// The engine is a shared instance that can outlive this object, so it must let go of the window's
// renderer and input pump before the members are destroyed. Without game_, Open never got as far
// as plugging them in.
WindowedGame::~WindowedGame() {
  if (!game_) return;
  Engine().SetRenderer(nullptr);
  Engine().SetInputPump(nullptr);
}

std::string WindowedGame::Open() {
  // No ad library on a desktop or in a browser: the stand-in plays the videos there too.
  Hooks().headless_ads.answer = options_.ads;
  SdlWindow::Options open;
  open.title = kGameName;
  open.place = StartingPlace(options_);
  if (std::string problem = window_.Open(open); !problem.empty()) return problem;
  UiEngine& engine = Engine();
  engine.SetTextMeasurer(window_.renderer().MakeTextMeasurer());
  engine.SetRenderer(&window_.renderer());
  engine.SetAudio(MakeAudioDevice());
  engine.SetInputPump(window_.InputPump());
  // Null when the audio device is of another kind, which is why Pause and Resume check it.
  sound_ = dynamic_cast<SdlAudio*>(&engine.audio());
  SetUpGameUi();
  game_ = std::make_unique<Main>(device_);
  window_.input().callbacks.quit = [] { Loop().RequestQuit(); };
  window_.input().callbacks.back = [] { Back(); };
  window_.input().callbacks.confirm = [this] { keys_.Confirm(); };
  window_.input().callbacks.next_button = [this](bool backwards) { keys_.MoveFocus(backwards); };
  window_.input().callbacks.pause = [this] { Pause(); };
  window_.input().callbacks.resume = [this] { Resume(); };
  OpenTheGame(*game_, options_.agree);
  FramePacer& pacer = Mod_单例模式<FramePacer>::GetInstance();
  pacer.SetCap(options_.fps);
  // Created last, so Frame and frames() may be used only after Open has answered with an empty
  // string.
  frames_ = std::make_unique<WindowLoop>(Loop(), engine, window_, pacer);
  return {};
}

void WindowedGame::Frame() {
  frames_->FrameIfDue();
}

void WindowedGame::Pause() {
  if (sound_) sound_->PauseAll();
  game_->OnPause();
}

void WindowedGame::Resume() {
  if (sound_) sound_->ResumeAll();
  game_->OnResume();
}

bool WindowedGame::Close() {
  bool saved = game_->OnQuit();
  // Losing the window's place is only logged; the answer speaks for the game's save alone.
  if (fs::path place = WindowPlaceFile(); !place.empty() && !SaveWindowPlace(place, window_.Place())) {
    devlog::Warn("window: cannot keep its size and place in {}", place.string());
  }
  devlog::Info("矿车远征 closed after {:.1f} s", Loop().Now());
  return saved;
}

int RunWindowed(const GameOptions& options, std::ostream& err) {
  WindowedGame session(options);
  if (std::string problem = session.Open(); !problem.empty()) {
    // Without a display a message box could not appear either, so this case writes to err only.
    if (session.window().no_display()) {
      err << "cartline: no display; use --headless\n";
      return 1;
    }
    return FailedStart("cannot open a window: " + problem + " (--headless runs without one)", true, err);
  }
  // Without a Chinese font every text of the game would be blank.
  if (sdlfront::FindFontFile().empty()) {
    return FailedStart(
        "no font with Chinese characters found; install fonts-wqy-microhei or set CARTLINE_FONT "
        "to a font file",
        true, err);
  }
  CatchStopSignals();
  auto started = std::chrono::steady_clock::now();
  // The limit counts from the loop's present time, and -1 again stands for none.
  session.frames().Run([] { return g_stop.load(); }, options.run_for ? Loop().Now() + *options.run_for : -1);
  LogWindowFigures(Mod_单例模式<FramePacer>::GetInstance(), session.window().renderer(),
                   std::chrono::steady_clock::now() - started);
  return session.Close() ? 0 : 1;
}
