// The game played from the consent screen by the real program: whatever ends a run there leaves the
// player's files exactly as they were, and --agree enters the game for tools and automation only when
// asked for.
#include <filesystem>
#include <fstream>
#include <map>

#include "app/game_main.h"
#include "platform/device.h"
#include "platform/headless/headless_device.h"
#include "support/script_test.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Every file of a folder (not its logs) with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ConsentScreenTest : public SavedGameScriptTest {
 protected:
  // A game the player has played: a few stores, one with its backup.
  void SavePlayedGame() {
    WritePlayer("123456789", 2);
    Write("Dispatchinformation1", {{"0", {{"总派遣数量", 3}}}, {"1", {{"总派遣数量", 40}}}});
    Write("shezhixinxi", {{"背景声音大小", 0.9}, {"音效声音大小", 0.1}});
    std::ofstream(dir_ / "saves" / "Playerinformation.json.bak")
        << R"({"Playerinformation": {"当前山体ID": 1, "版本号": 22, "金币str": "99"}})";
  }
  Outcome Run(const std::string& args) {
    return ::Cartline(
        "--headless --verbose --seed 1 --clock 1800000000 --data-dir " + (dir_ / "saves").string() + " " + args, dir_,
        dir_);
  }
  std::string Log() const {
    std::ifstream in(dir_ / "saves" / "logs" / "cartline.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ConsentScreenTest, EndingARunAtTheConsentScreenLeavesEverySaveFileAsItWas) {
  struct Case {
    const char* what;
    std::string script;  // empty: --run-for
  };
  const std::vector<Case> cases = {
      {"a script that ends", "wait 1\n"},
      {"a script that quits", "wait 0.5\nquit\n"},
      {"past the autosave, after refusing", "wait 0.2\nclick Button_取消\nwait 12\n"},
      {"a failing command", "wait 0.2\nclick Button_没有\n"},
      {"--run-for", ""},
  };
  SavePlayedGame();
  const auto before = Files(dir_ / "saves");
  for (const Case& c : cases) {
    Outcome run = c.script.empty() ? Run("--run-for 12") : PlayText(c.script);
    EXPECT_NE(run.status, -1) << c.what;
    auto after = Files(dir_ / "saves");
    after.erase(".cartline.lock");
    EXPECT_EQ(after, before) << c.what;
  }
  EXPECT_EQ(Occurrences(Log(), "场景: Game"), 0u);
}

TEST_F(ConsentScreenTest, AgreeIsNeverTheDefaultAndWorksWithEveryWayOfRunning) {
  struct Case {
    const char* args;
    bool enters;
  };
  const std::vector<Case> cases = {
      {"--run-for 3", false},
      {"--agree --run-for 3", true},
      {"--agree --run-for 3 --screenshot shot.png", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove_all(dir_ / "saves");
    fs::create_directories(dir_ / "saves");
    Outcome run = Run(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Occurrences(Log(), "场景: Game"), c.enters ? 1u : 0u);
    // Quitting in the game saves; at the consent screen nothing is written.
    EXPECT_EQ(AnySaveLeft(), c.enters);
  }
  EXPECT_TRUE(fs::exists(dir_ / "shot.png"));
}

TEST_F(ConsentScreenTest, AScriptUnderAgreeNeedsNoStepOfItsOwnAndMayStillHaveOne) {
  for (const char* script : {"wait 2.2\nexpect-active Game\n", "agree\nwait 2.2\nexpect-active Game\n"}) {
    Outcome run = PlayText(script, "--agree");
    EXPECT_EQ(run.status, 0) << script << run.err;
  }
  // Without it the step is the script's: the game is not there until then.
  Outcome run = PlayText("wait 2.2\nexpect-active Game\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("line 2: expect-active Game: no active object"), std::string::npos) << run.err;
}

class MainBeforeStartTest : public GameTest {};

TEST_F(MainBeforeStartTest, PausingAndQuittingBeforeStartUpWriteNothing) {
  WriteFile("Playerinformation.json", R"({"Playerinformation": {"版本号": 22, "金币str": "5"}})");
  const auto before = Files(dir_);
  HeadlessDevice device;
  Main game(device);
  game.OnPause();
  EXPECT_TRUE(game.OnQuit());
  EXPECT_EQ(Files(dir_), before);
  EXPECT_FALSE(game.Started());
}

}  // namespace
