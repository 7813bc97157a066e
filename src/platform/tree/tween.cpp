/*
 * Moves values over time: node geometry, image fill, alpha, slider values, or a float behind a
 * getter and setter. The manager's factory methods put a shared State in its list and return a
 * light handle to it; Update then passes the new absolute time of a running top-level state to
 * GoTo. GoTo waits out the delay, captures the starting value once, and plays either a single
 * eased tween or a sequence, which sends its children through GoTo in turn. Finished and killed
 * states are flagged, and dropped from the list at the end of an Update.
 */
#include "platform/tree/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/dev_log.h"
#include "platform/tree/node.h"
#include "platform/tree/widgets.h"

// Both ends are returned exactly, whatever rounding the curve has. In between, the result may
// leave 0–1: OutBack at t = 0.5 gives 0.25 × (2.70158 × −0.5 + 1.70158) + 1, about 1.088, so Mix
// goes past the target before it comes back.
float EaseValue(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(std::numbers::pi_v<float> * t));
    case Ease::OutBack: {
      constexpr float s = 1.70158f;
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
  }
  return t;
}

namespace tween_detail {

// Holds either a tween or a callback. The fired flag serves callbacks; a tween shows by its own
// state that it has ended.
struct Item {
  double at = 0;
  std::shared_ptr<State> tween;  // or
  std::function<void()> callback;
  bool fired = false;
};

struct State {
  Owner owner = nullptr;
  double duration = 0;
  double delay = 0;
  Ease ease = Ease::OutQuad;
  // Negative means endless; 0 still plays once, because Loops() raises it to at least 1.
  int loops = 1;
  LoopType loop_type = LoopType::Restart;
  bool snapping = false;
  Vec2 from;  // the starting value, read when the tween starts
  // capture fills from at the start; apply gets the eased progress and writes the value.
  std::function<void(State&)> capture;
  std::function<void(State&, float)> apply;
  std::function<void()> on_start, on_update, on_complete;

  bool is_sequence = false;
  std::vector<Item> items;  // by start time
  double length = 0;        // of one loop
  double last_start = 0;    // where the last thing added starts, for Join
  int loop = 0;             // the loop being played

  // Seconds played with the delay included; for a child they count from its place in the sequence.
  double time = 0;
  bool started = false;
  bool paused = false;
  bool killed = false;
  bool completed = false;
  // Set when a sequence takes the tween in: Update then skips it and drops it from the manager's
  // list, while the sequence's item keeps it alive.
  bool nested = false;

  bool Done() const { return killed || completed; }
  double LoopLength() const { return is_sequence ? length : duration; }
  int Loops() const { return std::max(loops, 1); }
  // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
  double Total() const {
    return loops < 0 ? std::numeric_limits<double>::infinity() : delay + LoopLength() * Loops();
  }
};

namespace {

// Times that differ by less than this are the same moment: loop ends computed as n × length must meet
// the sums of frame times that reach them.
constexpr double kEpsilon = 1e-9;

// Declared early because PlayLoop sends children through it, and it reaches PlayLoop again through
// GoToSequence.
void GoTo(State& s, double t);

// Sets flags without running on_complete, and takes the children along.
void Kill(State& s) {
  s.killed = true;
  for (auto& item : s.items) {
    if (item.tween) Kill(*item.tween);
  }
}

// The starting value is read here, not when the tween is made, so an appended tween goes on from
// where the one before it left the value.
void Start(State& s) {
  s.started = true;
  if (s.capture) s.capture(s);
  if (s.on_start) s.on_start();
}

// A kill from on_update ends the tween without on_complete. The flag is set before the callback,
// so a handle used inside it already sees the tween as done.
void Finish(State& s) {
  if (s.killed) return;
  s.completed = true;
  if (s.on_complete) s.on_complete();
}

void GoToTween(State& s, double run) {
  double d = s.duration;
  // A duration of 0 is done at once, even with endless loops, which also keeps the divisions by d
  // below away from zero.
  bool done = d <= 0 || (s.loops >= 0 && run + kEpsilon >= d * s.Loops());
  float p;
  if (done) {
    // A yoyo with an even number of loops ends where it began, one with an odd number at its
    // target.
    p = s.loop_type == LoopType::Yoyo && s.Loops() % 2 == 0 ? 0 : 1;
  } else {
    // With d = 0.5 and run = 0.6, k is 1 and p is 0.2; loop 1 of a yoyo runs backwards, so p
    // becomes 0.8.
    double k = std::floor(run / d);
    p = static_cast<float>((run - k * d) / d);
    if (s.loop_type == LoopType::Yoyo && static_cast<long long>(k) % 2 == 1) p = 1 - p;
  }
  if (s.apply) s.apply(s, EaseValue(s.ease, p));
  if (s.on_update) s.on_update();
  if (done) Finish(s);
}

void ResetItems(State& s) {
  for (auto& item : s.items) {
    item.fired = false;
    // A killed child stays dead in later loops. The others keep from and started, so they replay
    // from the value captured first without a second on_start, while on_complete runs again when
    // they end.
    if (State* child = item.tween.get(); child && !child->killed) {
      child->time = 0;
      child->completed = false;
      child->loop = 0;
      ResetItems(*child);
    }
  }
}

// Plays one loop of a sequence up to `local` seconds into it.
void PlayLoop(State& s, double local) {
  // Goes by index because a callback may insert items and make the vector reallocate. The killed
  // flag is tested at every step since a callback or a child may kill the sequence.
  for (size_t i = 0; i < s.items.size() && !s.killed; ++i) {
    Item& item = s.items[i];
    if (local + kEpsilon < item.at) continue;
    if (item.callback) {
      if (item.fired) continue;
      item.fired = true;
      // Copied before the call: if the function inserts into this same sequence, item may no
      // longer refer to a live element.
      auto fn = item.callback;
      fn();
    } else if (auto child = item.tween; child && !child->Done()) {
      // The time is capped at the child's total, so a large step lands on its end: a child at 1
      // that lasts 2 gets 2, not 4, when local is 5.
      GoTo(*child, std::min(local - item.at, child->Total()));
    }
  }
}

void GoToSequence(State& s, double run) {
  double length = s.length;
  // With no length there are no loops to count, and an endless sequence would never leave the
  // while loop below, so it plays once and finishes.
  if (length <= 0) {
    PlayLoop(s, 0);
    if (!s.killed && s.on_update) s.on_update();
    Finish(s);
    return;
  }
  double end = s.loops < 0 ? std::numeric_limits<double>::infinity() : length * s.Loops();
  double target = std::min(run, end);
  // A step across several loops plays each one to its end, so no callback is lost: with length 1,
  // 3 loops and run 2.5, loops 0 and 1 play to 1 and loop 2 to 0.5.
  while (!s.killed) {
    double loop_start = s.loop * length;
    // Snapping to the exact length within kEpsilon lets the test local < length below decide
    // whether the loop has ended.
    double local = target - loop_start + kEpsilon >= length ? length : target - loop_start;
    PlayLoop(s, local);
    if (s.killed || local < length) break;
    if (s.loops >= 0 && s.loop + 1 >= s.Loops()) {
      if (s.on_update) s.on_update();
      Finish(s);
      return;
    }
    ++s.loop;
    ResetItems(s);
  }
  if (!s.killed && s.on_update) s.on_update();
}

void GoTo(State& s, double t) {
  s.time = t;
  if (t + kEpsilon < s.delay) return;
  if (!s.started) {
    Start(s);
    // on_start may have killed it, and then no value may be written.
    if (s.killed) return;
  }
  double run = std::max(0.0, t - s.delay);
  if (s.is_sequence) {
    GoToSequence(s, run);
  } else {
    GoToTween(s, run);
  }
}

// p may lie outside 0–1 with OutBack. Snapping rounds the result, not the progress: from 0 to 5 at
// p = 0.5 gives 3 instead of 2.5.
float Mix(float a, float b, float p, bool snap) {
  float v = a + (b - a) * p;
  return snap ? std::round(v) : v;
}

Vec2 Mix(Vec2 a, Vec2 b, float p, bool snap) {
  return {Mix(a.x, b.x, p, snap), Mix(a.y, b.y, p, snap)};
}

}  // namespace
}  // namespace tween_detail

using tween_detail::State;

// ---------------------------------------------------------------- Tween handle

bool Tween::IsActive() const {
  return s_ && !s_->Done();
}
bool Tween::IsPlaying() const {
  return IsActive() && !s_->paused;
}
bool Tween::IsComplete() const {
  return s_ && s_->completed;
}

Tween& Tween::SetEase(Ease ease) {
  if (s_) s_->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  if (s_) s_->delay = std::max(seconds, 0.0);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (s_) {
    s_->loops = loops;
    s_->loop_type = type;
  }
  return *this;
}

Tween& Tween::SetSnapping(bool snap) {
  if (s_) s_->snapping = snap;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  if (s_) s_->on_start = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (s_) s_->on_update = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (s_) s_->on_complete = std::move(fn);
  return *this;
}

// Holds time still in Update; Complete still acts on a paused tween.
void Tween::Pause() {
  if (s_) s_->paused = true;
}

void Tween::Resume() {
  if (s_) s_->paused = false;
}

void Tween::Kill() {
  if (s_ && !s_->Done()) tween_detail::Kill(*s_);
}

// Jumps to the end through GoTo, so on_start, on_update and on_complete still run, as do the
// callbacks a sequence has not reached yet.
void Tween::Complete() {
  if (!IsActive()) return;
  State& s = *s_;
  auto keep = s_;  // the completion may drop the last other handle
  if (s.loops < 0) {
    // A tween that loops for ever completes at the end of the loop it is in.
    double run = std::max(0.0, s.time - s.delay);
    double length = s.LoopLength();
    // Makes the loop count finite so that Total() is too: 5 seconds into loops of 2, floor(2.5) +
    // 1 = 3 loops, which end at 6.
    s.loops = length > 0 ? static_cast<int>(std::floor(run / length)) + 1 : 1;
  }
  tween_detail::GoTo(s, s.Total());
}

// One loop without the delay, whereas Elapsed() includes the delay and runs on over the loops.
double Tween::Duration() const {
  return s_ ? s_->LoopLength() : 0;
}
double Tween::Elapsed() const {
  return s_ ? s_->time : 0;
}

// ---------------------------------------------------------------- Sequence

Sequence& Sequence::Add(double at, const Tween& tween, bool move_end) {
  if (!s_ && tween.s_ && !tween.s_->started) {
    tween_detail::Kill(*tween.s_);  // meant for a sequence that was refused: it must not play alone
    return *this;
  }
  if (!s_ || !tween.s_ || tween.s_ == s_) return *this;
  State& child = *tween.s_;
  // A tween belongs to one sequence at most, and must not have captured its start yet.
  if (child.nested || child.started) {
    devlog::Warn("tween: a tween that already runs cannot join a sequence");
    return *this;
  }
  if (child.loops < 0) child.loops = 1;  // a sequence has an end, so its parts must have one
  child.nested = true;
  tween_detail::Item item;
  item.at = at;
  item.tween = tween.s_;
  // upper_bound puts the new item behind those with the same time, so items at one moment play in
  // the order they were added.
  auto pos = std::upper_bound(s_->items.begin(), s_->items.end(), at,
                              [](double t, const tween_detail::Item& i) { return t < i.at; });
  s_->items.insert(pos, std::move(item));
  // The end is worked out once, here, so the child's delay and loops must be set before it is
  // added. At 1, with delay 0.5, duration 2 and 2 loops, it ends at 5.5.
  double end = at + child.Total();
  s_->length = std::max(s_->length, end);
  // Despite its name, move_end moves the point Join uses; the length grows either way.
  if (move_end) s_->last_start = at;
  return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
  return Add(s_ ? s_->length : 0, tween, true);
}

// Starts together with the last appended part: after appending 1 and then 2 seconds, a joined
// tween starts at 1, and the length stays 3 unless it runs longer.
Sequence& Sequence::Join(const Tween& tween) {
  return Add(s_ ? s_->last_start : 0, tween, false);
}

// Leaves last_start alone, so a Join that follows still lines up with the last appended part.
Sequence& Sequence::Insert(double at, const Tween& tween) {
  return Add(std::max(at, 0.0), tween, false);
}

Sequence& Sequence::AppendInterval(double seconds) {
  if (s_) {
    // A Join after an interval starts where the interval begins, not where it ends.
    s_->last_start = s_->length;
    s_->length += std::max(seconds, 0.0);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (s_) {
    // Read before the callback goes in, so a Join that follows starts at the callback's moment.
    s_->last_start = s_->length;
    InsertCallback(s_->length, std::move(fn));
  }
  return *this;
}

Sequence& Sequence::InsertCallback(double at, std::function<void()> fn) {
  if (!s_) return *this;
  tween_detail::Item item;
  item.at = std::max(at, 0.0);
  item.callback = std::move(fn);
  auto pos = std::upper_bound(s_->items.begin(), s_->items.end(), item.at,
                              [](double t, const tween_detail::Item& i) { return t < i.at; });
  s_->items.insert(pos, std::move(item));
  s_->length = std::max(s_->length, at);
  return *this;
}

// ---------------------------------------------------------------- Manager

Tween TweenManager::Make(Owner owner, double duration, std::function<void(State&)> capture,
                         std::function<void(State&, float)> apply) {
  // A gone owner gives an empty handle, on which the setters do nothing.
  if (OwnerGone(owner)) return Tween();
  auto s = std::make_shared<State>();
  s->owner = owner;
  s->duration = std::max(duration, 0.0);
  s->capture = std::move(capture);
  s->apply = std::move(apply);
  // The list holds the state as well, so the tween plays on when the caller drops the handle.
  tweens_.push_back(s);
  return Tween(std::move(s));
}

Tween TweenManager::Float(Owner owner, std::function<float()> get, std::function<void(float)> set, float to,
                          double duration) {
  // Without a getter the tween starts from 0; without a setter it still runs its time and its
  // callbacks.
  return Make(
      owner, duration, [get = std::move(get)](State& s) { s.from.x = get ? get() : 0; },
      [set = std::move(set), to](State& s, float p) {
        if (set) set(tween_detail::Mix(s.from.x, to, p, s.snapping));
      });
}

Tween TweenManager::Scale(Node& node, Vec2 to, double duration) {
  if (node.IsDestroyed()) return Tween();
  // The lambdas keep this bare pointer and do not test it again, so the node's tweens have to be
  // killed before the node is freed. The node is also the owner that KillOwner looks for.
  Node* n = &node;
  return Make(
      n, duration, [n](State& s) { s.from = n->rect.local_scale; },
      [n, to](State& s, float p) { n->rect.local_scale = tween_detail::Mix(s.from, to, p, s.snapping); });
}

Tween TweenManager::AnchorPos(Node& node, Vec2 to, double duration) {
  if (node.IsDestroyed()) return Tween();
  Node* n = &node;
  return Make(
      n, duration, [n](State& s) { s.from = n->rect.anchored_position; },
      [n, to](State& s, float p) {
        n->rect.anchored_position = tween_detail::Mix(s.from, to, p, s.snapping);
      });
}

// Writes x alone, so it can run beside an AnchorPosY tween on the same node without either undoing
// the other.
Tween TweenManager::AnchorPosX(Node& node, float to, double duration) {
  if (node.IsDestroyed()) return Tween();
  Node* n = &node;
  return Make(
      n, duration, [n](State& s) { s.from.x = n->rect.anchored_position.x; },
      [n, to](State& s, float p) {
        n->rect.anchored_position.x = tween_detail::Mix(s.from.x, to, p, s.snapping);
      });
}

Tween TweenManager::AnchorPosY(Node& node, float to, double duration) {
  if (node.IsDestroyed()) return Tween();
  Node* n = &node;
  return Make(
      n, duration, [n](State& s) { s.from.y = n->rect.anchored_position.y; },
      [n, to](State& s, float p) {
        n->rect.anchored_position.y = tween_detail::Mix(s.from.y, to, p, s.snapping);
      });
}

Tween TweenManager::Size(Node& node, Vec2 to, double duration) {
  if (node.IsDestroyed()) return Tween();
  Node* n = &node;
  return Make(
      n, duration, [n](State& s) { s.from = n->rect.size_delta; },
      [n, to](State& s, float p) { n->rect.size_delta = tween_detail::Mix(s.from, to, p, s.snapping); });
}

Tween TweenManager::Height(Node& node, float to, double duration) {
  if (node.IsDestroyed()) return Tween();
  Node* n = &node;
  return Make(
      n, duration, [n](State& s) { s.from.y = n->rect.size_delta.y; },
      [n, to](State& s, float p) { n->rect.size_delta.y = tween_detail::Mix(s.from.y, to, p, s.snapping); });
}

// Passes false for snapping, so SetSnapping has no effect here; rounding would leave nothing but
// whole numbers of a fraction.
Tween TweenManager::Fill(Image& image, float to, double duration) {
  if (image.IsDestroyed()) return Tween();
  Image* img = &image;
  return Make(
      img, duration, [img](State& s) { s.from.x = img->fill_amount(); },
      [img, to](State& s, float p) { img->SetFillAmount(tween_detail::Mix(s.from.x, to, p, false)); });
}

Tween TweenManager::Alpha(Graphic& graphic, float to, double duration) {
  if (graphic.IsDestroyed()) return Tween();
  Graphic* g = &graphic;
  return Make(
      g, duration, [g](State& s) { s.from.x = g->alpha(); },
      [g, to](State& s, float p) { g->SetAlpha(tween_detail::Mix(s.from.x, to, p, false)); });
}

Tween TweenManager::SliderValue(Slider& slider, float to, double duration) {
  if (slider.IsDestroyed()) return Tween();
  Slider* sl = &slider;
  return Make(
      sl, duration, [sl](State& s) { s.from.x = sl->value(); },
      [sl, to](State& s, float p) { sl->SetValue(tween_detail::Mix(s.from.x, to, p, s.snapping)); });
}

Sequence TweenManager::MakeSequence(Owner owner) {
  if (OwnerGone(owner)) return Sequence();
  auto s = std::make_shared<State>();
  s->owner = owner;
  s->is_sequence = true;
  tweens_.push_back(s);
  return Sequence(std::move(s));
}

void TweenManager::Update(double dt) {
  // Tweens made during this update start with the next one.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy of the pointer, because a callback may make a new tween and so reallocate the list,
    // and the state must outlive its own callbacks.
    std::shared_ptr<State> s = tweens_[i];
    if (s->nested || s->paused || s->Done()) continue;
    tween_detail::GoTo(*s, s->time + dt);
  }
  std::erase_if(tweens_, [](const auto& s) { return s->nested || s->Done(); });
}

namespace {
// When the owner of a sequence is listed, the whole sequence dies. Otherwise its children are
// searched, and an active child that matches dies alone: the sequence plays on with its length
// unchanged.
void KillOwned(State& s, const std::unordered_set<Owner>& owners) {
  if (s.Done()) return;
  if (owners.contains(s.owner)) {
    tween_detail::Kill(s);
    return;
  }
  for (auto& item : s.items) {
    if (item.tween) KillOwned(*item.tween, owners);
  }
}
}  // namespace

void TweenManager::KillOwner(Owner owner) {
  KillOwners({owner});
}

// Just sets flags and leaves the list as it is; the next Update removes the dead entries.
void TweenManager::KillOwners(const std::unordered_set<Owner>& owners) {
  for (auto& s : tweens_) KillOwned(*s, owners);
}

void TweenManager::KillAll() {
  // Flags come before the clearing because handles outside may still hold the states and must see
  // them as ended.
  for (auto& s : tweens_) tween_detail::Kill(*s);
  tweens_.clear();
}

// Paused tweens count as active; a sequence counts as one, whatever it contains.
size_t TweenManager::ActiveCount() const {
  return std::count_if(tweens_.begin(), tweens_.end(),
                       [](const auto& s) { return !s->nested && !s->Done(); });
}
