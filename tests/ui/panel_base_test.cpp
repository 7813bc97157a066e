// The panel base: controls gathered by object name, presses wired by name, click sounds, pop in and out.
#include "ui/panel_base.h"

#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace {

// The three hooks append to one list, so a test compares both the order of events across kinds and
// the absence of extra ones with a single equality check.
class 记录面板 : public Mod_ui基类 {
 public:
  std::vector<std::string> heard;
  bool Animating() const { return 是否在动画; }

  void OnClick(const std::string& btnName) override {
    Mod_ui基类::OnClick(btnName);
    heard.push_back("click " + btnName);
  }
  void OnValueChanged(const std::string& name, bool value) override {
    heard.push_back(name + (value ? " on" : " off"));
  }
  void OnValueChanged(const std::string& name, float value) override {
    // std::to_string writes a float with six decimals, so 0.5f is recorded as "Slider_音量
    // 0.500000".
    heard.push_back(name + " " + std::to_string(value));
  }
};

// A panel kept inactive in its template looks its controls up where the base promises they are there.
class 迟到面板 : public 记录面板 {
 public:
  bool titleInEnable = false;
  bool titleOnFirstFrame = false;
  // The base hook must run first, because a panel that starts inactive gathers its controls there.
  // The flag keeps a success: later enables skip the lookup, while a failed one is tried again.
  void OnEnable() override {
    记录面板::OnEnable();
    if (!titleInEnable) titleInEnable = Fun_Get控件<Text>("Text_标题") != nullptr;
  }
  void OnFirstFrame() override { titleOnFirstFrame = Fun_Get控件<Text>("Text_标题") != nullptr; }
};

// A control at a fixed place on the canvas, so that presses at its centre reach it and nothing else.
Json Box(const std::string& name, float x, float y, Json controls) {
  // With anchor and pivot both at the bottom left, x and y are the lower left corner. A box at (0,
  // 200) covers 0 to 160 across and 200 to 280 up, with its centre at (80, 240).
  Json node = {
      {"name", name}, {"anchors", "bottom-left"}, {"pivot", {0, 0}}, {"pos", {x, y}}, {"size", {160, 80}}};
  // Keys in controls are written over the defaults, so a caller passing "size" or "pos" would
  // replace the values above.
  for (auto& [key, value] : controls.items()) node[key] = value;
  return node;
}

// Every label gets the same object name, "Text", whatever it shows. Tests therefore reach one
// label through its button, as in "Button_乙/Text", or rely on tree order.
Json Label(const std::string& text) {
  return {{"name", "Text"}, {"anchors", "stretch"}, {"text", {{"text", text}}}};
}

// The label shows the button's own name, which gives later tests a known original text to check
// for after a change or a restore.
Json PlainButton(const std::string& name, float x, float y) {
  Json button = Box(name, x, y, {{"image", Json::object()}, {"button", Json::object()}});
  button["children"] = Json::array({Label(name)});
  return button;
}

class PanelBaseTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The string is what templates list under "components", so it has to match the names used in
    // Make and in the JSON below.
    Engine().templates().RegisterComponent<记录面板>("记录面板");
    Engine().templates().RegisterComponent<迟到面板>("迟到面板");
  }
  // Each call defines the same path anew, so one test can build panels with different children in
  // turn. The result is null if nothing was instantiated or the root lacks the class, hence the
  // ASSERT_NE after each call.
  记录面板* Make(const Json& children) {
    Engine().templates().Define("UI/测试/面板", Json{{"name", "面板"},
                                                     {"style", "全屏"},
                                                     {"components", Json::array({"记录面板"})},
                                                     {"children", children}});
    Node* root = Engine().Instantiate("UI/测试/面板");
    return root ? root->GetComponent<记录面板>() : nullptr;
  }
};

TEST_F(PanelBaseTest, ControlsAreFoundByNameInHierarchyOrderAndOnlyWhenActive) {
  // The hidden button comes first in the tree, so if inactive controls were gathered its label "零"
  // would win the lookup of "Text" instead of "一".
  Json hidden =
      Box("Button_隐藏", 0, 0, {{"active", false}, {"image", Json::object()}, {"button", Json::object()}});
  hidden["children"] = Json::array({Label("零")});
  Json children = Json::array({hidden});
  const char* names[] = {"Button_甲", "Button_乙", "Button_丙"};
  const char* labels[] = {"一", "二", "三"};
  for (int i = 0; i < 3; ++i) {
    // The three buttons start at heights 200, 300 and 400 and are 80 high, so they overlap neither
    // each other nor the hidden one at 0 to 80.
    Json button = Box(names[i], 0, 200.0f + 100 * i, {{"image", Json::object()}, {"button", Json::object()}});
    button["children"] = Json::array({Label(labels[i])});
    children.push_back(button);
  }
  记录面板* panel = Make(children);
  ASSERT_NE(panel, nullptr);

  // The inactive button's label is not gathered; of the three others the first in the tree wins.
  ASSERT_NE(panel->Fun_Get控件<Text>("Text"), nullptr);
  EXPECT_EQ(panel->Fun_Get控件<Text>("Text")->text, "一");

  // Shown later, the button that was inactive at creation takes the press but tells the panel nothing.
  Node* late = panel->node().Find("Button_隐藏");
  late->SetActive(true);
  // Click returns the node that was hit. This proves the press arrived, so the missing entry in
  // heard means the button was not wired rather than not reached.
  EXPECT_EQ(Click(late), late);
  EXPECT_EQ(panel->Fun_Get控件<Button>("Button_隐藏"), nullptr);
  Node* second = panel->node().Find("Button_乙");
  EXPECT_EQ(Click(second), second);
  EXPECT_EQ(panel->heard, std::vector<std::string>{"click Button_乙"});
}

TEST_F(PanelBaseTest, ANameThatCarriesAButtonAndAnImageGivesEachByKind) {
  记录面板* panel =
      Make(Json::array({Box("Button_升级", 0, 0, {{"image", Json::object()}, {"button", Json::object()}})}));
  ASSERT_NE(panel, nullptr);
  Node* node = panel->node().Find("Button_升级");
  EXPECT_EQ(panel->Fun_Get控件<Image>("Button_升级"), node->GetComponent<Image>());
  EXPECT_EQ(panel->Fun_Get控件<Button>("Button_升级"), node->GetComponent<Button>());

  // A kind the name does not carry, and a name nobody carries: a log line and nothing.
  EXPECT_EQ(panel->Fun_Get控件<Text>("Button_升级"), nullptr);
  EXPECT_TRUE(devlog::CapturedContains("Button_升级 - 没有获取到这个控件"));
  EXPECT_EQ(panel->Fun_Get控件<Image>("Image_没有"), nullptr);
  EXPECT_TRUE(devlog::CapturedContains("Image_没有 - 没有获取到这个控件"));
}

TEST_F(PanelBaseTest, TogglesAndSlidersReportByTheirObjectName) {
  记录面板* panel =
      Make(Json::array({Box("Toggle_开关", 0, 0, {{"image", Json::object()}, {"toggle", Json::object()}}),
                        Box("Slider_音量", 0, 200, {{"slider", Json::object()}})}));
  ASSERT_NE(panel, nullptr);
  Click(panel->node().Find("Toggle_开关"));
  // The value is set from code, not by dragging, and must still be reported to the panel.
  panel->Fun_Get控件<Slider>("Slider_音量")->SetValue(0.5f);
  EXPECT_EQ(panel->heard, (std::vector<std::string>{"Toggle_开关 on", "Slider_音量 0.500000"}));
}

TEST_F(PanelBaseTest, EveryPressSoundsByTheButtonsName) {
  struct Case {
    const char* button;
    const char* sound;
  };
  // Names match exactly: the lower-case "button_升级" and "Button_升级 " with a trailing space both
  // fall back to the plain click, while "Button_升级" has its own sound.
  const std::vector<Case> cases = {
      {"Button_人物", "派遣声音"},         {"Button_出售矿石1", "出售声音"}, {"Button_升级", "升级声音"},
      {"Button_领取成就奖励", "领取声音"}, {"Button_关闭", "点击声音"},      {"button_升级", "点击声音"},
      {"Button_升级 ", "点击声音"},
  };
  for (const Case& c : cases) {
    记录面板* panel =
        Make(Json::array({Box(c.button, 0, 0, {{"image", Json::object()}, {"button", Json::object()}})}));
    ASSERT_NE(panel, nullptr);
    // A press may destroy the panel, so the end of the loop asks this weak handle and not the raw
    // pointer whether there is still something to destroy.
    Weak<Node> node(&panel->node());
    // Cleared before each press, so the list compared below holds the sound of this case alone.
    Audio().ClearPlayed();
    Click(panel->node().Find(c.button));
    Frame();  // the clip loads on the next frame
    EXPECT_EQ(Played(), std::vector<std::string>{std::string("Music/Sound/") + c.sound}) << c.button;
    if (node) node->Destroy();  // Button_关闭 has closed it already
  }
}

TEST_F(PanelBaseTest, HideMeDestroysAtOnceOrAfterAQuarterSecondOfShrinking) {
  for (bool animated : {false, true}) {
    SCOPED_TRACE(animated ? "animated" : "plain");
    记录面板* panel = Make(Json::array());
    ASSERT_NE(panel, nullptr);
    panel->是否开启动画 = animated;
    Weak<Node> node(&panel->node());
    // From here the test goes through the weak handle alone, since without animation the panel is
    // gone when this call returns.
    panel->HideMe();
    if (!animated) {
      EXPECT_FALSE(node);
      continue;
    }
    Frames(14);  // 0.233 s
    // One frame before the end the node must still exist and be nearly shrunk. A linear shrink
    // would stand at 1 - 14/15, about 0.067, inside the bounds of 0 and 0.1.
    ASSERT_TRUE(node);
    EXPECT_GT(node->rect.local_scale.x, 0.0f);
    EXPECT_LT(node->rect.local_scale.x, 0.1f);
    Frame();  // 0.25 s
    EXPECT_FALSE(node);
  }
}

TEST_F(PanelBaseTest, ShowMeWithAnimationPopsInFromNothing) {
  记录面板* panel = Make(Json::array());
  ASSERT_NE(panel, nullptr);
  panel->是否开启动画 = true;
  // Starting inactive makes ShowMe responsible for activating the node. No frame runs before the
  // checks that follow it, so the zero scale and the animation flag must be set within the call
  // itself.
  panel->node().SetActive(false);
  panel->ShowMe();
  EXPECT_TRUE(panel->node().ActiveSelf());
  EXPECT_EQ(panel->node().rect.local_scale, (Vec2{0, 0}));
  EXPECT_TRUE(panel->Animating());
  RunFor(0.25);
  EXPECT_EQ(panel->node().rect.local_scale, (Vec2{1, 1}));
  EXPECT_FALSE(panel->Animating());
}

TEST_F(PanelBaseTest, TheTemplateCanTurnTheAnimationOn) {
  Engine().templates().Define(
      "UI/测试/动画",
      Json::parse(R"({"style": "全屏", "components": [{"type": "记录面板", "是否开启动画": true}]})"));
  Node* root = Engine().Instantiate("UI/测试/动画");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->GetComponent<记录面板>()->是否开启动画);
}

TEST_F(PanelBaseTest, APanelInactiveWhenLoadedGathersItsControlsWhenFirstShown) {
  Json hidden = PlainButton("Button_隐藏", 0, 400);
  hidden["active"] = false;
  Define("UI/测试/迟到",
         Json{{"style", "全屏"},
              {"children", Json::array({{{"name", "窗口"},
                                         {"style", "全屏"},
                                         {"active", false},
                                         {"components", Json::array({"迟到面板"})},
                                         {"children", Json::array({
                                                          {{"name", "Text_标题"}, {"text", Json::object()}},
                                                          PlainButton("Button_确定", 0, 0),
                                                          hidden,
                                                      })}}})}}
             .dump());
  Node* root = Engine().Instantiate("UI/测试/迟到");
  ASSERT_NE(root, nullptr);
  // The root is active but this child is not, so its controls are still ungathered here although
  // the component can already be fetched.
  auto* panel = root->Find("窗口")->GetComponent<迟到面板>();
  ASSERT_NE(panel, nullptr);

  panel->ShowMe();
  EXPECT_TRUE(panel->titleInEnable) << "gathered before the derived enable hook goes on";
  Node* button = panel->node().Find("Button_确定");
  // No frame has run since ShowMe, so the button must have been wired during the enable and not on
  // the first frame.
  EXPECT_EQ(Click(button), button);
  EXPECT_EQ(panel->heard, std::vector<std::string>{"click Button_确定"});
  Frame();
  EXPECT_TRUE(panel->titleOnFirstFrame);

  // Shown again later, nothing is gathered or wired twice; a button inactive at the first show stays
  // unwired.
  panel->node().SetActive(false);
  panel->node().SetActive(true);
  Node* late = panel->node().Find("Button_隐藏");
  late->SetActive(true);
  Click(late);
  Click(button);
  // One entry is from the first press and one from the press after the second show. Wiring twice
  // would give three entries, and a wired late button would add its own name.
  EXPECT_EQ(panel->heard, (std::vector<std::string>{"click Button_确定", "click Button_确定"}));
}

TEST_F(PanelBaseTest, ANestedPanelAloneHearsThePressesUnderIt) {
  Json inner = {{"name", "内层"},
                {"anchors", "stretch"},
                {"components", Json::array({"记录面板"})},
                {"children", Json::array({PlainButton("Button_内", 0, 300)})}};
  记录面板* outer = Make(Json::array({PlainButton("Button_外", 0, 0), inner}));
  ASSERT_NE(outer, nullptr);
  auto* nested = outer->node().Find("内层")->GetComponent<记录面板>();
  ASSERT_NE(nested, nullptr);

  Audio().ClearPlayed();
  Click(nested->node().Find("Button_内"));
  Frame();
  // If the outer panel had wired the inner button as well, the clip would appear twice in this
  // list.
  EXPECT_EQ(Played(), std::vector<std::string>{"Music/Sound/点击声音"}) << "one press, one click";
  EXPECT_EQ(nested->heard, std::vector<std::string>{"click Button_内"});
  EXPECT_TRUE(outer->heard.empty());
  EXPECT_EQ(outer->Fun_Get控件<Button>("Button_内"), nullptr) << "the nested panel's control";

  // The inner panel stretches over the whole outer one but carries no image, and the press still
  // gets through to the outer button.
  Click(outer->node().Find("Button_外"));
  EXPECT_EQ(outer->heard, std::vector<std::string>{"click Button_外"});
  EXPECT_EQ(nested->heard.size(), 1u);
}

TEST_F(PanelBaseTest, AnAnimationFlagOfTheWrongTypeIsLoggedAndLeftAtItsDefault) {
  struct Case {
    const char* value;
    bool animated;
  };
  // These are pieces of raw JSON spliced into the template: a string, a number, null and a real
  // boolean. Just the boolean may switch the animation on.
  const std::vector<Case> cases = {{R"("true")", false}, {"1", false}, {"null", false}, {"true", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Capturing starts afresh for each case. Otherwise the lines logged for the three bad values
    // would fail the last case, which expects no mention of the flag.
    devlog::StartCapture();
    Define("UI/测试/动画",
           std::string(R"({"style": "全屏", "components": [{"type": "记录面板", "是否开启动画": )") +
               c.value + "}]}");
    Node* root = nullptr;
    EXPECT_NO_THROW(root = Engine().Instantiate("UI/测试/动画"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<记录面板>()->是否开启动画, c.animated);
    EXPECT_EQ(devlog::CapturedContains("是否开启动画"), !c.animated);
    root->Destroy();
  }
}

TEST_F(PanelBaseTest, TextsLabelsAndInteractableStatesAreSetByName) {
  Json children = Json::array({{{"name", "Text_标题"}, {"text", Json::object()}}});
  const char* names[] = {"Button_甲", "Button_乙"};
  for (int i = 0; i < 2; ++i) {
    Json button = PlainButton(names[i], 0, 200.0f * i);
    // Both buttons get a child of the same name, so a lookup by that name alone could not tell
    // which one is meant.
    button["children"].push_back({{"name", "Image_红点"}, {"image", Json::object()}});
    children.push_back(button);
  }
  children.push_back(Box("Button_无字", 0, 600, {{"image", Json::object()}, {"button", Json::object()}}));
  记录面板* panel = Make(children);
  ASSERT_NE(panel, nullptr);
  Node& root = panel->node();

  panel->SetText("Text_标题", "仓库");
  panel->SetLabel("Button_乙", "升级");
  EXPECT_EQ(TextOf(root.Find("Text_标题")), "仓库");
  EXPECT_EQ(TextOf(root.Find("Button_乙/Text")), "升级");
  EXPECT_EQ(TextOf(root.Find("Button_甲/Text")), "Button_甲");

  // One control name under each of two buttons: the parent tells them apart.
  EXPECT_EQ(panel->Fun_Get控件<Image>("Button_乙", "Image_红点"),
            root.Find("Button_乙/Image_红点")->GetComponent<Image>());
  EXPECT_EQ(panel->Fun_Get控件<Image>("Button_甲", "Image_红点"),
            root.Find("Button_甲/Image_红点")->GetComponent<Image>());

  // A button that takes no presses looks it and tells the panel nothing.
  panel->SetInteractable("Button_甲", false);
  auto* button = root.Find("Button_甲")->GetComponent<Button>();
  EXPECT_EQ(button->look(), Button::Look::Disabled);
  EXPECT_EQ(root.Find("Button_甲")->GetComponent<Image>()->DrawColor().a, button->disabled_tint.a);
  // This press must leave no trace: heard is compared after the second press and has to hold one
  // entry, not two.
  Click(root.Find("Button_甲"));
  panel->SetInteractable("Button_甲", true);
  Click(root.Find("Button_甲"));
  EXPECT_EQ(panel->heard, std::vector<std::string>{"click Button_甲"});

  // What is not there is logged and left alone.
  struct Missing {
    std::function<void()> act;
    const char* logged;
  };
  // The log shows which step failed. A missing button is logged by its own name, while a missing
  // child is logged as parent and child joined by "//", as in "Button_无字//Text".
  const std::vector<Missing> missing = {
      {[&] { panel->SetText("Text_没有", "x"); }, "Text_没有 - 没有获取到这个控件"},
      {[&] { panel->SetLabel("Button_没有", "x"); }, "Button_没有 - 没有获取到这个控件"},
      {[&] { panel->SetLabel("Button_无字", "x"); }, "Button_无字//Text - 没有获取到这个控件"},
      {[&] { panel->SetInteractable("Button_没有", false); }, "Button_没有 - 没有获取到这个控件"},
      {[&] { EXPECT_EQ(panel->Fun_Get控件<Image>("Text_标题", "Image_红点"), nullptr); },
       "Text_标题//Image_红点 - 没有获取到这个控件"},
  };
  for (const Missing& m : missing) {
    // A new capture keeps the cases apart: SetLabel and SetInteractable on "Button_没有" expect the
    // same line, so the earlier one could otherwise satisfy the later.
    devlog::StartCapture();
    m.act();
    EXPECT_TRUE(devlog::CapturedContains(m.logged)) << m.logged;
  }
}

TEST_F(PanelBaseTest, AControlWhoseObjectWasDestroyedIsNoLongerFound) {
  记录面板* panel = Make(Json::array({{{"name", "Text_标题"}, {"text", Json::object()}}}));
  ASSERT_NE(panel, nullptr);
  panel->node().Find("Text_标题")->Destroy();
  // After this frame the object's memory is gone too, so the lookup is tested against a control
  // that no longer exists, not one merely marked as destroyed.
  Frame();  // freed
  EXPECT_EQ(panel->Fun_Get控件<Text>("Text_标题"), nullptr);
}

// ---------------------------------------------------------------- closing and the busy button

TEST_F(PanelBaseTest, EitherCloseButtonClosesThePanelAfterItsClickSound) {
  // Animation is off by default, so the panel is gone as soon as the press returns. The clip,
  // which loads a frame later, must still play without it.
  for (const char* button : {"Button_关闭", "Button_关闭2"}) {
    SCOPED_TRACE(button);
    记录面板* panel = Make(Json::array({PlainButton(button, 100, 100)}));
    ASSERT_NE(panel, nullptr);
    Weak<Node> node(&panel->node());
    Audio().ClearPlayed();
    Click(panel->node().FindDescendant(button));
    EXPECT_FALSE(node) << "a panel the UI manager did not open hides itself";
    Frame();  // the clip loads on the next frame
    EXPECT_EQ(Played(), std::vector<std::string>{"Music/Sound/点击声音"});
  }
}

// The order is the caller's: an action's events before the button comes back, or after.
TEST_F(PanelBaseTest, ABusyButtonTurnsItsLabelTakesNoPressesAndComesBackWhenThePauseIsOver) {
  for (auto order : {Mod_ui基类::BusyOrder::ButtonFirst, Mod_ui基类::BusyOrder::OwedFirst}) {
    记录面板* panel = Make(Json::array({PlainButton("Button_升级", 100, 100)}));
    ASSERT_NE(panel, nullptr);
    auto* button = panel->Fun_Get控件<Button>("Button_升级");
    auto* label = button->node().FindDescendant("Text")->GetComponent<Text>();
    std::vector<std::string> seen;
    panel->Busy(
        "Button_升级", "升级中……", 0.2,
        [&](bool open) { seen.push_back(std::string(open ? "open " : "closed ") + label->text); }, order);
    EXPECT_EQ(label->text, "升级中……");
    EXPECT_FALSE(button->interactable);
    // The checks fall at 0.15 s and about 0.25 s, on either side of the 0.2 s pause, so frame
    // rounding cannot decide the result.
    RunFor(0.15);
    EXPECT_TRUE(seen.empty());
    RunFor(0.1);
    EXPECT_EQ(label->text, "Button_升级");
    EXPECT_TRUE(button->interactable);
    // The callback saw the label as it stood at its turn.
    const std::string expected =
        order == Mod_ui基类::BusyOrder::ButtonFirst ? "open Button_升级" : "open 升级中……";
    EXPECT_EQ(seen, std::vector<std::string>{expected});
    panel->node().Destroy();
  }
}

// Closed or put away within the pause, a panel owes only the work, at once and once; the button comes
// back when the panel is enabled again (a pooled row taken out once more).
TEST_F(PanelBaseTest, APanelGoneWithinThePauseRunsWhatItOwesOnceAndLeavesTheButtonForLater) {
  记录面板* panel = Make(Json::array({PlainButton("Button_升级", 100, 100)}));
  ASSERT_NE(panel, nullptr);
  auto* button = panel->Fun_Get控件<Button>("Button_升级");
  std::vector<bool> calls;
  panel->Busy("Button_升级", "升级中……", 0.2, [&](bool open) { calls.push_back(open); });
  // Deactivating settles the pending work inside this call, with false for a panel no longer open.
  // The button is left disabled until the next enable.
  panel->node().SetActive(false);
  EXPECT_EQ(calls, std::vector<bool>{false});
  EXPECT_FALSE(button->interactable);
  RunFor(0.5);
  EXPECT_EQ(calls, std::vector<bool>{false}) << "the pause's own end does not come";
  panel->node().SetActive(true);
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(button->node().FindDescendant("Text")->GetComponent<Text>()->text, "Button_升级");

  // Hidden with its shrink, it settles when it starts to go, not a quarter of a second later.
  calls.clear();
  panel->是否开启动画 = true;
  // Busy is used again on the restored button. Its 0.2 s pause is shorter than the 0.25 s shrink,
  // so if hiding did not settle it first, the pause would end on a panel still shrinking and pass
  // true.
  panel->Busy("Button_升级", "升级中……", 0.2, [&](bool open) { calls.push_back(open); });
  panel->HideMe();
  EXPECT_EQ(calls, std::vector<bool>{false});
  // Half a second outlasts both the pause and the shrink, so neither the end of the pause nor the
  // destruction of the panel may call back a second time.
  RunFor(0.5);
  EXPECT_EQ(calls, std::vector<bool>{false});
}

}  // namespace
