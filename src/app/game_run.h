#pragma once
// Running the game itself: in a window, or headless on virtual time (optionally playing a script).
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

#include "platform/ads.h"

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

// Both expect the services (log, clock, seed, save folder) set up; they answer the exit status.
int RunHeadless(const GameOptions& options, std::ostream& err);
int RunWindowed(const GameOptions& options, std::ostream& err);
