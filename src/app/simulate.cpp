#include "app/simulate.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/game_main.h"
#include "app/game_run.h"
#include "app/sim_bot.h"
#include "platform/assets.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/frame_loop.h"
#include "platform/headless/headless_ads.h"
#include "platform/headless/headless_device.h"
#include "platform/random.h"
#include "platform/saves/save_fs.h"
#include "platform/saves/save_serializer.h"
#include "platform/wall_clock.h"
#include "scene/mountain_rage.h"
#include "state/all_stores.h"
#include "ui/app_hooks.h"
#include "ui/mod_methods.h"
#include "ui/mod_numbers.h"
#include "ui/ui_context.h"
#include "ui/ui_manager.h"

namespace fs = std::filesystem;

namespace {

using WallTime = std::chrono::steady_clock;

FrameLoop& Loop() {
  return Mod_单例模式<FrameLoop>::GetInstance();
}

// Only the store files and their backups travel: not the log, the lock or files set aside earlier.
bool IsStoreFile(const fs::path& p) {
  const std::string name = p.filename().string();
  return name.ends_with(".json") || name.ends_with(".json.bak");
}

// Regular files already in the target go first, so that leftovers of an earlier run cannot mix
// with this save. An empty source stops there, which leaves the game to begin anew. Failures are
// thrown, and RunSimulate turns them into exit status 1.
void CopySave(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(to)) {
    if (entry.is_regular_file()) fs::remove(entry.path());
  }
  if (from.empty()) return;
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.is_regular_file() && IsStoreFile(entry.path()))
      fs::copy_file(entry.path(), to / entry.path().filename());
  }
}

// What start-up set aside in the copy: the files of the save that could not be read.
std::vector<std::string> SetAside(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
  }
  // Directory iteration has no fixed order; sorting keeps the messages in a stable one.
  std::sort(names.begin(), names.end());
  return names;
}

// Every digit in base ten, without units or rounding, so the CSV loses nothing of a large amount.
std::string Plain(const BigInt& x) {
  return x.str();
}

// One row of the timeline; the header names the same columns.
std::string TimelineHeader() {
  // The cart columns follow the cart store: types 1 and 2 give carts_1, carts_2, cart_level_1,
  // cart_level_2. TimelineRow walks the same store in the same order, so a column changed here
  // must change there too.
  std::string h = "game_seconds,gold,stored_ore,open_air_ore,mountain,dug,mountain_size";
  for (const auto& [id, t] : 矿车().Date) h += ",carts_" + std::to_string(id);
  for (const auto& [id, t] : 矿车().Date) h += ",cart_level_" + std::to_string(id);
  return h + ",warehouse_level,merchant_level,merchants,selling_interval";
}

// The time written is the nominal mark, not the exact time of the frame. Twelve digits keep long
// runs readable: with the default six, 1234567 seconds would become 1.23457e+06.
std::string TimelineRow(double mark) {
  std::ostringstream row;
  row << std::setprecision(12) << mark << ',' << Plain(玩家().Date.金币Ex()) << ','
      << Plain(仓库().Date.已存容量Ex()) << ',' << Plain(仓库().Date.超出容量Ex) << ','
      << 玩家().Date.当前山体ID;
  const Zdy_山体信息* site = 山体().Fun_当前山体();
  // Without a current mountain both columns hold 0, so the row keeps its width.
  row << ',' << (site ? Plain(site->已挖取Ex) : "0") << ',' << (site ? Plain(site->山体大小Ex) : "0");
  for (const auto& [id, t] : 矿车().Date) row << ',' << 派遣().Fun_派遣数量(id);
  for (const auto& [id, t] : 矿车().Date) row << ',' << t.矿车等级;
  const auto& m = 商人().Date;
  // The precision stays set on the stream, so a floating-point column added after this one would
  // be cut to three significant digits.
  row << ',' << 仓库().Date.仓库等级 << ',' << m.商人等级 << ',' << m.商人数量 << ',' << std::setprecision(3)
      << m.出售时间;
  return row.str();
}

// Hours run on past a day and fractions are cut off: 93784.9 gives 26:03:04.
std::string Clock(double seconds) {
  long long s = static_cast<long long>(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

// One line that a carriage return keeps overwriting. It stays silent unless the process's standard
// error is a terminal, whichever stream it is given, so redirected output is not filled with it.
class ProgressLine {
 public:
  explicit ProgressLine(std::ostream& err) : err_(err), shown_(isatty(STDERR_FILENO)) {}
  void Update(double game, double total, double wall) {
    // At most two updates per second of real time; last_ starts at -1 so that the first call
    // prints.
    if (!shown_ || wall - last_ < 0.5) return;
    last_ = wall;
    // The average since the start serves as the forecast: 7200 of 86400 game seconds in 10 real
    // ones is 720 times real time, which leaves 110 seconds.
    double speed = wall > 0 ? game / wall : 0;
    double left = speed > 0 ? (total - game) / speed : 0;
    err_ << "\r游戏时间 " << Clock(game) << " / " << Clock(total) << "  " << std::llround(speed)
         << "× 实时  剩余约 " << std::llround(left) << " 秒   " << std::flush;
  }
  void Done() {
    if (shown_) err_ << '\n';
  }

 private:
  std::ostream& err_;
  bool shown_;
  double last_ = -1;
};

// The chart drawer is a program of the tools package, so that the game itself needs no plotting library.
// It reads the timeline in the folder and writes its charts there. Answers the charts written, or says
// on err why there are none.
std::vector<fs::path> DrawCharts(const fs::path& folder, std::ostream& err) {
  const fs::path helper = assets::FindHelper(assets::ExecutablePath(), "cartline-charts");
  if (helper.empty()) {
    err << "cartline: wrote the CSV files only: the charts need the tools (package cartline-tools, "
           "program cartline-charts)\n";
    return {};
  }
  std::string program = helper.string(), where = folder.string();
  char* argv[] = {program.data(), where.data(), nullptr};
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0 ||
      waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    err << "cartline: " << program << " drew no charts\n";  // it said why on standard error
    return {};
  }
  std::vector<fs::path> charts;
  for (const char* name : {"gold", "mountains", "fleet"}) {
    for (const char* kind : {".png", ".svg"}) {
      if (fs::exists(folder / (std::string(name) + kind)))
        charts.push_back(folder / (std::string(name) + kind));
    }
  }
  return charts;
}

// The mountain is the store's id, to which the summary adds one for display; the time is in game
// seconds since the run began.
struct Cleared {
  std::int32_t mountain = 0;
  double at = 0;
};

山体发怒* FindRage() {
  Node* canvas = Mod_单例模式<Mod_ui管理器>::GetInstance().canvas();
  auto found = canvas ? canvas->GetComponentsInChildren<山体发怒>() : std::vector<山体发怒*>{};
  return found.empty() ? nullptr : found.front();
}

}  // namespace

// The one place where the simulator brings the game up, as the app does at launch: whatever start-up
// asks of a player before the game screen (the consent screen included) is answered here.
std::unique_ptr<Main> StartSimulatedGame(Device& device) {
  SetUpGameUi();
  auto game = std::make_unique<Main>(device);
  // The bot plays as a player would: it agrees to the policy, then the game scene loads.
  OpenTheGame(*game, true);
  // Loading takes frames, so the loop is ticked until the game reports its start. The limit turns
  // a start that hangs into an error instead of an endless wait.
  for (int frame = 0; frame < 600 && !game->Started(); ++frame) Loop().Tick(FrameLoop::kHeadlessStep);
  if (!game->Started()) throw std::runtime_error("the game did not start after agreeing to the policy");
  return game;
}

namespace {

// What one simulation leaves for writing and summing up.
struct SimRun {
  std::vector<std::string> rows;  // the timeline, one line per mark
  std::vector<Cleared> cleared;
  BotTally tally;
  int carts_lost = 0;  // destroyed by the mountain's rages
  double wall = 0;     // seconds of the machine's time
};

// Plays the game for the options' hours: the bot's turns (greedy), a timeline row at each mark, a
// mountain's clearing on its frame, and the carts the rages destroyed.
SimRun PlaySimulation(const SimulateOptions& o, std::ostream& err) {
  SimRun run;
  GreedyBot bot;
  const bool greedy = o.policy == "greedy";
  const double total = o.hours * 3600;
  const double start = Loop().Now();
  auto sample = [&](double mark) { run.rows.push_back(TimelineRow(mark)); };
  sample(0);
  // Every frame, the bot's own included, is watched: a row falls on each mark (in the first frame at
  // or after it, before the bot's turn there), and a mountain's clearing on its frame.
  std::int64_t marks = 1;
  bool turnDue = false;
  std::int32_t site = 玩家().Date.当前山体ID;
  Weak<山体发怒> rage;
  const TimerId watch = Loop().EachFrame(nullptr, [&](double) {
    const double t = Loop().Now() - start;
    if (玩家().Date.当前山体ID != site) {
      for (std::int32_t k = site; k < 玩家().Date.当前山体ID; ++k) run.cleared.push_back({k, t});
      site = 玩家().Date.当前山体ID;
    }
    // Looked up until found, then held: a walk of the whole screen every frame would cost more than
    // the frame.
    if (!rage) rage = FindRage();
    if (greedy && rage) bot.WatchRage(*rage.get());
    const double mark = static_cast<double>(marks) * o.every;
    if (t + 1e-9 >= mark && mark <= total + 1e-9) {
      ++marks;
      sample(mark);
      turnDue = true;
    }
  });
  ProgressLine progress(err);
  const auto wallStart = WallTime::now();
  while (!Loop().QuitRequested() && Loop().Now() - start < total - 1e-9) {
    Loop().Tick(FrameLoop::kHeadlessStep);
    if (!turnDue) continue;
    turnDue = false;
    // A turn that runs past the next mark is followed by the next at once.
    if (greedy && Loop().Now() - start < total - 1e-9) bot.Turn();
    progress.Update(Loop().Now() - start, total,
                    std::chrono::duration<double>(WallTime::now() - wallStart).count());
  }
  Loop().Cancel(watch);
  progress.Done();
  run.wall = std::chrono::duration<double>(WallTime::now() - wallStart).count();
  run.tally = bot.tally();
  if (rage) run.carts_lost = rage->毁灭总数();
  return run;
}

// The timeline, the mountains cleared and the charts, into the output folder; answers the files written.
std::vector<fs::path> WriteSimulation(const SimRun& run, const fs::path& outDir, bool charts,
                                      std::ostream& err) {
  std::ofstream timeline(outDir / "timeline.csv");
  timeline << TimelineHeader() << '\n';
  for (const std::string& row : run.rows) timeline << row << '\n';
  std::ofstream mountains(outDir / "mountains.csv");
  mountains << "mountain,name,cleared_at_game_seconds\n";
  for (const Cleared& c : run.cleared) {
    const Zdy_山体信息* s = 山体().Fun_山体(c.mountain);
    mountains << c.mountain << ',' << (s ? s->山体名称 : "") << ',' << std::llround(c.at) << '\n';
  }
  timeline.close();
  mountains.close();
  std::vector<fs::path> written = {outDir / "timeline.csv", outDir / "mountains.csv"};
  if (charts) {
    for (const fs::path& chart : DrawCharts(outDir, err)) written.push_back(chart);
  }
  return written;
}

void SummariseSimulation(const SimRun& run, const SimulateOptions& o, const std::vector<fs::path>& written,
                         std::ostream& out) {
  const double total = o.hours * 3600;
  out << "模拟 " << o.hours << " 游戏小时 (" << o.policy << ")，用时 " << std::fixed << std::setprecision(1)
      << run.wall << " 秒，" << std::llround(run.wall > 0 ? total / run.wall : 0) << "× 实时\n";
  out << "清空山体：" << run.cleared.size() << " 座\n";
  // In the game's own myriad units (万, 亿, 兆, 京, …), as the top bar shows it.
  out << "最终金币：" << Mod_方法::Fun_大额数值处理(玩家().Date.金币Ex()) << '\n';
  out << "山神发怒毁灭矿车：" << run.carts_lost << " 辆\n";
  double slowest = 0, previous = 0;
  std::int32_t slowestSite = -1;
  for (const Cleared& c : run.cleared) {
    if (c.at - previous > slowest) slowest = c.at - previous, slowestSite = c.mountain;
    previous = c.at;
  }
  if (slowestSite >= 0) out << "最慢的山体：第" << slowestSite + 1 << "座，用时 " << Clock(slowest) << '\n';
  if (o.policy == "greedy") {
    out << "购买 " << run.tally.purchases << " 次，看广告 " << run.tally.ads << " 次，被拒 "
        << run.tally.refusals << " 次\n";
    for (const std::string& what : run.tally.refused) out << "  被拒：" << what << '\n';
  }
  out << "结果：";
  for (size_t i = 0; i < written.size(); ++i) out << (i ? ", " : "") << written[i].string();
  out << '\n';
}

}  // namespace

int RunSimulate(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
  const fs::path outDir(o.out);
  const fs::path work = outDir / "save";
  try {
    CopySave(o.fresh ? fs::path() : fs::path(o.data_dir), work);
  } catch (const std::exception& e) {
    err << "cartline: cannot prepare " << work.string() << ": " << e.what() << '\n';
    return 1;
  }
  devlog::Init(outDir / "logs", spdlog::level::err);
  const std::int64_t clock = o.clock.value_or(static_cast<std::int64_t>(std::time(nullptr)));
  SetUpServices(work, o.seed, clock, false);
  HeadlessDevice& device = Hooks().headless_device;
  Hooks().headless_ads.answer = AdAnswer::Reward;
  std::unique_ptr<Main> game;
  try {
    game = StartSimulatedGame(device);
  } catch (const std::exception& e) {
    err << "cartline: " << e.what() << '\n';
    return 1;
  }
  for (const std::string& name : SetAside(work)) {
    err << "cartline: the save's " << name.substr(0, name.find(".corrupt-"))
        << " could not be read; the copy was set aside as " << name
        << " and the game went on with its backup or a new game's record (" << o.data_dir
        << " is unchanged)\n";
  }
  const SimRun run = PlaySimulation(o, err);
  game->OnQuit();
  SummariseSimulation(run, o, WriteSimulation(run, outDir, o.charts, err), out);
  return 0;
}
