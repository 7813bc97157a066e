#pragma once
// The designer's simulator: the real game, headless and fast-forwarded, played by a bot, with a
// timeline of the economy and charts of it. It runs on a copy of a save (never on the save itself).
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

class Device;
class Main;

struct SimulateOptions {
  std::string data_dir;         // the save to start from; empty with fresh
  bool fresh = false;           // a new game instead
  double hours = 24;            // game hours to run
  std::string policy = "idle";  // idle or greedy
  std::uint64_t seed = 1;
  std::optional<std::int64_t> clock;  // the wall clock at the start (default: now)
  std::string out = "simulation";     // where the CSV files, the charts and the final save go
  double every = 60;                  // game seconds between the bot's turns and the timeline's rows
  bool charts = true;
};

// Runs the simulation and answers the exit status: 0 done, 1 a failure (the output folder cannot be
// written). Progress goes to err while it is a terminal; the summary goes to out.
int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

// Brings the game up as the app does at launch, answering whatever start-up asks of a player before the
// game screen. The stores, clock and save folder are set up beforehand by the caller.
std::unique_ptr<Main> StartSimulatedGame(Device& device);
