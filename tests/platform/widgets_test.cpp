// The controls, rich text and line breaking, the input system, the audio stand-in and the draw walk.
#include <gtest/gtest.h>

#include "platform/dev_log.h"
#include "platform/engine_fixture.h"

namespace {

// ---------------------------------------------------------------- Rich text

const Color kRed{1, 0, 0, 1};

// One input and the exact runs expected from it. Runs are compared whole, so a stray colour or
// bold flag fails the case as much as wrong text.
struct RichCase {
  const char* text;
  std::vector<TextRun> runs;
};

// Builds an expected run. No colour means that no tag set one, which differs from a run explicitly
// given the default colour; the size stays unset.
TextRun Piece(const char* text, std::optional<Color> color = std::nullopt, bool bold = false) {
  TextRun r;
  r.text = text;
  r.color = color;
  r.bold = bold;
  return r;
}

TEST(RichText, ColourTagsBecomeColouredRuns) {
  Color game_red = *ParseColor("#E53C3C");
  // Tags nest: in the third case "b" keeps the red of the outer tag and adds bold, and once both
  // are closed "c" has neither. An unknown tag or colour name leaves both its opening and closing
  // tag in the text, merged into one run with what surrounds them.
  std::vector<RichCase> cases = {
      {"<color=red>1-999999</color>", {Piece("1-999999", kRed)}},
      {"输入范围<color=#E53C3C>1-99999</color>，只能是整数",
       {Piece("输入范围"), Piece("1-99999", game_red), Piece("，只能是整数")}},
      {"<color=red>a<b>b</b></color>c", {Piece("a", kRed), Piece("b", kRed, true), Piece("c")}},
      {"<color=\"red\">q</color>", {Piece("q", kRed)}},
      // Not tags: shown as typed.
      {"1 < 2 <foo>x</foo>", {Piece("1 < 2 <foo>x</foo>")}},
      {"</color>x", {Piece("</color>x")}},
      {"<color=nocolour>x</color>", {Piece("<color=nocolour>x</color>")}},
      {"a<b", {Piece("a<b")}},
      // Never closed: coloured to the end.
      {"<color=red>到最后", {Piece("到最后", kRed)}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.text), c.runs) << c.text;
  EXPECT_EQ(ParseRichText("<size=40>大</size>")[0].size, 40.0f);
}

TEST(RichText, PlainTextDropsOnlyTheTags) {
  EXPECT_EQ(StripRichText("抽奖结果：<color=red>【金币{0} 矿石{1} 商人{2}】</color>"),
            "抽奖结果：【金币{0} 矿石{1} 商人{2}】");
  // The unknown tag stays, as it would when shown, so stripping and parsing agree on what counts
  // as a tag.
  EXPECT_EQ(StripRichText("x <b>y</b> <z>"), "x y <z>");
}

TEST(RichText, ColoursByHexAndName) {
  struct Case {
    const char* text;
    std::optional<Color> color;
  };
  // Three digits are doubled, so F00 means FF0000. Eight digits carry the alpha last, here 80 hex
  // or 128 of 255. Names ignore case, and any other count of digits or a character outside hex
  // gives no colour.
  std::vector<Case> cases = {
      {"#E53C3C", Color{229 / 255.f, 60 / 255.f, 60 / 255.f, 1}},
      {"#F00", kRed},
      {"#00ff0080", Color{0, 1, 0, 128 / 255.f}},
      {"RED", kRed},
      {"#12345", std::nullopt},
      {"#GG0000", std::nullopt},
      {"E53C3C", std::nullopt},  // hex needs its '#'
      {"nope", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseColor(c.text), c.color) << c.text;
}

// Lays out text at font size 20 and returns each line as one string. A wide character thus takes
// 20 and any other 10, which is what the widths in the tests below are worked out from.
std::vector<std::string> LineTexts(const std::string& text, float width) {
  std::vector<std::string> out;
  TextMeasurer m;  // wide characters as wide as the font size, others half
  for (const auto& line : LayoutText(ParseRichText(text), 20, width, true, 1, m)) {
    std::string s;
    // A change of colour splits a line into several pieces, so they are joined again to compare
    // only where the lines break.
    for (const auto& piece : line.pieces) s += piece.text;
    out.push_back(s);
  }
  return out;
}

TEST(RichText, LinesBreakAtSpacesAndBetweenWideCharactersButNotAtNoBreakSpaces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(LineTexts("一二三四五六", 100), (V{"一二三四五", "六"}));
  // Five characters of 10 need 50, more than the 40 there is, so the line breaks at the space, and
  // the space itself belongs to neither line.
  EXPECT_EQ(LineTexts("ab cd", 40), (V{"ab", "cd"}));
  EXPECT_EQ(LineTexts("ab\u00a0cd", 40), (V{"ab\u00a0c", "d"}));  // cut only because it must
  EXPECT_EQ(LineTexts("第一行\n第二行", 1000), (V{"第一行", "第二行"}));
  // Three wide characters fit in 60, so the first line takes one from beyond the colour tag. The
  // tag neither uses width nor forces a break.
  EXPECT_EQ(LineTexts("<color=red>红红</color>黑黑", 60), (V{"红红黑", "黑"}));
}

TEST(RichText, PunctuationKeepsToTheCharacterItBelongsTo) {
  using V = std::vector<std::string>;
  // Five wide characters fit a line of 100.
  EXPECT_EQ(LineTexts("一二三四五，六", 100), (V{"一二三四", "五，六"}));  // no line opens with "，"
  // The full stop would be the sixth character and open the second line, so the character before
  // it moves down with it, leaving the first line one short.
  EXPECT_EQ(LineTexts("一二三四五。", 100), (V{"一二三四", "五。"}));
  EXPECT_EQ(LineTexts("一二三四（五）", 100), (V{"一二三四", "（五）"}));  // nor ends with "（"
  // Seven characters belong together here but only five fit. The group starts on a new line and is
  // then cut by width, even though the last line opens with punctuation.
  EXPECT_EQ(LineTexts("一二三四五、、、、、、", 100), (V{"一二三四", "五、、、、", "、、"}));  // no room: cut
}

TEST_F(EngineTest, TextFitsItsHeightToItsWrappedLines) {
  Node* n = Box(Canvas(), "body", {0, 0, 100, 10});
  auto* text = n->AddComponent<Text>();
  text->font_size = 20;
  text->fit_height = true;
  text->text = "一二三四五六七八九十一";
  Frame();
  // Eleven wide characters at five to a line make three lines of 24 each, 1.2 times the font size.
  // The fitted height replaces the 10 the box was made with.
  EXPECT_FLOAT_EQ(n->Size().y, 3 * 24.0f);
  // The wrapping affects only the layout; no line breaks end up in the text itself.
  EXPECT_EQ(text->PlainText(), "一二三四五六七八九十一");
}

// ---------------------------------------------------------------- Buttons and the input system

class Controls : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = Canvas();
  }
  // A box with an Image on it, which gives presses something to hit. Rects are x, y, width and
  // height, with y growing upwards.
  Node* Control(const std::string& name, Rect r) {
    Node* n = Box(canvas, name, r);
    n->AddComponent<Image>();
    return n;
  }
  Node* canvas = nullptr;
};

TEST_F(Controls, AButtonLooksPressedWhileHeldAndClicksOnRelease) {
  Node* n = Control("Button_升级", {100, 100, 200, 80});
  auto* button = n->AddComponent<Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  auto& input = engine.input();

  input.PointerDown({150, 120});
  EXPECT_EQ(button->look(), Button::Look::Pressed);
  EXPECT_EQ(clicks, 0);
  // The pointer has moved by two units and one since the press. So small a slip still counts as a
  // click, not as a drag.
  input.PointerUp({152, 121});
  EXPECT_EQ(button->look(), Button::Look::Normal);
  EXPECT_EQ(clicks, 1);

  input.PointerDown({150, 120});  // released somewhere else: no click
  input.PointerUp({600, 1000});
  EXPECT_EQ(clicks, 1);

  button->interactable = false;
  // The look follows the flag at once, without waiting for a frame or an event.
  EXPECT_EQ(button->look(), Button::Look::Disabled);
  input.Click({150, 120});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, ToggleAndSliderTellTheirListenersOnlyOfChanges) {
  Node* t = Control("Toggle_音乐", {0, 0, 100, 100});
  // The toggle is never handed this node; it finds it among its children by name and shows or
  // hides it with its state. The slider does the same with "Fill Area/Fill".
  Node* mark = t->AddChild("Checkmark");
  auto* toggle = t->AddComponent<Toggle>();
  std::vector<bool> toggled;
  toggle->AddListener([&](bool on) { toggled.push_back(on); });
  engine.input().ClickNode(*t);
  engine.input().ClickNode(*t);
  // Changes the state and the checkmark but adds no third entry to the list, which holds only the
  // two clicks.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(toggled, (std::vector<bool>{true, false}));
  EXPECT_TRUE(mark->ActiveSelf());

  Node* s = Control("Slider", {200, 200, 300, 40});
  Node* fill = s->AddChild("Fill Area")->AddChild("Fill");
  auto* slider = s->AddComponent<Slider>();
  slider->SetRange(0, 10);
  slider->whole_numbers = true;
  std::vector<float> heard;
  slider->AddListener([&](float v) { heard.push_back(v); });
  slider->SetValue(3.4f);
  slider->SetValue(3.2f);  // rounds to the same whole number
  // Beyond the range, so it is cut to 10 before the listeners hear of it.
  slider->SetValue(25);
  // A quarter of the range is 2.5, which rounds up to 3. That differs from the 10 before it, so
  // the listener is told.
  engine.input().Click({200 + 300 * 0.25f, 220});  // a press sets the value where it lands
  EXPECT_EQ(heard, (std::vector<float>{3, 10, 3}));
  // The fill shows its share through its right anchor: 3 of 10 is 0.3. It follows the rounded
  // value, not the spot that was pressed.
  EXPECT_FLOAT_EQ(fill->rect.anchor_max.x, 0.3f);
}

TEST_F(Controls, InputFieldsFilterTypingAndEndTheirEditWhenThePlayerPressesElsewhere) {
  Node* f = Control("InputField_提升等级", {0, 0, 300, 60});
  Node* shown = f->AddChild("Text");
  shown->AddComponent<Text>();
  Node* placeholder = f->AddChild("Placeholder");
  auto* field = f->AddComponent<InputField>();
  field->content_type = InputField::ContentType::Integer;
  std::vector<std::string> ended;
  field->on_end_edit.push_back([&](const std::string& s) { ended.push_back(s); });
  auto& input = engine.input();

  input.TypeText("5");  // not focused yet
  EXPECT_EQ(field->text(), "");
  input.ClickNode(*f);
  EXPECT_TRUE(field->focused());
  // A minus is accepted only as the first character, so the leading one stays while the letter and
  // the last minus are dropped.
  input.TypeText("-12a3-");
  EXPECT_EQ(field->text(), "-123");
  EXPECT_EQ(shown->GetComponent<Text>()->text, "-123");
  EXPECT_FALSE(placeholder->ActiveSelf());
  input.Backspace();
  input.Click({600, 1200});  // elsewhere
  EXPECT_FALSE(field->focused());
  // Ended once, with the text as it stood after the backspace. Typing and deleting do not report
  // an end by themselves.
  EXPECT_EQ(ended, (std::vector<std::string>{"-12"}));

  field->content_type = InputField::ContentType::Standard;
  // The limit counts characters, not bytes. Each of the characters typed below takes three bytes
  // in UTF-8, so a limit in bytes would keep just the first. Backspace likewise removes a whole
  // character.
  field->character_limit = 3;
  field->SetText("");
  input.ClickNode(*f);
  input.TypeText("矿车远征");
  EXPECT_EQ(field->text(), "矿车远");
  input.Backspace();
  EXPECT_EQ(field->text(), "矿车");
  f->SetActive(false);  // hiding the field drops the focus without an end-edit
  EXPECT_EQ(input.focused(), nullptr);
  EXPECT_EQ(ended.size(), 1u);
}

// A field that shows "0" has it selected when it takes the focus: the first key replaces it (5, not
// 05), a Backspace empties it, a refused key leaves it selected; any other text is edited at its end.
TEST_F(Controls, AFieldShowingZeroSelectsItOnFocusSoTypingReplacesIt) {
  Node* f = Control("InputField_输入等级", {0, 0, 300, 60});
  f->AddChild("Text")->AddComponent<Text>();
  auto* field = f->AddComponent<InputField>();
  field->content_type = InputField::ContentType::Integer;
  auto& input = engine.input();
  struct Case {
    const char* shown;
    const char* typed;  // empty: a Backspace
    const char* after;
    const char* then;  // after a "1" typed next
  };
  const Case cases[] = {{"0", "5", "5", "51"},   {"0", "", "", "1"},         {"0", "a", "0", "1"},
                        {"7", "5", "75", "751"}, {"10", "5", "105", "1051"}, {"0", "-3", "-3", "-31"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " + " + c.typed);
    field->SetText(c.shown);
    input.ClickNode(*f);
    EXPECT_EQ(field->selected(), std::string(c.shown) == "0");
    if (*c.typed) {
      input.TypeText(c.typed);
    } else {
      input.Backspace();
    }
    EXPECT_EQ(field->text(), c.after);
    input.TypeText("1");  // the selection is gone after the first edit, not after a refused key
    EXPECT_EQ(field->text(), c.then);
    input.Click({600, 1200});
    EXPECT_FALSE(field->selected());
  }
}

// A measurer whose font has no picture of 'x' nor of U+E000.
class NoXMeasurer : public TextMeasurer {
 public:
  bool CanDraw(char32_t c) const override { return c != 'x' && c != 0xE000; }
};

// Typed or pasted characters the font cannot draw are not taken (they would show as boxes); text set
// by the game itself is kept as it is.
TEST_F(Controls, AFieldTakesNoCharacterItsFontCannotDraw) {
  engine.SetTextMeasurer(std::make_unique<NoXMeasurer>());
  Node* f = Control("InputField_兑换码", {0, 0, 300, 60});
  f->AddChild("Text")->AddComponent<Text>();
  auto* field = f->AddComponent<InputField>();
  engine.input().ClickNode(*f);
  engine.input().TypeText("axb\uE000c矿");
  EXPECT_EQ(field->text(), "abc矿");
  field->SetText("xy");
  EXPECT_EQ(field->text(), "xy");
}

// A font without full-width digits (the browser's subset, say) still lets a number field take the ones
// a Chinese input method types: they become the digits they stand for before the font is asked.
class AsciiDigitsOnlyMeasurer : public TextMeasurer {
 public:
  bool CanDraw(char32_t c) const override { return c < 0x80; }
};

TEST_F(Controls, ANumberFieldTakesFullWidthDigitsTheFontCannotDraw) {
  engine.SetTextMeasurer(std::make_unique<AsciiDigitsOnlyMeasurer>());
  Node* f = Control("InputField_输入等级", {0, 0, 300, 60});
  f->AddChild("Text")->AddComponent<Text>();
  auto* field = f->AddComponent<InputField>();
  field->content_type = InputField::ContentType::Integer;
  engine.input().ClickNode(*f);
  engine.input().TypeText("－１２８");
  EXPECT_EQ(field->text(), "-128");
}

TEST_F(Controls, AScrollViewFollowsDragsWithinItsLimitsAndADragClicksNothing) {
  Node* view = Box(canvas, "Scroll View", {100, 100, 200, 200});
  Node* viewport = view->AddChild("Viewport");
  viewport->rect.Stretch();
  viewport->clip_children = true;
  viewport->AddComponent<Image>();
  Node* content = viewport->AddChild("Content");
  // Fixed to the viewport's top edge by anchors and pivot, so the anchored y equals the distance
  // scrolled down. With 600 of content in a view of 200, the offset can run from 0 to 400.
  content->rect.anchor_min = {0, 1};
  content->rect.anchor_max = {1, 1};
  content->rect.pivot = {0.5f, 1};
  content->rect.size_delta = {0, 600};
  Node* row = Box(content, "row", {0, 500, 200, 100});  // the top row
  row->AddComponent<Image>();
  int clicks = 0;
  row->AddComponent<Button>()->AddListener([&] { ++clicks; });
  // Added once the viewport and content exist, as the view is never told about them directly and
  // has to find them below its node.
  auto* scroll = view->AddComponent<ScrollView>();
  auto& input = engine.input();

  // The drag starts on the row's button, which lies between y 200 and 300 on the screen. Moving on
  // turns the press into a scroll, so the button must not report a click.
  input.Drag({200, 250}, {200, 350});  // finger up by 100: the content follows
  EXPECT_EQ(scroll->ScrollOffset(), (Vec2{0, 100}));
  EXPECT_FLOAT_EQ(content->rect.anchored_position.y, 100);
  EXPECT_EQ(clicks, 0);
  // From 100 this would lead to 1100, but the offset stops at 400, where the end of the content
  // meets the bottom of the view.
  input.Drag({200, 150}, {200, 1150});
  EXPECT_EQ(scroll->ScrollOffset(), (Vec2{0, 400}));
  // A wheel step is worth 60 units: 400 - 60 = 340. Turning it up goes back towards the top, so
  // the offset shrinks.
  input.Scroll({200, 200}, {0, 1});  // the wheel up by one step
  EXPECT_EQ(scroll->ScrollOffset(), (Vec2{0, 340}));
  scroll->SetScrollOffset({0, -50});
  EXPECT_EQ(scroll->ScrollOffset(), (Vec2{0, 0}));
  // The offset is 0 again, so the row is back under this point. It shows that the earlier drags
  // did not leave the button unable to click.
  input.Click({200, 250});
  EXPECT_EQ(clicks, 1);
}

// A strip of four pages 200 wide that snaps to a page: a drag released between two pages eases to the
// nearest one, a short fling turns one page, a drag that ends on a page stays, and the wheel turns one.
TEST_F(Controls, AScrollViewWithASnapStepEasesToThePageNearestTheRelease) {
  Node* view = Box(canvas, "Scroll View", {100, 100, 200, 200});
  Node* viewport = view->AddChild("Viewport");
  viewport->rect.Stretch();
  viewport->AddComponent<Image>();
  Node* content = viewport->AddChild("Content");
  content->rect.anchor_min = {0, 0};
  content->rect.anchor_max = {0, 1};
  content->rect.pivot = {0, 0.5f};
  content->rect.size_delta = {800, 0};
  auto* scroll = view->AddComponent<ScrollView>();
  scroll->horizontal = true;
  scroll->vertical = false;
  scroll->snap_step = 200;
  std::vector<float> heard;
  scroll->on_value_changed.push_back([&](Vec2 v) { heard.push_back(v.x); });
  auto& input = engine.input();
  struct Case {
    float from_page;
    float finger;  // the finger's move, right is positive
    int page;      // where the strip comes to rest
  };
  const Case cases[] = {
      {0, -130, 1},                // past half a page: the nearest is the next page
      {1, -20, 1},                 // a nudge below the fling length goes back
      {1, -40, 2},                 // a short fling turns the page
      {2, 60, 1},    {1, 500, 0},  // a long drag stops at the first page
      {0, -2000, 3},               // and at the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from_page << " " << c.finger);
    scroll->SetScrollOffset({c.from_page * 200, 0});
    heard.clear();
    input.Drag({200, 200}, {200 + c.finger, 200});
    Frames(3);
    EXPECT_TRUE(scroll->Snapping() || scroll->ScrollOffset().x == c.page * 200.0f);
    Frames(30);  // a quarter of a second and a bit
    EXPECT_FALSE(scroll->Snapping());
    EXPECT_FLOAT_EQ(scroll->ScrollOffset().x, c.page * 200.0f);
    EXPECT_EQ(scroll->Page(), c.page);
    // Whoever follows the strip (its arrows) heard it come to rest on the page.
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), c.page * 200.0f);
  }
  input.Scroll({200, 200}, {0, -1});  // one wheel notch down: one page on
  Frames(30);
  EXPECT_EQ(scroll->Page(), 3);
  scroll->SetScrollOffset({200, 0});
  input.Scroll({200, 200}, {0, -1});
  Frames(30);
  EXPECT_EQ(scroll->Page(), 2);
  // A drag that starts during the eased move takes the strip where the finger is.
  scroll->SnapToPage(0);
  Frames(2);
  input.PointerDown({200, 200});
  input.PointerMove({200, 200});
  input.PointerMove({180, 200});
  Frames(30);
  EXPECT_FALSE(scroll->Snapping());
  input.PointerUp({180, 200});
  Frames(30);
  EXPECT_EQ(scroll->ScrollOffset().x, std::round(scroll->ScrollOffset().x / 200) * 200);
}

TEST_F(Controls, EventTriggerEntriesHearTheirKindsInOrder) {
  Node* n = Control("Image_人物", {0, 0, 200, 200});
  auto* trigger = n->AddComponent<EventTrigger>();
  std::vector<std::string> heard;
  auto note = [&](const char* what) {
    // The label is captured by value, since the parameter is gone once the outer lambda returns;
    // the list is captured by reference so that all entries write to the same one.
    return [&heard, what](const PointerEvent&) { heard.push_back(what); };
  };
  trigger->Add(PointerKind::Down, note("down"));
  trigger->Add(PointerKind::Up, note("up"));
  trigger->Add(PointerKind::Click, note("click"));
  trigger->Add(PointerKind::Drag, note("drag"));
  trigger->Add(PointerKind::Scroll, note("scroll"));
  trigger->Add(PointerKind::Select, note("select"));
  trigger->Add(PointerKind::Click, note("click again"));  // entries add up, never replace

  engine.input().Click({50, 50});
  // The move is split into two steps, hence two "drag" entries. The release is still on the node,
  // yet no click follows, because the press had become a drag.
  engine.input().Drag({50, 50}, {50, 150}, 2);
  engine.input().Scroll({50, 50}, {0, -1});
  // Selected by the first press only; the drag's press finds it selected already.
  EXPECT_EQ(heard, (std::vector<std::string>{"select", "down", "up", "click", "click again", "down", "drag",
                                             "drag", "up", "scroll"}));
}

// ---------------------------------------------------------------- Audio stand-in

TEST(NullAudioTest, RecordsWhatWouldPlayAndLetsOneShotsRunOut) {
  NullAudio audio;
  // Paths listed here have no clip to load, so the entry has to be in place before the source
  // below asks for it.
  audio.missing.insert("Music/Sound/没有");
  auto music = audio.CreateSource();
  music->SetClip(audio.LoadClip("Music/BK/背景音乐"));
  music->SetLoop(true);
  music->SetVolume(0.2f);
  music->Play();
  auto effect = audio.CreateSource();
  effect->SetClip(audio.LoadClip("Music/Sound/点击声音"));
  effect->SetVolume(0.5f);
  effect->Play();
  auto silent = audio.CreateSource();
  silent->SetClip(audio.LoadClip("Music/Sound/没有"));
  silent->Play();

  // Each entry keeps the clip's path, the volume and the loop flag its source had when it was
  // played. The source without a clip leaves no entry at all.
  EXPECT_EQ(audio.played(), (std::vector<NullAudio::Played>{{"Music/BK/背景音乐", 0.2f, true},
                                                            {"Music/Sound/点击声音", 0.5f, false}}));
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_FALSE(silent->IsPlaying());
  // Just past the length of a clip: the one-shot has run out, while the looping music goes on
  // playing.
  audio.Update(audio.clip_length + 0.01);
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_TRUE(music->IsPlaying());
}

// ---------------------------------------------------------------- Drawing

struct RecordingRenderer : Renderer {
  // One list for every kind of call, so the order between images, texts and clips can be checked.
  // Images are noted by their node's name and texts by their content.
  std::vector<std::string> drawn;
  void DrawImage(const Rect&, const Image& image, Color) override { drawn.push_back(image.node().name()); }
  void DrawText(const Rect&, Vec2, const Text& text) override { drawn.push_back(text.text); }
  void PushClip(const Rect&) override { drawn.push_back("clip"); }
  void PopClip() override { drawn.push_back("unclip"); }
};

TEST_F(EngineTest, DrawingWalksActiveNodesInHierarchyOrder) {
  RecordingRenderer r;
  engine.SetRenderer(&r);
  Node* canvas = Canvas();
  canvas->AddChild("back")->AddComponent<Image>();
  Node* list = canvas->AddChild("list");
  // The list has nothing of its own to draw, so it appears in the record only through the clip
  // pushed before its children and popped after them.
  list->clip_children = true;
  list->AddChild("row")->AddComponent<Text>()->text = "行";
  Node* hidden = canvas->AddChild("hidden");
  hidden->AddComponent<Image>();
  hidden->SetActive(false);
  canvas->AddChild("front")->AddComponent<Image>();
  Frame();
  // The whole record is compared, so it also shows that the frame drew each node once, that the
  // hidden node left no trace and that the clip ended before "front", which lies outside the list.
  EXPECT_EQ(r.drawn, (std::vector<std::string>{"back", "clip", "行", "unclip", "front"}));
}

}  // namespace
