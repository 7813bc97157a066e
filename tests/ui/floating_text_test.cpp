// The floating text: where it starts over its control, where it ends a second later, and its object
// going back to the pool at its own size.
#include "ui/floating_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/mod_methods.h"
#include "ui/resources.h"
#include "ui/ui_fixture.h"

namespace {

class FloatingTextTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    button = Layer(枚举_UI层级::Mid)->AddChild("Button_升级");
    button->rect.anchored_position = {0, -200};
    button->rect.size_delta = {200, 88};
  }
  void Float(const std::string& text, 枚举_飘字位置 where, const std::string& colour = "E53C3C",
             int size = 36) {
    Mod_单例模式<Mod_飘字>::GetInstance().SetText(text, button, colour, size, true, where);
  }
  // The floating texts on the screen: on the topmost layer, over every control.
  std::vector<Node*> Texts() const {
    std::vector<Node*> texts;
    for (Node* n : ActiveChildren(Layer(枚举_UI层级::toast))) {
      if (n->name() == "常用/飘字") texts.push_back(n);
    }
    return texts;
  }
  static Rect Drawn(Node* floating) {
    Text* text = floating->GetComponentsInChildren<Text>().at(0);
    float w = 0, h = 0;
    for (const auto& line : text->Lines()) w = std::max(w, line.width), h += line.height;
    Vec2 c = floating->WorldPosition();
    float s = floating->rect.local_scale.x;
    return {c.x - w * s / 2, c.y - h * s / 2, w * s, h * s};
  }

  Node* button = nullptr;
};

TEST_F(FloatingTextTest, ItStartsAboveItsControlByPositionAndRisesAndGrowsForOneSecond) {
  struct Case {
    枚举_飘字位置 where;
    float x;  // from the control's centre
  };
  const std::vector<Case> cases = {
      {枚举_飘字位置::right, -100}, {枚举_飘字位置::left, 200}, {枚举_飘字位置::centre, 0}};
  const Rect control = button->WorldRect();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.where));
    Float("升级成功", c.where);
    Frame();  // loaded, or taken from the pool at once
    ASSERT_EQ(Texts().size(), 1u);
    Node* text = Texts()[0];
    EXPECT_FLOAT_EQ(text->WorldPosition().x, control.Center().x + c.x);
    const float start = text->WorldPosition().y;
    EXPECT_GE(Drawn(text).Bottom(), control.Top()) << "above the control, never over it";

    Frames(58);  // a frame short of one second
    EXPECT_NEAR(text->WorldPosition().y, start + 60, 2);
    EXPECT_NEAR(text->rect.local_scale.x, 1.3, 0.01);
    Frame();
    EXPECT_TRUE(Texts().empty()) << "back in the pool";
    EXPECT_FALSE(text->ActiveSelf());
    EXPECT_EQ(text->rect.local_scale, (Vec2{1, 1}));
  }
}

// A long text over a control at the screen's edge, or at its top: all of it stays on the screen, and a
// text longer than the screen is drawn smaller.
TEST_F(FloatingTextTest, ItStaysInsideTheScreenWhereverItsControlIs) {
  struct Case {
    const char* what;
    Vec2 at;  // the control's position on the mid layer
    const char* text;
  };
  const Case cases[] = {
      {"right edge", {300, -200}, "升级成功,花费金币760.53万"},
      {"left edge", {-330, -200}, "升级成功,花费金币760.53万"},
      {"top", {0, 620}, "兑换成功"},
      {"longer than the screen", {0, 0}, "价格在1 - 20随机浮动,价格越高概率越小,价格在1 - 20随机浮动"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button->rect.anchored_position = c.at;
    Float(c.text, 枚举_飘字位置::centre, "E53C3C", 30);
    Frame();
    ASSERT_EQ(Texts().size(), 1u);
    Node* text = Texts()[0];
    Frames(58);  // risen and grown
    Rect r = Drawn(text);
    EXPECT_GE(r.Left(), 0);
    EXPECT_LE(r.Right(), kCanvasWidth);
    EXPECT_LE(r.Top(), kCanvasHeight);
    RunFor(0.2);
  }
}

TEST_F(FloatingTextTest, ARandomStartLiesOverTheControl) {
  for (int i = 0; i < 20; ++i) {
    Float("+1", 枚举_飘字位置::random);
    Frame();
  }
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 20u);
  const float centre = button->WorldRect().Center().x;
  float lo = 1e9f, hi = -1e9f;
  for (Node* t : texts) {
    lo = std::min(lo, t->WorldPosition().x - centre);
    hi = std::max(hi, t->WorldPosition().x - centre);
  }
  EXPECT_GE(lo, -100.0f);
  EXPECT_LE(hi, 100.0f);
  EXPECT_LT(lo, hi) << "not all in one place";
}

TEST_F(FloatingTextTest, TheTextTakesTheColourAndSizeAndAReusedOneStartsAtScaleOne) {
  Float("+1000", 枚举_飘字位置::centre, "448aca");
  Frame();
  Node* first = Texts().at(0);
  auto* text = first->GetComponentsInChildren<Text>().at(0);
  EXPECT_EQ(text->text, "+1000");
  EXPECT_EQ(text->font_size, 36);
  EXPECT_EQ(text->color, Mod_方法::Fun_转换颜色("448aca"));
  // The full second sends the text back to the pool, so that the next call has one to reuse.
  RunFor(1);

  // From the pool, within the call, at its own size again.
  Float("颜色不对", 枚举_飘字位置::centre, "不是颜色");
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], first);
  EXPECT_EQ(first->rect.local_scale, (Vec2{1, 1}));
  // A colour that cannot be read becomes transparent black: the text is set but cannot be seen.
  EXPECT_EQ(text->color, (Color{0, 0, 0, 0}));
  EXPECT_EQ(text->text, "颜色不对");
}

TEST_F(FloatingTextTest, AControlThatWentWhileTheTextLoadedLeavesItInThePool) {
  Float("+1", 枚举_飘字位置::centre);
  // Destroyed before the frame on which the text arrives, so the text finds no control to hang on.
  button->Destroy();
  Frame();
  Node* pool = Engine().FindRoot("Pool");
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->ChildCount(), 1u);
  EXPECT_EQ(pool->Child(0)->ChildCount(), 1u) << "waiting for the next floating text";
}

}  // namespace
