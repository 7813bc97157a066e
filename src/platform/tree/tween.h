#pragma once
// Tweens: values that move over time (a window popping in, a cart driving up, a bar filling), and
// sequences of them. They advance in the frame loop's Tweens stage.
//
// A tween reads its starting value when it starts (after its delay, on the first frame it runs), so it
// moves from wherever the value is at that moment. The default easing is out-quadratic. Every tween has
// an owner (the node or component it moves, or the owner given); destroying the owner kills the tween,
// and so does parking the owner's object in the pool. A factory asked for a tween on an owner that has
// gone (a destroyed node or component, not yet freed) returns a dead handle and moves nothing; a tween
// appended to such a dead sequence is killed rather than left to play on its own.
// Kill() stops a tween where it is without running its completion; Complete() jumps to the end and runs
// it. A tween or sequence may kill itself, or start new tweens, from its own callbacks.
//
//   auto& tw = engine.tweens();
//   tw.Scale(panel, 1.0f, 0.25).SetEase(Ease::OutBack).OnComplete([&] { animating = false; });
//   tw.MakeSequence(&cart).AppendInterval(0.2).AppendCallback(blink).SetLoops(4).OnComplete(depart);
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/frame_loop.h"
#include "platform/tree/layout.h"

class Node;
class Graphic;
class Image;
class Slider;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutBack };
// The eased fraction for a fraction t of the time, 0 at 0 and 1 at 1 (out-back overshoots in between).
float EaseValue(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

namespace tween_detail {
struct State;
}

// A handle to a tween; copies refer to the same tween, and a handle outlives its tween harmlessly.
class Tween {
 public:
  Tween() = default;

  // Not yet finished: neither killed nor complete.
  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused
  bool IsComplete() const;
  explicit operator bool() const { return s_ != nullptr; }

  Tween& SetEase(Ease ease);
  Tween& SetDelay(double seconds);
  // loops: how many times it plays (−1: for ever). Yoyo plays every second loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Rounds the values to whole units.
  Tween& SetSnapping(bool snap);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);

  void Pause();
  void Resume();
  void Kill();
  void Complete();

  double Duration() const;  // of one loop, without the delay
  double Elapsed() const;   // since it was made, the delay included

 protected:
  friend class TweenManager;
  friend class Sequence;
  explicit Tween(std::shared_ptr<tween_detail::State> s) : s_(std::move(s)) {}
  std::shared_ptr<tween_detail::State> s_;
};

// Tweens and callbacks on one timeline. A tween added to a sequence is played by it, not on its own.
class Sequence : public Tween {
 public:
  Sequence() = default;
  Sequence& Append(const Tween& tween);
  // At the same time as the last thing added.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(double at, const Tween& tween);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(double at, std::function<void()> fn);

 private:
  friend class TweenManager;
  explicit Sequence(std::shared_ptr<tween_detail::State> s) : Tween(std::move(s)) {}
  Sequence& Add(double at, const Tween& tween, bool move_end);
};

class TweenManager {
 public:
  // A float read with get when the tween starts and written with set on every update.
  Tween Float(Owner owner, std::function<float()> get, std::function<void(float)> set, float to,
              double duration);
  Tween Scale(Node& node, Vec2 to, double duration);
  Tween Scale(Node& node, float to, double duration) { return Scale(node, Vec2{to, to}, duration); }
  Tween AnchorPos(Node& node, Vec2 to, double duration);
  Tween AnchorPosX(Node& node, float to, double duration);
  Tween AnchorPosY(Node& node, float to, double duration);
  // The size delta: the width and height of a node with fixed anchors.
  Tween Size(Node& node, Vec2 to, double duration);
  Tween Height(Node& node, float to, double duration);
  Tween Fill(Image& image, float to, double duration);
  Tween Alpha(Graphic& graphic, float to, double duration);
  // Through Slider::SetValue, so its listeners hear every step.
  Tween SliderValue(Slider& slider, float to, double duration);
  Sequence MakeSequence(Owner owner);

  void Update(double dt);
  void KillOwner(Owner owner);
  void KillOwners(const std::unordered_set<Owner>& owners);
  void KillAll();
  // Tweens and sequences that play on their own (not the parts of a sequence), unfinished.
  size_t ActiveCount() const;

  // Whether an owner has gone; the engine plugs it in (null: none ever goes).
  void SetOwnerGone(std::function<bool(Owner)> gone) { owner_gone_ = std::move(gone); }

 private:
  bool OwnerGone(Owner owner) const { return owner && owner_gone_ && owner_gone_(owner); }
  Tween Make(Owner owner, double duration, std::function<void(tween_detail::State&)> capture,
             std::function<void(tween_detail::State&, float)> apply);
  std::vector<std::shared_ptr<tween_detail::State>> tweens_;
  std::function<bool(Owner)> owner_gone_;
};
