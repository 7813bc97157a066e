// The driver presses buttons the way a player would: through the hit test, at the button's centre.
#include "app/script_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/dev_log.h"
#include "platform/headless/headless_ads.h"
#include "platform/tree/widgets.h"
#include "state/store.h"
#include "support/test_support.h"
#include "ui/app_hooks.h"
#include "ui/floating_text.h"
#include "ui/ui_context.h"

namespace {

// Runs scripts inside the test process against a small node tree and checks the exit status, the
// exact error text and what the controls received. SetUp builds a full-screen root with one
// labelled button, and tests add further controls with AddBox or whole rows with AddRow. Play
// feeds a script to RunScript and returns the status with the error text. The tree outlives each
// Play, so presses, typed text and listeners carry over between calls in a test, while line
// numbers start again at 1. Listeners record presses in presses_ and pressed_rows_, which shows
// which button was really hit.
class ScriptDriverTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    root_ = Engine().CreateRoot("屏幕");
    // Anchors at opposite corners with no size of its own stretch the root over the whole screen,
    // so the controls placed in it can be hit.
    root_->rect.anchor_min = {0, 0};
    root_->rect.anchor_max = {1, 1};
    root_->rect.size_delta = {0, 0};
    button_ = AddBox(*root_, "Button_开始", {0, 0}, {200, 80});
    button_->AddComponent<Button>()->AddListener([this] { ++presses_; });
    // The label is as large as the button and lies over it, so a press at the centre has to reach
    // the button through its label.
    AddBox(*button_, "Text", {0, 0}, {200, 80})->AddComponent<Text>()->text = "开始";
  }
  // A later child lies above its earlier siblings, so the order of calls decides what covers what.
  Node* AddBox(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* n = parent.AddChild(name);
    n->rect.anchored_position = pos;
    n->rect.size_delta = size;
    return n;
  }
  // Without hooks the script runs with default ones; only the test about quitting passes its own.
  std::pair<int, std::string> Play(const std::string& script, const ScriptHooks& hooks = {}) {
    std::istringstream in(script);
    std::ostringstream err;
    int status = RunScript(in, err, hooks);
    return {status, err.str()};
  }
  // A row as a window makes them from a template: a level text, a count field and a button.
  Node* AddRow(const std::string& name, float y, const std::string& level) {
    // Rows are 100 high, so callers space them 120 apart to keep one row from covering another's
    // button. The control names are the same in each row, which is what makes scopes and match
    // numbers necessary.
    Node* row = AddBox(*root_, name, {0, y}, {600, 100});
    AddBox(*row, "Text_等级", {-200, 0}, {100, 50})->AddComponent<Text>()->text = level;
    AddBox(*row, "InputField_派遣数量", {0, 0}, {100, 50})->AddComponent<InputField>();
    Node* button = AddBox(*row, "Button_派遣", {200, 0}, {100, 50});
    // The name is captured by value because the parameter is gone by the time the button is
    // pressed.
    button->AddComponent<Button>()->AddListener([this, name] { pressed_rows_.push_back(name); });
    return row;
  }

  Node* root_ = nullptr;
  Node* button_ = nullptr;
  int presses_ = 0;
  // Row names in the order their buttons were pressed, so a test can check both the target and the
  // sequence.
  std::vector<std::string> pressed_rows_;
};

TEST_F(ScriptDriverTest, AClickPressesTheButtonAndItsLabelReadsAsItsText) {
  // The second click names the button by its path, and both forms must reach the same one. The
  // expect names the button, yet the text it reads belongs to the child label.
  auto [status, err] = Play("click Button_开始\nclick 屏幕/Button_开始\nexpect Button_开始 开始\n");
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(presses_, 2);
}

TEST_F(ScriptDriverTest, APressOnACoveredOrInactiveButtonFailsAndPressesNothing) {
  // As wide as the button but shifted by 50, the cover leaves a strip of the button free. The
  // press still fails, because it is aimed at the centre.
  Node* cover = AddBox(*root_, "遮挡", {50, 0}, {200, 200});
  cover->AddComponent<Image>();
  auto [status, err] = Play("click Button_开始\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "line 1: click Button_开始: covered by 屏幕/遮挡\n");
  // With the cover out of the way, the inactive button is reported as not found rather than as
  // covered.
  cover->SetActive(false);
  button_->SetActive(false);
  std::tie(status, err) = Play("click Button_开始\n");
  EXPECT_EQ(err, "line 1: click Button_开始: no active button named Button_开始\n");
  EXPECT_EQ(presses_, 0);
}

TEST_F(ScriptDriverTest, TheTopmostOfTwoButtonsOfOneNameIsPressed) {
  // The two buttons are 200 apart and 80 high, so they do not overlap. Topmost here means last in
  // the hierarchy, and that is the one a plain click takes.
  Node* second = AddBox(*root_, "Button_开始", {0, 200}, {200, 80});
  int second_presses = 0;
  second->AddComponent<Button>()->AddListener([&] { ++second_presses; });
  auto [status, err] = Play("click Button_开始\n");
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(second_presses, 1);
  EXPECT_EQ(presses_, 0);
}

TEST_F(ScriptDriverTest, ScopedNamesPickARowsControlOrTheNthMatchInHierarchyOrder) {
  AddRow("派遣模板_1", 300, "1级");
  AddRow("派遣模板_2", 420, "2级");
  AddRow("派遣模板_3", 540, "3级")->SetActive(false);  // parked in the pool: never counted
  // This row holds a second 行 with a text of its own, so that text lies under two matching scopes
  // at once.
  AddRow("行", -300, "甲")->AddChild("行")->AddChild("Text_等级")->AddComponent<Text>()->text = "内";
  AddRow("行", -420, "乙");
  struct Case {
    std::string line;
    std::string err;  // empty: passes
  };
  // The active level texts in hierarchy order are 1级, 2级, 甲, 内, 乙, so #3 is 甲, #5 is 乙 and #6 does
  // not exist. The 行 nodes count as 甲's row, the one nested in it, then 乙's row, which leaves #4
  // without a match. Without a number, expect reads the first match.
  const std::vector<Case> cases = {
      {"expect Text_等级 1级", ""},
      {"expect Text_等级#2 2级", ""},
      {"expect 派遣模板_2//Text_等级 2级", ""},
      {"expect 屏幕//派遣模板_1//Text_等级 1级", ""},
      {"expect 屏幕//Text_等级#2 2级", ""},
      {"expect 屏幕/派遣模板_2//Text_等级 2级", ""},  // a scope may be a path's end
      {"expect 行#2//Text_等级 内", ""},  // the second 行 in hierarchy order is the one inside 甲's row
      {"expect 行#3//Text_等级 乙", ""},
      {"expect 行//Text_等级#2 内", ""},  // under two scopes, and counted once
      {"expect 行//Text_等级#3 乙", ""},
      {"expect 行#4//Text_等级 乙", "no active text named 行#4//Text_等级"},
      {"expect Text_等级#3 甲", ""},
      {"expect-absent 派遣模板_3//Text_等级", ""},
      {"expect Text_等级#5 乙", ""},
      {"expect-absent Text_等级#6", ""},
      {"expect-active 派遣模板_1//InputField_派遣数量", ""},
      {"expect-absent 派遣模板_1//Text_等级#2", ""},
      {"expect-absent 派遣模板_1//派遣模板_2", ""},
      {"expect Text_等级#0 1级", "in Text_等级#0: matches count from #1"},
      {"expect Text_等级#99999999999999999999 1级",
       "in Text_等级#99999999999999999999: no object has that many matches"},
      {"expect-active 派遣模板_1//", "\"派遣模板_1//\" has an empty name"},
  };
  for (const Case& c : cases) {
    auto [status, err] = Play(c.line + "\n");
    EXPECT_EQ(status, c.err.empty() ? 0 : 1) << c.line << ": " << err;
    // A case that should pass is judged by its status alone; a failing one must match the whole
    // message, line number included.
    if (!c.err.empty()) {
      EXPECT_EQ(err, "line 1: " + c.line + ": " + c.err + "\n");
    }
  }
}

TEST_F(ScriptDriverTest, AScopedClickPressesThatRowsButtonThoughAnotherLiesOnTop) {
  AddRow("派遣模板_1", 300, "1级");
  AddRow("派遣模板_2", 420, "2级");
  // A number counts in hierarchy order, so #2 is the second row's button. Without a number a click
  // takes the topmost, which is the second row's again, and hence the second row appears twice
  // below.
  auto [status, err] = Play("click 派遣模板_1//Button_派遣\nclick Button_派遣#2\nclick Button_派遣\n");
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(pressed_rows_, (std::vector<std::string>{"派遣模板_1", "派遣模板_2", "派遣模板_2"}));
}

TEST_F(ScriptDriverTest, TypingAppendsAndClearEmptiesTheFieldKeyByKey) {
  Node* row = AddRow("派遣模板_1", 300, "1级");
  auto* field = row->Find("InputField_派遣数量")->GetComponent<InputField>();
  // Set before the listener is added, so this starting value is missing from the recorded changes.
  field->SetText("5");
  std::vector<std::string> changes;
  field->on_value_changed.push_back([&](const std::string& text) { changes.push_back(text); });
  auto [status, err] = Play("type InputField_派遣数量 12\n");
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(field->text(), "512");
  std::tie(status, err) = Play("clear 派遣模板_1//InputField_派遣数量\ntype InputField_派遣数量 7\n");
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(field->text(), "7");
  // Typing 12 arrives as one change, from 5 to 512, while clear removes one character at a time
  // and reports each step down to the empty text.
  EXPECT_EQ(changes, (std::vector<std::string>{"512", "51", "5", "", "7"}));

  field->interactable = false;
  for (const std::string command : {"clear", "type"}) {
    // Only type takes a value, so only its line gets one; the same line is then expected back in
    // the error.
    std::string line = command + " InputField_派遣数量" + (command == "type" ? " 1" : "");
    std::tie(status, err) = Play(line + "\n");
    EXPECT_EQ(err, "line 1: " + line + ": 屏幕/派遣模板_1/InputField_派遣数量 is not interactable\n");
  }
  EXPECT_EQ(field->text(), "7");
  // An active Text_等级 exists, but clear looks only for input fields and so reports none of that
  // name.
  std::tie(status, err) = Play("clear Text_等级\n");
  EXPECT_EQ(err, "line 1: clear Text_等级: no active input field named Text_等级\n");
}

TEST_F(ScriptDriverTest, InteractableAndDisabledReadEachKindOfControl) {
  // The controls may all sit on the same spot, because the checks find them by name and not
  // through the hit test.
  auto add = [&](const std::string& name, auto make) {
    Node* node = AddBox(*root_, name, {0, -400}, {50, 50});
    make(*node);
    return node;
  };
  add("Button_开", [](Node& n) { n.AddComponent<Button>(); });
  add("Button_关", [](Node& n) { n.AddComponent<Button>()->interactable = false; });
  add("Toggle_关", [](Node& n) { n.AddComponent<Toggle>()->interactable = false; });
  add("Slider_关", [](Node& n) { n.AddComponent<Slider>()->interactable = false; });
  add("Slider_开", [](Node& n) { n.AddComponent<Slider>(); });
  add("InputField_关", [](Node& n) { n.AddComponent<InputField>()->interactable = false; });
  add("Text_标题", [](Node& n) { n.AddComponent<Text>(); });
  struct Case {
    std::string line;
    std::string err;
  };
  // Text_标题 exists but has no interactable state, so it gets the same message as a name that
  // matches nothing. The slide case shows that a disabled control also refuses to be moved.
  const std::vector<Case> cases = {
      {"expect-interactable Button_开", ""},
      {"expect-disabled Button_开", "Button_开 is interactable"},
      {"expect-disabled Button_关", ""},
      {"expect-interactable Button_关", "Button_关 is disabled"},
      {"expect-disabled Toggle_关", ""},
      {"expect-disabled Slider_关", ""},
      {"expect-interactable Slider_开", ""},
      {"expect-disabled InputField_关", ""},
      {"slide Slider_关 0.5", "屏幕/Slider_关 is not interactable"},
      {"expect-interactable Text_标题", "no active button, toggle, slider or input field named Text_标题"},
      {"expect-disabled Button_无", "no active button, toggle, slider or input field named Button_无"},
  };
  for (const Case& c : cases) {
    auto [status, err] = Play(c.line + "\n");
    EXPECT_EQ(status, c.err.empty() ? 0 : 1) << c.line << ": " << err;
    if (!c.err.empty()) {
      EXPECT_EQ(err, "line 1: " + c.line + ": " + c.err + "\n");
    }
  }
}

TEST_F(ScriptDriverTest, ExpectLogFindsOnlyLinesSinceTheScriptStarted) {
  // Logged before any script starts, so it is in the capture but must stay out of reach of
  // expect-log.
  devlog::Info("信息框: 来自上一局");
  button_->GetComponent<Button>()->AddListener([this] {
    devlog::Info("信息框: 升级成功");
    Mod_单例模式<Mod_飘字>::GetInstance().SetText("广告播放失败，请等一会在试一试", button_, "E53C3C", 30,
                                                  false, 枚举_飘字位置::centre);
  });
  auto [status, err] = Play("expect-log 来自上一局\n");
  EXPECT_EQ(err,
            "line 1: expect-log 来自上一局: no line of the developer log since the script started contains "
            "\"来自上一局\"\n");
  // The click writes both lines during this run, and floating text is found under its own 飘字
  // prefix.
  std::tie(status, err) = Play(
      "click Button_开始\nexpect-log 信息框: 升级成功\nexpect-log 飘字: 广告播放失败，请等一会在试一试\n");
  EXPECT_EQ(status, 0) << err;
  EXPECT_TRUE(devlog::CapturedContains("来自上一局")) << "the test's own capture keeps its lines";
}

TEST_F(ScriptDriverTest, ExpectLogWorksWhenNothingCapturedBeforeAndLeavesNothingCapturing) {
  // Ends the capture that is already running, so RunScript has to start one for expect-log and end
  // it again afterwards.
  devlog::StopCapture();
  button_->GetComponent<Button>()->AddListener([] { devlog::Info("信息框: 你好"); });
  auto [status, err] = Play("click Button_开始\nexpect-log 你好\n");
  EXPECT_EQ(status, 0) << err;
  EXPECT_FALSE(devlog::Capturing());
}

TEST_F(ScriptDriverTest, NoCommandRunsAfterAQuitOfTheScriptOrOfTheGame) {
  int quits = 0;
  ScriptHooks hooks;
  // Counts how often the driver reports the end of the game; both ways of quitting below must call
  // it exactly once.
  hooks.quit = [&] { ++quits; };
  auto [status, err] = Play("quit\nclick Button_开始\n", hooks);
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(presses_, 0);
  EXPECT_EQ(quits, 1);

  // Clearing the save quits the game from a press: the script ends there too.
  button_->GetComponent<Button>()->AddListener([] { Mod_单例模式<FrameLoop>::GetInstance().RequestQuit(); });
  // The first click asks the frame loop to quit. A second click would raise presses_ to 2 and the
  // wrong text would give status 1, so both results show that nothing more ran.
  std::tie(status, err) = Play("click Button_开始\nclick Button_开始\nexpect Button_开始 不是这个\n", hooks);
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(presses_, 1);
  EXPECT_EQ(quits, 2);
}

TEST_F(ScriptDriverTest, AdsSetsWhatTheStandInAnswersAndABadModeSaysWhy) {
  EXPECT_EQ(Hooks().headless_ads.answer, AdAnswer::Reward);
  // Reward comes last because it is also the starting answer; after load-fail, setting it is a
  // visible change.
  const std::vector<std::pair<std::string, AdAnswer>> modes = {{"close", AdAnswer::Close},
                                                               {"play-fail", AdAnswer::PlayFail},
                                                               {"load-fail", AdAnswer::LoadFail},
                                                               {"reward", AdAnswer::Reward}};
  for (const auto& [mode, answer] : modes) {
    auto [status, err] = Play("ads " + mode + "\n");
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(Hooks().headless_ads.answer, answer) << mode;
  }
  // The valid first line takes effect before the second one fails, so Close must still be set
  // afterwards.
  auto [status, err] = Play("ads close\nads skip\n");
  EXPECT_EQ(err, "line 2: ads skip: \"skip\" is not an ad answer (reward, close, play-fail or load-fail)\n");
  EXPECT_EQ(Hooks().headless_ads.answer, AdAnswer::Close) << "a bad mode changes nothing";
  std::tie(status, err) = Play("ads\n");
  EXPECT_EQ(err, "line 1: ads: missing MODE\n");
}

TEST_F(ScriptDriverTest, DumpUiCountsLiveTimersHandlersAndObjects) {
  struct Listener {
    void On(int&) {}
  };
  // The return type is deduced as a value, so the counts are copied out of the parsed document
  // before it is destroyed.
  auto dump = [&] {
    std::filesystem::path file = dir_ / "ui.json";
    auto [status, err] = Play("dump-ui " + file.string() + "\n");
    EXPECT_EQ(status, 0) << err;
    std::ifstream in(file);
    return Json::parse(in)["counts"];
  };
  Json before = dump();
  ASSERT_TRUE(before.is_object());
  EXPECT_EQ(before["nodes"], 3) << "the root, the button and its label";
  for (const char* key : {"timers", "tweens", "event_handlers"}) EXPECT_TRUE(before[key].is_number()) << key;

  Listener listener;
  store::Bus().Register(&listener, &Listener::On);
  // The timer's 60 seconds and the tween's 10 keep both alive when the second dump is taken.
  Mod_单例模式<FrameLoop>::GetInstance().After(button_, 60, [] {});
  Engine().tweens().Scale(*button_, 2.0f, 10);
  AddBox(*root_, "新的", {0, 0}, {1, 1});
  Json after = dump();
  // Nodes can be compared with a fixed number, one more than the three of the fixture. The other
  // counts are compared with the first dump, since some may exist before the test adds its own.
  EXPECT_EQ(after["nodes"], 4);
  EXPECT_EQ(after["event_handlers"], before["event_handlers"].get<int>() + 1);
  EXPECT_EQ(after["timers"], before["timers"].get<int>() + 1);
  EXPECT_EQ(after["tweens"], before["tweens"].get<int>() + 1);
  // The listener is a local object, so it has to leave the bus before the test returns, or the bus
  // would keep a pointer to a dead object.
  store::Bus().Unregister(&listener, &Listener::On);
}

}  // namespace
