// List layout: vertical, horizontal and grid groups, content-size fitters, layout elements, rows that
// lost their size to a reset, and the scroll limits that follow a fitted content, all within one frame.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/dev_log.h"
#include "platform/engine_fixture.h"
#include "platform/tree/layout_groups.h"

// Readable failures: a rectangle as its numbers.
static void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

// Equal within float rounding (text heights are sums of line heights).
::testing::AssertionResult Near(const Rect& a, const Rect& b) {
  auto close = [](float u, float v) { return std::abs(u - v) < 1e-3f; };
  if (close(a.x, b.x) && close(a.y, b.y) && close(a.w, b.w) && close(a.h, b.h)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << ::testing::PrintToString(a) << " is not " << ::testing::PrintToString(b);
}

class ListLayout : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = Canvas();
  }
  Node* Build(const std::string& json, Node* parent) {
    return engine.templates().Build(Json::parse(json), parent, "测试");
  }
  // A child's rectangle measured from its parent's top-left corner, y down: how a list reads.
  static Rect InParent(const Node* child) {
    Rect p = child->parent()->WorldRect();
    Rect c = child->WorldRect();
    return {c.x - p.x, p.Top() - c.Top(), c.w, c.h};
  }
  // The pool's reset of a new or reused object: corner offsets zero.
  static void ResetOffsets(Node* n) {
    n->rect.SetOffsetMin({0, 0});
    n->rect.SetOffsetMax({0, 0});
  }
  Node* canvas = nullptr;
};

// One list of four children, of which the third is inactive, laid out by each kind of group.
constexpr const char* kChildren = R"([
  {"name": "A", "size": [100, 40]},
  {"name": "B", "size": [200, 50], "components": [{"type": "LayoutElement", "preferred_height": 60}]},
  {"name": "C", "size": [50, 50], "active": false},
  {"name": "D", "anchors": "bottom-right", "pivot": [1, 0], "size": [300, 30]},
  {"name": "背景", "anchors": "stretch", "components": [{"type": "LayoutElement", "ignore_layout": true}]}
])";

TEST_F(ListLayout, GroupsPlaceActiveChildrenInHierarchyOrder) {
  struct Case {
    const char* group;
    std::vector<Rect> placed;  // A, B, D
    Vec2 preferred;
  };
  std::vector<Case> cases = {
      {R"({"type": "VerticalLayout", "spacing": 10, "padding": [5, 5, 20, 10]})",
       {{5, 20, 100, 40}, {5, 70, 200, 60}, {5, 140, 300, 30}},
       {310, 180}},
      {R"({"type": "VerticalLayout", "spacing": 10, "padding": [5, 5, 20, 10], "alignment": "top"})",
       {{200, 20, 100, 40}, {150, 70, 200, 60}, {100, 140, 300, 30}},
       {310, 180}},
      {R"({"type": "VerticalLayout", "expand": true, "padding": 10})",
       {{10, 10, 480, 40}, {10, 50, 480, 60}, {10, 110, 480, 30}},
       {500, 150}},
      // Rows 370 wide and 710 apart along a strip.
      {R"({"type": "HorizontalLayout", "spacing": 340})",
       {{0, 0, 370, 40}, {710, 0, 370, 60}, {1420, 0, 370, 30}},
       {2 * 710 + 370, 60}},
      {R"({"type": "GridLayout", "cell_size": [100, 80], "spacing": [10, 20], "columns": 2})",
       {{0, 0, 100, 80}, {110, 0, 100, 80}, {0, 100, 100, 80}},
       {210, 180}},
      // As many columns as fit 500: four.
      {R"({"type": "GridLayout", "cell_size": [100, 80], "spacing": [10, 20]})",
       {{0, 0, 100, 80}, {110, 0, 100, 80}, {220, 0, 100, 80}},
       {320, 80}},
  };
  for (const Case& c : cases) {
    Json desc =
        Json::parse(R"({"name": "Content", "anchors": "top-left", "pivot": [0, 1], "size": [500, 300]})");
    desc["components"] = Json::array({Json::parse(c.group)});
    desc["children"] = Json::parse(kChildren);
    std::string group = c.group;
    if (group.find("Horizontal") != std::string::npos) {
      // The strip reads its rows at 370 wide, whatever their templates said.
      for (auto& child : desc["children"]) {
        if (child.contains("size")) child["size"][0] = 370;
      }
    }
    Node* content = engine.templates().Build(desc, canvas);
    Frame();
    std::vector<Rect> placed;
    for (const char* name : {"A", "B", "D"}) placed.push_back(InParent(content->Find(name)));
    EXPECT_EQ(placed, c.placed) << c.group;
    EXPECT_EQ(content->GetComponent<LayoutGroup>()->PreferredSize(), c.preferred) << c.group;
    EXPECT_EQ(InParent(content->Find("背景")), (Rect{0, 0, 500, 300})) << "left where its anchors put it";
    EXPECT_EQ(content->Size(), (Vec2{500, 300})) << "no fitter: the content keeps its size";
    content->Destroy();
  }
}

TEST_F(ListLayout, NestedFittedRowsAndWrappedTextsAreRightOnTheFirstFrame) {
  Node* content = Build(R"({
    "name": "Content", "anchors": "top-left", "pivot": [0, 1], "size": [300, 0],
    "components": [{"type": "VerticalLayout", "spacing": 10, "expand": true}, "ContentSizeFitter"],
    "children": [
      {"name": "Row1", "size": [0, 0],
       "components": [{"type": "VerticalLayout", "spacing": 5, "expand": true}, "ContentSizeFitter"],
       "children": [
         {"name": "Text", "size": [0, 0], "text": {"text": "矿车远征矿车远征矿车远征矿车远征矿车远征矿车远征矿车远征矿车远征", "fit_height": true}},
         {"name": "Icon", "size": [40, 40]}
       ]},
      {"name": "Row2", "size": [100, 50]}
    ]})",
                        canvas);
  Frame();
  const Text* text = content->FindDescendant("Text")->GetComponent<Text>();
  float text_height = text->PreferredHeight();
  // The text wrapped at the row's width, given to the row and then to the text on this same frame.
  EXPECT_EQ(content->FindDescendant("Text")->Size().x, 300);
  EXPECT_GT(text_height, text->font_size * 1.5f) << "several lines at 300 wide";
  EXPECT_TRUE(Near(InParent(content->Find("Row1")), {0, 0, 300, text_height + 5 + 40}));
  EXPECT_TRUE(Near(InParent(content->Find("Row2")), {0, text_height + 45 + 10, 300, 50}));
  EXPECT_NEAR(content->Size().y, text_height + 45 + 10 + 50, 1e-3);
}

TEST_F(ListLayout, RowsResetByThePoolLandAtTheirTemplateSize) {
  engine.templates().Define("测试/行",
                            Json::parse(R"({"anchors": "center", "size": [600, 120], "image": {}})"));
  engine.templates().Define("测试/通栏",
                            Json::parse(R"({"anchors": "top-stretch", "size": [0, 90], "image": {}})"));
  Node* content = Build(R"({"name": "Content", "anchors": "top-left", "pivot": [0, 1], "size": [640, 0],
                            "components": [{"type": "VerticalLayout", "spacing": 8, "padding": [20, 20, 0, 0]},
                                           "ContentSizeFitter"]})",
                        canvas);
  std::vector<Node*> rows;
  for (const char* path : {"测试/行", "测试/通栏", "测试/行"}) {
    Node* row = engine.Instantiate(path);
    row->SetParent(content);
    ResetOffsets(row);
    EXPECT_EQ(row->Size().x * row->Size().y, 0);
    rows.push_back(row);
  }
  Frame();
  EXPECT_EQ(InParent(rows[0]), (Rect{20, 0, 600, 120}));
  EXPECT_EQ(InParent(rows[1]), (Rect{20, 128, 600, 90})) << "stretched in its template: fills the list";
  EXPECT_EQ(InParent(rows[2]), (Rect{20, 226, 600, 120}));
  EXPECT_EQ(content->Size().y, 346);

  // Reused: parked, reset again and put first.
  ResetOffsets(rows[2]);
  rows[2]->SetAsFirstSibling();
  Frame();
  EXPECT_EQ(InParent(rows[2]), (Rect{20, 0, 600, 120}));
  EXPECT_EQ(InParent(rows[0]), (Rect{20, 128, 600, 120}));
  EXPECT_FALSE(devlog::CapturedContains("0×0"));
}

TEST_F(ListLayout, ScrollLimitsFollowTheFittedContentOnTheSameFrame) {
  Node* view = Build(R"({
    "name": "Scroll View", "anchors": "bottom-left", "pivot": [0, 0], "size": [400, 300], "image": {},
    "scroll_view": {},
    "children": [{"name": "Viewport", "anchors": "stretch", "clip": true, "children": [
      {"name": "Content", "anchors": "top-stretch", "pivot": [0.5, 1], "size": [0, 0],
       "components": [{"type": "VerticalLayout", "spacing": 10}, "ContentSizeFitter"]}]}]})",
                     canvas);
  auto* scroll = view->GetComponent<ScrollView>();
  Node* content = view->Find("Viewport/Content");
  for (int i = 0; i < 10; ++i) Box(content, "row" + std::to_string(i), {0, 0, 400, 90});
  Frame();
  EXPECT_EQ(content->Size().y, 10 * 90 + 9 * 10);
  EXPECT_EQ(scroll->MaxOffset(), (Vec2{0, 990 - 300}));
  scroll->SetScrollOffset({0, 10000});
  EXPECT_EQ(scroll->ScrollOffset(), (Vec2{0, 690}));

  // Six rows go: the content shrinks to 390 and the offset comes back within it on that frame.
  for (int i = 0; i < 6; ++i) content->Child(i)->SetActive(false);
  Frame();
  EXPECT_EQ(content->Size().y, 390);
  EXPECT_EQ(scroll->ScrollOffset(), (Vec2{0, 90}));
  EXPECT_EQ(InParent(content->Find("row6")).y, 0);
}

TEST_F(ListLayout, ACollapsedRowOrWindowIsReportedOnceByName) {
  engine.templates().Define("测试/窗口", Json::parse(R"({"anchors": "center", "size": [400, 300]})"));
  engine.templates().Define("测试/点", Json::parse(R"({"anchors": "center", "size": [0, 0]})"));
  Node* content = Build(R"({"name": "Content", "size": [300, 300], "components": ["VerticalLayout"],
                            "children": [{"name": "空行", "size": [0, 0]}]})",
                        canvas);
  Node* window = engine.Instantiate("测试/窗口", canvas);
  ResetOffsets(window);
  engine.Instantiate("测试/点", canvas);  // made to be a point: a floating text's anchor
  Frames(3);
  auto count = [](const std::string& text) {
    int n = 0;
    for (const auto& line : devlog::Captured()) n += line.find(text) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("Canvas/Content/空行 is 0×0"), 1);
  EXPECT_EQ(count("Canvas/窗口 (template 测试/窗口) is 0×0"), 1);
  EXPECT_EQ(count("测试/点"), 0);
  EXPECT_NE(content, nullptr);
}

// The layout stage replays what its last walk of the tree found until the tree changes; every change
// that matters reaches the lists on the frame after it, however it was made.
TEST_F(ListLayout, ChangesOfTheTreeReachTheLayoutOnTheNextFrame) {
  Node* content = Build(R"({"name": "Content", "size": [300, 300], "components": ["VerticalLayout"],
                            "children": [{"name": "A", "size": [100, 40]}, {"name": "B", "size": [100, 50]},
                                         {"name": "C", "size": [100, 50], "active": false}]})",
                        canvas);
  Node* a = content->Find("A");
  Node* b = content->Find("B");
  Node* c = content->Find("C");
  Frame();
  EXPECT_TRUE(Near(InParent(b), {0, 40, 100, 50}));

  c->SetActive(true);
  Frame();
  EXPECT_TRUE(Near(InParent(c), {0, 90, 100, 50})) << "activated";

  a->AddComponent<LayoutElement>()->ignore_layout = true;
  Frame();
  EXPECT_TRUE(Near(InParent(b), {0, 0, 100, 50})) << "a layout element added";

  b->Destroy();
  Frame();
  EXPECT_TRUE(Near(InParent(c), {0, 0, 100, 50})) << "destroyed";

  Node* d = Build(R"({"name": "D", "size": [100, 30]})", content);
  Frame();
  EXPECT_TRUE(Near(InParent(d), {0, 50, 100, 30})) << "added";

  c->SetAsLastSibling();  // after D
  Frame();
  EXPECT_TRUE(Near(InParent(d), {0, 0, 100, 30})) << "reordered";

  // A node that was inactive when the layout last looked, given a fitted text later.
  Node* box = Box(canvas, "说明", {0, 0, 200, 0});
  box->SetActive(false);
  Frame();
  auto* text = box->AddComponent<Text>();
  text->text = "一行说明";
  text->fit_height = true;
  box->SetActive(true);
  Frame();
  EXPECT_GT(text->PreferredHeight(), 0);
  EXPECT_EQ(box->Size().y, text->PreferredHeight()) << "a text that fits its height, added later";
}

}  // namespace
