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

}  // namespace
