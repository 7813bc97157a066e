// The confirm box: its text kept on one line at spaces, the first-line indent, the order of closing and
// acting for both buttons, and the scroll content fitted to the text.
#include "ui/confirm_box.h"

#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace {

class ConfirmBoxTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Ui();
  }
  // Opens a box whose actions write down whether the box was already shrinking when they ran.
  Node* Open(const std::string& text, bool indent = false, const std::string& title = "确定框") {
    // Counts the tweens of the whole engine, so it tells the order of closing and acting only once
    // nothing else is moving.
    auto shrinking = [] { return Engine().tweens().ActiveCount() > 0; };
    Mod_单例模式<Mod_确定框>::GetInstance().Fun_确定框_普通(
        text, [this, shrinking] { heard.push_back(shrinking() ? "确定 while shrinking" : "确定"); },
        [this, shrinking] { heard.push_back(shrinking() ? "取消 while shrinking" : "取消"); }, indent, title);
    // The newest box is the last child of the layer. Null means that none opened, so callers check
    // before they use it.
    auto boxes = ActiveChildren(Layer(枚举_UI层级::System));
    return boxes.empty() ? nullptr : boxes.back();
  }
  static std::string Body(Node* box) { return TextOf(box->FindDescendant("Text_具体内容")); }

  // Grows through the whole test; a test with several cases clears it before each one.
  std::vector<std::string> heard;
};

TEST_F(ConfirmBoxTest, SpacesDoNotBreakAndTheFirstLineMayBeIndented) {
  struct Case {
    const char* text;
    bool indent;
    const char* shown;
  };
  // Each space becomes one no-break space (U+00A0), also at the ends and when doubled. The indent
  // is two ideographic spaces (U+3000) put in front, and an empty text still gets them.
  const std::vector<Case> cases = {
      {"隐私 政策", false, "隐私\u00A0政策"},
      {"隐私 政策", true, "\u3000\u3000隐私\u00A0政策"},
      {" 两  个 ", false, "\u00A0两\u00A0\u00A0个\u00A0"},
      {"", true, "\u3000\u3000"},
  };
  for (const Case& c : cases) {
    Node* box = Open(c.text, c.indent, "用户协议");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Body(box), c.shown) << c.text;
    EXPECT_EQ(TextOf(box->FindDescendant("Text_标题")), "用户协议");
    // Taken away without pressing a button, so neither action runs and the next case starts
    // without this box.
    box->Destroy();
  }
}

TEST_F(ConfirmBoxTest, CancelShrinksFirstAndConfirmActsFirst) {
  struct Case {
    const char* button;
    const char* heard;
  };
  // A tween running when cancel is heard means the box had begun to close; none when confirm is
  // heard means the action came before the closing.
  const std::vector<Case> cases = {{"Button_取消", "取消 while shrinking"}, {"Button_确定", "确定"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    heard.clear();
    Node* box = Open("内容");
    ASSERT_NE(box, nullptr);
    // Lets any movement from opening end. A tween still running here would make confirm read as
    // "while shrinking" too.
    RunFor(0.5);
    ASSERT_EQ(Engine().tweens().ActiveCount(), 0u);
    // Turns false once the node is destroyed, which the plain pointer could not tell.
    Weak<Node> alive(box);
    Node* button = box->FindDescendant(c.button);
    EXPECT_EQ(Click(button), button);
    EXPECT_EQ(heard, std::vector<std::string>{c.heard});

    // A second press while it shrinks does not act again.
    Frames(3);
    Click(button);
    EXPECT_EQ(heard.size(), 1u);
    RunFor(0.25);
    EXPECT_FALSE(alive);
  }
}

TEST_F(ConfirmBoxTest, TheCloseCrossIsASecondCancel) {
  Node* box = Open("内容");
  ASSERT_NE(box, nullptr);
  // The cross has the same name as the cancel button, so it is reached by its place, as the last
  // child; the name is checked next.
  Node* cross = box->FindDescendant("具体内容")->Child(box->FindDescendant("具体内容")->ChildCount() - 1);
  ASSERT_EQ(cross->name(), "Button_取消");
  EXPECT_EQ(Click(cross), cross);
  EXPECT_EQ(heard, std::vector<std::string>{"取消 while shrinking"});
}

TEST_F(ConfirmBoxTest, TheScrollContentTakesTheTextsHeightHalfASecondLater) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "我们重视您的隐私，请仔细阅读本政策。";
  Node* box = Open(text, true);
  ASSERT_NE(box, nullptr);
  Node* content = box->FindBySuffix(确定框::kContentPath);
  ASSERT_NE(content, nullptr);
  Node* body = box->FindDescendant("Text_具体内容");
  // Long enough for the text to be measured, but well short of the half second after which the
  // content takes its height.
  Frames(2);
  float textHeight = body->Size().y;
  EXPECT_GT(textHeight, 2000.0f) << "the text has been wrapped and measured";
  EXPECT_EQ(content->Size().y, 0.0f);

  RunFor(0.5);
  EXPECT_FLOAT_EQ(content->Size().y, textHeight);
  auto* scroll = box->FindDescendant("Scroll View")->GetComponent<ScrollView>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(scroll->MaxOffset().y, 1000.0f) << "the whole text can be scrolled through";
  // World y grows upwards, so this drag pulls the text up by 300 and shows what lies further down.
  // The bound of 250 leaves 50 to spare.
  Engine().input().Drag(scroll->node().WorldRect().Center(),
                        scroll->node().WorldRect().Center() + Vec2{0, 300});
  EXPECT_GT(scroll->ScrollOffset().y, 250.0f);
}

}  // namespace
