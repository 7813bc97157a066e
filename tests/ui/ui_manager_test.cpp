// The UI manager: the canvas and its layers, panels opened by name on later frames, the table of open
// panels, and what goes wrong with missing templates and classes.
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace {

// Writes down its ShowMe calls beside the callbacks, so the order of the two can be read.
class 记录窗口 : public Mod_ui基类 {
 public:
  // Null until a test's callback sets it, so a ShowMe that ran before the callback would leave no
  // entry and the order checks would fail.
  std::vector<std::string>* log = nullptr;
  void ShowMe() override {
    if (log) log->push_back("ShowMe");
    Mod_ui基类::ShowMe();
  }
};

// Shares only the base class with the recording window, so asking for one where the other sits
// must fail.
class 别的窗口 : public Mod_ui基类 {};

// Windows that name their own templates, and the layer of one of them.
class 顶层窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = "测试/顶层窗口";
  static constexpr 枚举_UI层级 kLayer = 枚举_UI层级::Top;
};
// Has no kLayer, so opening it by class has to fall back to Mid.
class 中层窗口 : public Mod_ui基类 {
 public:
  static constexpr const char* kPath = "测试/中层窗口";
};

constexpr const char* kWindow = "测试/窗口";

class UiManagerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The string is the name a template's components list uses, so it must match the JSON below
    // exactly.
    Engine().templates().RegisterComponent<记录窗口>("记录窗口");
    Engine().templates().RegisterComponent<别的窗口>("别的窗口");
    Engine().templates().RegisterComponent<顶层窗口>("顶层窗口");
    Engine().templates().RegisterComponent<中层窗口>("中层窗口");
    // Placed and scaled oddly on purpose: a panel must end up filling its layer.
    Define("UI/测试/窗口", R"({
      "anchors": "stretch", "offset_min": [30, 40], "offset_max": [-50, -60], "scale": 0.5,
      "components": ["记录窗口"],
      "children": [{ "name": "Text_标题", "text": { "text": "窗口" } }]
    })");
    // The animation flag makes hiding take time: the panel shrinks before it is destroyed, which
    // gives tests a span where old and new objects coexist.
    Define("UI/测试/动画窗口",
           R"({"style": "全屏", "components": [{"type": "记录窗口", "是否开启动画": true}]})");
    // This template carries the wrong class and the next one carries none; both load, yet neither
    // can serve as a recording window.
    Define("UI/测试/别的", R"({"style": "全屏", "components": ["别的窗口"]})");
    Define("UI/测试/无类", R"({"style": "全屏", "image": {}})");
    Define("UI/测试/顶层窗口", R"({"style": "全屏", "components": ["顶层窗口"]})");
    Define("UI/测试/中层窗口", R"({"style": "全屏", "components": ["中层窗口"]})");
  }

  // A button of the bottom bar, 100 × 60 with its lower left corner at `at`.
  static Node* BarButton(const char* name, Vec2 at, std::function<void()> press) {
    Node* b = Layer(枚举_UI层级::Bot)->AddChild(name);
    b->rect.anchor_min = b->rect.anchor_max = {0, 0};
    b->rect.anchored_position = at;
    b->rect.size_delta = {100, 60};
    b->AddComponent<Image>();
    b->AddComponent<Button>()->AddListener(std::move(press));
    return b;
  }

  // Opens a panel whose callback and ShowMe calls go to log.
  void Open(const std::string& name, 枚举_UI层级 layer, const std::string& tag) {
    // Setting the panel's log before adding the tag means a new panel records the tag first and
    // its ShowMe after it.
    Ui().ShowPanel<记录窗口>(name, layer, [this, tag](记录窗口* w) {
      w->log = &log;
      log.push_back(tag);
    });
  }

  // Shared by all panels a test opens, so tests that check a later stage by itself clear it first.
  std::vector<std::string> log;
};

TEST_F(UiManagerTest, TheCanvasHasFiveLayersInDrawingOrderAndNothingElse) {
  // Each number is both the enum value and the expected sibling index, so reordering either the
  // enum or the canvas breaks the test.
  const std::vector<std::pair<int, const char*>> layers = {
      {0, "Bot"}, {1, "Mid"}, {2, "Top"}, {3, "System"}, {4, "toast"}};
  Node* canvas = Ui().canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->keep_across_scenes);
  for (auto [value, name] : layers) {
    Node* layer = Ui().GetLayerFather(static_cast<枚举_UI层级>(value));
    ASSERT_NE(layer, nullptr) << name;
    EXPECT_EQ(layer->name(), name);
    EXPECT_EQ(layer->parent(), canvas);
    EXPECT_EQ(layer->SiblingIndex(), static_cast<size_t>(value)) << "later layers lie on top";
  }
  // One past the last layer and one before the first: both give null.
  EXPECT_EQ(Ui().GetLayerFather(static_cast<枚举_UI层级>(5)), nullptr);
  EXPECT_EQ(Ui().GetLayerFather(static_cast<枚举_UI层级>(-1)), nullptr);
}

TEST_F(UiManagerTest, ANewPanelArrivesLaterAndHearsItsCallbackBeforeShowMe) {
  // Starts true, so finding it false afterwards proves that the callback ran and looked.
  bool registeredDuringCallback = true;
  std::string titleDuringCallback;
  Ui().ShowPanel<记录窗口>(kWindow, 枚举_UI层级::Mid, [&](记录窗口* w) {
    w->log = &log;
    log.push_back("callback");
    // The panel enters the table only after its callback, so this lookup fails and logs the
    // message checked below.
    registeredDuringCallback = Ui().GetPanel<记录窗口>(kWindow) != nullptr;
    // The creation hook has run: controls can be filled in here.
    if (auto* title = w->Fun_Get控件<Text>("Text_标题")) titleDuringCallback = title->text;
  });
  EXPECT_FALSE(Ui().IsOpen(kWindow)) << "ShowPanel returns before the panel exists";
  EXPECT_EQ(Layer(枚举_UI层级::Mid)->ChildCount(), 0u);

  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "ShowMe"}));
  EXPECT_FALSE(registeredDuringCallback);
  EXPECT_TRUE(devlog::CapturedContains("没有得到面板测试/窗口"));
  EXPECT_EQ(titleDuringCallback, "窗口");
  auto* panel = Ui().GetPanel<记录窗口>(kWindow);
  ASSERT_NE(panel, nullptr);

  // It fills its layer, whatever its template said.
  Node& node = panel->node();
  EXPECT_EQ(node.parent(), Layer(枚举_UI层级::Mid));
  EXPECT_EQ(node.rect.local_scale, (Vec2{1, 1}));
  EXPECT_EQ(node.WorldRect(), Layer(枚举_UI层级::Mid)->WorldRect());

  // Shown again while open: ShowMe first, then the callback, and no second object.
  Ui().ShowPanel<记录窗口>(kWindow, 枚举_UI层级::Top, [&](记录窗口*) { log.push_back("again"); });
  // No frame has run since the call: a panel that is already open is shown at once.
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "ShowMe", "ShowMe", "again"}));
  EXPECT_EQ(node.parent(), Layer(枚举_UI层级::Mid)) << "the layer of a second show is ignored";
  Frame();
  EXPECT_EQ(Layer(枚举_UI层级::Mid)->ChildCount(), 1u);
  EXPECT_EQ(Layer(枚举_UI层级::Top)->ChildCount(), 0u);
}

TEST_F(UiManagerTest, ASecondShowWhileTheFirstIsLoadingMakesNoSecondObject) {
  Open(kWindow, 枚举_UI层级::Mid, "first");
  Open(kWindow, 枚举_UI层级::Mid, "second");
  // The second frame gives a stray second load time to show itself.
  Frames(2);
  EXPECT_EQ(Layer(枚举_UI层级::Mid)->ChildCount(), 1u);
  // The first request creates the panel, callback before ShowMe. The second then finds it open and
  // takes the reverse order, ShowMe before callback.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "ShowMe", "ShowMe", "second"}));
  EXPECT_TRUE(Ui().IsOpen(kWindow));
}

TEST_F(UiManagerTest, HideThenShowOfAShrinkingPanelRegistersTheNewObject) {
  const std::string name = "测试/动画窗口";
  Open(name, 枚举_UI层级::Mid, "open");
  Frame();
  // Lets the opening animation finish, so a scale below 1 later can only come from shrinking.
  RunFor(0.3);  // popped in
  // A weak reference, because the node is destroyed during the test and its end has to be
  // observable.
  Weak<Node> old(&Ui().GetPanel<记录窗口>(name)->node());
  EXPECT_EQ(old->rect.local_scale, (Vec2{1, 1}));

  Ui().HidePanel(name);
  EXPECT_FALSE(Ui().IsOpen(name)) << "forgotten at once, while it shrinks";
  Open(name, 枚举_UI层级::Mid, "reopen");
  // One frame is enough to load the new object but too short for the old one to finish shrinking.
  Frame();
  auto* fresh = Ui().GetPanel<记录窗口>(name);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(&fresh->node(), old.get());
  ASSERT_TRUE(old) << "still shrinking";
  EXPECT_LT(old->rect.local_scale.x, 1.0f);

  // The old panel's shrink ends in this span. Its end must not remove the entry, which now belongs
  // to the new panel under the same name.
  RunFor(0.25);
  EXPECT_FALSE(old);
  EXPECT_EQ(Ui().GetPanel<记录窗口>(name), fresh);
  EXPECT_EQ(Layer(枚举_UI层级::Mid)->ChildCount(), 1u);
}

TEST_F(UiManagerTest, APanelOpenedOnTopLandsUnderTop) {
  Open(kWindow, 枚举_UI层级::Top, "top");
  Frame();
  ASSERT_TRUE(Ui().IsOpen(kWindow));
  // The object is named after the last part of the panel name: 测试/窗口 becomes 窗口.
  EXPECT_EQ(Ui().GetPanel<记录窗口>(kWindow)->node().Path(), "Canvas/Top/窗口");
}

TEST_F(UiManagerTest, ATemplateThatIsMissingOrLacksTheClassRegistersNothing) {
  // Pairs a panel name with the message its failure must log; a missing template and a missing
  // class are reported differently.
  struct Case {
    const char* name;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"测试/没有", "测试/没有报错"},
      {"测试/别的", "ShowPanel 没有读取到脚本 -- 测试/别的"},
      {"测试/无类", "ShowPanel 没有读取到脚本 -- 测试/无类"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps an entry from an earlier case from being blamed on this one.
    log.clear();
    Open(c.name, 枚举_UI层级::Mid, "callback");
    Frame();
    EXPECT_TRUE(devlog::CapturedContains(c.logged));
    EXPECT_TRUE(log.empty()) << "no callback for a panel of another class";
    EXPECT_FALSE(Ui().IsOpen(c.name));
    EXPECT_EQ(Layer(枚举_UI层级::Mid)->ChildCount(), 0u) << "nothing left behind";
  }
}

TEST_F(UiManagerTest, LookingUpOrHidingAPanelThatIsNotOpen) {
  Ui().HidePanel(kWindow);  // nothing to do
  EXPECT_EQ(Ui().GetPanel<记录窗口>(kWindow), nullptr);
  EXPECT_TRUE(devlog::CapturedContains("没有得到面板测试/窗口"));

  Open(kWindow, 枚举_UI层级::Mid, "open");
  Frame();
  EXPECT_EQ(Ui().GetPanel<别的窗口>(kWindow), nullptr) << "open, but of another class";
  // The lookup accepts a base class of the panel, not just its exact class.
  EXPECT_NE(Ui().GetPanel<Mod_ui基类>(kWindow), nullptr);
}

TEST_F(UiManagerTest, APanelThatWentAnotherWayIsLoadedAfreshNextTime) {
  Open(kWindow, 枚举_UI层级::Mid, "open");
  Frame();
  Ui().GetPanel<记录窗口>(kWindow)->HideMe();  // closed itself, without the manager
  // The table was not told of the closing, so being open depends on the panel still being alive,
  // not just on having been registered.
  EXPECT_FALSE(Ui().IsOpen(kWindow));
  // Drops the first opening's entries, so anything logged from here belongs to the second request.
  log.clear();
  Open(kWindow, 枚举_UI层级::Mid, "again");
  EXPECT_TRUE(log.empty()) << "no ShowMe on the dead panel";
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"again", "ShowMe"}));
}

TEST_F(UiManagerTest, CustomEventsAreAddedBesideEachOther) {
  Node* target = Layer(枚举_UI层级::Mid)->AddChild("Image_目标");
  target->rect.Stretch();
  auto* image = target->AddComponent<Image>();
  int downs = 0;
  // The handlers add 1 and 10, so the total tells them apart: 11 means each ran once, while 1 or
  // 10 would mean one had replaced the other.
  Mod_ui管理器::Fun_自定义事件(*image, PointerKind::Down, [&](const PointerEvent&) { downs += 1; });
  Mod_ui管理器::Fun_自定义事件(*image, PointerKind::Down, [&](const PointerEvent&) { downs += 10; });
  ASSERT_NE(target->GetComponent<EventTrigger>(), nullptr);
  // Both handlers share a single trigger component instead of adding one each.
  EXPECT_EQ(target->GetComponentsInChildren<EventTrigger>().size(), 1u);
  Click(target);
  EXPECT_EQ(downs, 11);
}

TEST_F(UiManagerTest, HidingAPanelWhileItLoadsCancelsTheLoad) {
  Open(kWindow, 枚举_UI层级::Mid, "first");
  Open(kWindow, 枚举_UI层级::Mid, "second");
  // One hide cancels both requests, the one that started the load and the one that joined it.
  Ui().HidePanel(kWindow);
  Frames(2);
  EXPECT_TRUE(log.empty()) << "no callback";
  EXPECT_FALSE(Ui().IsOpen(kWindow));
  EXPECT_EQ(Layer(枚举_UI层级::Mid)->ChildCount(), 0u);
  // Looks outside the layers too, in case an object was made but never attached to the canvas.
  EXPECT_EQ(Engine().FindRoot("窗口"), nullptr) << "no object at all";

  // The next request loads it afresh.
  Open(kWindow, 枚举_UI层级::Mid, "again");
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"again", "ShowMe"}));
  EXPECT_TRUE(Ui().IsOpen(kWindow));
  EXPECT_EQ(Layer(枚举_UI层级::Mid)->ChildCount(), 1u);
}

TEST_F(UiManagerTest, ACallbackWhoseOwnerHasGoneIsDroppedAndThePanelOpensAllTheSame) {
  struct Asker : Component {};
  // These callbacks never set the panel's log, so the list holds tags only and no ShowMe entries.
  auto ask = [&](const std::string& tag, Component* owner) {
    Ui().ShowPanel<记录窗口>(
        kWindow, 枚举_UI层级::Mid, [this, tag](记录窗口*) { log.push_back(tag); }, owner);
  };
  Node* askers = Engine().CreateRoot("请求者");
  auto* gone = askers->AddChild("走了")->AddComponent<Asker>();
  auto* stays = askers->AddChild("还在")->AddComponent<Asker>();

  ask("gone", gone);
  ask("stays", stays);
  // Destroyed between the request and the load, so the owner has to be checked when the callback
  // is due, not just when it is handed over.
  gone->node().Destroy();
  Frame();
  EXPECT_EQ(log, std::vector<std::string>{"stays"});
  EXPECT_TRUE(Ui().IsOpen(kWindow));

  // The same for a panel that is open already, and for an owner destroyed before it asked.
  stays->Destroy();
  ask("open, owner gone", stays);
  // A null owner means there is nothing to outlive, so this callback runs while the one before it
  // is dropped.
  ask("no owner", nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"stays", "no owner"}));
}

TEST_F(UiManagerTest, AWindowClassOpensAndClosesByItsOwnPathAndLayer) {
  // Path and layer both come from the class's own constants.
  Ui().ShowPanel<顶层窗口>();
  Ui().ShowPanel<中层窗口>();
  Frame();
  ASSERT_NE(Ui().GetPanel<顶层窗口>(), nullptr);
  ASSERT_NE(Ui().GetPanel<中层窗口>(), nullptr);
  EXPECT_EQ(Ui().GetPanel<顶层窗口>()->node().parent(), Layer(枚举_UI层级::Top));
  EXPECT_EQ(Ui().GetPanel<中层窗口>()->node().parent(), Layer(枚举_UI层级::Mid)) << "Mid without a kLayer";
  EXPECT_TRUE(Ui().IsOpen("测试/顶层窗口"));

  // Finds the panel by the class's kPath, so the other window stays open.
  Ui().HidePanel<顶层窗口>();
  EXPECT_FALSE(Ui().IsOpen("测试/顶层窗口"));
  EXPECT_TRUE(Ui().IsOpen("测试/中层窗口"));
}

TEST_F(UiManagerTest, APanelClosesItselfByTheNameTheManagerOpenedItWith) {
  Open(kWindow, 枚举_UI层级::Mid, "open");
  Frame();
  auto* panel = Ui().GetPanel<记录窗口>(kWindow);
  ASSERT_NE(panel, nullptr);
  // The full name given to ShowPanel, not the node's shorter name 窗口; closing through the manager
  // needs this one.
  EXPECT_EQ(panel->panel_name(), kWindow);
  panel->Close();
  EXPECT_FALSE(Ui().IsOpen(kWindow));
  // This template has no closing animation, so the node is gone without running a frame.
  EXPECT_TRUE(panel->node().IsDestroyed());

  // Made without the manager, it just hides itself.
  Node* direct = Engine().Instantiate("UI/测试/窗口", Layer(枚举_UI层级::Mid));
  ASSERT_NE(direct, nullptr);
  // Only the manager gives a panel its name, so one instantiated directly has an empty name and no
  // table entry to remove.
  EXPECT_EQ(direct->GetComponent<记录窗口>()->panel_name(), "");
  direct->GetComponent<记录窗口>()->Close();
  EXPECT_TRUE(direct->IsDestroyed());
}

TEST_F(UiManagerTest, AnOldPanelClosingWhileItsNameIsOpenAgainLeavesTheNewOneOpen) {
  const std::string name = "测试/动画窗口";
  Open(name, 枚举_UI层级::Mid, "open");
  Frame();
  // This plain pointer stays usable below because only one frame passes after the hide, less than
  // the shrink takes.
  auto* old = Ui().GetPanel<记录窗口>(name);
  Ui().HidePanel(name);  // shrinking
  Open(name, 枚举_UI层级::Mid, "reopen");
  Frame();
  auto* fresh = Ui().GetPanel<记录窗口>(name);
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(fresh, old);
  // The old panel still carries the name the new one is registered under. Closing by name alone
  // would take the new one down, so the close must depend on which object holds the entry.
  old->Close();
  EXPECT_EQ(Ui().GetPanel<记录窗口>(name), fresh);
}

// Two menu buttons pressed within a frame or two: the first window is on its way, and the second press
// is not taken, so two management windows never stack. Once the window is there, presses work again.
TEST_F(UiManagerTest, WhileAWindowIsOnItsWayPressesAreNotTaken) {
  Node* first = BarButton("Button_一", {100, 100}, [] { Ui().ShowPanel<中层窗口>(); });
  Node* second =
      BarButton("Button_二", {300, 100}, [] { Ui().ShowPanel<记录窗口>(kWindow, 枚举_UI层级::Mid); });
  Frame();
  EXPECT_EQ(Click(first), first);
  EXPECT_EQ(Click(second), nullptr);  // the same frame
  Frame();
  Frames(5);
  EXPECT_TRUE(Ui().IsOpen(中层窗口::kPath));
  EXPECT_FALSE(Ui().IsOpen(kWindow));
  EXPECT_FALSE(Ui().IsLoading(kWindow));
  // The window covers the bar now; a press on it lands on the window.
  Ui().HidePanel<中层窗口>();
  Frames(2);
  EXPECT_EQ(Click(second), second);
  Frames(3);
  EXPECT_TRUE(Ui().IsOpen(kWindow));
}

// A window that pops in covers the screen only once it has grown: until then presses wait too.
TEST_F(UiManagerTest, WhileAWindowPopsInPressesAreNotTaken) {
  int pressed = 0;
  Node* b = BarButton("Button_下面", {60, 60}, [&] { ++pressed; });
  Ui().ShowPanel<记录窗口>("测试/动画窗口", 枚举_UI层级::Mid);
  Frames(2);  // arrived, and growing from nothing
  ASSERT_TRUE(Ui().IsOpen("测试/动画窗口"));
  ASSERT_TRUE(Ui().Opening());
  EXPECT_EQ(Click(b), nullptr);
  EXPECT_EQ(pressed, 0);
  RunFor(0.5);  // grown: the window's own backdrop takes the presses now
  EXPECT_FALSE(Ui().Opening());
}

}  // namespace
