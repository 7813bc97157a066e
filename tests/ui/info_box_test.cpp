// The info box: always a log line; with the UI up, a box of its own on the System layer per message.
#include "ui/info_box.h"

#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace {

// The helpers are static because the boxes live in the engine's System layer, not in the fixture.
// Boxes() lists them oldest first.
class InfoBoxTest : public UiTest {
 protected:
  static void Say(const std::string& text) { Mod_单例模式<Mod_信息框>::GetInstance().SetText(text); }
  static std::vector<Node*> Boxes() { return ActiveChildren(Layer(枚举_UI层级::System)); }
  static std::string MessageOf(Node* box) { return TextOf(box->FindDescendant("Text_内容")); }
};

TEST_F(InfoBoxTest, WithoutTheUiTheMessageIsOnlyLogged) {
  // Ui() has not been called yet, unlike in the tests below, where it comes first.
  Say("存档已保存!!!");
  EXPECT_TRUE(devlog::CapturedContains("信息框: 存档已保存!!!"));
  EXPECT_FALSE(Mod_单例模式<Mod_ui管理器>::Exists()) << "a message does not build the canvas";
  EXPECT_TRUE(Engine().Roots().empty());
}

TEST_F(InfoBoxTest, AMessageOpensABoxAtOnceFillingTheSystemLayer) {
  Ui();
  Say("存档已保存!!!");
  EXPECT_TRUE(devlog::CapturedContains("信息框: 存档已保存!!!"));
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  Node* box = boxes[0];
  EXPECT_EQ(box->name(), "信息框");
  EXPECT_EQ(MessageOf(box), "存档已保存!!!");
  EXPECT_EQ(box->rect.local_scale, (Vec2{1, 1})) << "shown without the pop-in";
  EXPECT_EQ(box->WorldRect(), Layer(枚举_UI层级::System)->WorldRect());
  EXPECT_FALSE(Ui().IsOpen("常用/信息框")) << "boxes are not in the panel table";
}

TEST_F(InfoBoxTest, StackedBoxesCloseOneAtATimeByEitherButton) {
  Ui();
  // Both buttons must close a box alike. Each round leaves the layer empty, so the second again
  // counts from zero.
  for (const char* button : {"Button_关闭", "Button_关闭2"}) {
    SCOPED_TRACE(button);
    Say("第一条");
    Say("第二条");
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(MessageOf(boxes[1]), "第二条") << "the newest lies on top";

    // The press lands on the top box, which pops out over a quarter second.
    Weak<Node> top(boxes[1]);
    Node* close = boxes[1]->FindDescendant(button);
    EXPECT_EQ(Click(close), close);
    // Four fifths of the closing time: the box must still exist, already smaller. The 0.05 that
    // follows completes the quarter second and the box is gone.
    RunFor(0.2);
    ASSERT_TRUE(top);
    EXPECT_LT(top->rect.local_scale.x, 1.0f);
    RunFor(0.05);
    EXPECT_FALSE(top);
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(MessageOf(boxes[0]), "第一条");

    // The older box was untouched by the first press and now closes in the same way.
    Click(boxes[0]->FindDescendant(button));
    RunFor(0.25);
    EXPECT_TRUE(Boxes().empty());
  }
  // Two presses in each of the two rounds; every press that closes a box plays the click once.
  EXPECT_EQ(Played(), std::vector<std::string>(4, "Music/Sound/点击声音"));
}

TEST_F(InfoBoxTest, TheDimmedBackdropKeepsPressesFromWhatLiesBelow) {
  Ui();
  Node* below = Layer(枚举_UI层级::Mid)->AddChild("Button_下面");
  // Fills the whole layer, so without the box above it a press in any corner would reach this
  // button.
  below->rect.Stretch();
  below->AddComponent<Image>();
  int pressed = 0;
  below->AddComponent<Button>()->AddListener([&] { ++pressed; });
  Say("挡住下面");
  Node* box = Boxes().at(0);
  // A corner of the screen, far from the window.
  Node* hit = Engine().input().Click({10, 10});
  // Something does lie under the point, and it belongs to the box. The null from Click therefore
  // means that the backdrop swallowed the press, not that the corner was empty.
  ASSERT_NE(Engine().HitTest({10, 10}), nullptr);
  EXPECT_TRUE(box->IsAncestorOf(Engine().HitTest({10, 10})));
  EXPECT_EQ(hit, nullptr);
  EXPECT_EQ(pressed, 0);
}

TEST_F(InfoBoxTest, ALongMessageFitsInsideTheWindow) {
  Ui();
  Say("本次挂机28800秒 获得奖励1.23亿m³ 挂机时间低于100秒不计算在挂机范围内，最多获取8小时的挂机奖励，"
      "离线挖取的矿石不在计算到已挖取里面，也就是那个山还是得在线挖，请前往挂机奖励窗口领取奖励");
  Node* text = Boxes().at(0)->FindDescendant("Text_内容");
  Frame();
  // The height the wrapped text asks for must not exceed the height of its field, or lines would
  // run out of it.
  EXPECT_LE(text->GetComponent<Text>()->PreferredHeight(), text->Size().y);
  // And it stays clear of the buttons.
  Rect area = text->WorldRect();
  Rect ok = Boxes().at(0)->FindDescendant("Button_关闭2")->WorldRect();
  // World y grows upwards: the lower edge of the text may touch the upper edge of the button but
  // not pass it.
  EXPECT_GE(area.Bottom(), ok.Top());
}

}  // namespace
