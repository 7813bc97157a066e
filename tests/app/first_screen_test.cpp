// The first screen, played headless through the scripted driver as a player would see it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/saves/save_serializer.h"
#include "support/run_cartline.h"

namespace fs = std::filesystem;

namespace {

// Runs the cartline program on short scripts and checks its exit status, its messages and the JSON
// files that the scripts tell it to dump. Play writes the script into dir_ and Load reads dumps
// back from the same folder, so a script has to name its dump files by full paths under dir_.
// Texts and FindNode then search the dumped node tree. Runs within one test share dir_/saves, so a
// later run starts from whatever an earlier one saved there.
class FirstScreenTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(dir_ / "saves");
  }

  // The temporary stream closes at the end of its statement, so the whole script is on disk before
  // the program starts. Seed and clock are fixed to make runs repeatable.
  Outcome Play(const std::string& script) {
    std::ofstream(dir_ / "play.txt") << script;
    return Cartline("--headless --verbose --seed 1 --clock 1800000000 --data-dir " + (dir_ / "saves").string() +
                    " --script " + (dir_ / "play.txt").string());
  }
  Json Load(const std::string& name) {
    std::ifstream in(dir_ / name);
    return Json::parse(in);
  }
  // Every text of the active nodes with this name, in hierarchy order.
  static void Texts(const Json& node, const std::string& name, std::vector<std::string>& out) {
    // An inactive node adds no text itself, but its children are still visited below.
    if (node["name"] == name && node["active"] == true) {
      for (const auto& c : node["controls"]) {
        if (c["type"] == "text") out.push_back(c["text"]);
      }
    }
    for (const auto& child : node["children"]) Texts(child, name, out);
  }
  static std::vector<std::string> Texts(const Json& ui, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& root : ui["roots"]) Texts(root, name, out);
    return out;
  }
  // Depth first, and the first match wins whether active or not. The pointer refers into the given
  // tree, which must outlive it.
  static const Json* FindNode(const Json& node, const std::string& name) {
    if (node["name"] == name) return &node;
    for (const auto& child : node["children"]) {
      if (const Json* found = FindNode(child, name)) return found;
    }
    return nullptr;
  }
};

TEST_F(FirstScreenTest, TheLoadingBarFillsForTwoSecondsThenTheWelcomeBoxCanBeClosed) {
  std::string dump = (dir_ / "half.json").string();
  // The dump at 1 second catches the bar half-way. The waits then add up to 2.1 seconds, just past
  // the bar's two, when the welcome box must have taken its place.
  Outcome run = Play(
      "agree\n"
      "# the loading bar over the game screen\n"
      "wait 1\n"
      "dump-ui " +
      dump +
      "\n"
      "expect-active 进度加载窗口\n"
      "expect-active Game\n"
      "expect-absent 信息框\n"
      "wait 1.1\n"
      "expect-absent 进度加载窗口\n"
      "expect Text_内容 加群获得1000京金币兑换码，新手开发BUG很多……\n"
      "click Button_关闭\n"
      "wait 0.4\n"
      "expect-absent 信息框\n"
      "expect-active Game\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const Json* slider = nullptr;
  Json ui = Load("half.json");
  // Keeps the first Slider found among the roots. It points into ui, which lives to the end of the
  // test.
  for (const auto& root : ui["roots"]) slider = slider ? slider : FindNode(root, "Slider");
  ASSERT_NE(slider, nullptr);
  // Half-way in time, three quarters along: the bar eases out.
  for (const auto& c : (*slider)["controls"]) {
    if (c["type"] == "slider") {
      // A quadratic ease-out at half time gives 1 - (1 - 0.5)² = 0.75; a linear bar would read 0.5
      // and fail.
      EXPECT_NEAR(c["value"].get<double>(), 0.75, 0.02);
    }
  }
}

TEST_F(FirstScreenTest, ASaveOfAnotherBuildShowsTheRestartHintAndTheGift) {
  // Version 21 differs from the 22 that the state dump below must show, and that difference brings
  // up the hint and the gift.
  std::ofstream(dir_ / "saves" / "Playerinformation.json")
      << R"({"Playerinformation": {"当前山体ID": 0, "版本号": 21, "金币str": "5"}})";
  std::string dump = (dir_ / "boxes.json").string();
  Outcome run =
      Play("agree\nwait 0.1\ndump-ui " + dump + "\ndump-state " + (dir_ / "state.json").string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The hint, the gift, and the offline report of the save the gift has just written, stacked in order.
  auto texts = Texts(Load("boxes.json"), "Text_内容");
  // Stops here on a wrong count, since the lines below index the list. After 0.1 seconds the
  // welcome text is not yet among them.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "如果遇到蓝屏,就重启");
  EXPECT_NE(texts[1].find("现在赠送您 66京金币"), std::string::npos) << texts[1];
  EXPECT_TRUE(texts[2].starts_with("本次挂机0秒")) << texts[2];
  Json state = Load("state.json");
  EXPECT_EQ(state["Playerinformation"]["版本号"], 22);
  EXPECT_EQ(state["Saleinformation"]["商人数量"], 210);

  // Played again, the save is of this build: no hint, no gift.
  run = Play("agree\nwait 2.2\ndump-ui " + dump + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  texts = Texts(Load("boxes.json"), "Text_内容");
  // At 2.2 seconds the loading is over, so the welcome text has joined the offline report.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[0].starts_with("本次挂机")) << texts[0];
  EXPECT_EQ(texts[1], "加群获得1000京金币兑换码，新手开发BUG很多……");
}

TEST_F(FirstScreenTest, AFailingCommandNamesItsLineAndStopsWithStatusOne) {
  struct Case {
    std::string script;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"agree\nwait 0.1\n\n# a comment\nclick Button_不存在\nwait 1\n",
       "line 5: click Button_不存在: no active button"},
      {"agree\nwait soon\n", "line 2: wait soon: \"soon\" is not a number"},
      {"agree\nwait 0.1\nexpect Text_提示 别的\n",
       "line 3: expect Text_提示 别的: the text is \"正在装车……\""},
      {"agree\nwait 0.1\nexpect-absent 进度加载窗口\n",
       "line 3: expect-absent 进度加载窗口: an active object"},
      {"agree now\n", "line 1: agree now: takes nothing after it"},
      {"dance\n", "line 1: dance: unknown command"},
  };
  for (const auto& c : cases) {
    Outcome run = Play(c.script);
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << " → " << run.err;
  }
}

TEST_F(FirstScreenTest, AScriptFromStandardInputRunsToItsEndAndSaves) {
  // The click after quit would fail with status 1 if it ran, so status 0 shows that quit ended the
  // script.
  std::ofstream(dir_ / "play.txt") << "agree\nwait 0.5\nquit\nclick nothing\n";
  Outcome run = Cartline("--headless --data-dir " + (dir_ / "saves").string() + " --script - < " +
                         (dir_ / "play.txt").string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(dir_ / "saves" / "Playerinformation.json"));
}

TEST_F(FirstScreenTest, TheWelcomeBoxIsInTheLogAndDumpUiCountsWhatIsAlive) {
  Outcome run = Play("agree\nwait 2.1\nexpect-log 信息框: 加群获得1000京金币兑换码\ndump-ui " +
                     (dir_ / "ui.json").string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  Json counts = Load("ui.json")["counts"];
  EXPECT_GT(counts["nodes"].get<int>(), 10);
  EXPECT_GT(counts["timers"].get<int>(), 0) << "the autosave at least";
  // Zero is allowed here; the check is that each key holds a number, as a missing one could not be
  // read as an int.
  for (const char* key : {"tweens", "event_handlers"}) EXPECT_GE(counts[key].get<int>(), 0) << key;
}

}  // namespace
