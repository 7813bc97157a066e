// The load path against any bytes at all: the input is put where a store's save file belongs, every
// store loads, everything is saved and loaded again. Whatever the first load made of the bytes, the
// second must give the very same records, and saving those must give the very same files: a repair
// that does not hold, a number written in a form that reads back differently or a file that the game
// writes but cannot read shows here.
//
// Built with -fsanitize=fuzzer by scripts/fuzz; built without it, the main at the bottom replays the
// files and folders named on the command line (the corpus and every input that ever failed).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_main.h"
#include "app/instances.h"
#include "platform/dev_log.h"
#include "platform/frame_loop.h"
#include "platform/random.h"
#include "platform/saves/save_serializer.h"
#include "platform/wall_clock.h"
#include "state/all_stores.h"
#include "ui/mod_singleton.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kNow = 1'800'000'000;

const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = {
      "Playerinformation",   "duihuanxinxi",          "Minecarinformation", "Warehouseinformation",
      "Mountaininformation", "Dispatchinformation1",  "Saleinformation",    "guajixinxi",
      "shezhixinxi",         "Achievementinformation"};
  return keys;
}

// A folder of our own in memory where there is one: the fuzzer runs this thousands of times a second.
fs::path Folder() {
  static const fs::path folder = [] {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path f = base / ("cartline-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

void Restart() {
  ResetAllInstances();
  auto& saves = Mod_单例模式<SaveSerializer>::GetInstance();
  saves.SetFolder(Folder());
  saves.SetClock([] { return kNow; });
  Mod_单例模式<Random>::GetInstance().Seed(7);
  auto& loop = Mod_单例模式<FrameLoop>::GetInstance();
  Mod_单例模式<WallClock>::GetInstance().Pin(kNow, [&loop] { return loop.Now(); });
}

// The records as they stand, less what a load derives from the time since the last save: the first
// load counts the absence the input's save time says, the second none.
void DropAbsence(Json& offline) {
  offline.erase("挂机奖励");
  offline.erase("挂机奖励str");
  offline.erase("挂机时间");
}

Json Records() {
  Json j = AllStoresJson();
  DropAbsence(j["guajixinxi"]);
  return j;
}

std::map<std::string, std::string> SaveFiles() {
  std::map<std::string, std::string> files;
  for (const auto& key : Keys()) {
    std::ifstream in(Folder() / (key + ".json"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    files[key] = s.str();
  }
  Json offline = Json::parse(files["guajixinxi"]);
  DropAbsence(offline["guajixinxi"]);
  files["guajixinxi"] = offline.dump();
  return files;
}

[[noreturn]] void Fail(const std::string& what, const std::string& first, const std::string& second) {
  std::cerr << "round trip unstable: " << what << "\n--- first:\n"
            << first << "\n--- second:\n"
            << second << "\n";
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  std::abort();
}

void RoundTrip(std::string_view input) {
  fs::remove_all(Folder());
  fs::create_directories(Folder());
  // The input becomes the file of every store whose key it names, or else the player's.
  bool placed = false;
  for (const auto& key : Keys()) {
    if (input.find("\"" + key + "\"") == std::string_view::npos) continue;
    std::ofstream(Folder() / (key + ".json"), std::ios::binary) << input;
    placed = true;
  }
  if (!placed) std::ofstream(Folder() / "Playerinformation.json", std::ios::binary) << input;

  Restart();
  Main::Fun_加载数据();
  Main::Fun_存储数据_等待写完();
  Json first = Records();
  auto first_files = SaveFiles();

  Restart();
  Main::Fun_加载数据();
  Json second = Records();
  if (first != second) Fail("records", first.dump(1), second.dump(1));
  Main::Fun_存储数据_等待写完();
  auto second_files = SaveFiles();
  for (const auto& key : Keys()) {
    if (first_files[key] != second_files[key]) Fail(key, first_files[key], second_files[key]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  devlog::Init(std::nullopt, spdlog::level::off);
  Folder();
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

#ifndef CARTLINE_LIBFUZZER
// Replays every file named, and every file in every folder named; fails on the first that fails.
int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    fs::path arg = argv[i];
    if (fs::is_directory(arg)) {
      for (const auto& entry : fs::recursive_directory_iterator(arg)) {
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
          inputs.push_back(entry.path());
        }
      }
    } else {
      inputs.push_back(arg);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string bytes = s.str();
    std::cout << path.string() << std::endl;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::cout << inputs.size() << " inputs replayed\n";
  return inputs.empty() ? 1 : 0;
}
#endif
