/*
 * Turns the command line into one run of the game or of one of its tools. Each Add function
 * registers options on a CLI11 app and returns a Command whose closures share the parsed values
 * through shared pointers. RunCommandLine builds the commands, parses, runs the checks and then
 * calls a single run closure. Parsing is what fills the option objects, so neither check nor run
 * may be called before it. RunGame goes through assets, folder, lock and save version in that
 * order, and a failure at any of them ends the start through FailedStart.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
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
#include "platform/headless/headless_ads.h"
#include "platform/headless/headless_device.h"
#include "platform/random.h"
#include "platform/saves/save_lock.h"
#include "platform/saves/save_serializer.h"
#include "platform/sdl/sdl_support.h"
#include "platform/wall_clock.h"
#include "state/all_stores.h"
#include "ui/mod_singleton.h"

namespace fs = std::filesystem;

namespace {

// Nothing is written before this says yes, so a folder that refuses writes leaves nothing behind.
std::optional<std::string> CheckWritable(const fs::path& folder) {
  // The error_code overload turns a failure into text for the caller instead of an exception. A
  // folder that already exists is not an error.
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "cannot create the data folder " + folder.string() + ": " + ec.message();
  fs::path probe = folder / ".cartline-write-test";
  try {
    // An actual write finds what creating the folder cannot, such as an existing folder on a
    // read-only mount.
    WriteFileAtomic(probe, "ok");
  } catch (const std::exception& e) {
    return "the data folder " + folder.string() + " cannot be written: " + e.what();
  }
  // Clean-up is best effort: ec is not looked at again, and removing a file that does not exist is
  // no error. The backup name goes too, in case the write left one beside the probe.
  fs::remove(probe, ec);
  fs::remove(BackupPath(probe), ec);
  return std::nullopt;
}

// True when inner is outer itself or lies below it. The comparison goes by whole path components:
// /a/b/c is within /a/b because all of outer is matched, while /a/bc is not, since "bc" differs
// from "b". weakly_canonical resolves links and "..", and accepts a path whose last parts do not
// exist yet, as an output folder often does not.
bool Within(const fs::path& inner, const fs::path& outer) {
  const fs::path a = fs::weakly_canonical(inner), b = fs::weakly_canonical(outer);
  auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return end == b.end();
}

// The simulator works on a copy in OUT/save and writes its files into OUT: neither may reach the save
// it starts from (continuing a run's own OUT/save into the same OUT would wipe it before copying).
bool WouldWriteInto(const fs::path& out, const fs::path& save) {
  // With a save at /s, an out of /s/sim is caught by the first test. With a save at /r/save and an
  // out of /r, the first test fails, but the working copy would be the save itself, so the other
  // two catch it.
  const fs::path work = out / "save";
  return Within(out, save) || Within(work, save) || Within(save, work);
}

// An empty option means none was given, so the device's own default folder is used.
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
  // The folders are read back through the getters, not taken from found, because an environment
  // override can make them differ. The caller thus checks the folders that will really be used.
  return {assets::Folder(), sdlfront::GeneratedFolder()};
}

// Holds the order of a start. Each step may assume the ones before it, and until the last line
// nothing of the game itself runs.
int RunGame(const GameOptions& options, std::ostream& err) {
  const bool windowed = !options.headless;
  if (auto missing = assets::FindMissing(UseAssetFolders())) return FailedStart(*missing, windowed, err);
  // Needed only to answer the default data folder, in windowed mode as well.
  HeadlessDevice headless;
  fs::path folder = DataFolder(options.data_dir, headless);
  // Also creates the folder, so it exists by the time the lock is taken and the log folder is
  // named.
  if (auto problem = CheckWritable(folder)) return FailedStart(*problem, windowed, err);
  // The playing modes hold the folder while they run: a second copy would write over this one's saves.
  // Temporary files that a crash left behind can go only once the folder is ours.
  SaveFolderLock lock;
  // The lock is a local of this function, so it stays held until RunHeadless or RunWindowed has
  // returned.
  if (auto problem = lock.Take(folder)) return FailedStart(*problem, windowed, err);
  devlog::Init(folder / "logs", options.verbose ? spdlog::level::info : spdlog::level::warn);
  RemoveStaleTemporaries(folder);
  // Must come before the version check below, which reads the player file through the save
  // service. The last argument is false here and true in the state command, which may change no
  // file.
  SetUpServices(folder, options.seed, options.clock, false);
  // A save of a newer build is left exactly as it is: this build would lose what it does not know.
  if (auto refusal = Main::NewerSaveRefusal()) {
    devlog::Info("start refused: {}", *refusal);  // the terminal and the box get it from FailedStart
    return FailedStart(*refusal, windowed, err);
  }
  devlog::Info("{} starting: data folder {}", kGameName, folder.string());
  return options.headless ? RunHeadless(options, err) : RunWindowed(options, err);
}

// Splits on commas and keeps order and duplicates. For "1,10" the first round takes "1" and moves
// start to 2; the second finds no comma, takes "10" and stops. One bad item refuses the whole
// list.
std::vector<std::int64_t> ParseLevels(const std::string& text) {
  std::vector<std::int64_t> levels;
  size_t start = 0;
  // The bound includes text.size() so that a trailing comma yields one more, empty item: "1,"
  // leaves start at 2, equal to the size, and is refused. An empty text is refused the same way.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t used = 0;
    long long level = 0;
    try {
      // stoll stops at the first character it cannot use and reports how many it took, so "10x"
      // gives 2 of 3 and fails the test below. Text without a number, or one too large, throws.
      level = std::stoll(item, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // The empty test is needed on its own: for an empty item both used and the size are 0 and
    // would match.
    if (item.empty() || used != item.size() || level < 1) {
      throw CLI::ValidationError("--levels", "\"" + item + "\" is not a level (a whole number from 1)");
    }
    levels.push_back(level);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return levels;
}

// ---------------------------------------------------------------- Values of the options

// A whole number of seconds or more, from 0 up (CLI11's own check names the largest double).
CLI::Validator NonNegative() {
  // CLI11 takes the returned string as the error message, and an empty one as acceptance.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // strtod reads an empty text as 0 with end at the terminator, hence the separate test. The
        // isfinite test refuses "inf" and "nan", which strtod accepts, and overflows such as
        // 1e999.
        if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0) {
          return "\"" + text + "\" is not a number of seconds (0 or more)";
        }
        return {};
      },
      "");
}

// A whole number from 0 to 2^64 − 1; CLI11 alone would wrap "-1" round to the largest.
CLI::Validator SeedRange() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        // from_chars takes no minus sign for an unsigned type and reports an overflow, so "-1" and
        // 18446744073709551616 both end in an error. Comparing stop with end refuses trailing
        // characters, as in "12a".
        auto [stop, problem] = std::from_chars(text.data(), end, value);
        if (text.empty() || problem != std::errc() || stop != end) {
          return "\"" + text + "\" is not a seed (a whole number from 0 to 18446744073709551615)";
        }
        return {};
      },
      "");
}

// WxH, within the window's smallest size and what any screen could show.
std::pair<int, int> ParseWindowSize(const std::string& text) {
  // Both start at 0 for a reason: from_chars leaves its target alone on overflow but still moves
  // past the digits. In "540x99999999999" the whole text counts as read, h stays 0, and the
  // smallest height refuses it.
  int w = 0, h = 0;
  const size_t x = text.find('x');
  const char* end = text.data() + text.size();
  // Points at the x, or at the end when there is none. In that case whole is false at its first
  // test, and middle + 1 is never formed. For "540x960" the width is read from the three
  // characters before the x and the height from those after it. The last two tests in whole refuse
  // "x960" and "540x", where an empty number would otherwise look fully read.
  const char* middle = text.data() + (x == std::string::npos ? text.size() : x);
  bool whole = x != std::string::npos && std::from_chars(text.data(), middle, w).ptr == middle &&
               std::from_chars(middle + 1, end, h).ptr == end && middle != text.data() && middle + 1 != end;
  if (!whole || w < 180 || h < 320 || w > 16384 || h > 16384) {
    throw CLI::ValidationError("--window", "\"" + text + "\" is not a size WxH from 180x320 to 16384x16384");
  }
  return {w, h};
}

// Shared by the commands that take --clock; both ends are allowed. The empty description replaces
// the range text CLI11 would build from the numbers.
const auto kClockRange = CLI::Range(std::int64_t{0}, WallClock::kLatestPin).description("");

// ---------------------------------------------------------------- The commands

// One subcommand (or the game itself): its options, filled in by parsing; the checks that need more
// than one option or the file system, which throw CLI::ValidationError; and what it runs.
struct Command {
  explicit Command(CLI::App* command) : app(command) {}
  // Not owned: it points to the root app in RunCommandLine or to a subcommand that app owns, so a
  // Command must not outlive it.
  CLI::App* app;
  // Does nothing by default, so RunCommandLine can call it without asking whether a command has
  // checks.
  std::function<void()> check = [] {};
  // Has no default: each Add function must set it, since calling an empty std::function throws.
  std::function<int()> run;
};

// Holds references, so the copies captured by the run closures all write to the caller's streams,
// which must outlive them.
struct Streams {
  std::ostream& out;
  std::ostream& err;
};

// Registers on the root app rather than on a subcommand, which makes the game the default. CLI11
// writes parsed values into the bound variables after this function has returned, so they live in
// shared objects that the closures keep alive.
Command AddGame(CLI::App& app, Streams io) {
  auto game = std::make_shared<GameOptions>();
  auto ads = std::make_shared<std::string>("reward");
  auto window = std::make_shared<std::string>();
  app.add_option("--data-dir", game->data_dir, "Folder of the save files (default: $XDG_DATA_HOME/cartline)")
      ->option_text("DIR");
  app.add_option("--seed", game->seed, "Seed of the random source, for repeatable runs")
      ->check(SeedRange())
      ->option_text("N");
  app.add_option("--clock", game->clock,
                 "Start the wall clock at this Unix time; it then runs with game time")
      ->check(kClockRange)
      ->option_text("UNIX_SECONDS");
  app.add_flag("--headless", game->headless, "Never open a window; run frames as fast as possible");
  app.add_option("--run-for", game->run_for, "Run this many seconds of game time, then quit (saving)")
      ->check(NonNegative())
      ->option_text("SECONDS");
  app.add_option("--screenshot", game->screenshot, "After --run-for (headless), write a PNG of the screen")
      ->option_text("FILE");
  app.add_option("--script", game->script,
                 "Play a script of commands (- for standard input); needs --headless")
      ->option_text("FILE|-");
  app.add_flag("--agree", game->agree,
               "Agree to the privacy policy for the player as soon as it shows (for tools and automation)");
  app.add_option("--ads", *ads, "What a rewarded video does: reward (default), close, play-fail or load-fail")
      ->check(CLI::IsMember({"reward", "close", "play-fail", "load-fail"}).description(""))
      ->option_text("MODE");
  app.add_option("--fps", game->fps, "Show at most this many frames a second (default: the display's rate)")
      ->check(CLI::PositiveNumber)
      ->option_text("N");
  app.add_flag("--fullscreen", game->fullscreen, "Start in full screen (F11 switches at any time)");
  app.add_option("--window", *window, "The window's size, e.g. 540x960 (default: as it was last time)")
      ->option_text("WxH");
  app.add_flag("--verbose", game->verbose, "Show the log's information lines on the terminal too");
  Command command{&app};
  command.check = [game, ads, window] {
    game->ads = ParseAdAnswer(*ads).value_or(AdAnswer::Reward);  // the check above let only these through
    // Empty means the option was not given, and game->window keeps its initial value.
    if (!window->empty()) game->window = ParseWindowSize(*window);
    if (!game->script.empty() && !game->headless) throw CLI::ValidationError("--script", "needs --headless");
    if (!game->screenshot.empty() && (!game->headless || !game->run_for)) {
      throw CLI::ValidationError("--screenshot", "needs --headless and --run-for");
    }
    // "-" is standard input, so it is not looked up as a file. Looking here makes a missing script
    // a bad argument with status 2, before any start-up work.
    if (!game->script.empty() && game->script != "-" && !fs::exists(game->script)) {
      throw CLI::ValidationError("--script", "no such file: " + game->script);
    }
  };
  command.run = [game, io] { return RunGame(*game, io.err); };
  return command;
}

Command AddState(CLI::App& app, Streams io) {
  struct Options {
    std::string dir;
    std::optional<std::int64_t> clock;
    std::optional<std::uint64_t> seed;
  };
  auto o = std::make_shared<Options>();
  Command command{app.add_subcommand("state", "Print the saved game as JSON, changing no file")};
  command.app->add_option("--data-dir", o->dir, "Folder of the save files")->option_text("DIR");
  command.app->add_option("--clock", o->clock, "Unix time to read the offline time against")
      ->check(kClockRange)
      ->option_text("UNIX_SECONDS");
  command.app->add_option("--seed", o->seed, "Seed of the random source")
      ->check(SeedRange())
      ->option_text("N");
  // Takes neither the folder lock nor the write probe, so a game running on the same folder does
  // not stop it.
  command.run = [o, io] {
    HeadlessDevice device;
    devlog::Init(std::nullopt, spdlog::level::warn);
    UseAssetFolders();
    SetUpServices(DataFolder(o->dir, device), o->seed, o->clock, true);
    // Loads every store without a Main object and without the start-up steps around it, such as
    // the gift. It throws when a store fails to load, which ends as status 1.
    Main::Fun_加载数据();
    io.out << AllStoresJson().dump(2) << '\n';
    return 0;
  };
  return command;
}

Command AddEconomy(CLI::App& app, Streams io) {
  struct Options {
    std::string sheet, levels_text;
    bool csv = false;
    std::vector<std::int64_t> levels;
  };
  auto o = std::make_shared<Options>();
  Command command{app.add_subcommand("economy", "Print a balance sheet of the economy")};
  command.app->add_option("sheet", o->sheet, "carts, warehouse, merchants or mountains")
      ->required()
      ->check(CLI::IsMember({"carts", "warehouse", "merchants", "mountains"}).description(""))
      ->option_text("SHEET");
  auto* levels = command.app->add_option("--levels", o->levels_text, "Comma-separated levels, e.g. 1,10,100")
                     ->option_text("L1,L2,...");
  command.app->add_flag("--csv", o->csv, "A header line and plain decimal integers");
  // Asks the option's count whether it was given. For the mountains sheet an explicit --levels is
  // refused, while without it the default list is filled in as for the other sheets.
  command.check = [o, levels] {
    if (levels->count() > 0 && o->sheet == "mountains") {
      throw CLI::ValidationError("--levels", "the mountains sheet has no levels");
    }
    o->levels = levels->count() > 0 ? ParseLevels(o->levels_text) : DefaultEconomyLevels();
  };
  command.run = [o, io] {
    devlog::Init(std::nullopt, spdlog::level::warn);
    PrintEconomySheet(o->sheet, o->levels, o->csv, io.out);
    return 0;
  };
  return command;
}

Command AddSimulate(CLI::App& app, Streams io) {
  auto sim = std::make_shared<SimulateOptions>();
  Command command{app.add_subcommand("simulate", "Fast-forward the game with a playing bot; CSV and charts")};
  CLI::App& sub = *command.app;
  auto* dir = sub.add_option("--data-dir", sim->data_dir, "Start from a copy of this save (never written)")
                  ->option_text("DIR");
  auto* fresh =
      sub.add_flag("--new", sim->fresh, "Start from a new game (or give --data-dir)")->option_text("");
  // CLI11 itself refuses the two together while parsing; that neither was given is caught in the
  // check below.
  dir->excludes(fresh);
  // From 0 to 8760 hours, a year of 365 days.
  sub.add_option("--hours", sim->hours, "Game hours to run (default 24)")
      ->check(CLI::Range(0.0, 24.0 * 365).description(""))
      ->option_text("H");
  sub.add_option("--policy", sim->policy,
                 "idle (touch nothing, the default) or greedy (buy the best gain per gold)")
      ->check(CLI::IsMember({"idle", "greedy"}).description(""))
      ->option_text("POLICY");
  sub.add_option("--seed", sim->seed, "Seed of the random source (default 1)")
      ->check(SeedRange())
      ->option_text("N");
  sub.add_option("--clock", sim->clock, "The wall clock at the start, as Unix time (default: now)")
      ->check(kClockRange)
      ->option_text("UNIX_SECONDS");
  sub.add_option(
         "--out", sim->out,
         "Folder for timeline.csv, mountains.csv, the charts and the final save (default: ./simulation)")
      ->option_text("DIR");
  // From one second to a day of 86400 seconds.
  sub.add_option("--every", sim->every, "Game seconds between the bot's turns and timeline rows (default 60)")
      ->check(CLI::Range(1.0, 86400.0).description(""))
      ->option_text("SECONDS");
  // A callback rather than a negated flag, whose help would read "--no-charts{false}".
  sub.add_flag_callback(
      "--no-charts", [sim] { sim->charts = false; }, "Write the CSV files only");
  command.check = [sim] {
    if (sim->data_dir.empty() && !sim->fresh)
      throw CLI::ValidationError("simulate", "needs --data-dir DIR or --new");
    if (!sim->data_dir.empty() && !fs::is_directory(sim->data_dir)) {
      throw CLI::ValidationError("--data-dir", "no such folder: " + sim->data_dir);
    }
    // Tests the output folder whether or not --out was given, so the default folder is held to the
    // same rule. The save folder is known to exist by now.
    if (!sim->data_dir.empty() && WouldWriteInto(sim->out, sim->data_dir)) {
      throw CLI::ValidationError("--out", "must not lie in the save folder nor hold it as its save/: " +
                                              sim->data_dir + " would be written over");
    }
  };
  command.run = [sim, io] { return RunSimulate(*sim, io.out, io.err); };
  return command;
}

Command AddExport(CLI::App& app, Streams io) {
  auto dir = std::make_shared<std::string>();
  Command command{app.add_subcommand("export", "Print the whole save as one line of text")};
  command.app->add_option("--data-dir", *dir, "Folder of the save files")->option_text("DIR");
  // Reads the folder directly through ExportSave; no services are set up and no stores are loaded.
  command.run = [dir, io] {
    HeadlessDevice device;
    devlog::Init(std::nullopt, spdlog::level::warn);
    io.out << ExportSave(DataFolder(*dir, device)) << '\n';
    return 0;
  };
  return command;
}

// Gets the text, takes the lock, then leaves the checking and replacing to ImportSave. A busy
// folder or a refused text gives status 1.
int RunImport(const std::string& dataDir, const std::string& text, Streams io) {
  HeadlessDevice device;
  fs::path folder = DataFolder(dataDir, device);
  devlog::Init(std::nullopt, spdlog::level::err);
  std::string line;
  if (text == "-") {
    // One byte more than any save text can be is enough to refuse a longer one; the rest is not read.
    line.resize(kMaxSaveTextBytes + 1);
    // Input shorter than the buffer sets the stream's fail state, which is expected here; gcount
    // tells how many bytes arrived, and the line is cut to that.
    std::cin.read(line.data(), static_cast<std::streamsize>(line.size()));
    line.resize(static_cast<std::size_t>(std::cin.gcount()));
  } else {
    line = text;
  }
  SaveFolderLock lock;
  // A folder that does not exist yet is not locked, and creating it is not done here. The lock is
  // declared outside this block so that it still holds during ImportSave.
  if (fs::exists(folder)) {
    if (auto problem = lock.Take(folder)) {
      io.err << "cartline: " << *problem << '\n';
      return 1;
    }
  }
  ImportResult result = ImportSave(folder, line, static_cast<std::int64_t>(std::time(nullptr)));
  if (result.refusal) {
    io.err << "cartline: import refused: " << *result.refusal << '\n';
    return 1;
  }
  io.out << "imported into " << folder.string();
  // An empty moved_to means no earlier save was set aside, so the message leaves that part out.
  if (!result.moved_to.empty()) io.out << "; the save that was there is in " << result.moved_to.string();
  io.out << '\n';
  return 0;
}

Command AddImport(CLI::App& app, Streams io) {
  auto dir = std::make_shared<std::string>();
  auto text = std::make_shared<std::string>();
  Command command{app.add_subcommand("import", "Replace the save with an exported text (checked first)")};
  command.app->add_option("--data-dir", *dir, "Folder of the save files")->option_text("DIR");
  command.app->add_option("text", *text, "The exported text, or - to read it from standard input")
      ->required()
      ->option_text("TEXT|-");
  command.run = [dir, text, io] { return RunImport(*dir, *text, io); };
  return command;
}

Command AddPath(CLI::App& app, Streams io) {
  struct Options {
    std::string grid_file, from_text, to_text;
    bool trace = false;
    AStarPos from, to;
  };
  auto o = std::make_shared<Options>();
  Command command{
      app.add_subcommand("path", "Find a path on a map of '.' (walkable) and '#' (blocked) cells")};
  command.app->add_option("gridfile", o->grid_file, "The map: one row per line from y = 0")
      ->required()
      ->option_text("FILE");
  // Taken as written, with their sign: a negative start (after --) is for the finder to refuse.
  command.app->add_option("from", o->from_text, "Start cell X0,Y0")->required()->option_text("X0,Y0");
  command.app->add_option("to", o->to_text, "End cell X1,Y1")->required()->option_text("X1,Y1");
  command.app->add_flag("--trace", o->trace, "Write every step of the search to standard error");
  command.check = [o] {
    // Turned into a ValidationError so that a malformed cell counts as a bad argument, status 2,
    // instead of a failure of the run.
    try {
      o->from = ParseGridPos(o->from_text);
      o->to = ParseGridPos(o->to_text);
    } catch (const std::invalid_argument& e) {
      throw CLI::ValidationError("path", e.what());
    }
  };
  command.run = [o, io] {
    devlog::Init(std::nullopt, o->trace ? spdlog::level::trace : spdlog::level::warn);
    // spdlog drops a message below the logger's own level before any sink sees it, so that level
    // is lowered as well.
    if (o->trace) devlog::Get().set_level(spdlog::level::trace);
    // The tool's result becomes the exit status as it is.
    return RunPathTool(o->grid_file, o->from, o->to, io.out);
  };
  return command;
}

}  // namespace

// Uses two try blocks to tell statuses apart: what parsing and the checks throw becomes 2, what
// the chosen command throws while running becomes 1.
int RunCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{std::string(kGameName) + " (Cartline): an idle mining game", "cartline"};
  app.set_version_flag("-V,--version", std::string("cartline ") + CARTLINE_VERSION,
                       "Print the version and exit");
  const Streams io{out, err};
  // The game itself first: it runs when no subcommand is named.
  const std::vector<Command> commands = {AddGame(app, io),     AddState(app, io),  AddEconomy(app, io),
                                         AddSimulate(app, io), AddExport(app, io), AddImport(app, io),
                                         AddPath(app, io)};
  // None is fine and means the game. Once one is named, a later word is not taken as a second
  // subcommand.
  app.require_subcommand(0, 1);
  app.footer(
      "Keys in the window: Escape closes the front box or window, Return or Space presses its default\n"
      "button, Tab moves between its buttons, F11 switches full screen. See man 6 cartline.");
  // Points into the vector above, which is const and lives until this function returns, so the
  // pointer stays valid.
  const Command* chosen = &commands.front();
  try {
    app.parse(argc, argv);
    for (const Command& command : commands) {
      // The root app counts as parsed on every run, so it is left out here; otherwise the game
      // would look chosen by name.
      if (command.app != &app && command.app->parsed()) chosen = &command;
    }
    // The game's own options are checked also under a subcommand, as they always were.
    commands.front().check();
    // Skipped for the game, whose check has just run.
    if (chosen != &commands.front()) chosen->check();
  } catch (const CLI::Success& e) {
    // Help and version requests arrive as CLI::Success. It derives from ParseError, so this
    // handler must stand first or --help would end as a bad argument.
    return app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    err << "cartline: " << e.what() << " (see cartline --help)\n";
    return 2;
  }
  try {
    return chosen->run();
  } catch (const std::exception& e) {
    err << "cartline: " << e.what() << '\n';
    return 1;
  }
}
