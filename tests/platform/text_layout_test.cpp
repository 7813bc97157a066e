// A text's layout is kept: it is made again only when something its lines depend on changes, and both
// the layout stage and whoever draws read the kept lines.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine_fixture.h"

namespace {

// The engine's estimate, counting how often a text is measured.
struct CountingMeasurer : TextMeasurer {
  int* calls;
  explicit CountingMeasurer(int* c) : calls(c) {}
  float Advance(char32_t c, float font_size) const override {
    ++*calls;
    return TextMeasurer::Advance(c, font_size);
  }
};

class TextLayoutTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.SetTextMeasurer(std::make_unique<CountingMeasurer>(&measured));
    node = Box(Canvas(), "body", {0, 0, 100, 10});
    text = node->AddComponent<Text>();
    text->font_size = 20;
    text->fit_height = true;
    text->text = "一二三四五六七八九十一";
  }
  // Measured since the last call.
  int Measured() { return std::exchange(measured, 0); }
  float LinesHeight() {
    float h = 0;
    for (const auto& line : text->Lines()) h += line.height;
    return h;
  }

  int measured = 0;
  Node* node = nullptr;
  Text* text = nullptr;
};

TEST_F(TextLayoutTest, IsLaidOutOnceUntilWhatItsLinesDependOnChanges) {
  Frame();
  text->Lines();
  text->PreferredHeight();
  EXPECT_GT(Measured(), 0);
  Frames(5);
  text->Lines();
  EXPECT_EQ(Measured(), 0) << "unchanged frames lay nothing out";

  struct Change {
    const char* what;
    std::function<void()> apply;
    bool relayout;
  };
  std::vector<Change> changes = {
      {"text", [&] { text->text = "一二三四五六七八九十一二三四五六"; }, true},
      {"the same text again", [&] { text->text = std::string(text->text); }, false},
      {"font size", [&] { text->font_size = 24; }, true},
      {"width",
       [&] {
         node->SetSize({130, node->Size().y});
       },
       true},
      {"line spacing", [&] { text->line_spacing = 1.5f; }, true},
      {"bold", [&] { text->bold = true; }, true},
      {"rich", [&] { text->rich = false; }, true},
      {"colour",
       [&] {
         text->color = {1, 0, 0, 1};
       },
       false},
      {"alignment", [&] { text->align = TextAlign::TopLeft; }, false},
      {"measurer", [&] { engine.SetTextMeasurer(std::make_unique<CountingMeasurer>(&measured)); }, true},
      {"wrap", [&] { text->wrap = false; }, true},
      {"width without wrapping",
       [&] {
         node->SetSize({60, node->Size().y});
       },
       false},
  };
  for (const auto& change : changes) {
    change.apply();
    Frames(3);
    text->Lines();
    EXPECT_EQ(Measured() > 0, change.relayout) << change.what;
    EXPECT_FLOAT_EQ(node->Size().y, LinesHeight()) << change.what << ": the height follows the lines";
  }
}

TEST_F(TextLayoutTest, KeptLinesFollowTheChangedText) {
  Frame();
  ASSERT_EQ(text->Lines().size(), 3u);  // five wide characters to a line of 100
  std::uint64_t stamp = text->LayoutStamp();
  text->text = "<color=red>一二</color>";
  Frame();
  ASSERT_EQ(text->Lines().size(), 1u);
  EXPECT_EQ(text->Lines()[0].pieces[0].text, "一二");
  EXPECT_EQ(text->Lines()[0].pieces[0].color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(node->Size().y, 24);
  EXPECT_NE(text->LayoutStamp(), stamp);
  // Another text's layout never carries a stamp this one had.
  Text* other = Box(node->parent(), "other", {0, 0, 100, 10})->AddComponent<Text>();
  EXPECT_NE(other->LayoutStamp(), stamp);
  EXPECT_NE(other->LayoutStamp(), text->LayoutStamp());
}

}  // namespace

namespace {

// Shrink to fit: a label too wide for its box is drawn smaller down to its floor, on its own lines, and
// only at the floor does it wrap; a label that fits keeps its size. The engine's estimate draws a CJK
// character as wide as its size.
TEST_F(TextLayoutTest, ALabelShrinksToFitItsBoxDownToItsFloorThenWraps) {
  struct Case {
    const char* text;
    float width;
    float drawn;
    size_t lines;
  };
  const Case cases[] = {
      {"矿车总量", 100, 20, 1},                // 80 wide at 20: fits as set
      {"矿车总量十个字", 100, 14, 1},          // 140 at 20; 98 at 14
      {"十二个字十二个字十二个", 100, 12, 2},  // 132 even at the floor of 12: wrapped there
      {"矿车\n总量十个字", 100, 20, 2},        // its own lines fit: nothing shrinks
  };
  text->fit_height = false;
  text->wrap = false;
  text->min_font_size = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text->text = c.text;
    node->SetSize({c.width, 30});
    EXPECT_FLOAT_EQ(text->DrawnFontSize(), c.drawn);
    EXPECT_EQ(text->Lines().size(), c.lines);
    for (const auto& line : text->Lines()) EXPECT_LE(line.width, c.width);
  }
  text->min_font_size = 0;  // the option off: the set size, one line however wide
  text->text = "十二个字十二个字十二个";
  EXPECT_FLOAT_EQ(text->DrawnFontSize(), 20);
  EXPECT_EQ(text->Lines().size(), 1u);
}

}  // namespace
