#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <optional>
#include <ostream>

#include "app/economy_tool.h"
#include "app/game_main.h"
#include "app/game_run.h"
#include "app/path_tool.h"
#include "app/save_transfer.h"
#include "app/simulate.h"
#include "platform/assets.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/frame_loop.h"
#include "platform/random.h"
#include "platform/save_lock.h"
#include "platform/save_serializer.h"
#include "platform/sdl/sdl_support.h"
#include "platform/wall_clock.h"
#include "state/all_stores.h"
#include "ui/mod_singleton.h"

namespace fs = std::filesystem;

namespace {

// Nothing is written before this says yes, so a folder that refuses writes leaves nothing behind.
std::optional<std::string> CheckWritable(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "cannot create the data folder " + folder.string() + ": " + ec.message();
  fs::path probe = folder / ".cartline-write-test";
  try {
    WriteFileAtomic(probe, "ok");
  } catch (const std::exception& e) {
    return "the data folder " + folder.string() + " cannot be written: " + e.what();
  }
  fs::remove(probe, ec);
  fs::remove(BackupPath(probe), ec);
  return std::nullopt;
}

bool Within(const fs::path& inner, const fs::path& outer) {
  const fs::path a = fs::weakly_canonical(inner), b = fs::weakly_canonical(outer);
  auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return end == b.end();
}

// The simulator works on a copy in OUT/save and writes its files into OUT: neither may reach the save
// it starts from (continuing a run's own OUT/save into the same OUT would wipe it before copying).
bool WouldWriteInto(const fs::path& out, const fs::path& save) {
  const fs::path work = out / "save";
  return Within(out, save) || Within(work, save) || Within(save, work);
}

fs::path DataFolder(const std::string& option, const Device& device) {
  return option.empty() ? device.DataFolder() : fs::path(option);
}

// The game reads its files beside its own executable once installed, and from the build only when run
// from there; the environment's CARTLINE_ASSETS and CARTLINE_GENERATED_ASSETS still win over both.
assets::Folders UseAssetFolders() {
  assets::Folders build{CARTLINE_ASSETS_DIR, CARTLINE_GENERATED_ASSETS_DIR};
  assets::Folders found = assets::Locate(assets::ExecutablePath(), CARTLINE_BUILD_DIR, build);
  assets::SetFolder(found.data);
  sdlfront::SetGeneratedFolder(found.generated);
  return {assets::Folder(), sdlfront::GeneratedFolder()};
}

int RunGame(const GameOptions& options, std::ostream& err) {
  if (auto missing = assets::FindMissing(UseAssetFolders())) {
    err << "cartline: " << *missing << '\n';
    return 1;
  }
  HeadlessDevice headless;
  fs::path folder = DataFolder(options.data_dir, headless);
  if (auto problem = CheckWritable(folder)) {
    err << "cartline: " << *problem << '\n';
    return 1;
  }
  // The playing modes hold the folder while they run: a second copy would write over this one's saves.
  // Temporary files that a crash left behind can go only once the folder is ours.
  SaveFolderLock lock;
  if (auto problem = lock.Take(folder)) {
    err << "cartline: " << *problem << '\n';
    return 1;
  }
  devlog::Init(folder / "logs", spdlog::level::info);
  RemoveStaleTemporaries(folder);
  SetUpServices(folder, options.seed, options.clock, false);
  if (auto refusal = Main::NewerSaveRefusal()) {
    devlog::Error("{}", *refusal);
    err << "cartline: " << *refusal << '\n';
    return 1;
  }
  devlog::Info("矿车远征 starting: data folder {}", folder.string());
  return options.headless ? RunHeadless(options, err) : RunWindowed(options, err);
}

int RunState(const std::string& dataDir, std::optional<std::uint64_t> seed, std::optional<std::int64_t> clock,
             std::ostream& out) {
  HeadlessDevice device;
  devlog::Init(std::nullopt, spdlog::level::warn);
  UseAssetFolders();
  SetUpServices(DataFolder(dataDir, device), seed, clock, true);
  Main::Fun_加载数据();
  out << AllStoresJson().dump(2) << '\n';
  return 0;
}

int RunExport(const std::string& dataDir, std::ostream& out) {
  HeadlessDevice device;
  devlog::Init(std::nullopt, spdlog::level::warn);
  out << ExportSave(DataFolder(dataDir, device)) << '\n';
  return 0;
}

int RunImport(const std::string& dataDir, const std::string& text, std::ostream& out, std::ostream& err) {
  HeadlessDevice device;
  fs::path folder = DataFolder(dataDir, device);
  devlog::Init(std::nullopt, spdlog::level::err);
  std::string line;
  if (text == "-") {
    // One byte more than any save text can be is enough to refuse a longer one; the rest is not read.
    line.resize(kMaxSaveTextBytes + 1);
    std::cin.read(line.data(), static_cast<std::streamsize>(line.size()));
    line.resize(static_cast<std::size_t>(std::cin.gcount()));
  } else {
    line = text;
  }
  SaveFolderLock lock;
  if (fs::exists(folder)) {
    if (auto problem = lock.Take(folder)) {
      err << "cartline: " << *problem << '\n';
      return 1;
    }
  }
  ImportResult result = ImportSave(folder, line, static_cast<std::int64_t>(std::time(nullptr)));
  if (result.refusal) {
    err << "cartline: import refused: " << *result.refusal << '\n';
    return 1;
  }
  out << "imported into " << folder.string();
  if (!result.moved_to.empty()) out << "; the save that was there is in " << result.moved_to.string();
  out << '\n';
  return 0;
}

std::vector<std::int64_t> ParseLevels(const std::string& text) {
  std::vector<std::int64_t> levels;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t used = 0;
    long long level = 0;
    try {
      level = std::stoll(item, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (item.empty() || used != item.size() || level < 1) {
      throw CLI::ValidationError("--levels", "\"" + item + "\" is not a level (a whole number from 1)");
    }
    levels.push_back(level);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return levels;
}

}  // namespace

int RunCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"矿车远征 (Cartline): an idle mining game", "cartline"};
  app.set_version_flag("--version", std::string("cartline ") + CARTLINE_VERSION,
                       "Print the version and exit");
  GameOptions game;
  app.add_option("--data-dir", game.data_dir, "Folder of the save files (default: the per-user data folder)");
  app.add_option("--seed", game.seed, "Seed of the random source, for repeatable runs");
  // Beyond this range the time stamps (milliseconds in 64 bits, local dates of four-digit years) fail.
  const auto clock_range = CLI::Range(std::int64_t{0}, WallClock::kLatestPin);
  app.add_option("--clock", game.clock, "Start the wall clock at this Unix time; it then runs with game time")
      ->check(clock_range);
  app.add_flag("--headless", game.headless, "Never open a window; run frames as fast as possible");
  app.add_option("--run-for", game.run_for, "Run this many seconds of game time, then quit (saving)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--screenshot", game.screenshot, "After --run-for (headless), write a PNG of the screen");
  app.add_option("--script", game.script,
                 "Play a script of commands (- for standard input); needs --headless");
  app.add_flag("--agree", game.agree,
               "Agree to the privacy policy for the player as soon as it shows (for tools and automation)");
  app.add_option("--fps", game.fps, "Show at most this many frames a second (default: the display's rate)")
      ->check(CLI::PositiveNumber);
  std::string ads = "reward";
  app.add_option("--ads", ads, "What a rewarded video does: reward (default), close, play-fail or load-fail")
      ->check(CLI::IsMember({"reward", "close", "play-fail", "load-fail"}));

  auto* state = app.add_subcommand("state", "Print the saved game as JSON, changing no file");
  std::string state_dir;
  std::optional<std::int64_t> state_clock;
  std::optional<std::uint64_t> state_seed;
  state->add_option("--data-dir", state_dir, "Folder of the save files");
  state->add_option("--clock", state_clock, "Unix time to read the offline time against")->check(clock_range);
  state->add_option("--seed", state_seed, "Seed of the random source");

  auto* economy = app.add_subcommand("economy", "Print a balance sheet of the economy");
  std::string sheet;
  std::string levels_text;
  bool csv = false;
  economy->add_option("sheet", sheet, "carts, warehouse, merchants or mountains")
      ->required()
      ->check(CLI::IsMember({"carts", "warehouse", "merchants", "mountains"}));
  auto* levels_option = economy->add_option("--levels", levels_text, "Comma-separated levels, e.g. 1,10,100");
  economy->add_flag("--csv", csv, "A header line and plain decimal integers");
  auto* simulate = app.add_subcommand("simulate", "Fast-forward the game with a playing bot; CSV and charts");
  SimulateOptions sim;
  auto* sim_dir =
      simulate->add_option("--data-dir", sim.data_dir, "Start from a copy of this save (never written)");
  auto* sim_new = simulate->add_flag("--new", sim.fresh, "Start from a new game");
  sim_dir->excludes(sim_new);
  simulate->add_option("--hours", sim.hours, "Game hours to run (default 24)")
      ->check(CLI::Range(0.0, 24.0 * 365));
  simulate->add_option("--policy", sim.policy, "idle (touch nothing) or greedy (buy the best gain per gold)")
      ->check(CLI::IsMember({"idle", "greedy"}));
  simulate->add_option("--seed", sim.seed, "Seed of the random source (default 1)");
  simulate->add_option("--clock", sim.clock, "The wall clock at the start, as Unix time (default: now)")
      ->check(clock_range);
  simulate->add_option("--out", sim.out,
                       "Folder for timeline.csv, mountains.csv, the charts and the final save");
  simulate
      ->add_option("--every", sim.every,
                   "Game seconds between the bot's turns and timeline rows (default 60)")
      ->check(CLI::Range(1.0, 86400.0));
  simulate->add_flag("!--no-charts", sim.charts, "Write the CSV files only");

  auto* export_cmd = app.add_subcommand("export", "Print the whole save as one line of text");
  std::string export_dir;
  export_cmd->add_option("--data-dir", export_dir, "Folder of the save files");
  auto* import_cmd = app.add_subcommand("import", "Replace the save with an exported text (checked first)");
  std::string import_dir;
  std::string import_text;
  import_cmd->add_option("--data-dir", import_dir, "Folder of the save files");
  import_cmd->add_option("text", import_text, "The exported text, or - to read it from standard input")
      ->required();
  auto* path = app.add_subcommand("path", "Find a path on a map of '.' (walkable) and '#' (blocked) cells");
  std::string grid_file;
  std::string from_text;
  std::string to_text;
  bool trace = false;
  path->add_option("gridfile", grid_file, "The map: one row per line from y = 0")->required();
  // Taken as written, with their sign: a negative start (after --) is for the finder to refuse.
  path->add_option("from", from_text, "Start cell X0,Y0")->required();
  path->add_option("to", to_text, "End cell X1,Y1")->required();
  path->add_flag("--trace", trace, "Write every step of the search to standard error");
  app.require_subcommand(0, 1);

  std::vector<std::int64_t> levels;
  AStarPos from;
  AStarPos to;
  try {
    app.parse(argc, argv);
    if (economy->parsed()) {
      if (levels_option->count() > 0 && sheet == "mountains") {
        throw CLI::ValidationError("--levels", "the mountains sheet has no levels");
      }
      levels = levels_option->count() > 0 ? ParseLevels(levels_text) : DefaultEconomyLevels();
    }
    if (simulate->parsed()) {
      if (sim.data_dir.empty() && !sim.fresh)
        throw CLI::ValidationError("simulate", "needs --data-dir DIR or --new");
      if (!sim.data_dir.empty() && !fs::is_directory(sim.data_dir)) {
        throw CLI::ValidationError("--data-dir", "no such folder: " + sim.data_dir);
      }
      if (!sim.data_dir.empty() && WouldWriteInto(sim.out, sim.data_dir)) {
        throw CLI::ValidationError("--out", "must not lie in the save folder nor hold it as its save/: " +
                                                sim.data_dir + " would be written over");
      }
    }
    if (path->parsed()) {
      try {
        from = ParseGridPos(from_text);
        to = ParseGridPos(to_text);
      } catch (const std::invalid_argument& e) {
        throw CLI::ValidationError("path", e.what());
      }
    }
    game.ads = ParseAdAnswer(ads).value_or(AdAnswer::Reward);  // the check above let only these through
    if (!game.script.empty() && !game.headless) throw CLI::ValidationError("--script", "needs --headless");
    if (!game.screenshot.empty() && (!game.headless || !game.run_for)) {
      throw CLI::ValidationError("--screenshot", "needs --headless and --run-for");
    }
    if (!game.script.empty() && game.script != "-" && !fs::exists(game.script)) {
      throw CLI::ValidationError("--script", "no such file: " + game.script);
    }
  } catch (const CLI::Success& e) {
    return app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    err << "cartline: " << e.what() << " (see cartline --help)\n";
    return 2;
  }

  try {
    if (state->parsed()) return RunState(state_dir, state_seed, state_clock, out);
    if (simulate->parsed()) return RunSimulate(sim, out, err);
    if (export_cmd->parsed()) return RunExport(export_dir, out);
    if (import_cmd->parsed()) return RunImport(import_dir, import_text, out, err);
    if (economy->parsed()) {
      devlog::Init(std::nullopt, spdlog::level::warn);
      PrintEconomySheet(sheet, levels, csv, out);
      return 0;
    }
    if (path->parsed()) {
      devlog::Init(std::nullopt, trace ? spdlog::level::trace : spdlog::level::warn);
      if (trace) devlog::Get().set_level(spdlog::level::trace);
      return RunPathTool(grid_file, from, to, out);
    }
    return RunGame(game, err);
  } catch (const std::exception& e) {
    err << "cartline: " << e.what() << '\n';
    return 1;
  }
}
