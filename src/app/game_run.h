#pragma once
// Running the game itself: in a window, or headless on virtual time (optionally playing a script).
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ads.h"
#include "platform/headless/headless_ads.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_window.h"
#include "ui/keyboard_navigation.h"

struct GameOptions {
  std::string data_dir;
  std::optional<std::uint64_t> seed;
  std::optional<std::int64_t> clock;
  bool headless = false;
  std::optional<double> run_for;
  std::string script;               // a file, or "-" for standard input
  std::string screenshot;           // a PNG written after --run-for
  AdAnswer ads = AdAnswer::Reward;  // what the ad stand-in answers
  bool agree = false;               // press 同意 on the privacy policy for the player (tools, automation)
  double fps = 0;                   // a window's frames a second at most; 0: the display's rate
  bool verbose = false;             // the log's information lines on the terminal too
  bool fullscreen = false;          // start in full screen
  std::optional<std::pair<int, int>> window;  // the window's size, instead of the remembered one
};

// A start-up that cannot go on: its one line on err and, for a game in a window (started from the
// desktop's menu, where no terminal shows that line), in a message box too. Answers the exit status 1.
int FailedStart(const std::string& line, bool windowed, std::ostream& err);

// The set-up every command that reads saves shares: the clock pinned to game time from that moment
// (when given), the seed (when given) and the save folder, writable or not.
void SetUpServices(const std::filesystem::path& folder, std::optional<std::uint64_t> seed,
                   std::optional<std::int64_t> clock, bool readOnly);

class Main;
// Opens the home scene with its consent screen; with agree, the policy's agree button is pressed on
// the window's first frame the way a player presses it, and "Game" loads on the frame after.
void OpenTheGame(Main& game, bool agree);

class SdlAudio;
class WindowLoop;
// The game in a window, for a main loop of the platform's own (a desktop's loop below, a browser's
// animation frames): Open, then Frame once per frame, Close at the end (saving).
class WindowedGame {
 public:
  explicit WindowedGame(const GameOptions& options);
  ~WindowedGame();
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  // Opens the window and the home scene; answers the error, or empty.
  std::string Open();
  // One frame when one is due (see WindowLoop::FrameIfDue): input, timers, tweens, layout, drawing
  // what changed.
  void Frame();
  // The app goes into the background (sound stops, the game saves) and comes back.
  void Pause();
  void Resume();
  // Saves for the end; answers whether the save reached the disk.
  bool Close();

  SdlWindow& window() { return window_; }
  WindowLoop& frames() { return *frames_; }
  Main& game() { return *game_; }

 private:
  GameOptions options_;
  SdlDevice device_;
  SdlWindow window_;
  SdlAudio* sound_ = nullptr;
  KeyboardNavigation keys_;  // Return, Space and Tab on the front box or window
  std::unique_ptr<Main> game_;
  std::unique_ptr<WindowLoop> frames_;
};

// Both expect the services (log, clock, seed, save folder) set up; they answer the exit status.
int RunHeadless(const GameOptions& options, std::ostream& err);
int RunWindowed(const GameOptions& options, std::ostream& err);
