// Loading by path, the object pool and the scene loader.
#include "ui/resources.h"

#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace {

// Serves both as the template's path and as the key of its bucket in the pool.
constexpr const char* kKey = "测试/小部件";

class ResourcesTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The offset of 5 and the scale of 2 make a reset visible: an object from the pool is expected
    // back at 0 and 1, which a template with default values could not show.
    Define(kKey,
           R"({"name": "小部件", "anchors": "stretch", "offset_min": [5, 5], "scale": 2, "image": {}})");
  }
  static Mod_资源加载& Loader() { return Mod_单例模式<Mod_资源加载>::GetInstance(); }
  static Mod_缓存池& Pool() { return Mod_单例模式<Mod_缓存池>::GetInstance(); }

  // Takes an object from the pool and runs frames until it has arrived.
  Node* Take() {
    // An object waiting in the pool arrives within the call and costs no frame; a new load needs
    // at least one. The null owner ties the request to no node's life. After three frames without
    // an answer the result is null.
    Node* got = nullptr;
    Pool().GetObj(
        kKey, [&](Node* obj) { got = obj; }, nullptr);
    for (int i = 0; i < 3 && !got; ++i) Frame();
    return got;
  }
};

TEST_F(ResourcesTest, ALoadNowGivesANewInstanceEachTimeAndATextItself) {
  Node* a = Loader().Fun_同步加载(kKey);
  Node* b = Loader().Fun_同步加载(kKey);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), nullptr);

  Engine().templates().Define("Res/测试文字", Json("第一行\n第二行"));
  EXPECT_EQ(Loader().Fun_同步加载文本("Res/测试文字"), "第一行\n第二行");
  EXPECT_EQ(Loader().Fun_同步加载("测试/没有"), nullptr);
  EXPECT_TRUE(devlog::CapturedContains("template not found: 测试/没有"));
}

TEST_F(ResourcesTest, ALoadOverFramesNeverAnswersWithinTheCall) {
  std::vector<Node*> arrived;
  Loader().异步加载(kKey, [&](Node* obj) { arrived.push_back(obj); });
  Loader().异步加载("测试/没有", [&](Node* obj) { arrived.push_back(obj); });
  EXPECT_TRUE(arrived.empty());
  Frame();
  // One frame is enough for both requests, and the answers come in the order of asking.
  ASSERT_EQ(arrived.size(), 2u);
  ASSERT_NE(arrived[0], nullptr);
  EXPECT_EQ(arrived[0]->name(), "小部件");
  EXPECT_EQ(arrived[1], nullptr) << "a missing path answers with nothing";
}

TEST_F(ResourcesTest, AnEmptyBucketLoadsOnALaterFrameAndResetsTheNewObject) {
  Node* got = nullptr;
  Pool().GetObj(
      kKey, [&](Node* obj) { got = obj; }, nullptr);
  EXPECT_EQ(got, nullptr);
  Frame();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->name(), kKey) << "named after its key";
  EXPECT_EQ(got->rect.local_scale, (Vec2{1, 1}));
  EXPECT_EQ(got->rect.OffsetMin(), (Vec2{0, 0}));
  EXPECT_EQ(got->rect.OffsetMax(), (Vec2{0, 0}));
}

TEST_F(ResourcesTest, ObjectsComeBackOldestFirstAtOnceAndActive) {
  Node* a = Take();
  Node* b = Take();
  ASSERT_NE(a, b);
  // New objects are named after their key, whose slash would split the path looked up below; plain
  // names avoid that.
  a->set_name("甲");
  b->set_name("乙");
  Pool().PushObj(kKey, a);
  Pool().PushObj(kKey, b);
  EXPECT_FALSE(a->ActiveSelf());

  // Both wait under one node named after the first object ever pushed.
  Node* bucket = Engine().FindByPath("Pool/甲");
  ASSERT_NE(bucket, nullptr);
  EXPECT_EQ(a->parent(), bucket);
  EXPECT_EQ(b->parent(), bucket);

  std::vector<Node*> order;
  Pool().GetObj(
      kKey, [&](Node* obj) { order.push_back(obj); }, nullptr);
  Pool().GetObj(
      kKey, [&](Node* obj) { order.push_back(obj); }, nullptr);
  EXPECT_EQ(order, (std::vector<Node*>{a, b})) << "within the calls, no frame needed";
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(a->parent(), nullptr) << "the caller parents it";
}

TEST_F(ResourcesTest, AnObjectGivenBackTwiceIsHandedOutOnce) {
  Node* a = Take();
  Pool().PushObj(kKey, a);
  Pool().PushObj(kKey, a);
  // Were the second push counted, the bucket would hand out the same object again on the next
  // call.
  EXPECT_EQ(Take(), a);
  Node* next = Take();
  EXPECT_NE(next, a) << "the second one is a new load";
}

TEST_F(ResourcesTest, ASceneChangeTakesThePoolAndKeepsTheCanvas) {
  Node* canvas = Ui().canvas();
  Node* a = Take();
  Pool().PushObj(kKey, a);
  bool done = false;
  Mod_单例模式<Mod_场景>::GetInstance().LoadScene("Game", [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(Engine().FindRoot("Pool"), nullptr);
  EXPECT_EQ(Engine().FindRoot("Canvas"), canvas);

  // The pool forgets what went with the scene: a new object is loaded, and given back to a new root.
  Node* b = Take();
  // Not compared with the first object: that one went with the scene, and a new one may be given
  // the same address.
  ASSERT_NE(b, nullptr);
  Pool().PushObj(kKey, b);
  Node* root = Engine().FindRoot("Pool");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(b->parent()->parent(), root);
}

TEST_F(ResourcesTest, ASceneLoadOverFramesCallsBackLater) {
  bool done = false;
  auto& scenes = Mod_单例模式<Mod_场景>::GetInstance();
  scenes.LoadSceneAsyn("Game", [&] { done = true; });
  EXPECT_FALSE(done);
  EXPECT_LT(scenes.progress(), 1.0f);
  Frame();
  EXPECT_TRUE(done);
  EXPECT_EQ(scenes.progress(), 1.0f);
}

// ---------------------------------------------------------------- Owners and reuse

TEST_F(ResourcesTest, AReusedRowStartsCleanEachTime) {
  // Each use of the row starts a one-second tick; earlier uses must not keep theirs.
  int ticks = 0, stale = 0;
  // The first two uses go back to the pool with a tick, a tween and a timer still pending; only
  // the third keeps its row.
  for (int use = 0; use < 3; ++use) {
    Node* row = Take();
    ASSERT_NE(row, nullptr);
    row->GetComponent<Image>()->Every(1, [&] { ++ticks; });
    if (use == 2) break;
    // The row may come back with the label of an earlier use, so it is looked for before one is
    // added.
    Node* label = row->FindDescendant("label") ? row->FindDescendant("label") : row->AddChild("label");
    Engine().tweens().Scale(*row, 2.0f, 1.0).OnComplete([&] { ++stale; });
    Engine().loop().After(label, 0.5, [&] { ++stale; });
    Pool().PushObj(kKey, row);
  }
  // No frame passes between the uses once the first row has arrived, so three live ticks would
  // count 30 by now. The extra half second keeps the tenth tick clear of the limit.
  RunFor(10.5);
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(stale, 0);
}

TEST_F(ResourcesTest, AWindowThatClosesBeforeItsAnswersGetsNoneAndLeavesNothingBehind) {
  Engine().templates().Define("Res/测试文字", Json("一行"));
  Node* window = Ui().canvas()->AddChild("窗口");
  size_t nodes = Engine().NodeCount();
  int called = 0;
  Pool().GetObj(
      kKey, [&](Node*) { ++called; }, window);
  Loader().异步加载(
      kKey, [&](Node*) { ++called; }, window);
  Loader().异步加载文本(
      "Res/测试文字", [&](std::optional<std::string>) { ++called; }, window);
  // The node is freed only on a later frame, so its pointer can still be passed as an owner below.
  window->Destroy();
  // Asked after the close, within the same frame: refused at once.
  Pool().GetObj(
      kKey, [&](Node*) { ++called; }, window);
  Loader().异步加载(
      kKey, [&](Node*) { ++called; }, window);
  Frames(3);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(Engine().NodeCount(), nodes - 1) << "only the window went; no instance was made";
}

TEST_F(ResourcesTest, AWaitingObjectStaysInThePoolForAnOwnerThatHasGone) {
  Node* a = Take();
  Pool().PushObj(kKey, a);
  Node* window = Ui().canvas()->AddChild("窗口");
  window->Destroy();
  bool called = false;
  Pool().GetObj(
      kKey, [&](Node*) { called = true; }, window);
  // Refusing the dead owner must come before the object leaves its bucket, or it would be
  // activated and lost.
  EXPECT_FALSE(called);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(Take(), a) << "still the next one out";
}

// Gives its rows back to the pool when it goes, as a list window does.
struct RowList : Component {
  // Weak, because a row may be destroyed before the list is.
  std::vector<Weak<Node>> rows;
  void OnDestroy() override {
    for (auto& row : rows) {
      // Pushing moves the row from the dying window into its bucket, which is what keeps it from
      // being freed with its parent.
      if (row) Mod_单例模式<Mod_缓存池>::GetInstance().PushObj(kKey, row.get());
    }
  }
};

TEST_F(ResourcesTest, RowsGivenBackFromADestroyHookSurviveAndAreReused) {
  Node* window = Ui().canvas()->AddChild("窗口");
  auto* list = window->AddComponent<RowList>();
  Node* content = window->AddChild("Content");
  for (int i = 0; i < 2; ++i) {
    Node* row = Take();
    row->SetParent(content);
    list->rows.emplace_back(row);
  }
  Weak<Node> first = list->rows[0];
  Weak<Image> image = first->GetComponent<Image>();
  // Both rows lie under Content, so this destroy would take them too if the list's hook did not
  // give them back.
  window->Destroy();
  Frame();  // frees the window
  ASSERT_TRUE(first);
  ASSERT_TRUE(image);
  EXPECT_EQ(Take(), first.get());
  EXPECT_TRUE(first->ActiveInHierarchy());
  // The components must have come through usable as well, not left disabled by a destroy that had
  // already begun.
  EXPECT_TRUE(image->IsEnabled());
  EXPECT_NE(Take(), nullptr);
}

}  // namespace
