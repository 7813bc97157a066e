// Templates: files with styles and nested templates, the component registry, missing and broken files,
// loading over frames and text assets.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dev_log.h"
#include "platform/engine_fixture.h"

namespace {

// A stand-in for a game panel: what it finds when it is created.
struct TestPanel : Component {
  std::vector<std::string> buttons;
  int created = 0;
  int first_frames = 0;
  void OnFirstFrame() override { ++first_frames; }
  void OnCreate() override {
    ++created;
    for (Button* b : node().GetComponentsInChildren<Button>()) buttons.push_back(b->node().name());
  }
};

class Templating : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.templates().SetFolder(std::filesystem::path(__FILE__).parent_path() / "data");
    engine.templates().RegisterComponent<TestPanel>("测试面板");
  }
};

TEST_F(Templating, AWindowWithStylesAndANestedButtonUsedTwice) {
  Node* window = engine.Instantiate("UI/测试窗口");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->name(), "测试窗口");                    // named after its file
  EXPECT_EQ(window->WorldRect(), (Rect{0, 0, 720, 1280}));  // stretched, with no size: fills the canvas

  // The registered panel is attached and created after the whole tree, seeing only active buttons.
  auto* panel = window->GetComponent<TestPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->created, 1);
  EXPECT_EQ(panel->buttons, (std::vector<std::string>{"Button_关闭", "Button_关闭2"}));

  // Styles: the file's own "正文" shadows the shared one, also as the base of the shared "标题", whose
  // own settings win over its base's.
  EXPECT_EQ(window->Find("Text_内容")->GetComponent<Text>()->font_size, 24);
  EXPECT_EQ(window->Find("Text_内容")->GetComponent<Text>()->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(window->Find("Text_内容")->GetComponent<Text>()->PlainText(), "红字");
  auto* title = window->Find("Text_标题")->GetComponent<Text>();
  EXPECT_EQ(title->font_size, 40);
  EXPECT_TRUE(title->bold);
  EXPECT_EQ(title->align, TextAlign::Center);  // the shared "正文" (left-aligned) is not its base here

  // The nested button keeps its own file's styles, takes the outer node's adjustments, and gets the
  // outer node's children after its own.
  Node* close = window->Find("Button_关闭");
  EXPECT_EQ(close->WorldRect(), (Rect{720 - 10 - 64, 1280 - 10 - 64, 64, 64}));
  EXPECT_EQ(close->Find("Text")->GetComponent<Text>()->font_size, 30);
  EXPECT_EQ(close->GetComponent<Image>()->sprite, "UI/按钮");
  Node* close2 = window->Find("Button_关闭2");
  EXPECT_EQ(close2->WorldRect(), (Rect{360 - 32, 0, 64, 64}));
  EXPECT_EQ(close2->GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(close2->GetComponent<Image>()->sprite, "UI/按钮");
  EXPECT_EQ(close2->components().size(), 2u);  // the image was adjusted, not doubled
  ASSERT_EQ(close2->ChildCount(), 2u);
  EXPECT_EQ(close2->Child(1)->name(), "角标");

  EXPECT_FALSE(window->Find("隐藏")->ActiveSelf());
  EXPECT_FALSE(devlog::CapturedContains("unknown key"));

  Node* again = engine.Instantiate("UI/测试窗口", window->Find("背景"));
  EXPECT_EQ(again->Path(), "测试窗口/背景/测试窗口");  // a fresh copy each time, here under a parent
}

TEST_F(Templating, MissingBrokenAndSelfContainingTemplatesAreLoggedNotFatal) {
  EXPECT_EQ(engine.Instantiate("UI/没有这个窗口"), nullptr);
  EXPECT_TRUE(devlog::CapturedContains("template not found: UI/没有这个窗口"));
  EXPECT_EQ(engine.Instantiate("UI/坏的"), nullptr);
  EXPECT_TRUE(devlog::CapturedContains("template UI/坏的 cannot be read"));

  Node* self = engine.Instantiate("UI/自己");
  ASSERT_NE(self, nullptr);
  EXPECT_TRUE(devlog::CapturedContains("UI/自己 contains itself"));
  EXPECT_EQ(self->ChildCount(), 1u);

  Json desc = Json::parse(R"({"name": "w", "sise": [1, 2], "components": ["没有的类"],
                              "children": [{"template": "常用/没有"}, {"style": "没有的样式"}]})");
  Node* w = engine.templates().Build(desc);
  EXPECT_TRUE(devlog::CapturedContains("unknown key \"sise\""));
  EXPECT_TRUE(devlog::CapturedContains("no component class \"没有的类\""));
  EXPECT_TRUE(devlog::CapturedContains("nested template not found: 常用/没有"));
  EXPECT_TRUE(devlog::CapturedContains("no style \"没有的样式\""));
  EXPECT_EQ(w->ChildCount(), 2u);  // the tree keeps its shape
}

TEST_F(Templating, TemplatesDefinedInMemoryShadowFiles) {
  engine.templates().Define("UI/测试窗口", Json::parse(R"({"name": "替身", "text": {"text": "x"}})"));
  EXPECT_EQ(engine.Instantiate("UI/测试窗口")->name(), "替身");
}

TEST_F(Templating, LoadingOverFramesCompletesOnALaterFrameOnly) {
  std::vector<std::string> arrived;
  TestPanel* panel = nullptr;
  auto note = [&](Node* n) {
    arrived.push_back(n ? n->name() : "nothing");
    if (n) panel = n->GetComponent<TestPanel>();
  };
  engine.InstantiateAsync("UI/测试窗口", note);
  engine.InstantiateAsync("UI/没有", note);
  EXPECT_TRUE(arrived.empty());  // never within the call
  Frame();
  EXPECT_EQ(arrived, (std::vector<std::string>{"测试窗口", "nothing"}));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->first_frames, 0);  // made during this frame: its first frame is the next one
  Frame();
  EXPECT_EQ(panel->first_frames, 1);

  // Asked for during a frame (a press in the input stage): ready on the next frame, not on this one.
  bool asked = false;
  engine.SetInputPump([&](InputSystem&) {
    if (!asked) engine.InstantiateAsync("UI/测试窗口", note);
    asked = true;
  });
  Frame();
  EXPECT_EQ(arrived.size(), 2u);
  Frame();
  EXPECT_EQ(arrived.size(), 3u);

  // A destroyed owner cancels its load.
  Node* asker = engine.CreateRoot("asker");
  engine.InstantiateAsync("UI/测试窗口", note, asker);
  asker->Destroy();
  Frames(3);
  EXPECT_EQ(arrived.size(), 3u);
}

TEST_F(Templating, TextAssetsLoadAsText) {
  EXPECT_EQ(engine.LoadText("Res/测试文本"), "欢迎来到矿车远征。\n第二行。");
  EXPECT_EQ(engine.LoadText("Res/没有"), std::nullopt);
  EXPECT_TRUE(devlog::CapturedContains("text asset not found: Res/没有"));

  std::optional<std::string> later;
  engine.LoadTextAsync("Res/测试文本", [&](std::optional<std::string> t) { later = std::move(t); });
  EXPECT_FALSE(later);
  Frame();
  EXPECT_TRUE(later);
}

// ---------------------------------------------------------------- Adjusting nested children by name

// A line of the captured log that holds every one of the pieces.
bool LogHas(std::initializer_list<std::string> pieces) {
  for (const auto& line : devlog::Captured()) {
    bool all = true;
    for (const auto& p : pieces) all = all && line.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

TEST_F(Templating, ANestedTemplatesChildrenAreSetByNameOrPath) {
  engine.templates().Define("常用/测试按钮", Json::parse(R"({
    "name": "Button", "size": [240, 88], "image": {"sprite": "UI/按钮"}, "button": {},
    "children": [
      {"name": "Text", "anchors": "stretch", "text": {"text": "确定", "font_size": 30, "color": "#ff0000"}},
      {"name": "角标", "size": [20, 20], "children": [{"name": "Text", "text": {"text": "1"}}]}]})"));
  Node* w = engine.templates().Build(Json::parse(R"({"name": "w", "children": [
    {"template": "常用/测试按钮", "name": "Button_升级", "size": [200, 80],
     "set": {"Text": {"text": {"text": "升级"}},
             "角标/Text": {"active": false, "text": {"font_size": 20}},
             "角标": {"children": [{"name": "新的"}], "set": {"新的": {"size": [5, 5]}}},
             "没有的": {"size": 1}}}]})"),
                                     nullptr, "UI/使用者");
  Node* button = w->Find("Button_升级");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Size(), (Vec2{200, 80}));
  const Text* label = button->Find("Text")->GetComponent<Text>();
  EXPECT_EQ(label->text, "升级");
  EXPECT_EQ(label->font_size, 30) << "the label's other settings stay as the button's template made them";
  EXPECT_EQ(label->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(button->Find("Text")->components().size(), 1u);
  Node* badge_text = button->Find("角标/Text");
  EXPECT_FALSE(badge_text->ActiveSelf());
  EXPECT_EQ(badge_text->GetComponent<Text>()->font_size, 20);
  EXPECT_EQ(badge_text->GetComponent<Text>()->text, "1");
  EXPECT_EQ(button->Find("角标/新的")->Size(), (Vec2{5, 5}));
  EXPECT_TRUE(LogHas({"UI/使用者", "\"没有的\"", "常用/测试按钮"}));
}

// ---------------------------------------------------------------- Values of the wrong type

// A game component that reads its settings carelessly, as a panel might.
struct CarelessPanel : Component {
  bool 是否开启动画 = false;
  int 次数 = 7;
  void Load(const Json& params) override {
    if (auto it = params.find("是否开启动画"); it != params.end()) 是否开启动画 = it->get<bool>();
    次数 = params.at("次数").get<int>();
  }
};
struct CarefulReader : Component {
  int x = 0;
  void Load(const Json& params) override { tmpl::Read(params, "x", x); }
};

TEST_F(Templating, WrongValuesAndThrowingComponentsAreLoggedAndTheWindowStillOpens) {
  engine.templates().RegisterComponent<CarelessPanel>("粗心面板");
  engine.templates().RegisterComponent<CarefulReader>("读取者");
  engine.templates().Define("UI/坏值窗口", Json::parse(R"({
    "name": "坏值窗口", "active": "yes", "clip": 1, "size": "big",
    "components": [{"type": "粗心面板", "是否开启动画": "true"}, {"type": "读取者", "x": 3}],
    "button": {"interactable": "true"}, "image": {"fill_amount": "half", "sprite": 5, "color": "blue-ish"},
    "children": [
      {"name": "InputField_数量", "input_field": {"text": 12, "character_limit": -1, "content_type": 3}},
      {"name": "后面的", "components": "读取者"}]})"));
  for (bool async : {false, true}) {
    devlog::StartCapture();
    Node* w = nullptr;
    if (async) {
      engine.InstantiateAsync("UI/坏值窗口", [&](Node* n) { w = n; });
      Frame();  // the frame loop goes on
    } else {
      w = engine.Instantiate("UI/坏值窗口");
    }
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ActiveSelf());
    EXPECT_FALSE(w->clip_children);
    EXPECT_EQ(w->rect.size_delta, (Vec2{100, 100}));
    EXPECT_TRUE(w->GetComponent<Button>()->interactable);
    const Image* image = w->GetComponent<Image>();
    EXPECT_EQ(image->fill_amount(), 1);
    EXPECT_EQ(image->sprite, "");
    EXPECT_EQ(image->color, (Color{1, 1, 1, 1}));
    const CarelessPanel* panel = w->GetComponent<CarelessPanel>();
    ASSERT_NE(panel, nullptr) << "a component that threw stays, with its defaults";
    EXPECT_FALSE(panel->是否开启动画);
    EXPECT_EQ(panel->次数, 7);
    EXPECT_EQ(w->GetComponent<CarefulReader>()->x, 3) << "the components after it still read theirs";
    const InputField* field = w->Find("InputField_数量")->GetComponent<InputField>();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->character_limit, 0u);
    EXPECT_EQ(field->content_type, InputField::ContentType::Standard);
    EXPECT_EQ(w->Find("后面的")->GetComponent<CarefulReader>(), nullptr)
        << "a components value that is not a list";

    for (const char* key : {"active", "clip", "size", "interactable", "fill_amount", "sprite", "color",
                            "text", "character_limit", "content_type", "components"}) {
      EXPECT_TRUE(LogHas({"template UI/坏值窗口", std::string("bad value for \"") + key + "\""})) << key;
    }
    EXPECT_TRUE(LogHas({"UI/坏值窗口", "粗心面板", "是否开启动画"}));
    w->Destroy();
  }
}

}  // namespace
