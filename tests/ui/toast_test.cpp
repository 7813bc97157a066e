// The toast: a text in the toast list whose backdrop fades over two seconds, then back to the pool.
#include "ui/toast.h"

#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace {

// Sends texts through the toast singleton and judges them by the active children of its list node,
// because a toast on show is active there and a faded one is switched off but kept. A first toast
// needs a frame to load, while one from the pool is in place as soon as SetText returns.
class ToastTest : public UiTest {
 protected:
  static Mod_toast& Toast() { return Mod_单例模式<Mod_toast>::GetInstance(); }
  static Node* List() { return Toast().toast.get(); }
};

TEST_F(ToastTest, TheListIsTheNodeInsideTheToastLayer) {
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->Path(), "Canvas/toast/toast");
}

TEST_F(ToastTest, ItFadesForTwoSecondsAndGoesBackOpaque) {
  Toast().SetText("已复制兑换码");
  Frame();
  auto shown = ActiveChildren(List());
  ASSERT_EQ(shown.size(), 1u);
  Node* toast = shown[0];
  EXPECT_EQ(TextOf(toast->Find("Text")), "已复制兑换码");
  auto* backdrop = toast->GetComponent<Image>();
  ASSERT_NE(backdrop, nullptr);
  // Inside the screen, and wide enough for a line of text.
  Rect r = toast->WorldRect();
  EXPECT_GE(r.Left(), 0);
  EXPECT_LE(r.Right(), kCanvasWidth);
  EXPECT_GE(r.w, 400);

  // With the frame already run, this lands just past the middle of the fade: under half, not yet
  // zero.
  RunFor(1);
  EXPECT_GT(backdrop->alpha(), 0.0f);
  EXPECT_LT(backdrop->alpha(), 0.5f);
  RunFor(1);
  EXPECT_TRUE(ActiveChildren(List()).empty());
  // The pointer can still be read because the toast was pooled, not destroyed.
  EXPECT_FALSE(toast->ActiveSelf());
  EXPECT_EQ(backdrop->alpha(), 1.0f);
}

TEST_F(ToastTest, AReusedToastAppearsWhereTheFirstOneDid) {
  Toast().SetText("第一条");
  Frame();
  Node* toast = ActiveChildren(List()).at(0);
  Rect first = toast->WorldRect();
  for (int round = 0; round < 3; ++round) {
    // A full fade, so the toast is back in the pool before the next text asks for one.
    RunFor(2);
    Toast().SetText("又一条");
    ASSERT_EQ(ActiveChildren(List()).at(0), toast) << "taken from the pool";
    EXPECT_EQ(toast->WorldRect(), first);
  }
}

TEST_F(ToastTest, AToastLetsPressesThrough) {
  Node* below = Layer(枚举_UI层级::Mid)->AddChild("Button_下面");
  // Fills the whole layer, so the button lies under the toast wherever that appears.
  below->rect.Stretch();
  below->AddComponent<Image>();
  int pressed = 0;
  below->AddComponent<Button>()->AddListener([&] { ++pressed; });
  Toast().SetText("不挡手");
  Frame();
  Click(ActiveChildren(List()).at(0));
  EXPECT_EQ(pressed, 1);
}

}  // namespace
