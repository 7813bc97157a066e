// Tweens and sequences: easing, starting values, loops, callbacks, kill and complete, ownership.
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"

namespace {

// The end points must hold for every curve, or a tween would jump at its first or last step. The
// enum value is printed on failure because the loop shares one line between all curves.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InOutSine,
                 Ease::OutBack}) {
    EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << static_cast<int>(e);
    EXPECT_FLOAT_EQ(EaseValue(e, 1), 1) << static_cast<int>(e);
  }
  // The midpoints tell the quadratic curves apart: 1 - 0.5 * 0.5 = 0.75 on the way out, 0.5 * 0.5
  // = 0.25 on the way in, and 2 * 0.25 * 0.25 = 0.125 in the first half of InOutQuad.
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.5f), 1.0f);  // it overshoots before settling
}

class Tweens : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    node = Canvas()->AddChild("n");
  }
  // Drives the tween manager directly, without a whole frame. The time goes in as a single update,
  // so a large value tests how one step copes with several events at once.
  void Advance(double seconds) { engine.tweens().Update(seconds); }
  TweenManager& tw() { return engine.tweens(); }
  Node* node = nullptr;
};

TEST_F(Tweens, ATweenStartsFromTheValueAtTheMomentItStarts) {
  tw().Scale(*node, 2.0f, 1.0).SetEase(Ease::Linear);
  node->rect.local_scale = {1.5f, 1.5f};  // changed after the tween was made, before it ran
  Advance(0.5);
  // Halfway from 1.5 to 2. A start read when the tween was made would give 1.5 here, halfway from
  // the default scale of 1.
  EXPECT_FLOAT_EQ(node->rect.local_scale.x, 1.75f);

  int starts = 0;
  tw().AnchorPosY(*node, 30, 1.0).SetEase(Ease::Linear).SetDelay(0.5).OnStart([&] { ++starts; });
  Advance(0.25);
  node->rect.anchored_position.y = -50;  // still waiting: the start is read later
  // 0.75 s have now passed, 0.5 of them in the delay. The rest of this update counts towards the
  // tween, which is a quarter of the way from -50 to 30, a distance of 80.
  Advance(0.5);
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(node->rect.anchored_position.y, -50 + 80 * 0.25f);
}

TEST_F(Tweens, TheDefaultEasingIsOutQuadratic) {
  tw().Fill(*node->AddComponent<Image>(), 0, 1.0);
  Advance(0.5);
  // Halfway through, the eased progress is 0.75, so a fill going from 1 to 0 has 0.25 left. Linear
  // easing would leave 0.5.
  EXPECT_FLOAT_EQ(node->GetComponent<Image>()->fill_amount(), 0.25f);
}

TEST_F(Tweens, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
  int completions = 0;
  Tween killed = tw().Height(*node, 200, 1.0).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Advance(0.5);
  killed.Kill();
  Advance(1.0);
  // The height began at 100, so half of the way to 200 is 150, and the further second after the
  // kill adds nothing.
  EXPECT_FLOAT_EQ(node->rect.size_delta.y, 150);
  EXPECT_FALSE(killed.IsActive());
  EXPECT_FALSE(killed.IsComplete());

  Tween completed = tw().Height(*node, 0, 1.0).OnComplete([&] { ++completions; });
  completed.Complete();
  Advance(1.0);
  EXPECT_FLOAT_EQ(node->rect.size_delta.y, 0);
  EXPECT_TRUE(completed.IsComplete());
  // The single completion is the one from Complete(). The killed tween reports none, and the
  // update after Complete() does not report it a second time.
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, PauseHoldsAndResumeGoesOnFromThere) {
  auto* image = node->AddComponent<Image>();
  Tween fade = tw().Alpha(*image, 0, 2.0).SetEase(Ease::Linear);
  Advance(0.5);
  fade.Pause();
  Advance(5);
  // Half a second of two takes the alpha down to 0.75. The five paused seconds must not count, or
  // the fade would already be at 0.
  EXPECT_FLOAT_EQ(image->alpha(), 0.75f);
  EXPECT_FALSE(fade.IsPlaying());
  fade.Resume();
  Advance(1.0);
  EXPECT_FLOAT_EQ(image->alpha(), 0.25f);
}

TEST_F(Tweens, ATweenThatKillsItselfInItsUpdateNeverCompletes) {
  auto* image = node->AddComponent<Image>();
  bool completed = false;
  // Declared before it is assigned so that the update callback can capture it by reference. The
  // callback first runs inside Advance, when the handle is already set.
  Tween dig;
  dig = tw().Fill(*image, 0, 1.0).OnUpdate([&] { dig.Kill(); }).OnComplete([&] { completed = true; });
  Advance(5);  // a single update that reaches the end
  EXPECT_FALSE(completed);
  // The value is written before the update callback runs, so the fill has reached its end although
  // the kill suppresses the completion.
  EXPECT_FLOAT_EQ(image->fill_amount(), 0);
}

TEST_F(Tweens, TweensStartedFromACompletionRunFromTheNextUpdate) {
  std::vector<std::string> steps;
  tw().AnchorPosY(*node, 100, 1.0).OnComplete([&] {
    steps.push_back("up");
    tw().AnchorPosY(*node, 0, 1.0).OnComplete([&] { steps.push_back("down"); });
  });
  Advance(1.0);
  EXPECT_EQ(steps, (std::vector<std::string>{"up"}));
  // Still exactly 100: the tween made inside the callback has not moved within the update that
  // created it. It then needs its own full second to come down.
  EXPECT_FLOAT_EQ(node->rect.anchored_position.y, 100);
  Advance(1.0);
  EXPECT_EQ(steps, (std::vector<std::string>{"up", "down"}));
}

TEST_F(Tweens, ASequenceRunsJoinedTweensTogetherThenItsIntervalAndCallback) {
  std::vector<std::string> events;
  int owner = 0;
  // The time line: rise and grow share 0 to 1 s, the interval lasts until 1.5 s, then the callback
  // and the sequence's own completion follow in that order.
  tw().MakeSequence(&owner)
      .Append(
          tw().AnchorPosY(*node, 30, 1.0).SetEase(Ease::Linear).OnComplete([&] { events.push_back("rise"); }))
      .Join(tw().Scale(*node, 1.3f, 1.0).SetEase(Ease::Linear).OnComplete([&] { events.push_back("grow"); }))
      .AppendInterval(0.5)
      .AppendCallback([&] { events.push_back("callback"); })
      .OnComplete([&] { events.push_back("done"); });

  Advance(0.5);
  EXPECT_FLOAT_EQ(node->rect.anchored_position.y, 15);
  EXPECT_FLOAT_EQ(node->rect.local_scale.x, 1.15f);
  Advance(0.5);
  EXPECT_EQ(events, (std::vector<std::string>{"rise", "grow"}));
  // This stops at 1.49 s, just short of the callback, and the next step of 0.02 crosses 1.5 s. The
  // margins keep rounding from deciding the result.
  Advance(0.49);
  EXPECT_EQ(events.size(), 2u);
  Advance(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"rise", "grow", "callback", "done"}));
  // A finished sequence leaves neither itself nor its steps behind in the manager.
  EXPECT_EQ(tw().ActiveCount(), 0u);
}

TEST_F(Tweens, ALoopedSequenceRepeatsItsStepsAndCompletesOnce) {
  struct Case {
    const char* what;
    std::vector<double> updates;
  };
  // Both cases add up to 1 s, past the last toggle at 4 * 0.2 = 0.8 s. The long update has to work
  // through all four loops by itself without skipping a callback.
  std::vector<Case> cases = {
      {"frame by frame", std::vector<double>(60, 1.0 / 60)},
      {"in one long update", {1.0}},
  };
  for (const auto& c : cases) {
    int toggles = 0, done = 0;
    int owner = 0;
    // The cart's blink as it leaves the depot: four toggles, 0.2 s apart.
    tw().MakeSequence(&owner)
        .AppendInterval(0.2)
        .AppendCallback([&] { ++toggles; })
        .SetLoops(4)
        .OnComplete([&] {
          // Checked inside the completion to fix the order: the last loop's callback comes before
          // the sequence reports that it is done.
          EXPECT_EQ(toggles, 4);
          ++done;
        });
    double t = 0;
    for (double dt : c.updates) {
      Advance(dt);
      t += dt;
      // Stops a little before 0.8 s because the summed frame times are not exact. The single long
      // update skips this check, as its t is already 1.
      if (t < 0.79) {
        EXPECT_LT(toggles, 4) << c.what;
      }
    }
    EXPECT_EQ(toggles, 4) << c.what;
    EXPECT_EQ(done, 1) << c.what;
  }
}

TEST_F(Tweens, LoopsRestartOrGoBackAndForth) {
  struct Case {
    LoopType type;
    int loops;
    double at;
    float expected;
    bool complete;
  };
  // Each pass takes 1 s between 0 and 10. Restart at 2.5 is halfway through its third pass; Yoyo
  // at 1.5 is halfway back and, after two passes, rests at 0. With -1 it never ends: 7.25 lies a
  // quarter into the eighth pass, which runs backwards, so 10 - 2.5 = 7.5.
  std::vector<Case> cases = {
      {LoopType::Restart, 3, 2.5, 5, false},  {LoopType::Restart, 3, 3.5, 10, true},
      {LoopType::Yoyo, 2, 1.5, 5, false},     {LoopType::Yoyo, 2, 2.5, 0, true},
      {LoopType::Yoyo, -1, 7.25, 7.5, false},
  };
  for (const auto& c : cases) {
    float value = 0;
    int owner = 0;
    Tween t = tw().Float(
                      &owner, [&] { return value; }, [&](float v) { value = v; }, 10, 1.0)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type);
    Advance(c.at);
    EXPECT_FLOAT_EQ(value, c.expected) << c.at;
    EXPECT_EQ(t.IsComplete(), c.complete) << c.at;
    // The getter and setter refer to this iteration's value, so a tween still running, such as the
    // endless one, must be stopped before that variable goes out of scope.
    t.Kill();
  }
}

TEST_F(Tweens, ADestroyedTargetLeavesTheRestOfItsSequenceRunning) {
  // A sibling rather than a child, so destroying the first node leaves this one alive.
  Node* other = node->parent()->AddChild("other");
  bool callback = false, done = false;
  int owner = 0;
  tw().MakeSequence(&owner)
      .Append(tw().Scale(*node, 2.0f, 1.0))
      .Join(tw().Scale(*other, 2.0f, 1.0).SetEase(Ease::Linear))
      .AppendCallback([&] { callback = true; })
      .OnComplete([&] { done = true; });
  Advance(0.5);
  node->Destroy();
  Advance(1.0);
  EXPECT_FLOAT_EQ(other->rect.local_scale.x, 2);
  EXPECT_TRUE(callback);
  EXPECT_TRUE(done);
}

TEST_F(Tweens, ASliderTweenGoesThroughItsListeners) {
  auto* slider = node->AddComponent<Slider>();
  std::vector<float> heard;
  slider->AddListener([&](float v) { heard.push_back(v); });
  tw().SliderValue(*slider, 1, 1.0).SetEase(Ease::Linear);
  Advance(0.25);
  Advance(0.75);
  // One call for each update that changes the value, and none for the starting value of 0.
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));
}

}  // namespace
