// The reusable controls under 常用/控件/ in the game's assets: their structure, how a using template
// adjusts them, and that they work as the player presses them.
#include <gtest/gtest.h>

#include "platform/dev_log.h"
#include "platform/engine_fixture.h"
#include "platform/tree/layout_groups.h"

namespace {

// Builds the game's shared controls from their templates inside a running test engine and checks
// the resulting node trees, sizes and responses to input. A control comes either from its asset
// path through the engine or from inline JSON that names a template or style and overrides parts
// of it. Both ways hang the result under one canvas, made afresh for each test, where later
// lookups find nodes by name or child path. Positions and sizes set by layout are read after a
// frame has run, since that is when the groups and fitters have placed their children.
class WidgetTemplates : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = Canvas();
  }
  Node* Build(const std::string& json) {
    return engine.templates().Build(Json::parse(json), canvas, "UI/测试");
  }
  Node* canvas = nullptr;
};

TEST_F(WidgetTemplates, EachControlHasTheChildrenItsComponentsDrive) {
  struct Case {
    const char* path;
    std::vector<const char*> children;
  };
  // Child entries are paths from the control's root, so "Viewport/Content" also pins the nesting,
  // not just the names.
  std::vector<Case> cases = {
      {"常用/控件/按钮", {"Text"}},
      {"常用/控件/整数输入框", {"Placeholder", "Text"}},
      {"常用/控件/滑动条", {"Background", "Fill Area/Fill", "Handle Slide Area/Handle"}},
      {"常用/控件/滚动列表", {"Viewport", "Viewport/Content"}},
      {"常用/控件/加速按钮", {"Text", "Image_冷却"}},
  };
  for (const Case& c : cases) {
    Node* made = engine.Instantiate(c.path, canvas);
    // Stops the test here, because the lines below dereference the node.
    ASSERT_NE(made, nullptr) << c.path;
    for (const char* child : c.children) EXPECT_NE(made->Find(child), nullptr) << c.path << " " << child;
    EXPECT_GT(made->Size().x * made->Size().y, 0) << c.path;
  }
  Frame();
  // Searched after the frame, so that complaints logged while building the five controls and while
  // laying them out both count.
  for (const char* bad : {"unknown key", "bad value", "no style", "not found", "0×0"}) {
    EXPECT_FALSE(devlog::CapturedContains(bad)) << bad;
  }

  Node* field = canvas->Find("InputField");
  EXPECT_EQ(field->GetComponent<InputField>()->content_type, InputField::ContentType::Integer);
  Node* list = canvas->Find("Scroll View");
  auto* scroll = list->GetComponent<ScrollView>();
  // The view has to have picked up the very node the template nests under its viewport; otherwise
  // it would scroll something else.
  EXPECT_EQ(scroll->content(), list->Find("Viewport/Content"));
  EXPECT_TRUE(list->Find("Viewport")->clip_children);
  EXPECT_NE(scroll->content()->GetComponent<VerticalLayout>(), nullptr);
  EXPECT_NE(scroll->content()->GetComponent<ContentSizeFitter>(), nullptr);

  Node* boost = canvas->Find("Button_加速");
  Node* cooldown = boost->Find("Image_冷却");
  EXPECT_EQ(cooldown->parent(), boost) << "a direct child, where the cool-down controller looks for it";
  const Image* overlay = cooldown->GetComponent<Image>();
  EXPECT_EQ(overlay->fill_method, Image::FillMethod::Radial);
  // The overlay lies over the whole button, so it must let the pointer through to its parent.
  EXPECT_FALSE(overlay->raycast_target);
  EXPECT_EQ(cooldown->Size(), boost->Size());
}

TEST_F(WidgetTemplates, AUsingTemplateSetsLabelsPlaceholdersAndListSpacing) {
  // Each "set" key is a child path inside the used template, and its value changes only the
  // properties it lists on that child.
  Node* window = Build(R"({"name": "窗口", "anchors": "stretch", "children": [
    {"template": "常用/控件/按钮", "name": "Button_升级", "style": "按钮_绿", "size": [200, 80], "pos": [0, 300],
     "set": {"Text": {"text": {"text": "升级"}}}},
    {"template": "常用/控件/整数输入框", "name": "InputField_提升等级", "pos": [0, 200],
     "set": {"Placeholder": {"text": {"text": "输入等级"}}}},
    {"template": "常用/控件/滚动列表", "name": "Scroll View", "size": [600, 500], "pos": [0, -250],
     "set": {"Viewport/Content": {"components": [{"type": "VerticalLayout", "spacing": 20}]}}}]})");
  Node* button = window->Find("Button_升级");
  EXPECT_EQ(button->Find("Text")->GetComponent<Text>()->text, "升级");
  EXPECT_EQ(button->GetComponent<Image>()->sprite, "Res/ui/button_green");
  EXPECT_EQ(button->Size(), (Vec2{200, 80}));
  Node* field = window->Find("InputField_提升等级");
  EXPECT_EQ(field->Find("Placeholder")->GetComponent<Text>()->text, "输入等级");

  // Typing in the field: digits only, the placeholder gone.
  engine.input().ClickNode(*field);
  // The letter goes, and so does the minus, which an integer field takes only at the start:
  // "12a-3" leaves "123".
  engine.input().TypeText("12a-3");
  EXPECT_EQ(field->GetComponent<InputField>()->text(), "123");
  EXPECT_FALSE(field->Find("Placeholder")->ActiveSelf());

  // The list: its spacing changed, the rest of its layout as the widget made it.
  Node* content = window->Find("Scroll View/Viewport/Content");
  auto* layout = content->GetComponent<VerticalLayout>();
  EXPECT_EQ(layout->spacing, 20);
  EXPECT_EQ(layout->padding.top, 8);
  // Still the layout and the fitter: an override naming a component type the node already has
  // adjusts that one and adds no second.
  EXPECT_EQ(content->components().size(), 2u);
  for (int i = 0; i < 5; ++i) Box(content, "row", {0, 0, 500, 100});
  Frame();
  // Top padding, five rows, the four gaps between them, bottom padding: 8 + 500 + 80 + 8 = 596.
  EXPECT_EQ(content->Size().y, 8 + 5 * 100 + 4 * 20 + 8);
  auto* scroll = window->Find("Scroll View")->GetComponent<ScrollView>();
  EXPECT_EQ(scroll->MaxOffset().y, content->Size().y - scroll->viewport()->Size().y);
}

TEST_F(WidgetTemplates, APressOnTheBoostButtonReachesItThroughItsCooldown) {
  Node* boost = engine.Instantiate("常用/控件/加速按钮", canvas);
  int presses = 0;
  boost->GetComponent<Button>()->AddListener([&] { ++presses; });
  // A full overlay is the hardest case, as no part of the button is left uncovered at the point
  // pressed.
  boost->Find("Image_冷却")->GetComponent<Image>()->SetFillAmount(1);  // the cool-down covers it all
  Frame();
  Vec2 centre = boost->WorldRect().Center();
  EXPECT_EQ(engine.HitTest(centre), boost);
  engine.input().Click(centre);
  EXPECT_EQ(presses, 1);
}

TEST_F(WidgetTemplates, TheSliderMovesItsFillAndKnob) {
  Node* slider = engine.Instantiate("常用/控件/滑动条", canvas);
  auto* control = slider->GetComponent<Slider>();
  Rect r = slider->WorldRect();
  // A press a quarter of the way along sets the value to 0.25, without any drag.
  engine.input().Click({r.x + r.w * 0.25f, r.Center().y});
  EXPECT_FLOAT_EQ(control->value(), 0.25f);
  Frame();
  Rect fill = slider->Find("Fill Area/Fill")->WorldRect();
  Rect knob = slider->Find("Handle Slide Area/Handle")->WorldRect();
  // Holds only while the fill's area spans the slider's full width; the knob is then centred on
  // the fill's right edge.
  EXPECT_FLOAT_EQ(fill.w, r.w * 0.25f);
  EXPECT_FLOAT_EQ(knob.Center().x, fill.Right());
}

TEST_F(WidgetTemplates, AStripOfRowsSevenHundredTenApartFromTheSharedStyle) {
  // Rows 370 wide with a spacing of 340 start 370 + 340 = 710 apart.
  Node* strip = Build(R"({"name": "Scroll View", "size": [720, 300], "image": {},
    "scroll_view": {"horizontal": true, "vertical": false},
    "children": [{"name": "Viewport", "anchors": "stretch", "clip": true, "children": [
      {"name": "Content", "style": "横排内容", "components": [{"type": "HorizontalLayout", "spacing": 340}]}]}]})");
  Node* content = strip->Find("Viewport/Content");
  for (int i = 0; i < 4; ++i) {
    // As the dispatch page places each row: size set, position zeroed; the strip does the rest.
    Node* row = content->AddChild("派遣模板_" + std::to_string(i));
    row->SetSize({370, 260});
    // With every row at zero they would all overlap if the layout did not place them.
    row->rect.anchored_position = {0, 0};
  }
  Frame();
  for (int i = 0; i < 4; ++i) {
    Rect r = content->Child(i)->WorldRect();
    // Measured from the content's own left edge, so the strip's scroll position does not matter.
    EXPECT_EQ(r.x - content->WorldRect().x, 710 * i);
    EXPECT_EQ((Vec2{r.w, r.h}), (Vec2{370, 260}));
  }
  EXPECT_EQ(content->Size().x, 3 * 710 + 370);
  EXPECT_EQ(content->components().size(), 2u) << "the style's layout adjusted, its fitter kept";
  // The content is 2500 wide and the stretched viewport 720, which leaves 1780 to scroll.
  EXPECT_EQ(strip->GetComponent<ScrollView>()->MaxOffset().x, 3 * 710 + 370 - 720);
}

}  // namespace
