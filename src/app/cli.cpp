#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>

#include "app/economy_tool.h"
#include "app/game_main.h"
#include "app/game_run.h"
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

// The shared set-up of every command that reads saves: clock, seed and save folder.
void SetUpServices(const fs::path& folder, std::optional<std::uint64_t> seed,
                   std::optional<std::int64_t> clock, bool readOnly) {
  auto& loop = Mod_单例模式<FrameLoop>::GetInstance();
  if (clock) Mod_单例模式<WallClock>::GetInstance().Pin(*clock, [&loop] { return loop.Now(); });
  if (seed) Mod_单例模式<Random>::GetInstance().Seed(*seed);
  auto& saves = Mod_单例模式<SaveSerializer>::GetInstance();
  saves.SetFolder(folder);
  saves.SetReadOnly(readOnly);
  saves.SetClock(
      [] { return static_cast<std::int64_t>(Mod_单例模式<WallClock>::GetInstance().NowSeconds()); });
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
  app.require_subcommand(0, 1);

  std::vector<std::int64_t> levels;
  try {
    app.parse(argc, argv);
    if (economy->parsed()) {
      if (levels_option->count() > 0 && sheet == "mountains") {
        throw CLI::ValidationError("--levels", "the mountains sheet has no levels");
      }
      levels = levels_option->count() > 0 ? ParseLevels(levels_text) : DefaultEconomyLevels();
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
    if (economy->parsed()) {
      devlog::Init(std::nullopt, spdlog::level::warn);
      PrintEconomySheet(sheet, levels, csv, out);
      return 0;
    }
    return RunGame(game, err);
  } catch (const std::exception& e) {
    err << "cartline: " << e.what() << '\n';
    return 1;
  }
}
