// The tutorial pointer: two nudges over two seconds, closing it half-way, and never giving it back twice.
#include "ui/tutorial_pointer.h"

#include <gtest/gtest.h>

#include "ui/resources.h"
#include "ui/ui_fixture.h"

namespace {

class TutorialPointerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    target = Layer(枚举_UI层级::Mid)->AddChild("Button_派遣");
    target->rect.size_delta = {200, 88};
    target->AddComponent<Image>();
    target->AddComponent<Button>()->AddListener([this] { ++presses; });
  }
  static Mod_新手引导& Guide() { return Mod_单例模式<Mod_新手引导>::GetInstance(); }
  // The pointer waiting in the pool, if any.
  static size_t Waiting() {
    Node* pool = Engine().FindRoot("Pool");
    return pool && pool->ChildCount() ? pool->Child(0)->ChildCount() : 0;
  }

  Node* target = nullptr;
  int presses = 0;
};

TEST_F(TutorialPointerTest, ItNudgesTwiceAndIsBackInThePoolAfterTwoSeconds) {
  Guide().Fun_引导(target);
  Frame();  // loaded
  Node* pointer = Guide().zz.get();
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->parent(), target);
  EXPECT_EQ(pointer->Size(), (Vec2{60, 60}));

  // Half a second from its start it is at the lower left; after a second back where it started.
  Frames(29);
  EXPECT_NEAR(pointer->rect.anchored_position.x, -39, 0.05);
  EXPECT_NEAR(pointer->rect.anchored_position.y, -39, 0.05);
  Frames(30);
  EXPECT_NEAR(pointer->rect.anchored_position.x, 0, 0.05);
  EXPECT_NEAR(pointer->rect.anchored_position.y, -30, 0.05);
  EXPECT_TRUE(pointer->ActiveSelf());

  Frames(60);  // two seconds
  EXPECT_FALSE(pointer->ActiveSelf());
  EXPECT_EQ(Waiting(), 1u);
  EXPECT_FALSE(Guide().zz);
}

TEST_F(TutorialPointerTest, ClosingHalfWayStopsItWhereItIsAndReturnsItAtOnce) {
  Guide().Fun_引导(target);
  Frame();
  Node* pointer = Guide().zz.get();
  ASSERT_NE(pointer, nullptr);
  Frames(15);  // a quarter second into the first nudge
  Vec2 where = pointer->rect.anchored_position;
  EXPECT_LT(where.x, -1.0f);
  EXPECT_GT(where.x, -38.0f);

  Guide().Fun_关闭引导();
  EXPECT_FALSE(pointer->ActiveSelf());
  EXPECT_EQ(Waiting(), 1u);
  RunFor(2);
  EXPECT_EQ(pointer->rect.anchored_position, where) << "the nudging stopped";
  EXPECT_EQ(Waiting(), 1u) << "its end never came to give it back again";
}

TEST_F(TutorialPointerTest, ClosingAPointerThatWentBackAlreadyGivesNothingBack) {
  Guide().Fun_引导(target);
  RunFor(2.1);
  ASSERT_EQ(Waiting(), 1u);
  Guide().Fun_关闭引导();
  EXPECT_EQ(Waiting(), 1u);

  // Shown again, it reuses the pointer; a second pointer elsewhere gets an object of its own.
  Guide().Fun_引导(target);
  Node* first = Guide().zz.get();
  ASSERT_NE(first, nullptr) << "from the pool at once";
  Guide().Fun_引导(target);
  Frame();
  EXPECT_NE(Guide().zz.get(), first);
  EXPECT_EQ(ActiveChildren(target).size(), 2u);
}

TEST_F(TutorialPointerTest, TheHandDoesNotCoverTheControlsAroundItsTarget) {
  // A small target with a button right below it, where the hand hangs.
  target->rect.size_delta = {40, 40};
  Node* below = Layer(枚举_UI层级::Mid)->AddChild("Button_下方");
  below->rect.anchored_position = {0, -64};
  below->rect.size_delta = {200, 88};
  below->AddComponent<Image>();
  int belowPresses = 0;
  below->AddComponent<Button>()->AddListener([&] { ++belowPresses; });
  Guide().Fun_引导(target);
  Frame();
  Node* pointer = Guide().zz.get();
  ASSERT_NE(pointer, nullptr);
  Vec2 inHand = pointer->WorldRect().Center();
  ASSERT_TRUE(below->WorldRect().Contains(inHand));
  EXPECT_EQ(Engine().input().Click(inHand), below);
  EXPECT_EQ(belowPresses, 1);
  EXPECT_EQ(Click(target), target);
  EXPECT_EQ(presses, 1);
}

}  // namespace
