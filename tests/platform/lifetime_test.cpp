// Ownership rules of the engine: nothing runs on an owner that has gone, destroy hooks see their subtree
// intact, parked subtrees start clean, and event handlers end with their component.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine_fixture.h"
#include "platform/event_bus.h"

namespace {

struct Ping {};

// A component that counts what reaches it: timers, tweens and events.
struct Probe : Component {
  int ran = 0;
  void Hit() { ++ran; }
  void OnPing(Ping&) { ++ran; }
};

// What a scheduling call handed back: a timer id or a tween handle.
struct Scheduled {
  TimerId id = 0;
  Tween tween;
  bool Live() const { return id != 0 || tween.IsActive(); }
};

class Lifetime : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = Canvas();
    MakePanel();
  }
  void MakePanel() {
    panel = Box(canvas, "panel", {0, 0, 100, 100});
    probe = panel->AddComponent<Probe>();
    image = panel->AddComponent<Image>();
    slider = panel->AddComponent<Slider>();
  }
  Node* canvas = nullptr;
  Node* panel = nullptr;
  Probe* probe = nullptr;
  Image* image = nullptr;
  Slider* slider = nullptr;
};

// ---------------------------------------------------------------- Scheduling on a destroyed owner

TEST_F(Lifetime, NothingCanBeScheduledOnADestroyedOwner) {
  struct Case {
    const char* what;
    std::function<Scheduled()> schedule;
  };
  auto hit = [this] { return [p = probe] { p->Hit(); }; };
  TweenManager& tw = engine.tweens();
  const Case cases[] = {
      {"After",
       [&] {
         return Scheduled{probe->After(0.1, hit()), {}};
       }},
      {"Every",
       [&] {
         return Scheduled{probe->Every(0.1, hit()), {}};
       }},
      {"EachFrame",
       [&] {
         return Scheduled{probe->EachFrame([p = probe](double) { p->Hit(); }), {}};
       }},
      {"loop After on the node",
       [&] {
         return Scheduled{loop.After(panel, 0.1, hit()), {}};
       }},
      {"Scale",
       [&] {
         return Scheduled{0, tw.Scale(*panel, 2.0f, 0.2).OnComplete(hit())};
       }},
      {"AnchorPos",
       [&] {
         return Scheduled{0, tw.AnchorPos(*panel, {5, 5}, 0.2).OnComplete(hit())};
       }},
      {"Size",
       [&] {
         return Scheduled{0, tw.Size(*panel, {5, 5}, 0.2).OnComplete(hit())};
       }},
      {"Fill",
       [&] {
         return Scheduled{0, tw.Fill(*image, 0.5f, 0.2).OnComplete(hit())};
       }},
      {"Alpha",
       [&] {
         return Scheduled{0, tw.Alpha(*image, 0, 0.2).OnComplete(hit())};
       }},
      {"SliderValue",
       [&] {
         return Scheduled{0, tw.SliderValue(*slider, 1, 0.2).OnComplete(hit())};
       }},
      {"Float",
       [&] {
         return Scheduled{0, tw.Float(
                                   probe, [] { return 0.0f; }, [](float) {}, 1, 0.2)
                                 .OnComplete(hit())};
       }},
      {"MakeSequence",
       [&] {
         return Scheduled{0, tw.MakeSequence(probe).AppendInterval(0.1).AppendCallback(hit())};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakePanel();
    size_t timers = loop.PendingCount(), tweens = engine.tweens().ActiveCount();
    panel->Destroy();
    Scheduled s = c.schedule();
    EXPECT_FALSE(s.Live());
    EXPECT_EQ(loop.PendingCount(), timers);
    EXPECT_EQ(engine.tweens().ActiveCount(), tweens);
    // Whatever slipped through must not outlive the memory it points into.
    if (s.id) loop.Cancel(s.id);
    s.tween.Kill();
    Frames(30);
  }
}

TEST_F(Lifetime, AComponentDestroyedOnItsOwnRefusesWorkToo) {
  probe->Destroy();
  EXPECT_EQ(probe->After(0.1, [p = probe] { p->Hit(); }), 0u);
  EXPECT_FALSE(engine.tweens().MakeSequence(probe));
  Tween t = engine.tweens().Alpha(*image, 0, 0.2);  // its siblings still take work
  EXPECT_TRUE(t.IsActive());
}

TEST_F(Lifetime, APanelThatClosesItselfOnAClickAndThenSchedulesRunsNothing) {
  // The panel's own timer would touch its freed memory if it ran after the next frame's collection.
  auto* button = panel->AddComponent<Button>();
  TimerId later = 1;
  button->AddListener([&] {
    panel->Destroy();
    later = probe->After(0.2, [p = probe] { p->Hit(); });
  });
  EXPECT_EQ(engine.input().ClickNode(*panel), panel);
  EXPECT_EQ(later, 0u);
  if (later) loop.Cancel(later);
  Frames(30);
  EXPECT_EQ(loop.PendingCount(), 0u);
}

TEST_F(Lifetime, ATweenAppendedToARefusedSequenceDoesNotPlayOnItsOwn) {
  Node* other = panel->parent()->AddChild("other");
  probe->Destroy();
  Tween part = engine.tweens().Scale(*other, 2.0f, 0.2);
  engine.tweens().MakeSequence(probe).Append(part);
  EXPECT_FALSE(part.IsActive());
  Frames(30);
  EXPECT_FLOAT_EQ(other->rect.local_scale.x, 1);
}

TEST_F(Lifetime, AnOwnerIsForgottenOnceItsMemoryIsFreed) {
  // Pointers of freed owners may come back as new objects; those must take work.
  panel->Destroy();
  Frame();
  Node* fresh = Canvas()->AddChild("fresh");
  auto* p = fresh->AddComponent<Probe>();
  EXPECT_NE(p->After(0.01, [p] { p->Hit(); }), 0u);
  EXPECT_TRUE(engine.tweens().Scale(*fresh, 2.0f, 0.1).IsActive());
  Frames(10);
  EXPECT_EQ(p->ran, 1);
}

// ---------------------------------------------------------------- Destroy hooks and detaching

// On its destruction gives its rows to a keeper root, the way a list gives its rows back to the pool.
struct ListPanel : HookRecorder {
  using HookRecorder::HookRecorder;
  Node* keeper = nullptr;
  void OnDestroy() override {
    HookRecorder::OnDestroy();
    Node* content = node().Find("Content");
    std::vector<Node*> rows;
    for (size_t i = 0; content && i < content->ChildCount(); ++i) rows.push_back(content->Child(i));
    for (Node* row : rows) {
      row->SetActive(false);
      row->SetParent(keeper);
    }
  }
};

TEST_F(Lifetime, ADestroyHookCanSaveRowsFromItsSubtree) {
  std::vector<std::string> log;
  Node* keeper = engine.CreateRoot("Pool");
  auto* list = panel->AddComponent<ListPanel>(&log, "list");
  list->keeper = keeper;
  Node* content = panel->AddChild("Content");
  Node* row = content->AddChild("row");
  auto* recorder = row->AddComponent<HookRecorder>(&log, "row");
  content->AddChild("row2")->AddComponent<HookRecorder>(&log, "row2");
  content->AddComponent<HookRecorder>(&log, "content");
  log.clear();
  Weak<Node> weak_row(row);

  panel->Destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"list:disable", "list:destroy", "row:disable", "row2:disable",
                                           "content:disable", "content:destroy"}));
  Frame();  // frees the panel
  ASSERT_TRUE(weak_row);
  EXPECT_EQ(row->parent(), keeper);
  EXPECT_EQ(keeper->ChildCount(), 2u);
  EXPECT_FALSE(row->IsDestroyed());
  EXPECT_FALSE(recorder->IsDestroyed());
  log.clear();
  row->SetActive(true);  // reused: it wakes as it was
  EXPECT_EQ(log, (std::vector<std::string>{"row:enable"}));
  EXPECT_NE(recorder->After(0.01, [] {}), 0u);
}

TEST_F(Lifetime, HooksRunTopDownAndSeeChildrenTheHookAdded) {
  std::vector<std::string> log;
  struct Grower : HookRecorder {
    using HookRecorder::HookRecorder;
    void OnDestroy() override {
      HookRecorder::OnDestroy();
      // Added by the hook before the children are collected: it goes with the rest, hooks and all.
      node().Child(0)->AddComponent<HookRecorder>(log, "late");
    }
  };
  Node* a = panel->AddChild("a");
  a->AddChild("a1")->AddComponent<HookRecorder>(&log, "a1");
  panel->AddChild("b")->AddComponent<HookRecorder>(&log, "b");
  a->AddComponent<Grower>(&log, "a");
  log.clear();
  panel->Destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy", "late:create", "late:enable",
                                           "a1:disable", "a1:destroy", "late:disable", "late:destroy",
                                           "b:disable", "b:destroy"}));
  Frame();
}

// ---------------------------------------------------------------- Cancelling a subtree's work

TEST_F(Lifetime, CancellingASubtreeStopsItsWorkButNotItsListenersOrItsFuture) {
  Node* child = panel->AddChild("child");
  auto* inner = child->AddComponent<Probe>();
  probe->Every(0.1, [p = probe] { p->Hit(); });
  inner->EachFrame([inner](double) { inner->Hit(); });
  loop.After(child, 0.1, [inner] { inner->Hit(); });
  Tween tween = engine.tweens().Scale(*child, 2.0f, 0.5);
  inner->Listen<Ping>(&Probe::OnPing);
  size_t handlers = Bus().TotalCount();

  engine.CancelSubtree(*panel);
  EXPECT_EQ(loop.PendingCount(), 0u);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(Bus().TotalCount(), handlers);
  Frames(30);
  EXPECT_EQ(probe->ran + inner->ran, 0);

  Bus().Send<Ping>();
  EXPECT_EQ(inner->ran, 1);
  EXPECT_NE(probe->After(0.01, [p = probe] { p->Hit(); }), 0u);  // not gone, only cleared
  Frames(2);
  EXPECT_EQ(probe->ran, 1);
}

// ---------------------------------------------------------------- Event handlers

TEST_F(Lifetime, AListenerEndsWithItsComponent) {
  size_t before = Bus().TotalCount();
  Probe* on_node = panel->AddChild("a")->AddComponent<Probe>();
  Probe* alone = panel->AddChild("b")->AddComponent<Probe>();
  on_node->Listen<Ping>(&Probe::OnPing);
  alone->Listen<Ping>(&Probe::OnPing);
  alone->Listen<Ping>(&Probe::OnPing);  // once is enough
  EXPECT_EQ(Bus().TotalCount(), before + 2);
  Bus().Send<Ping>();
  EXPECT_EQ(on_node->ran + alone->ran, 2);

  alone->Destroy();
  EXPECT_EQ(Bus().TotalCount(), before + 1);
  on_node->node().Destroy();
  EXPECT_EQ(Bus().TotalCount(), before);
  Bus().Send<Ping>();
  EXPECT_EQ(on_node->ran + alone->ran, 2);
  Frame();
  Bus().Send<Ping>();  // after the memory is freed
}

TEST_F(Lifetime, ARawRegistrationOfAComponentIsNeverCalledAfterItsDestruction) {
  // The panel forgets to unregister: it must not be called, before or after its memory is freed.
  size_t before = Bus().TotalCount();
  Bus().Register(probe, &Probe::OnPing);
  Bus().Send<Ping>();
  EXPECT_EQ(probe->ran, 1);
  panel->Destroy();
  Bus().Send<Ping>();
  EXPECT_EQ(probe->ran, 1);
  EXPECT_EQ(Bus().TotalCount(), before);
  EXPECT_EQ(Bus().HandlerCount<Ping>(), 0u);
  Frame();
  Bus().Send<Ping>();
}

TEST_F(Lifetime, ListenAndTheRawFormsMeet) {
  probe->Listen<Ping>(&Probe::OnPing);
  Bus().Register(probe, &Probe::OnPing);  // the same handler
  EXPECT_EQ(Bus().HandlerCount<Ping>(), 1u);
  Bus().Unregister(probe, &Probe::OnPing);
  Bus().Send<Ping>();
  EXPECT_EQ(probe->ran, 0);
  probe->Listen<Ping>(&Probe::OnPing);  // and back
  Bus().Send<Ping>();
  EXPECT_EQ(probe->ran, 1);
  probe->Destroy();
  probe->Listen<Ping>(&Probe::OnPing);  // a destroyed component listens to nothing
  Bus().Register(probe, &Probe::OnPing);
  EXPECT_EQ(Bus().HandlerCount<Ping>(), 0u);
}

// ---------------------------------------------------------------- Counts

TEST_F(Lifetime, NodeCountCountsEveryLiveNodeUnderEveryRoot) {
  size_t before = engine.NodeCount();  // the canvas and the panel
  EXPECT_EQ(before, 2u);
  Node* other = engine.CreateRoot("other");
  other->AddChild("x")->AddChild("y");
  EXPECT_EQ(engine.NodeCount(), before + 3);
  other->Find("x")->Destroy();
  EXPECT_EQ(engine.NodeCount(), before + 1);
  panel->Destroy();
  EXPECT_EQ(engine.NodeCount(), 2u);
}

}  // namespace
