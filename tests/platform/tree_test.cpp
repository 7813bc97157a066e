// The object tree: paths and finding, active state, gathering controls, world rectangles, hit testing,
// life-cycle hooks and destruction.
#include <gtest/gtest.h>

#include "platform/dev_log.h"
#include "platform/engine_fixture.h"

namespace {

// ---------------------------------------------------------------- Paths and finding

TEST_F(EngineTest, PathsAndFindingByNamePathAndSuffix) {
  Node* canvas = Canvas();
  Node* mid = canvas->AddChild("Mid");
  Node* box = mid->AddChild("信息框");
  Node* close = box->AddChild("Button_关闭");
  Node* content =
      box->AddChild("具体内容")->AddChild("Scroll View")->AddChild("Viewport")->AddChild("Content");
  // A decoy whose path ends in the same last names but not in whole names.
  box->AddChild("Big Scroll View")->AddChild("Viewport")->AddChild("Content");

  // Path() and FindByPath() use the same form, starting with the root's own name. Find() starts
  // below the node it is called on, while FindBySuffix() may include that node's name, as
  // "信息框/..." does here.
  EXPECT_EQ(close->Path(), "Canvas/Mid/信息框/Button_关闭");
  EXPECT_EQ(engine.FindByPath("Canvas/Mid/信息框/Button_关闭"), close);
  EXPECT_EQ(engine.FindByPath("Canvas/Mid/没有"), nullptr);
  EXPECT_EQ(box->Find("具体内容/Scroll View/Viewport/Content"), content);
  EXPECT_EQ(box->FindBySuffix("信息框/具体内容/Scroll View/Viewport/Content"), content);
  // As plain text this is the end of two existing paths, but a suffix has to begin at a whole
  // name, and no node is called "View".
  EXPECT_EQ(box->FindBySuffix("View/Viewport/Content"), nullptr);
  EXPECT_EQ(canvas->FindBySuffix("Scroll View/Viewport/Content"), content);
}

TEST_F(EngineTest, FindDescendantTakesTheFirstInHierarchyOrderActiveOrNot) {
  Node* root = Canvas();
  Node* a = root->AddChild("A");
  // This "Text" lies one level deeper than the one under B, yet it wins because A's subtree comes
  // first. A search level by level would return the other.
  Node* deep = a->AddChild("A1")->AddChild("Text");
  root->AddChild("B")->AddChild("Text");
  a->SetActive(false);
  EXPECT_EQ(root->FindDescendant("Text"), deep);
}

// ---------------------------------------------------------------- Active state

TEST_F(EngineTest, ActiveStateIsInheritedAndHooksFollowTheFlips) {
  std::vector<std::string> log;
  Node* root = Canvas();
  Node* parent = root->AddChild("parent");
  Node* child = parent->AddChild("child");
  Node* off = parent->AddChild("off");
  off->SetActive(false);
  child->AddComponent<HookRecorder>(&log, "child");
  off->AddComponent<HookRecorder>(&log, "off");
  // Drops the entries from attaching the recorders, so what follows is caused by the switches
  // alone.
  log.clear();

  parent->SetActive(false);
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  // "off" gets no disable hook: it was inactive already, so switching its parent changes nothing
  // for it.
  EXPECT_EQ(log, (std::vector<std::string>{"child:disable"}));

  parent->SetActive(true);
  EXPECT_TRUE(child->ActiveInHierarchy());
  EXPECT_FALSE(off->ActiveInHierarchy());  // its own switch is still off
  EXPECT_EQ(log, (std::vector<std::string>{"child:disable", "child:enable"}));

  // Moving a node under an inactive parent disables it too.
  Node* hidden = root->AddChild("hidden");
  hidden->SetActive(false);
  child->SetParent(hidden);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_EQ(log.back(), "child:disable");
}

// ---------------------------------------------------------------- Gathering controls

TEST_F(EngineTest, GatheredControlsComeInHierarchyOrderWithoutInactiveOnes) {
  Node* panel = Canvas();
  auto button = [](Node* n) { return n->AddComponent<Button>(); };
  Node* first = panel->AddChild("first");
  button(first);
  Node* inner = first->AddChild("inner");
  button(inner);
  Node* hidden = panel->AddChild("hidden");
  button(hidden->AddChild("under_hidden"));
  hidden->SetActive(false);
  Node* last = panel->AddChild("last");
  button(last);
  // Added last but expected first, which shows that the order comes from the tree and not from
  // when a control was made.
  button(panel);  // on the panel itself, which comes first of all

  std::vector<std::string> names;
  for (Button* b : panel->GetComponentsInChildren<Button>()) names.push_back(b->node().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "first", "inner", "last"}));
  // Passing true takes in inactive nodes as well: the four above and the one under "hidden".
  EXPECT_EQ(panel->GetComponentsInChildren<Button>(true).size(), 5u);
}

// ---------------------------------------------------------------- World rectangles

struct RectCase {
  // Each case builds on a fresh canvas and returns the node to measure. `expected` is x, y, width
  // and height in canvas units, measured from the lower left corner with y going up.
  const char* what;
  std::function<Node*(Node* canvas)> build;
  Rect expected;
};

TEST_F(EngineTest, WorldRectanglesOfStretchedAndAnchoredNodes) {
  std::vector<RectCase> cases = {
      {"stretched canvas", [](Node* c) { return c; }, {0, 0, 720, 1280}},
      {"top bar across the top",
       [](Node* c) {
         // size_delta is added to the span between the anchors: 720 + 0 wide and 0 + 100 high. The
         // pivot at the top edge makes the bar hang down from y 1280, so it starts at 1180.
         Node* n = c->AddChild("bar");
         n->rect.anchor_min = {0, 1};
         n->rect.anchor_max = {1, 1};
         n->rect.pivot = {0.5f, 1};
         n->rect.size_delta = {0, 100};
         return n;
       },
       {0, 1180, 720, 100}},
      {"stretched with corner offsets",
       [](Node* c) {
         // The offsets move the corners away from the anchors, so the node is stretched first.
         // This leaves 720 - 10 - 30 = 680 by 1280 - 20 - 40 = 1220.
         Node* n = c->AddChild("inset");
         n->rect.Stretch();
         n->rect.SetOffsetMin({10, 20});
         n->rect.SetOffsetMax({-30, -40});
         return n;
       },
       {10, 20, 680, 1220}},
      {"centred and scaled by half",
       [](Node* c) {
         // Anchors and pivot default to the centre, so the scaled size of 100 by 50 lies around
         // (360, 640) and starts at (310, 615).
         Node* n = c->AddChild("half");
         n->rect.size_delta = {200, 100};
         n->rect.local_scale = {0.5f, 0.5f};
         return n;
       },
       {310, 615, 100, 50}},
      {"top-right corner of a moved, doubled parent",
       [](Node* c) {
         // The parent's centre moves to (460, 640) and its 400 units are doubled to 800, so its
         // top right corner is at (860, 1040). The child inherits the scale: 50 becomes 100, which
         // puts its lower left corner at (760, 940).
         Node* parent = c->AddChild("parent");
         parent->rect.size_delta = {400, 400};
         parent->rect.anchored_position = {100, 0};
         parent->rect.local_scale = {2, 2};
         Node* n = parent->AddChild("corner");
         n->rect.anchor_min = n->rect.anchor_max = n->rect.pivot = {1, 1};
         n->rect.size_delta = {50, 50};
         return n;
       },
       {760, 940, 100, 100}},
      {"stretched inside a fixed-size parent",
       [](Node* c) {
         Node* parent = Box(c, "fixed", {100, 200, 300, 150});
         Node* n = parent->AddChild("fill");
         n->rect.Stretch();
         n->rect.SetOffsetMin({5, 5});
         return n;
       },
       {105, 205, 295, 145}},
  };
  for (const auto& c : cases) {
    Node* canvas = Canvas();
    Node* n = c.build(canvas);
    EXPECT_EQ(n->WorldRect(), c.expected) << c.what;
    // Removes this case's canvas so that the next one starts without it.
    canvas->Destroy();
  }
}

TEST_F(EngineTest, MovingWithWorldPlacementKeepsWhereItIsOnTheCanvas) {
  Node* canvas = Canvas();
  Node* a = Box(canvas, "a", {50, 60, 200, 200});
  Node* b = Box(canvas, "b", {300, 400, 100, 100});
  b->rect.local_scale = {2, 2};
  Node* n = Box(a, "n", {10, 10, 40, 20});
  Rect before = n->WorldRect();

  n->SetParent(b, true);
  EXPECT_EQ(n->parent(), b);
  EXPECT_EQ(n->WorldRect(), before);
  // The new parent doubles its children, so a local scale of one half is needed to keep the node
  // 40 by 20 on the canvas.
  EXPECT_FLOAT_EQ(n->rect.local_scale.x, 0.5f);

  // Back under `a`, which is not scaled, the half that was worked out for `b` remains, so the node
  // now shows at half its size.
  n->SetParent(a);  // without: the layout values stay and the place changes
  EXPECT_EQ(n->rect.local_scale, (Vec2{0.5f, 0.5f}));
}

// ---------------------------------------------------------------- Hit testing

class HitTest : public EngineTest {
 protected:
  // Mid is added after Bot and therefore lies above it. `under` spans 100 to 300 both ways and
  // `over` 150 to 350, so (120, 120) meets just the first and (200, 200) meets both. The label
  // fills `over` completely, so any press on `over` also passes through a text.
  void SetUp() override {
    EngineTest::SetUp();
    canvas = Canvas();
    bot = canvas->AddChild("Bot");
    bot->rect.Stretch();
    mid = canvas->AddChild("Mid");
    mid->rect.Stretch();
    under = Box(bot, "under", {100, 100, 200, 200});
    under->AddComponent<Image>();
    under->AddComponent<Button>();
    over = Box(bot, "over", {150, 150, 200, 200});
    over->AddComponent<Image>();
    over->AddComponent<Button>();
    label = Box(over, "label", {0, 0, 200, 200});
    label->AddComponent<Text>();  // texts let presses through
  }
  Node* canvas = nullptr;
  Node* bot = nullptr;
  Node* mid = nullptr;
  Node* under = nullptr;
  Node* over = nullptr;
  Node* label = nullptr;
};

TEST_F(HitTest, TheTopmostNodeThatTakesPressesWins) {
  EXPECT_EQ(engine.HitTest({120, 120}), under);
  EXPECT_EQ(engine.HitTest({200, 200}), over);  // later sibling on top; its label takes nothing
  EXPECT_EQ(engine.HitTest({600, 1000}), nullptr);

  over->SetActive(false);
  EXPECT_EQ(engine.HitTest({200, 200}), under);
}

TEST_F(HitTest, AHigherLayerCoversAndAPlainNodeDoesNot) {
  Node* plain = Box(mid, "plain", {0, 0, 720, 1280});  // no image: presses pass through
  EXPECT_EQ(engine.HitTest({200, 200}), over);
  Node* cover = Box(mid, "cover", {0, 0, 720, 1280});
  cover->AddComponent<Image>();  // a raycast-blocking backdrop without any control
  EXPECT_EQ(engine.HitTest({200, 200}), cover);
  // Click returns the control that took the press, not the node that was hit. The backdrop has no
  // control, and the press is not passed on to the buttons below it.
  EXPECT_EQ(engine.input().Click({200, 200}), nullptr);  // the click lands on the backdrop, nowhere else
  cover->GetComponent<Image>()->raycast_target = false;
  EXPECT_EQ(engine.HitTest({200, 200}), over);
  (void)plain;
}

TEST_F(HitTest, ClippedChildrenTakePressesOnlyInsideTheirViewport) {
  Node* viewport = Box(mid, "viewport", {400, 400, 100, 100});
  viewport->clip_children = true;
  // In canvas units the row reaches from y 350 to 650, while the viewport spans 400 to 500. The
  // point at y 380 is inside the row but outside the viewport, so it hits nothing. The row has no
  // image: a button alone is enough to take presses.
  Node* row = Box(viewport, "row", {0, -50, 100, 300});  // sticks out below and above
  row->AddComponent<Button>();
  EXPECT_EQ(engine.HitTest({450, 450}), row);
  EXPECT_EQ(engine.HitTest({450, 380}), nullptr);
}

TEST_F(HitTest, PressingAButtonThroughTheHitTest) {
  int under_clicks = 0, over_clicks = 0;
  under->GetComponent<Button>()->AddListener([&] { ++under_clicks; });
  over->GetComponent<Button>()->AddListener([&] { ++over_clicks; });

  // ClickNode presses at the node's centre by way of the hit test, here (200, 200), so it can land
  // on another node. Compare the returned node before relying on the click.
  EXPECT_EQ(engine.input().ClickNode(*under), over);  // its centre lies under `over`
  EXPECT_EQ(engine.input().Click({110, 110}), under);
  EXPECT_EQ(under_clicks, 1);
  EXPECT_EQ(over_clicks, 1);

  // Hit testing ignores `interactable`, so the press still stops at this button. Neither counter
  // moves, which shows that a disabled button does not let the press through to the one below.
  over->GetComponent<Button>()->interactable = false;  // still covers, but does nothing
  engine.input().Click({200, 200});
  EXPECT_EQ(over_clicks, 1);
  EXPECT_EQ(under_clicks, 1);
}

// ---------------------------------------------------------------- Life cycle

TEST_F(EngineTest, HookOrderFromCreationToDestruction) {
  std::vector<std::string> log;
  Node* root = Canvas();
  Node* n = root->AddChild("n");
  n->AddComponent<HookRecorder>(&log, "a");
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));

  // The second frame adds nothing, since the first-frame hook runs once in a component's life.
  // Switching the node off and on later repeats the enable and disable hooks but not this one.
  Frame();  // the first frame after creation
  Frame();
  n->SetActive(false);
  n->SetActive(true);
  n->Destroy();
  n->Destroy();  // a second time does nothing
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "a:first", "a:disable", "a:enable",
                                           "a:disable", "a:destroy"}));
}

TEST_F(EngineTest, ATemplateCreatesEveryComponentBeforeEnablingAny) {
  std::vector<std::string> log;
  engine.templates().RegisterComponent("rec", [&] { return std::make_unique<HookRecorder>(&log, ""); });
  // Three components but two active nodes: three creations are expected, then two enables. Since
  // all creations come first, a component's enable hook can count on the rest of its template
  // being there.
  Json desc = Json::parse(R"({"name": "panel", "components": ["rec"], "children": [
      {"name": "a", "components": ["rec"]},
      {"name": "sleeping", "active": false, "components": ["rec"]}]})");
  Node* panel = engine.templates().Build(desc);
  // The search has to include inactive nodes, or "sleeping" would keep its empty tag and the
  // entries at the end could not be told apart.
  for (HookRecorder* r : panel->GetComponentsInChildren<HookRecorder>(true)) r->tag = r->node().name();
  // Tags are set after the build, so the creation entries have none; the order still shows.
  EXPECT_EQ(log, (std::vector<std::string>{":create", ":create", ":create", ":enable", ":enable"}));

  log.clear();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"panel:first", "a:first"}));
  log.clear();
  // "sleeping" is still off during this frame and logs nothing. The other two have had their first
  // frame and do not get another.
  Frame();
  panel->Find("sleeping")->SetActive(true);
  Frame();  // a component on an inactive node has its first frame once it is active
  EXPECT_EQ(log, (std::vector<std::string>{"sleeping:enable", "sleeping:first"}));
}

TEST_F(EngineTest, DestroyingRunsEachHookOnceAndTakesTheSubtreeOutAtOnce) {
  std::vector<std::string> log;
  Node* root = Canvas();
  Node* panel = root->AddChild("panel");
  Node* child = panel->AddChild("child");
  Node* sleeping = panel->AddChild("sleeping");
  panel->AddComponent<HookRecorder>(&log, "panel");
  child->AddComponent<HookRecorder>(&log, "child");
  sleeping->AddComponent<HookRecorder>(&log, "sleeping");
  sleeping->SetActive(false);
  log.clear();

  // A weak reference reads as empty as soon as its node is destroyed, although the node's memory
  // is kept until the next frame.
  Weak<Node> weak_child(child);
  panel->Destroy();
  // The child already went with its parent, so this call must add no hooks. The plain pointer may
  // still be used here just because no frame has run since.
  child->Destroy();
  // A node's own hooks run before those of its children, and siblings follow in order. "sleeping"
  // has no disable entry because it was switched off before.
  EXPECT_EQ(log, (std::vector<std::string>{"panel:disable", "panel:destroy", "child:disable", "child:destroy",
                                           "sleeping:destroy"}));
  EXPECT_EQ(root->ChildCount(), 0u);
  EXPECT_EQ(engine.FindByPath("Canvas/panel"), nullptr);
  EXPECT_FALSE(weak_child);
  Frame();  // frees them
}

// Starts, on its node and on itself, every kind of owned work, none of which may run after a destroy.
struct Busy : Component {
  // Still null while OnCreate runs, as the test sets it after AddComponent returns. That works
  // because none of the callbacks below runs within the call that starts it.
  int* ran = nullptr;
  Tween tween;
  void OnCreate() override {
    Every(0.1, [this] { ++*ran; });
    After(0.5, [this] { ++*ran; });
    EachFrame([this](double) { ++*ran; });
    engine().loop().After(&node(), 0.5, [this] { ++*ran; });
    tween = engine().tweens().Scale(node(), 2.0f, 1.0).OnComplete([this] { ++*ran; });
    engine().InstantiateAsync(
        "UI/测试窗口", [this](Node*) { ++*ran; }, this);
  }
};

TEST_F(EngineTest, DestroyCancelsOwnedTimersTweensAndLoadsWithoutCompletion) {
  int ran = 0;
  Node* root = Canvas();
  Node* n = root->AddChild("busy")->AddChild("inner");
  Busy* busy = n->AddComponent<Busy>();
  busy->ran = &ran;
  // The handle is copied out because the component holding it is destroyed below and freed by the
  // frames that follow.
  Tween tween = busy->tween;
  size_t pending_before = loop.PendingCount();
  ASSERT_GE(pending_before, 4u);

  n->parent()->Destroy();  // the owner goes with its parent
  // The four that go are the repeating timer, the two delayed calls and the per-frame call. One of
  // them is owned by the node and the others by the component, so both kinds of owner are covered.
  EXPECT_EQ(loop.PendingCount(), pending_before - 4);
  EXPECT_FALSE(tween.IsActive());
  // The per-frame callback alone would have counted on the first of these frames, had it survived.
  Frames(120);
  EXPECT_EQ(ran, 0);
  // A cancelled tween is neither active nor complete, so code waiting for completion must not take
  // "not active" to mean "finished".
  EXPECT_FALSE(tween.IsComplete());
}

TEST_F(EngineTest, DestroyingFromInsideCallbacksIsSafe) {
  Node* root = Canvas();
  Node* panel = Box(root, "panel", {0, 0, 720, 1280});
  Node* close = Box(panel, "close", {10, 10, 100, 100});
  close->AddComponent<Image>();
  int after_destroy = 0;
  auto* button = close->AddComponent<Button>();
  // This destroys the button while its own listeners are being called. The click has to finish
  // with the list it started on, which is why nodes are not freed at once.
  button->AddListener([&] { panel->Destroy(); });
  button->AddListener([&] { ++after_destroy; });  // later listeners of the same click still run

  EXPECT_EQ(engine.input().ClickNode(*close), close);
  EXPECT_EQ(after_destroy, 1);
  EXPECT_EQ(root->ChildCount(), 0u);
  EXPECT_EQ(engine.HitTest({50, 50}), nullptr);

  // A timer that destroys its own owner stops that owner's other timer due in the same frame.
  Node* owner = root->AddChild("owner");
  int second = 0;
  // Both timers fall due together and run in the order they were added. The first destroys the
  // owner, so the second has to be checked again just before it would run, not merely when the due
  // timers are gathered.
  loop.After(owner, 0.01, [&] { owner->Destroy(); });
  loop.After(owner, 0.01, [&] { ++second; });
  // A tween whose update destroys its own node.
  Node* mover = root->AddChild("mover");
  bool completed = false;
  // The node goes during the tween's first update. The tween must then stop without touching the
  // node again and without reporting completion.
  engine.tweens().Scale(*mover, 3.0f, 1.0).OnUpdate([&] { mover->Destroy(); }).OnComplete([&] {
    completed = true;
  });
  Frames(90);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(completed);
  EXPECT_EQ(root->ChildCount(), 0u);
}

TEST_F(EngineTest, AHookThatDestroysItsParentDuringADestroyRunsNoHookTwice) {
  std::vector<std::string> log;
  struct Chain : HookRecorder {
    using HookRecorder::HookRecorder;
    // Logs first and destroys the parent second, so the child's entry comes before the parent's.
    // Destroying the parent leads back to this child, whose destruction is still under way and
    // must not start again.
    void OnDestroy() override {
      HookRecorder::OnDestroy();
      node().parent()->Destroy();
    }
  };
  Node* root = Canvas();
  Node* parent = root->AddChild("parent");
  parent->AddComponent<HookRecorder>(&log, "parent");
  parent->AddChild("child")->AddComponent<Chain>(&log, "child");
  log.clear();
  parent->Find("child")->Destroy();
  EXPECT_EQ(log,
            (std::vector<std::string>{"child:disable", "child:destroy", "parent:disable", "parent:destroy"}));
  EXPECT_EQ(root->ChildCount(), 0u);
  // Runs one more frame so that freeing the nodes after the nested destroys is exercised too.
  Frame();
}

TEST_F(EngineTest, ASceneChangeKeepsOnlyTheRootsMarkedToStay) {
  Node* canvas = Canvas();
  canvas->keep_across_scenes = true;
  // This root is left unmarked, so it goes with the scene; staying has to be asked for.
  engine.CreateRoot("Pool");
  engine.DestroySceneRoots();
  ASSERT_EQ(engine.Roots().size(), 1u);
  EXPECT_EQ(engine.Roots()[0], canvas);
}

}  // namespace
