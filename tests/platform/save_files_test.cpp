#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dev_log.h"
#include "platform/saves/save_serializer.h"
#include "support/fault_fs.h"
#include "support/test_support.h"
#include "ui/mod_singleton.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kNow = 1'800'000'123;
const std::string kCorrupt = "Warehouseinformation.json.corrupt-1800000123";

class SaveFilesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    saves().SetClock([] { return kNow; });
  }
  static SaveSerializer& saves() { return Mod_单例模式<SaveSerializer>::GetInstance(); }

  // Loads `key` from the file of the same name; `value` gets what the store would have been handed.
  SaveSerializer::LoadResult Load(const std::string& key, Json* value = nullptr) {
    return saves().Load(key, key, [&](const Json& v) {
      if (value) *value = v;
    });
  }
  static Json Doc(const std::string& key, int gold) {
    return Json{{key, {{"金币str", std::to_string(gold)}}}};
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(SaveFilesTest, ASaveIsOneFilePerKeyAndKeepsThePreviousOneAsBackup) {
  saves().Save("Playerinformation", Doc("Playerinformation", 1));
  EXPECT_EQ(Files(), (std::set<std::string>{"Playerinformation.json"}));
  saves().Save("Playerinformation", Doc("Playerinformation", 2));
  EXPECT_EQ(Files(), (std::set<std::string>{"Playerinformation.json", "Playerinformation.json.bak"}));
  EXPECT_EQ(Json::parse(ReadFile("Playerinformation.json")), Doc("Playerinformation", 2));
  EXPECT_EQ(Json::parse(ReadFile("Playerinformation.json.bak")), Doc("Playerinformation", 1));

  Json value;
  auto result = Load("Playerinformation", &value);
  EXPECT_EQ(result.outcome, SaveSerializer::Outcome::Loaded);
  EXPECT_FALSE(result.from_backup);
  EXPECT_EQ(value["金币str"], "2");
  EXPECT_TRUE(saves().HasKey("Playerinformation", "Playerinformation"));
  EXPECT_FALSE(saves().HasKey("Playerinformation", "版本号"));
}

TEST_F(SaveFilesTest, SavingOverAnUnreadableFileKeepsTheGoodBackupAndSetsTheBadFileAside) {
  WriteFile("Playerinformation.json.bak", Doc("Playerinformation", 1).dump());
  WriteFile("Playerinformation.json", "{torn");
  saves().Save("Playerinformation", Doc("Playerinformation", 2));
  EXPECT_EQ(Json::parse(ReadFile("Playerinformation.json")), Doc("Playerinformation", 2));
  EXPECT_EQ(Json::parse(ReadFile("Playerinformation.json.bak")), Doc("Playerinformation", 1));
  int set_aside = 0;
  for (const auto& name : Files()) {
    if (name.starts_with("Playerinformation.json.corrupt-")) {
      ++set_aside;
      EXPECT_EQ(ReadFile(name), "{torn");
    }
  }
  EXPECT_EQ(set_aside, 1);
}

TEST_F(SaveFilesTest, AMissingFileIsANewGameAndTouchesNothing) {
  bool applied = false;
  auto result = saves().Load("shezhixinxi", "shezhixinxi", [&](const Json&) { applied = true; });
  EXPECT_EQ(result.outcome, SaveSerializer::Outcome::Absent);
  EXPECT_FALSE(applied);
  EXPECT_FALSE(saves().HasKey("shezhixinxi", "shezhixinxi"));
  EXPECT_TRUE(Files().empty());
  EXPECT_TRUE(devlog::Captured().empty());
}

// A file that parses but is not the store's document used to count as no save: nothing set aside, and
// the next two saves pushed the good backup out.
TEST_F(SaveFilesTest, AFileWithoutItsKeyIsUnreadableAndTheBackupServes) {
  WriteFile("guajixinxi.json", R"({"guajixinx": {"挂机时间": 5}})");
  WriteFile("guajixinxi.json.bak", Doc("guajixinxi", 4).dump());
  Json value;
  auto result = Load("guajixinxi", &value);
  EXPECT_EQ(result.outcome, SaveSerializer::Outcome::Loaded);
  EXPECT_TRUE(result.from_backup);
  EXPECT_EQ(value["金币str"], "4");
  EXPECT_EQ(ReadFile("guajixinxi.json.corrupt-1800000123"), R"({"guajixinx": {"挂机时间": 5}})");
  EXPECT_TRUE(devlog::CapturedContains("no \"guajixinxi\""));
  EXPECT_FALSE(saves().HasKey("Dispatchinformation", "Dispatchinformation"));
}

struct Unreadable {
  const char* name;
  const char* text;
};
const std::vector<Unreadable> kUnreadable = {
    {"cut short", R"({"Warehouseinformation": {"仓库等级": 3, "已存)"},
    {"empty", ""},
    {"not an object", "[1, 2, 3]"},
    {"binary", "\x01\x02\xff\xfe"},
    {"wrong shape", R"({"Warehouseinformation": {"仓库等级": "three"}})"},
    {"another key", R"({"Warehouseinformatio": {"仓库等级": 3}})"},
    {"an empty object", "{}"},
};

// What the store's apply does: throws when the value has the wrong shape.
void ApplyWarehouse(const Json& v, int* level) {
  *level = v.at("仓库等级").get<int>();
}

TEST_F(SaveFilesTest, AnUnreadableFileIsSetAsideAndTheBackupTakesItsPlace) {
  const std::string good = R"({"Warehouseinformation": {"仓库等级": 7}})";
  for (const auto& c : kUnreadable) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteFile("Warehouseinformation.json", c.text);
    WriteFile("Warehouseinformation.json.bak", good);
    int level = 0;
    auto result = saves().Load("Warehouseinformation", "Warehouseinformation",
                               [&](const Json& v) { ApplyWarehouse(v, &level); });
    EXPECT_EQ(result.outcome, SaveSerializer::Outcome::Loaded);
    EXPECT_TRUE(result.from_backup);
    EXPECT_EQ(level, 7);
    EXPECT_EQ(ReadFile(kCorrupt), c.text);  // kept byte for byte for the bug report
    EXPECT_EQ(ReadFile("Warehouseinformation.json"), good);
    EXPECT_EQ(ReadFile("Warehouseinformation.json.bak"), good);
    // The restored file is a normal save again.
    EXPECT_EQ(Load("Warehouseinformation").outcome, SaveSerializer::Outcome::Loaded);
  }
}

TEST_F(SaveFilesTest, OnlyWhenTheBackupFailsTooDoesLoadFail) {
  struct Backup {
    const char* name;
    const char* text;  // nullptr: no backup
  };
  for (auto backup : {Backup{"no backup", nullptr}, Backup{"unreadable backup", "{"},
                      Backup{"backup without the key", R"({"x": 1})"}}) {
    SCOPED_TRACE(backup.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteFile("Warehouseinformation.json", "{oops");
    if (backup.text) WriteFile("Warehouseinformation.json.bak", backup.text);
    auto result = Load("Warehouseinformation");
    EXPECT_EQ(result.outcome, SaveSerializer::Outcome::Failed);
    EXPECT_NE(result.error.find("Warehouseinformation.json"), std::string::npos) << result.error;
    EXPECT_FALSE(FileExists("Warehouseinformation.json"));
    EXPECT_EQ(ReadFile(kCorrupt), "{oops");
    // The next save starts afresh without touching the set-aside file.
    saves().Save("Warehouseinformation", Doc("Warehouseinformation", 5));
    EXPECT_EQ(Load("Warehouseinformation").outcome, SaveSerializer::Outcome::Loaded);
    EXPECT_EQ(ReadFile(kCorrupt), "{oops");
  }
}

TEST_F(SaveFilesTest, ASecondSetAsideInTheSameSecondGetsItsOwnName) {
  for (const char* text : {"first", "second", "third"}) {
    WriteFile("Warehouseinformation.json", text);
    EXPECT_EQ(Load("Warehouseinformation").outcome, SaveSerializer::Outcome::Failed);
  }
  EXPECT_EQ(Files(), (std::set<std::string>{kCorrupt, kCorrupt + "-2", kCorrupt + "-3"}));
  EXPECT_EQ(ReadFile(kCorrupt), "first");
  EXPECT_EQ(ReadFile(kCorrupt + "-2"), "second");
  EXPECT_EQ(ReadFile(kCorrupt + "-3"), "third");
}

// A save cut short between moving the old file to the backup and putting the new one in its place.
TEST_F(SaveFilesTest, ABackupWithoutItsFileIsRestored) {
  WriteFile("Saleinformation.json.bak", Doc("Saleinformation", 9).dump());
  Json value;
  auto result = Load("Saleinformation", &value);
  EXPECT_EQ(result.outcome, SaveSerializer::Outcome::Loaded);
  EXPECT_TRUE(result.from_backup);
  EXPECT_EQ(value["金币str"], "9");
  EXPECT_EQ(Json::parse(ReadFile("Saleinformation.json")), Doc("Saleinformation", 9));
}

TEST_F(SaveFilesTest, AReadOnlySerializerNeverChangesTheFolder) {
  WriteFile("Warehouseinformation.json", "{oops");
  WriteFile("Warehouseinformation.json.bak", Doc("Warehouseinformation", 3).dump());
  WriteFile("Playerinformation.json", Doc("Playerinformation", 1).dump());
  auto before = Files();
  saves().SetReadOnly(true);

  Json value;
  auto result = Load("Warehouseinformation", &value);
  EXPECT_EQ(result.outcome, SaveSerializer::Outcome::Loaded);  // it still reads what the backup holds
  EXPECT_TRUE(result.from_backup);
  EXPECT_EQ(value["金币str"], "3");
  saves().Save("Playerinformation", Doc("Playerinformation", 2));
  saves().Delete("Playerinformation");
  saves().Delete("Warehouseinformation");

  EXPECT_EQ(Files(), before);
  EXPECT_EQ(ReadFile("Warehouseinformation.json"), "{oops");
  EXPECT_EQ(Json::parse(ReadFile("Playerinformation.json")), Doc("Playerinformation", 1));
}

TEST_F(SaveFilesTest, DeleteRemovesTheFileAndItsBackup) {
  saves().Save("Mountaininformation", Doc("Mountaininformation", 1));
  saves().Save("Mountaininformation", Doc("Mountaininformation", 2));
  saves().Save("Playerinformation", Doc("Playerinformation", 1));
  saves().Delete("Mountaininformation");
  saves().Delete("Mountaininformation");  // a missing file is no error
  EXPECT_EQ(Files(), (std::set<std::string>{"Playerinformation.json"}));
  EXPECT_EQ(Load("Mountaininformation").outcome, SaveSerializer::Outcome::Absent);
}

TEST_F(SaveFilesTest, TheWriterThreadQueuesAndLoadAndDeleteWaitForIt) {
  saves().Writer().StartThread();
  ASSERT_TRUE(saves().Writer().Threaded());
  for (int gold = 1; gold <= 50; ++gold) saves().Save("Playerinformation", Doc("Playerinformation", gold));
  Json value;
  EXPECT_EQ(Load("Playerinformation", &value).outcome, SaveSerializer::Outcome::Loaded);
  EXPECT_EQ(value["金币str"], "50");  // the last write, not one still in the queue

  // A write still queued must not bring a deleted file back.
  saves().Save("Dispatchinformation1", Doc("Dispatchinformation1", 1));
  saves().Delete("Dispatchinformation1");
  saves().Writer().Flush();
  EXPECT_FALSE(FileExists("Dispatchinformation1.json"));

  saves().Save("Playerinformation", Doc("Playerinformation", 51));
  saves().Writer().StopThread();  // writes what is queued before it ends
  EXPECT_FALSE(saves().Writer().Threaded());
  EXPECT_EQ(Json::parse(ReadFile("Playerinformation.json")), Doc("Playerinformation", 51));
}

// The browser build writes the folder back into its storage from this hook: it must come after each
// file is whole on disk, with or without the writer thread.
TEST_F(SaveFilesTest, EveryFileWrittenIsReportedOnceItIsOnDisk) {
  std::atomic<int> reported{0};
  std::atomic<bool> whole{true};
  const fs::path file = dir_ / "Playerinformation.json";
  saves().Writer().SetOnWritten([&] {
    whole = whole && fs::exists(file);
    ++reported;
  });
  saves().Save("Playerinformation", Doc("Playerinformation", 1));
  EXPECT_EQ(reported, 1);
  saves().Writer().StartThread();
  saves().Save("Playerinformation", Doc("Playerinformation", 2));
  saves().Writer().Flush();
  EXPECT_EQ(reported, 2);
  EXPECT_TRUE(whole);
  saves().Writer().StopThread();
  saves().Writer().SetOnWritten(nullptr);
}

TEST_F(SaveFilesTest, AFailedWriteIsReportedOnceByFlushAndNotByReads) {
  saves().SetFolder(dir_ / "missing");
  EXPECT_THROW(saves().Save("Playerinformation", Doc("Playerinformation", 1)), std::exception);

  saves().Writer().StartThread();
  saves().Save("Playerinformation", Doc("Playerinformation", 1));
  // Reading and deleting other files must go on; the failure belongs to whoever waits for the writes.
  EXPECT_NO_THROW(EXPECT_EQ(Load("shezhixinxi").outcome, SaveSerializer::Outcome::Absent));
  EXPECT_NO_THROW(saves().Delete("shezhixinxi"));
  EXPECT_THROW(saves().Writer().Flush(), std::runtime_error);
  EXPECT_NO_THROW(saves().Writer().Flush());
  EXPECT_TRUE(devlog::CapturedContains("存档写入失败"));
}

// ---- Crash safety: a process killed in the middle of saving leaves only whole files behind. ----

const std::vector<std::string> kCrashKeys = {"Playerinformation", "Minecarinformation",
                                             "Mountaininformation"};
constexpr int kRows = 400;

// A few dozen kilobytes, so that a torn write would be caught mid-file; every row carries its round.
Json CrashDocument(const std::string& key, int round) {
  Json rows = Json::array();
  for (int i = 0; i < kRows; ++i) rows.push_back("第" + std::to_string(round) + "轮-" + std::to_string(i));
  return Json{{key, {{"round", round}, {"rows", rows}, {"end", "完"}}}};
}

// Empty when the file holds a whole document of the crash test, else what is wrong with it.
std::string CheckWhole(const fs::path& path, const std::string& key) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  try {
    Json doc = Json::parse(bytes.str()).at(key);
    int round = doc.at("round").get<int>();
    const Json& rows = doc.at("rows");
    if (rows.size() != kRows) return "rows missing";
    for (const Json& row : rows) {
      if (row.get<std::string>().rfind("第" + std::to_string(round) + "轮-", 0) != 0) return "mixed rounds";
    }
    if (doc.at("end") != "完") return "no end";
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

[[noreturn]] void SaveUntilKilled(const fs::path& dir, bool threaded) {
  SaveSerializer saves;
  saves.SetFolder(dir);
  if (threaded) saves.Writer().StartThread();
  for (int round = 0;; ++round) {
    for (const auto& key : kCrashKeys) saves.Save(key, CrashDocument(key, round));
    if (threaded) saves.Writer().Flush();  // keeps the queue short; the writes still happen on the thread
  }
}

TEST_F(SaveFilesTest, AProcessKilledWhileSavingLeavesWholeFiles) {
  // The moments of the kills come from a seed that is printed, and CARTLINE_KILL_SEED=<seed> replays it.
  unsigned seed = std::random_device{}();
  if (const char* given = std::getenv("CARTLINE_KILL_SEED")) seed = static_cast<unsigned>(std::stoul(given));
  std::printf("kill seed %u (replay with CARTLINE_KILL_SEED=%u)\n", seed, seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> moment_us(0, 30'000);
  for (int kill = 0; kill < 8; ++kill) {
    bool threaded = kill % 2 == 1;
    SCOPED_TRACE("kill " + std::to_string(kill) + (threaded ? " with the writer thread" : " without"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveUntilKilled(dir_, threaded);
    // The first kill waits for the first file, so that there is something to check.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!FileExists("Playerinformation.json") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(moment_us(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

    for (const auto& key : kCrashKeys) {
      for (const std::string suffix : {".json", ".json.bak"}) {
        fs::path path = dir_ / (key + suffix);
        if (suffix == ".json" && key == kCrashKeys.front()) {
          ASSERT_TRUE(fs::exists(path));
        }
        if (fs::exists(path)) {
          EXPECT_EQ(CheckWhole(path, key), "") << path.filename();
        }
      }
    }
  }
  for (const auto& name : Files()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
  // Whatever a child got to write reads back as a normal save, without the backup's help.
  for (const auto& key : kCrashKeys) {
    auto result = Load(key);
    EXPECT_NE(result.outcome, SaveSerializer::Outcome::Failed) << key;
    EXPECT_FALSE(result.from_backup) << key;
  }
  EXPECT_EQ(Load(kCrashKeys.front()).outcome, SaveSerializer::Outcome::Loaded);
}

// ---- Hardening: links, unreadable files, the writer's queue. ----

TEST_F(SaveFilesTest, NoSaveFileIsEverWrittenOrReadThroughALink) {
  fs::path victim = dir_.parent_path() / (dir_.filename().string() + "-victim.txt");
  std::ofstream(victim) << "not yours";
  // A link planted under the old fixed temporary name, and one in place of a save file itself.
  fs::create_symlink(victim, dir_ / "Playerinformation.json.tmp");
  fs::create_symlink(victim, dir_ / "Saleinformation.json");
  saves().Save("Playerinformation", Doc("Playerinformation", 1));
  saves().Save("Playerinformation", Doc("Playerinformation", 2));
  EXPECT_EQ(Load("Saleinformation").outcome, SaveSerializer::Outcome::Failed);
  saves().Save("Saleinformation", Doc("Saleinformation", 3));

  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "not yours");
  EXPECT_EQ(Json::parse(ReadFile("Playerinformation.json")), Doc("Playerinformation", 2));
  EXPECT_FALSE(fs::is_symlink(dir_ / "Saleinformation.json"));
  EXPECT_EQ(Json::parse(ReadFile("Saleinformation.json")), Doc("Saleinformation", 3));
  EXPECT_TRUE(fs::is_symlink(dir_ / "Saleinformation.json.corrupt-1800000123"));  // moved, not followed
  EXPECT_FALSE(FileExists("Saleinformation.json.bak"));  // a link never becomes the backup
  fs::remove(victim);
}

TEST_F(SaveFilesTest, AFailedReadLogsTheSystemsReason) {
  WriteFile("shezhixinxi.json", Doc("shezhixinxi", 1).dump());
  FaultyFs files;
  files.fail = [](const std::string& call, const fs::path&) { return call == "read" ? EACCES : 0; };
  auto result = Load("shezhixinxi");
  EXPECT_EQ(result.outcome, SaveSerializer::Outcome::Failed);
  EXPECT_NE(result.error.find(std::strerror(EACCES)), std::string::npos) << result.error;
  EXPECT_TRUE(devlog::CapturedContains(std::strerror(EACCES)));
}

TEST_F(SaveFilesTest, TheWriterKeepsOnlyTheNewestBytesOfEachFile) {
  // The disk is slow: the first write waits until the game has saved a hundred times more.
  std::mutex mutex;
  std::condition_variable opened;
  bool release = false;
  FaultyFs files;
  std::atomic<int> created{0};
  files.before_change = [&](const std::string& call, const fs::path&) {
    if (call != "create") return;
    ++created;
    std::unique_lock lock(mutex);
    opened.wait(lock, [&] { return release; });
  };
  saves().Writer().StartThread();
  for (int round = 1; round <= 100; ++round) {
    for (const char* key : {"Playerinformation", "Saleinformation", "shezhixinxi"}) {
      saves().Save(key, Doc(key, round));
    }
  }
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  opened.notify_all();
  saves().Writer().Flush();
  // The write in progress, then one of each file with its last bytes.
  EXPECT_LE(created.load(), 4);
  for (const char* key : {"Playerinformation", "Saleinformation", "shezhixinxi"}) {
    EXPECT_EQ(Json::parse(ReadFile(std::string(key) + ".json")), Doc(key, 100)) << key;
  }
  saves().Writer().StopThread();
}

// A write killed at any of its steps leaves the old file or the new one, never a torn one, and the
// next start of the game sweeps the temporary file away.
TEST_F(SaveFilesTest, AWriteKilledAtAnyStepLeavesTheOldFileOrTheNew) {
  for (long crash = 0;; ++crash) {
    SCOPED_TRACE("crash at change " + std::to_string(crash));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    saves().Save("Saleinformation", Doc("Saleinformation", 1));
    saves().Save("Saleinformation", Doc("Saleinformation", 2));
    bool crashed = false;
    {
      FaultyFs files;
      files.crash_at = crash;
      try {
        saves().Save("Saleinformation", Doc("Saleinformation", 3));
      } catch (const SimulatedCrash&) {
        crashed = true;
      }
    }
    Json value;
    ASSERT_EQ(Load("Saleinformation", &value).outcome, SaveSerializer::Outcome::Loaded);
    EXPECT_TRUE(value["金币str"] == "2" || value["金币str"] == "3") << value;
    RemoveStaleTemporaries(dir_);
    for (const auto& name : Files()) {
      EXPECT_TRUE(name == "Saleinformation.json" || name == "Saleinformation.json.bak") << name;
    }
    if (!crashed) break;
  }
}

// What a power cut keeps depends only on the order of the calls: the new bytes must be on the device
// before the rename makes them the file, and the rename must be on the device (the folder flushed)
// before the save counts as done. A flush that fails is a failed save that keeps the old file.
TEST_F(SaveFilesTest, APowerCutKeepsTheOldFileOrTheNewOneBecauseOfTheOrderOfTheCalls) {
  saves().Save("Saleinformation", Doc("Saleinformation", 1));
  FaultyFs files;
  saves().Save("Saleinformation", Doc("Saleinformation", 2));
  const std::string file = (dir_ / "Saleinformation.json").string();
  const auto& calls = files.calls();
  auto at = [&](const std::function<bool(const std::string&)>& is) {
    return std::find_if(calls.begin(), calls.end(), is) - calls.begin();
  };
  const auto data_synced = at([&](const std::string& c) { return c.starts_with("sync " + file + ".tmp-"); });
  const auto renamed = at([&](const std::string& c) { return c == "rename " + file; });
  const auto folder_synced = at([&](const std::string& c) { return c == "sync " + dir_.string(); });
  const auto end = static_cast<std::ptrdiff_t>(calls.size());
  ASSERT_LT(data_synced, end) << ::testing::PrintToString(calls);
  ASSERT_LT(renamed, end) << ::testing::PrintToString(calls);
  ASSERT_LT(folder_synced, end) << ::testing::PrintToString(calls);
  EXPECT_LT(data_synced, renamed);
  EXPECT_GT(folder_synced, renamed);
}

TEST_F(SaveFilesTest, AFailedFlushIsAFailedSave) {
  struct FlushCase {
    const char* what;
    std::function<bool(const fs::path& synced, const fs::path& dir)> fails;
    const char* kept;  // what the file holds afterwards
  };
  const std::vector<FlushCase> cases = {
      {"the new bytes",
       [](const fs::path& p, const fs::path&) { return p.string().find(".tmp-") != std::string::npos; }, "1"},
      {"the folder after the rename", [](const fs::path& p, const fs::path& dir) { return p == dir; }, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    saves().Save("Saleinformation", Doc("Saleinformation", 1));
    FaultyFs files;
    files.fail = [&](const std::string& call, const fs::path& p) {
      return call == "sync" && c.fails(p, dir_) ? EIO : 0;
    };
    EXPECT_THROW(saves().Save("Saleinformation", Doc("Saleinformation", 2)), std::runtime_error);
    files.fail = nullptr;
    Json value;
    ASSERT_EQ(Load("Saleinformation", &value).outcome, SaveSerializer::Outcome::Loaded);
    EXPECT_EQ(value["金币str"], c.kept);
    // Whatever the file holds, the last save that was whole is still there.
    EXPECT_EQ(Json::parse(ReadFile(c.kept == std::string("1")
                                       ? "Saleinformation.json"
                                       : "Saleinformation.json.bak"))["Saleinformation"]["金币str"],
              "1");
    for (const auto& name : Files()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
  }
}

// The developer log is refused where it is a link, as the save files are: a link to a file outside the
// data folder, at the log file or at its folder, is never written through.
TEST_F(SaveFilesTest, TheDeveloperLogNeverWritesThroughALink) {
  const fs::path outside = dir_.parent_path() / (dir_.filename().string() + "-outside");
  fs::create_directories(outside);
  for (bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "the logs folder is a link" : "the log file is a link");
    fs::remove_all(dir_ / "logs");
    std::ofstream(outside / "cartline.log") << "someone else's file\n";
    if (folder) {
      fs::create_directory_symlink(outside, dir_ / "logs");
    } else {
      fs::create_directories(dir_ / "logs");
      fs::create_symlink(outside / "cartline.log", dir_ / "logs" / "cartline.log");
    }
    devlog::StartCapture();
    devlog::Init(dir_ / "logs", spdlog::level::off);
    devlog::Error("a line for the log");
    EXPECT_TRUE(devlog::CapturedContains("无法打开开发日志"));
    EXPECT_EQ(ReadFile("../" + outside.filename().string() + "/cartline.log"), "someone else's file\n");
  }
  // A plain folder and file are written as ever.
  fs::remove_all(dir_ / "logs");
  devlog::Init(dir_ / "logs", spdlog::level::off);
  devlog::Error("a line for the log");
  EXPECT_NE(ReadFile("logs/cartline.log").find("a line for the log"), std::string::npos);
  devlog::Init(std::nullopt, spdlog::level::off);
  devlog::StartCapture();
  fs::remove_all(outside);
}

}  // namespace
