// The recycling list: the content's height, where rows sit, rows recycled as the view scrolls, and
// rows that arrive after their cell has scrolled out of view.
#include "ui/endless_list.h"

#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace {

class 测试行 : public Component, public Mod_列表方法<std::string> {
 public:
  std::string shown;
  int refreshed = 0;
  void Fun_初始化(const std::string& info) override { shown = info; }
  void Fun_刷新() override { ++refreshed; }
};

constexpr const char* kRow = "测试/行";

class EndlessListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Engine().templates().RegisterComponent<测试行>("测试行");
    Define(kRow, R"({"anchors": "top-left", "pivot": [0, 1], "size": [10, 10], "components": ["测试行"]})");
    // A view 200 wide and 120 high whose content starts as high as the view.
    Define("测试/列表", R"({
      "name": "列表", "anchors": "center", "size": [200, 120], "scroll_view": {},
      "children": [{ "name": "Viewport", "anchors": "stretch", "clip": true, "children": [
        { "name": "Content", "anchors": "top-stretch", "pivot": [0.5, 1], "size": [0, 120] }]}]
    })");
    view = Engine().Instantiate("测试/列表", Layer(枚举_UI层级::Mid));
    content = view->Find("Viewport/Content");
  }

  void SetUpList(int count, int w, int h, int col) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back("第" + std::to_string(i) + "项");
    list.InitItemResName(kRow);
    list.InitContentAndSVH(content);
    list.InitItemSizeAndCol(w, h, col);
    list.InitInfos(items);
  }
  void ScrollTo(float y) {
    view->GetComponent<ScrollView>()->SetScrollOffset({0, y});
    list.CheckShowOrHide();
  }
  // Item shown → its row, for the rows under the content.
  std::map<std::string, Node*> Rows() const {
    std::map<std::string, Node*> rows;
    for (Node* row : ActiveChildren(content)) rows[row->GetComponent<测试行>()->shown] = row;
    return rows;
  }
  std::vector<int> Shown() const {
    std::vector<int> indexes;
    for (auto& [i, obj] : list.nowShowItems) indexes.push_back(i);
    return indexes;
  }

  Node* view = nullptr;
  Node* content = nullptr;
  Mod_无限列表<std::string, 测试行> list;
};

TEST_F(EndlessListTest, FiveItemsInTwoColumnsMakeThreeRowsOfCells) {
  SetUpList(5, 100, 50, 2);
  EXPECT_EQ(list.viewPortH, 120);
  EXPECT_TRUE(devlog::CapturedContains("高120"));
  EXPECT_EQ(content->Size().y, 150.0f) << "the last, half-filled row is inside";
  EXPECT_EQ(content->Size().x, 200.0f);

  list.CheckShowOrHide();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(Rows().empty()) << "rows arrive on a later frame";
  Frame();
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows["第1项"]->rect.anchored_position, (Vec2{100, 0}));
  EXPECT_EQ(rows["第4项"]->rect.anchored_position, (Vec2{0, -100}));
  EXPECT_EQ(rows["第4项"]->Size(), (Vec2{100, 50}));
  // Placed from the content's top-left corner.
  Rect top = content->WorldRect();
  EXPECT_EQ(rows["第4项"]->WorldRect(), (Rect{top.Left(), top.Top() - 150, 100, 50}));
}

TEST_F(EndlessListTest, ScrollingByOneRowRecyclesTheRowsThatLeaveTheView) {
  SetUpList(20, 100, 50, 2);
  list.CheckShowOrHide();
  Frame();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  auto before = Rows();
  Node* firstRow = before["第0项"];
  Node* secondRow = before["第1项"];

  ScrollTo(50);
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  // The two rows that left at the top went to the pool and came straight back for the new bottom row.
  auto after = Rows();
  ASSERT_EQ(after.size(), 6u) << "no frame needed";
  EXPECT_EQ(after.count("第0项"), 0u);
  EXPECT_EQ(after["第6项"], firstRow);
  EXPECT_EQ(after["第7项"], secondRow);
  EXPECT_EQ(after["第7项"]->rect.anchored_position, (Vec2{100, -150}));

  // Back up: the same two rows show the first cells again, where they were.
  ScrollTo(0);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  auto again = Rows();
  ASSERT_EQ(again.size(), 6u);
  EXPECT_EQ(again["第0项"], firstRow);
  EXPECT_EQ(again["第1项"], secondRow);
  EXPECT_EQ(again["第1项"]->rect.anchored_position, (Vec2{100, 0}));
  Frame();
  EXPECT_EQ(ActiveChildren(content).size(), 6u);
}

TEST_F(EndlessListTest, ARowThatArrivesAfterItsCellScrolledOutGoesBackUnseen) {
  SetUpList(40, 100, 50, 2);
  list.CheckShowOrHide();
  ScrollTo(500);  // before any row has arrived
  EXPECT_EQ(Shown(), (std::vector<int>{20, 21, 22, 23, 24, 25}));
  Frame();
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows.begin()->first, "第20项");
  Node* pool = Engine().FindRoot("Pool");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Child(0)->ChildCount(), 6u) << "the rows for cells 0 to 5 wait in the pool";
}

TEST_F(EndlessListTest, ACellShownAgainWhileItsFirstRowLoadsEndsWithOneRow) {
  SetUpList(40, 100, 50, 2);
  list.CheckShowOrHide();
  ScrollTo(500);
  ScrollTo(0);  // cells 0 to 5 asked for twice before anything arrived
  Frame();
  auto rows = Rows();
  EXPECT_EQ(rows.size(), 6u);
  EXPECT_EQ(ActiveChildren(content).size(), 6u) << "no second row over a cell";
}

TEST_F(EndlessListTest, RefreshingRedrawsTheRowsThatHaveArrived) {
  SetUpList(20, 100, 50, 2);
  list.CheckShowOrHide();
  list.Fun_刷新可见格子();  // every row still loading: nothing to redraw yet
  Frame();
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 6u);
  for (auto& [item, row] : rows) EXPECT_EQ(row->GetComponent<测试行>()->refreshed, 0) << item;
  list.Fun_刷新可见格子();
  for (auto& [item, row] : rows) EXPECT_EQ(row->GetComponent<测试行>()->refreshed, 1) << item;
}

}  // namespace
