// What start-up makes of damaged save files: every kind of damage against every store, what is kept,
// what is set aside and what the log says; and values out of their ranges, repaired field by field.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "app/game_main.h"
#include "platform/dev_log.h"
#include "platform/saves/json_writer.h"
#include "state/all_stores.h"
#include "support/fault_fs.h"
#include "support/test_support.h"
#include "ui/mod_numbers.h"

namespace fs = std::filesystem;

namespace {

// A store, a state of it that no new game has, and the line its read error leaves in the log.
struct StoreCase {
  // Serves twice: as the save file's name without .json, and as the top-level key inside that
  // file.
  std::string key;
  // Runs on a loaded game, since several of these reach into records with at() or begin() that
  // loading has to have made.
  std::function<void()> change;
  // Some cases also check a value the change did not set. A cart level of 7 must come back with a
  // load of 14 (2 per level), a warehouse level of 9 with 109 dispatchable carts (level plus 100).
  std::function<bool()> changed;  // the changed state is what the store holds
  std::function<bool()> fresh;    // the store holds what its read error leaves (defaults, or empty)
  const char* error_line;         // nullptr: the store's read error is silent
};

// The lambdas fetch their store through its accessor at each call and hold no reference, so one
// table serves both before and after a restart.
const std::vector<StoreCase>& Stores() {
  static const std::vector<StoreCase> stores = {
      {"Playerinformation", [] { 玩家().Date.金币Ex(BigInt(12345)); },
       [] { return 玩家().Date.金币Ex() == 12345; },
       [] { return 玩家().Date.金币Ex() == Mod_数值::千兆 * 9; }, nullptr},
      {"duihuanxinxi", [] { 兑换().Dict.begin()->second.是否使用 = true; },
       [] { return 兑换().Dict.begin()->second.是否使用; },
       [] { return !兑换().Dict.begin()->second.是否使用 && 兑换().Dict.size() == 100; }, nullptr},
      {"Minecarinformation", [] { 矿车().Date.at(1).矿车等级 = 7; },
       [] { return 矿车().Date.at(1).矿车等级 == 7 && 矿车().Date.at(1).装载数量 == 14; },
       [] { return 矿车().Date.size() == 2 && 矿车().Date.at(1).矿车等级 == 1; }, nullptr},
      {"Warehouseinformation", [] { 仓库().Date.仓库等级 = 9; },
       [] { return 仓库().Date.仓库等级 == 9 && 仓库().Date.最大可派遣 == 109; },
       [] { return 仓库().Date.仓库等级 == 1 && 仓库().Date.最大可派遣 == 101; }, "仓库数据读取错误!"},
      {"Mountaininformation", [] { 山体().Dict.at(3).已挖取Ex = 5; },
       [] { return 山体().Dict.at(3).已挖取Ex == 5; },
       [] { return 山体().Dict.size() == 40 && 山体().Dict.at(3).已挖取Ex == 0; }, "山体数据读取错误!"},
      {"Dispatchinformation1", [] { 派遣().Dict[1].总派遣数量 = 42; },
       [] { return 派遣().Dict.at(1).总派遣数量 == 42; },
       [] { return 派遣().Dict.size() == 2 && 派遣().Fun_获取总矿车数量() == 0; }, "派遣数据读取错误!"},
      {"Saleinformation", [] { 商人().Date.商人数量 = 77; }, [] { return 商人().Date.商人数量 == 77; },
       [] { return 商人().Date.商人数量 == 10; }, "商人数据读取错误!"},
      {"guajixinxi", [] { 挂机().Date.未领取奖励 = 999; }, [] { return 挂机().Date.未领取奖励 == 999; },
       [] { return 挂机().Date.未领取奖励 == 0; }, "挂机数据读取错误!"},
      {"shezhixinxi", [] { 设置().Date.背景声音大小 = 0.5f; },
       [] { return 设置().Date.背景声音大小 == 0.5f; }, [] { return 设置().Date.背景声音大小 == 0.3f; },
       "设置数据读取错误"},
      {"Achievementinformation", [] { 成就().Date.at(0).已完目标 = 3; },
       [] { return 成就().Date.at(0).已完目标 == 3; }, [] { return 成就().Date.at(0).已完目标 == 0; },
       "成就数据读取错误!"},
  };
  return stores;
}

// What start-up does with a kind of damage. Set aside: the file is not the store's save (moved aside,
// the backup tried, else the store's read error). Kept: the file is still the save and loads as it
// was. Out of range: with a sound backup, the backup's values come back and the file is set aside;
// without one, the file loads, the values the game cannot use are put right and logged, and what is
// saved from them loads cleanly.
enum class Outcome { SetAside, Kept, OutOfRange };

// A kind of damage: what to put where the file was.
struct Damage {
  // Goes into the trace of a failing check, together with the store's key and whether there was a
  // backup.
  const char* name;
  // False: this damage cannot be done to this store's file (it has no numbers, say).
  std::function<bool(const fs::path& file, const std::string& key, FaultyFs& files)> apply;
  // Rows that give no outcome expect the file to be set aside.
  Outcome outcome = Outcome::SetAside;
  // False for the links and the folder, where there are no written bytes to compare; the test then
  // asks only that a set-aside entry exists.
  bool bytes_kept = true;        // the set-aside file holds what the damage wrote
  const char* logged = nullptr;  // a further text the log must hold
};

// Answers true so that a damage can return the call directly as "done". Binary mode keeps the
// bytes exactly as given, which the later comparison with the set-aside file relies on.
bool Write(const fs::path& file, const std::string& text) {
  fs::remove(file);
  std::ofstream(file, std::ios::binary) << text;
  return true;
}

// Parsing throws on bad text, so a damage has to read the good file before it writes over it.
Json ReadDoc(const fs::path& file) {
  std::ifstream in(file);
  return Json::parse(in);
}

// Changes every scalar of the document that `change` answers for; true when it changed any.
bool EveryScalar(Json& j, const std::function<bool(Json& value, const std::string& name)>& change) {
  // Collected with |= and not ||, which would stop calling `change` after the first hit and leave
  // the remaining scalars as they were.
  bool any = false;
  for (auto& [name, value] : j.items()) {
    // Objects and arrays are walked into and not offered to `change` themselves. The loop variable
    // is a reference, so what `change` assigns lands in the document.
    any |= value.is_structured() ? EveryScalar(value, change) : change(value, name);
  }
  return any;
}

// A mirror is a number kept as text under a name ending in "str", such as "金币str": "1000". A text
// with a sign, like "-5", does not count.
bool IsDigitMirror(const Json& value, const std::string& name) {
  if (!name.ends_with("str") || !value.is_string()) return false;
  const auto& text = value.get_ref<const std::string&>();
  // The test for emptiness is needed because an empty text has no non-digit either and would pass
  // the second half.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The file rewritten with every scalar (or every mirror) changed; false when nothing was.
bool Rewrite(const fs::path& file, const std::function<bool(Json& value, const std::string& name)>& change) {
  Json doc = ReadDoc(file);
  // The order matters: when nothing was changed, Write is not reached, the file stays good and the
  // caller learns that this damage does not apply to the store.
  return EveryScalar(doc, change) && Write(file, doc.dump());
}

// Every record (an object with a field that is not an object) and the document itself get fields and
// members the game does not know.
void AddStrangers(Json& j) {
  // Set by the first member that is not an object. In {"1": {"a": 2}} the inner object is a record
  // and gets the extra field, while the outer one is only a table of records and does not.
  bool record = false;
  for (auto& [name, value] : j.items()) {
    if (value.is_object()) AddStrangers(value);
    record |= !value.is_object();
  }
  // Added after the loop, because inserting a member while iterating over the same object could
  // upset the iteration.
  if (record) j["多余的字段"] = Json::parse(R"([1, {"x": null}, "文本"])");
}

const std::vector<Damage>& Damages() {
  using F = const fs::path&;
  using K = const std::string&;
  static const std::vector<Damage> damages = {
      {"cut short", [](F f, K k, FaultyFs&) { return Write(f, "{\"" + k + "\": {\"1\": "); }},
      {"empty", [](F f, K, FaultyFs&) { return Write(f, ""); }},
      {"binary",
       [](F f, K, FaultyFs&) {
         static constexpr char noise[] = "\x01\xff\xfe\x00junk";
         return Write(f, std::string(noise, sizeof noise - 1));
       }},
      {"not an object", [](F f, K, FaultyFs&) { return Write(f, "[1, 2, 3]"); }},
      {"null", [](F f, K, FaultyFs&) { return Write(f, "null"); }},
      {"an empty object", [](F f, K, FaultyFs&) { return Write(f, "{}"); }},
      {"another key",
       [](F f, K k, FaultyFs&) { return Write(f, "{\"" + k.substr(0, k.size() - 1) + "\": {}}"); }},
      {"a text for the value", [](F f, K k, FaultyFs&) { return Write(f, "{\"" + k + "\": \"x\"}"); }},
      {"a list for the value", [](F f, K k, FaultyFs&) { return Write(f, "{\"" + k + "\": [1]}"); }},
      {"every field of the wrong type",
       [](F f, K, FaultyFs&) {
         return Rewrite(f, [](Json& v, const std::string&) {
           v = v.is_string() ? Json(5) : Json("5");
           return true;
         });
       }},
      {"NaN written as a number",
       [](F f, K, FaultyFs&) {
         std::string text = ReadDoc(f).dump();
         // The first number of the file, whatever it is, becomes the bare word NaN.
         auto at = text.find(':');
         while (at != std::string::npos && !std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
           at = text.find(':', at + 1);
         }
         if (at == std::string::npos) return false;
         auto past = text.find_first_of(",}", at);
         return Write(f, text.substr(0, at + 1) + "NaN" + text.substr(past));
       }},
      {"invalid UTF-8 in a text",
       [](F f, K, FaultyFs&) {
         std::string text = ReadDoc(f).dump();
         auto quote = text.find('"', text.find('{', 1));
         return Write(f, text.substr(0, quote + 1) + "\xc3\x28\xff" + text.substr(quote + 1));
       }},
      {"nested a hundred thousand deep",
       [](F f, K k, FaultyFs&) {
         return Write(f, "{\"" + k + "\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
       }},
      {"a mirror too long",
       [](F f, K, FaultyFs&) {
         return Rewrite(f, [](Json& v, const std::string& name) {
           if (!IsDigitMirror(v, name)) return false;
           v = std::string(5000, '9');
           return true;
         });
       }},
      {"a link to a good file elsewhere",
       [](F f, K, FaultyFs&) {
         fs::path elsewhere =
             f.parent_path().parent_path() / (f.parent_path().filename().string() + "-elsewhere");
         fs::copy_file(f, elsewhere, fs::copy_options::overwrite_existing);
         fs::remove(f);
         fs::create_symlink(elsewhere, f);
         return true;
       },
       Outcome::SetAside, false},
      {"a dangling link",
       [](F f, K, FaultyFs&) {
         fs::remove(f);
         fs::create_symlink(f.parent_path() / "no-such-file", f);
         return true;
       },
       Outcome::SetAside, false},
      {"a folder",
       [](F f, K, FaultyFs&) {
         fs::remove(f);
         fs::create_directories(f / "inside");
         return true;
       },
       Outcome::SetAside, false},
      {"no permission to read",
       [](F f, K, FaultyFs& files) {
         files.fail = [f](const std::string& call, const fs::path& p) {
           return call == "read" && p == f ? EACCES : 0;
         };
         return true;
       },
       Outcome::SetAside, true, "Permission denied"},
      {"a byte-order mark in front",
       [](F f, K, FaultyFs&) { return Write(f, "\xef\xbb\xbf" + ReadDoc(f).dump()); }, Outcome::Kept},
      {"fields and keys the game does not know",
       [](F f, K, FaultyFs&) {
         Json doc = ReadDoc(f);
         AddStrangers(doc);
         doc["另一个键"] = Json::parse(R"({"a": [1, 2]})");
         return Write(f, doc.dump());
       },
       Outcome::Kept},
      {"every number huge",
       [](F f, K, FaultyFs&) {
         return Rewrite(f, [](Json& v, const std::string& name) {
           if (v.is_number()) v = 1e300;
           if (IsDigitMirror(v, name)) v = "1" + std::string(300, '0');
           return v.is_number();
         });
       },
       Outcome::OutOfRange},
      {"every number below zero",
       [](F f, K, FaultyFs&) {
         return Rewrite(f, [](Json& v, const std::string& name) {
           if (v.is_number()) v = -std::fabs(v.get<double>()) - 1;
           if (IsDigitMirror(v, name)) v = "-" + v.get<std::string>();
           return v.is_number();
         });
       },
       Outcome::OutOfRange},
  };
  return damages;
}

class DamagedFilesTest : public GameTest {
 protected:
  // A played game on disk: every store changed, saved twice so that the backups hold the same.
  void SaveAPlayedGame() {
    // Loading comes first, because the changes need the records it creates.
    Main::Fun_加载数据();
    for (const auto& store : Stores()) store.change();
    Main::Fun_存储数据_等待写完();
    Main::Fun_存储数据_等待写完();
  }
  void StartAgain() {
    Restart(1'800'000'000);
    // The capture starts after the restart and before the load, so the log checks see what this
    // load wrote and nothing from an earlier round.
    devlog::StartCapture();
    Main::Fun_加载数据();
  }
  // Matches on the start of the name and leaves the part after "corrupt-" open. Passing nullptr
  // for the bytes asks only whether such an entry exists.
  bool SetAsideHolds(const std::string& key, const std::string* bytes) {
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (!name.starts_with(key + ".json.corrupt-")) continue;
      // With nullptr the file is not read at all, which matters when the entry is a folder or a
      // link that leads nowhere.
      return !bytes || ReadFile(name) == *bytes;
    }
    return false;
  }
  // Looks at entries of any store, so a file that should have been left alone is noticed whichever
  // store it belongs to.
  bool AnythingSetAside() {
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(DamagedFilesTest, EveryKindOfDamageToEveryStoreIsSetAsideKeptOrRepaired) {
  FaultyFs files;
  files.skip_sync = true;  // some thousand saves; what is tested is never a power cut
  SaveAPlayedGame();
  fs::path played = dir_.parent_path() / (dir_.filename().string() + "-played");
  fs::create_directories(played);
  fs::copy(dir_, played, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const auto& damage : Damages()) {
    for (bool with_backup : {true, false}) {
      for (const auto& store : Stores()) {
        SCOPED_TRACE(std::string(damage.name) + " in " + store.key +
                     (with_backup ? ", backup good" : ", no backup"));
        files.fail = nullptr;
        fs::remove_all(dir_);
        fs::copy(played, dir_, fs::copy_options::recursive);
        fs::path file = dir_ / (store.key + ".json");
        if (!with_backup) fs::remove(dir_ / (store.key + ".json.bak"));
        if (!damage.apply(file, store.key, files)) continue;
        std::string bytes = damage.bytes_kept ? ReadFile(store.key + ".json") : "";

        StartAgain();
        files.fail = nullptr;  // a file put back in its place is one the game wrote: readable
        if (damage.logged) {
          EXPECT_TRUE(devlog::CapturedContains(damage.logged));
        }
        // Without a backup, a file out of range is repaired; with a sound one, the backup serves.
        Outcome outcome = damage.outcome;
        const bool repaired = outcome == Outcome::OutOfRange && !with_backup;
        switch (outcome) {
          case Outcome::OutOfRange:
            if (repaired) {
              EXPECT_FALSE(AnythingSetAside());
              EXPECT_FALSE(devlog::CapturedContains("无法读取"));
              EXPECT_TRUE(devlog::CapturedContains("存档数值"));
            } else {
              EXPECT_TRUE(SetAsideHolds(store.key, &bytes));
              EXPECT_TRUE(devlog::CapturedContains(store.key + ".json 的数值超出范围, 改用备份"));
              EXPECT_TRUE(store.changed());
              EXPECT_TRUE(fs::is_regular_file(file));
            }
            break;
          case Outcome::SetAside:
            EXPECT_TRUE(SetAsideHolds(store.key, damage.bytes_kept ? &bytes : nullptr));
            EXPECT_TRUE(devlog::CapturedContains("存档文件无法读取: " + store.key + ".json"));
            if (with_backup) {
              EXPECT_TRUE(store.changed());
              EXPECT_TRUE(devlog::CapturedContains("已从备份恢复"));
              EXPECT_TRUE(fs::is_regular_file(file));
            } else {
              EXPECT_TRUE(store.fresh());
              if (store.error_line) {
                EXPECT_TRUE(devlog::CapturedContains(store.error_line));
              }
            }
            break;
          case Outcome::Kept:
            EXPECT_TRUE(store.changed());
            EXPECT_FALSE(AnythingSetAside());
            EXPECT_FALSE(devlog::CapturedContains("无法读取"));
            EXPECT_FALSE(devlog::CapturedContains("从备份恢复"));
            EXPECT_FALSE(devlog::CapturedContains("存档数值"));
            break;
        }
        // The damage stays with its own store.
        for (const auto& other : Stores()) {
          if (other.key != store.key) {
            EXPECT_TRUE(other.changed()) << other.key;
          }
        }
        // The next saves never push the set-aside file or a good backup out, and what they write of a
        // repaired store needs no repair again.
        Main::Fun_存储数据_等待写完();
        Main::Fun_存储数据_等待写完();
        if (outcome == Outcome::SetAside || (outcome == Outcome::OutOfRange && !repaired)) {
          EXPECT_TRUE(SetAsideHolds(store.key, damage.bytes_kept ? &bytes : nullptr));
          if (outcome == Outcome::OutOfRange) {
            StartAgain();
            EXPECT_TRUE(store.changed());  // the backup's values, saved twice, are the save now
          }
        } else {
          StartAgain();
          EXPECT_FALSE(devlog::CapturedContains("存档数值"));
          EXPECT_FALSE(devlog::CapturedContains("无法读取"));
        }
        fs::remove(dir_.parent_path() / (dir_.filename().string() + "-elsewhere"));
      }
    }
  }
  fs::remove_all(played);
}

// The case that lost a warehouse: a level of −10007 in the file and a sound backup of 10036. The
// backup's level comes back, the damaged file is kept aside, and two saves later the level is still
// on disk (a repair in place would have pushed the good backup out).
TEST_F(DamagedFilesTest, AValueOutOfRangeWithASoundBackupBringsTheBackupBack) {
  Main::Fun_加载数据();
  仓库().Date.仓库等级 = 10036;
  Main::Fun_存储数据_等待写完();
  Main::Fun_存储数据_等待写完();
  Json doc = Json::parse(ReadFile("Warehouseinformation.json"));
  doc["Warehouseinformation"]["仓库等级"] = -10007;
  WriteFile("Warehouseinformation.json", doc.dump());
  StartAgain();
  EXPECT_EQ(仓库().Date.仓库等级, 10036);
  EXPECT_TRUE(FileExists("Warehouseinformation.json.corrupt-1800000000"));
  Main::Fun_存储数据_等待写完();
  Main::Fun_存储数据_等待写完();
  StartAgain();
  EXPECT_EQ(仓库().Date.仓库等级, 10036);
  EXPECT_EQ(Json::parse(ReadFile("Warehouseinformation.json.bak"))["Warehouseinformation"]["仓库等级"],
            10036);
}

// ---- Values out of range: one rule per field, at load. ----

std::string PlayerFile(const std::string& record) {
  // The addition follows a complete field, so it has to be empty or begin with a comma. The gold
  // of 1000 lets a row check that a bad neighbour does not cost the good field.
  return R"({"Playerinformation": {"版本号": 22, "金币str": "1000")" + record + "}}";
}
// The level goes in without quotes, so that "1e30" arrives as a number; the stored amount goes in
// as a quoted mirror.
std::string WarehouseFile(const std::string& level, const std::string& stored) {
  return R"({"Warehouseinformation": {"仓库等级": )" + level + R"(, "超出容量str": "0", "已存容量str": ")" +
         stored + R"(", "最大容量str": "0", "增加容量str": "0"}})";
}
std::string OfflineFile(const std::string& record) {
  return R"({"guajixinxi": {"挂机奖励str": "0", "未领取奖励str": "0", "每秒收益str": "1000")" + record + "}}";
}
// Gives one member of the table, not a document: callers join several with commas and add the
// braces. `extra` begins with a comma, like the additions above.
std::string Site(int k, const std::string& dug, const std::string& extra = "") {
  return "\"" + std::to_string(k) + R"(": {"山体大小str": "100", "已挖取str": ")" + dug + "\"" + extra + "}";
}

struct RangeCase {
  const char* what;
  std::string file;  // a file name without .json, and its text
  std::string text;
  std::function<bool()> repaired;
  // The general mark of a value repair. Rows about missing or surplus records name their own log
  // line instead.
  const char* logged = "存档数值";
};

TEST_F(DamagedFilesTest, ValuesOutOfRangeAreRepairedFieldByFieldAndLogged) {
  // A value that fits its type is moved to the nearest bound, and one that does not fit gives the
  // default. Site 99 becomes 39, the last of 40, but 1e30 becomes 0; volume 2 becomes 1.0, but
  // 1e300 becomes 0.3. For the earliest save time the absence stops at the largest 64-bit number
  // and is then credited as 28800 seconds, eight hours.
  const std::vector<RangeCase> cases = {
      {"negative gold", "Playerinformation", R"({"Playerinformation": {"版本号": 22, "金币str": "-5"}})",
       [] { return 玩家().Date.金币Ex() == 0; }},
      {"a site before the first", "Playerinformation", PlayerFile(R"(, "当前山体ID": -3)"),
       [] { return 玩家().Date.当前山体ID == 0 && 玩家().Date.金币Ex() == 1000; }},
      {"a site past the last", "Playerinformation", PlayerFile(R"(, "当前山体ID": 99)"),
       [] { return 玩家().Date.当前山体ID == 39; }},
      {"1e30 in a 32-bit field", "Playerinformation", PlayerFile(R"(, "当前山体ID": 1e30)"),
       [] { return 玩家().Date.当前山体ID == 0 && 玩家().Date.金币Ex() == 1000; }},
      {"a negative warehouse level", "Warehouseinformation", WarehouseFile("-10007", "5"),
       [] {
         // The dispatch limit has to be worked out after the repair: level 1 gives 101, where
         // -10007 would have given -9907.
         return 仓库().Date.仓库等级 == 1 && 仓库().Date.最大可派遣 == 101 && 仓库().Date.已存容量Ex() == 5;
       }},
      {"negative stored ore", "Warehouseinformation", WarehouseFile("3", "-5"),
       [] { return 仓库().Date.仓库等级 == 3 && 仓库().Date.已存容量Ex() == 0; }},
      {"1e30 in a 64-bit level", "Warehouseinformation", WarehouseFile("1e30", "5"),
       [] { return 仓库().Date.仓库等级 == 1 && 仓库().Date.已存容量Ex() == 5; }},
      {"a cart level of 0 and a speed of 1e300", "Minecarinformation",
       R"({"Minecarinformation": {"0": {"矿车等级": 0}, "1": {"矿车等级": 7, "路程最大时间": 1e300,
          "路程最小时间": null, "挖矿最大时间": -1}}})",
       [] {
         // Level 7 survives beside three bad times in the same record, and the load of 14 is still
         // derived from it. The times 1e300, null and -1 become 6, 3 and 4.
         const auto& c = 矿车().Date;
         return c.at(0).矿车等级 == 1 && c.at(1).矿车等级 == 7 && c.at(1).路程最大时间 == 6.0f &&
                c.at(1).路程最小时间 == 3.0f && c.at(1).挖矿最大时间 == 4.0f && c.at(1).装载数量 == 14;
       }},
      {"an empty catalogue", "Minecarinformation", R"({"Minecarinformation": {}})",
       [] { return 矿车().Date.size() == 2 && 矿车().Date.at(1).矿车名称 == "J-27矿车"; }, "缺少第0种矿车"},
      {"a catalogue with a gap", "Minecarinformation",
       R"({"Minecarinformation": {"0": {"矿车等级": 5}, "2": {"矿车等级": 7}}})",
       [] {
         // Type 0 keeps its saved level 5, the missing type 1 is filled in at level 1, and type 2,
         // outside the catalogue of two, is dropped.
         return 矿车().Date.size() == 2 && 矿车().Date.at(0).矿车等级 == 5 && 矿车().Date.at(1).矿车等级 == 1;
       },
       "多出的第2种矿车已去掉"},
      {"no sites", "Mountaininformation", R"({"Mountaininformation": {}})",
       [] { return 山体().Dict.size() == 40 && 山体().Dict.at(39).山体名称 == "太阳Ex"; }, "缺少第39座山"},
      {"three sites", "Mountaininformation",
       R"({"Mountaininformation": {)" + Site(0, "100") + "," + Site(1, "7") + "," + Site(2, "-9") + "}}",
       [] {
         // Site 1 keeps the size 100 from the file, whereas site 3, which the file lacks, gets the
         // size of a new site. Digging 100 out of 100 is within range and stays.
         const auto& d = 山体().Dict;
         return d.size() == 40 && d.at(0).已挖取Ex == 100 && d.at(1).已挖取Ex == 7 && d.at(2).已挖取Ex == 0 &&
                d.at(1).山体大小Ex == 100 && d.at(3).山体大小Ex == 山体().NewSite(3).山体大小Ex;
       }},
      {"a site of no size and a rage time of 1e300", "Mountaininformation",
       R"({"Mountaininformation": {)" + Site(0, "1", R"(, "发怒时间": 1e300)") + "," +
           R"("1": {"山体大小str": "0", "已挖取str": "0"}, "40": {"山体大小str": "1", "已挖取str": "0"}}})",
       [] {
         // The rage time is cut to 600 and a size of 0 is replaced by the new site's size. Site 40
         // is dropped, as the numbers run from 0 to 39.
         const auto& d = 山体().Dict;
         return d.size() == 40 && d.at(0).发怒时间 == 600 &&
                d.at(1).山体大小Ex == 山体().NewSite(1).山体大小Ex;
       }},
      {"a negative fleet and an unknown type", "Dispatchinformation1",
       R"({"Dispatchinformation1": {"1": {"总派遣数量": -4}, "9": {"总派遣数量": 5}}})",
       [] {
         // Type 0 is absent from the file and gets no carts, and type 1 goes from -4 to 0. The
         // unknown type 9 is removed, so its 5 carts are missing from the total.
         const auto& d = 派遣().Dict;
         return d.size() == 2 && d.at(0).总派遣数量 == 0 && d.at(1).总派遣数量 == 0 &&
                派遣().Fun_获取总矿车数量() == 0;
       }},
      {"merchants out of range", "Saleinformation",
       R"({"Saleinformation": {"出售时间": 1e300, "出售价格": -3, "商人数量": -1, "商人等级": 1e30,
          "额外出货效率": 0}})",
       [] {
         // The price goes to its lowest value, 1, while the time of 1e300 falls back to 6 seconds.
         // The amount sold, 3, follows from the repaired level 1.
         const auto& m = 商人().Date;
         return m.出售时间 == 6.0f && m.出售价格 == 1 && m.商人数量 == 0 && m.商人等级 == 1 &&
                m.额外出货效率 == 1 && m.出售数量 == 3;
       }},
      {"an absence of minus five seconds and unclaimed ore below zero", "guajixinxi",
       R"({"guajixinxi": {"挂机奖励str": "0", "未领取奖励str": "-7", "每秒收益str": "-1", "挂机时间": -5,
          "下线时间": 1800000000}})",
       [] { return 挂机().Date.未领取奖励 == 0 && 挂机().Date.每秒收益 == 0 && 挂机().Date.挂机时间 == 0; }},
      {"the earliest save time there is", "guajixinxi", OfflineFile(R"(, "下线时间": -9223372036854775808)"),
       [] { return 挂机().Date.挂机时间 == 28800; }, "本次挂机9223372036854775807秒"},
      {"a save time of 1e30", "guajixinxi", OfflineFile(R"(, "下线时间": 1e30)"),
       [] { return 挂机().Date.挂机时间 == 28800; }},
      {"volumes of 1e300, 2 and -1", "shezhixinxi",
       R"({"shezhixinxi": {"背景声音大小": 1e300, "音效声音大小": 2}})",
       [] { return 设置().Date.背景声音大小 == 0.3f && 设置().Date.音效声音大小 == 1.0f; }},
      {"a negative volume", "shezhixinxi", R"({"shezhixinxi": {"背景声音大小": -1}})",
       [] { return 设置().Date.背景声音大小 == 0.0f && 设置().Date.音效声音大小 == 0.2f; }},
      {"three achievements, one reward too small and progress of 1e300", "Achievementinformation",
       R"({"Achievementinformation": {"0": {"成就奖励": 5, "已完目标": 1e300}, "1": {"成就奖励": 7000},
          "2": {"成就奖励": 8000, "成就目标": 0}}, "下一个凌晨相差的时间": "2027-01-16T00:00:00"})",
       [] {
         // The reward of 5 is raised to 5000 while 7000 stays, and a goal of 0 becomes 10000. The
         // two achievements the file lacks are filled in, making five.
         const auto& a = 成就().Date;
         return a.size() == 5 && a.at(0).成就奖励 == 5000 && a.at(0).已完目标 == 0 &&
                a.at(1).成就奖励 == 7000 && a.at(2).成就目标 == 10000 && a.at(4).成就名称 == "在线";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    // The folder holds this one file and no backup, so a good value afterwards can only come from
    // the repair.
    fs::create_directories(dir_);
    WriteFile(c.file + ".json", c.text);
    StartAgain();
    EXPECT_TRUE(c.repaired());
    // Repaired, not rejected: the file stays where it is, and the log names what was wrong.
    EXPECT_FALSE(devlog::CapturedContains("存档文件无法读取")) << c.file;
    EXPECT_TRUE(devlog::CapturedContains(c.logged)) << c.file;
    EXPECT_TRUE(FileExists(c.file + ".json"));
  }
}

// An infinity that arises in play (a float that overflowed) must never reach a file as the null that
// the next start cannot read, nor after two saves the backup.
TEST_F(DamagedFilesTest, ANumberThatIsNoNumberIsNeverWritten) {
  // The records written to below exist only after a load.
  Main::Fun_加载数据();
  设置().Date.背景声音大小 = std::numeric_limits<float>::infinity();
  矿车().Date.at(0).卸矿最小时间 = std::numeric_limits<float>::quiet_NaN();
  商人().Date.出售时间 = -std::numeric_limits<float>::infinity();
  山体().Dict.at(0).已过时间 = std::numeric_limits<float>::infinity();
  成就().Date.at(1).已完目标 = std::numeric_limits<float>::quiet_NaN();
  Main::Fun_存储数据_等待写完();
  Main::Fun_存储数据_等待写完();
  for (const auto& store : Stores()) {
    for (const std::string suffix : {".json", ".json.bak"}) {
      SCOPED_TRACE(store.key + suffix);
      std::string text = ReadFile(store.key + suffix);
      // Searches the whole text, so a null in any field of any store fails, not only in the five
      // set above.
      EXPECT_EQ(text.find("null"), std::string::npos);
      // Catches the other way of going wrong, a bare inf or nan, which is not JSON. accept()
      // checks the syntax without throwing.
      EXPECT_TRUE(Json::accept(text));
    }
  }
  StartAgain();
  // Each unusable number comes back as its field's default, with the file itself still accepted.
  EXPECT_EQ(设置().Date.背景声音大小, 0.3f);
  EXPECT_EQ(矿车().Date.at(0).卸矿最小时间, 4.0f);
  EXPECT_EQ(商人().Date.出售时间, 6.0f);
  EXPECT_FALSE(devlog::CapturedContains("存档文件无法读取"));

  JsonWriter out;
  // The writer refuses an infinity outright by throwing, and does not turn it into null.
  EXPECT_THROW(out.Value(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

}  // namespace
