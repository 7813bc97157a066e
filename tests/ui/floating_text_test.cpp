// The floating text: where it starts over its control, where it ends a second later, and its object
// going back to the pool at its own size.
#include "ui/floating_text.h"

#include <gtest/gtest.h>

#include "ui/mod_methods.h"
#include "ui/resources.h"
#include "ui/ui_fixture.h"

namespace {

// Floats texts over a button of known size and place. The texts become the button's children, so
// their positions are relative to it and the expected numbers follow from its width of 200.
class FloatingTextTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    button = Layer(枚举_UI层级::Mid)->AddChild("Button_升级");
    button->rect.anchored_position = {0, -200};
    button->rect.size_delta = {200, 88};
  }
  void Float(const std::string& text, 枚举_飘字位置 where, const std::string& colour = "E53C3C") {
    Mod_单例模式<Mod_飘字>::GetInstance().SetText(text, button, colour, 36, true, where);
  }
  // The floating texts over the button.
  std::vector<Node*> Texts() const { return ActiveChildren(button); }

  Node* button = nullptr;
};

TEST_F(FloatingTextTest, ItStartsBesideItsControlByPositionAndRisesAndGrowsForOneSecond) {
  struct Case {
    枚举_飘字位置 where;
    float x;
  };
  // From the button's width of 200: right starts half a width to the left (-100), left a whole
  // width to the right (200), centre at 0.
  const std::vector<Case> cases = {
      {枚举_飘字位置::right, -100}, {枚举_飘字位置::left, 200}, {枚举_飘字位置::centre, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.where));
    Float("升级成功", c.where);
    Frame();  // loaded, or taken from the pool at once
    ASSERT_EQ(Texts().size(), 1u);
    // Still valid after the text has gone from the button: the pool keeps the object, and the last
    // checks read it there.
    Node* text = Texts()[0];
    EXPECT_FLOAT_EQ(text->rect.anchored_position.x, c.x);
    EXPECT_NEAR(text->rect.anchored_position.y, -50, 3) << "one frame into the rise";

    Frames(58);  // a frame short of one second
    // From about -50 to 30 is 80 units in 60 frames, so at a steady pace the last frame would
    // still be worth 1.33. Being within 0.1 already means that the rise slows down towards its
    // end.
    EXPECT_NEAR(text->rect.anchored_position.y, 30, 0.1);
    EXPECT_NEAR(text->rect.local_scale.x, 1.3, 0.01);
    Frame();
    EXPECT_TRUE(Texts().empty()) << "back in the pool";
    EXPECT_FLOAT_EQ(text->rect.anchored_position.y, 30);
    EXPECT_FALSE(text->ActiveSelf());
    // The growth to 1.3 is undone on the way to the pool, while the position stays where the rise
    // ended.
    EXPECT_EQ(text->rect.local_scale, (Vec2{1, 1}));
  }
}

TEST_F(FloatingTextTest, ARandomStartLiesOverTheControl) {
  // Twenty frames are less than the second a text lives, so the first is still there when the last
  // arrives.
  for (int i = 0; i < 20; ++i) {
    Float("+1", 枚举_飘字位置::random);
    Frame();
  }
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 20u);
  float lo = 1e9f, hi = -1e9f;
  for (Node* t : texts) {
    lo = std::min(lo, t->rect.anchored_position.x);
    hi = std::max(hi, t->rect.anchored_position.x);
  }
  // Half the button's width to either side of its middle.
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
