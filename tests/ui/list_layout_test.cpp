// Rows from the object pool under a laid-out list, as the management windows build them: asked for,
// parented under the list's content and reset, they land in order at their template's size on the
// frame they arrive, and again when they come back from the pool.
#include <gtest/gtest.h>

#include "platform/tree/layout_groups.h"
#include "ui/mod_methods.h"
#include "ui/resources.h"
#include "ui/ui_fixture.h"

namespace {

constexpr const char* kRow = "测试/列表行";

class PooledListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Define(kRow, R"({"anchors": "center", "size": [560, 100], "style": "行",
                     "children": [{"name": "Text_名称", "anchors": "stretch", "text": {"text": "行"}}]})");
    Define("测试/列表窗口", R"({"anchors": "stretch", "children": [
             {"template": "常用/控件/滚动列表", "size": [600, 250]}]})");
    window = Engine().Instantiate("测试/列表窗口");
    content = window->Find("Scroll View/Viewport/Content");
  }
  static Mod_缓存池& Pool() { return Mod_单例模式<Mod_缓存池>::GetInstance(); }

  // What a window does for each row: ask the pool, place the row under the content, reset it.
  void AskForRows(int count) {
    for (int i = 0; i < count; ++i) {
      Pool().GetObj(
          kRow,
          [this](Node* row) {
            row->SetParent(content);
            Mod_方法::Fun_UI缩放初始化(*row);
            rows.push_back(row);
          },
          content);
    }
  }
  // Each row's top-left corner in the content (y down) and its size.
  std::vector<Rect> Placed() const {
    std::vector<Rect> out;
    Rect c = content->WorldRect();
    for (const Node* row : rows) {
      Rect r = row->WorldRect();
      out.push_back({r.x - c.x, c.Top() - r.Top(), r.w, r.h});
    }
    return out;
  }

  Node* window = nullptr;
  Node* content = nullptr;
  std::vector<Node*> rows;
};

TEST_F(PooledListTest, NewAndReusedRowsLandInOrderAtTheirTemplateSize) {
  ASSERT_NE(content, nullptr);
  // Padding 8 above and below, 12 between rows, rows centred in the 576 of the viewport.
  const std::vector<Rect> expected = {{8, 8, 560, 100}, {8, 120, 560, 100}, {8, 232, 560, 100}};
  auto* scroll = window->Find("Scroll View")->GetComponent<ScrollView>();

  AskForRows(3);
  EXPECT_TRUE(rows.empty());  // new rows are loaded on a later frame
  Frame();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Placed(), expected);
  EXPECT_EQ(content->Size().y, 8 + 3 * 100 + 2 * 12 + 8);
  EXPECT_EQ(scroll->MaxOffset().y, content->Size().y - (250 - 24));

  // Back to the pool and out again, reset once more: the same places.
  for (Node* row : rows) Pool().PushObj(kRow, row);
  rows.clear();
  Frame();
  EXPECT_EQ(content->Size().y, 16) << "an empty list keeps only its padding";
  EXPECT_EQ(scroll->ScrollOffset().y, 0);
  AskForRows(3);
  ASSERT_EQ(rows.size(), 3u);  // reused within the call
  Frame();
  EXPECT_EQ(Placed(), expected);
  EXPECT_FALSE(devlog::CapturedContains("0×0"));
}

}  // namespace
