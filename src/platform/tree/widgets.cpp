/*
 * Gives tree nodes their looks and their responses: images, texts, buttons, toggles, sliders,
 * scroll views, input fields and event triggers. Load copies template parameters into plain fields
 * and keeps the parts of a control as paths; OnCreate later turns those paths into nodes, so Load
 * has to come first. Pointer events then change a control's state, the nodes that show it are
 * updated, and listeners are called last, when they can already read the new state. Text parses
 * and lays itself out only when asked, caching by stamps, and a scroll view stores no offset but
 * derives it from where its content lies.
 */
#include "platform/tree/widgets.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/tree/templates.h"
#include "platform/tree/ui_engine.h"

namespace {

// Since the loop walks a copy, a listener added during the call is first heard at the next change,
// and one removed during it is still called this time. The arguments go to each listener as
// lvalues, not forwarded, so the first cannot move a string away from the second.
template <class F, class... Args>
void Notify(const std::vector<F>& listeners, Args&&... args) {
  auto copy = listeners;  // a listener may add listeners or destroy the control
  for (auto& fn : copy) {
    if (fn) fn(args...);
  }
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// An absent key leaves out as it was, and so does an unreadable one after a warning, so a field's
// default survives both.
void ReadColorKey(const Json& params, const char* key, Color& out) {
  auto it = params.find(key);
  if (it == params.end()) return;
  if (auto c = tmpl::ReadColor(*it)) {
    out = *c;
  } else {
    tmpl::WarnBadValue(key, *it);
  }
}

// An empty path means the control has no such part. Callers keep the null and test it at each use.
Node* FindChild(Node& node, const std::string& path) {
  return path.empty() ? nullptr : node.Find(path);
}

}  // namespace

// ---------------------------------------------------------------- Graphic, Image

void Graphic::Load(const Json& params) {
  ReadColorKey(params, "color", color);
  // Read after "color" on purpose: a separate alpha replaces the one the colour brought with it.
  if (auto it = params.find("alpha"); it != params.end() && it->is_number()) color.a = it->get<float>();
  tmpl::Read(params, "raycast", raycast_target);
}

void Image::SetFillAmount(float amount) {
  fill_amount_ = std::clamp(amount, 0.0f, 1.0f);
}

// The part of r that a straight fill covers. Origin 1 keeps the far edge in place: with r.x 10,
// r.w 100 and an amount of 0.25, a horizontal fill runs from 85 to 110, while any other origin
// gives 10 to 35. A radial fill gets the whole rectangle here, its shape coming from RadialSweep.
Rect Image::FilledRect(const Rect& r) const {
  float f = fill_amount_;
  switch (fill_method) {
    case FillMethod::Horizontal:
      return fill_origin == 1 ? Rect{r.x + r.w * (1 - f), r.y, r.w * f, r.h} : Rect{r.x, r.y, r.w * f, r.h};
    case FillMethod::Vertical:
      return fill_origin == 1 ? Rect{r.x, r.y + r.h * (1 - f), r.w, r.h * f} : Rect{r.x, r.y, r.w, r.h * f};
    default:
      return r;
  }
}

// Angles grow counter-clockwise from the right, so a clockwise sweep is negative. Origin 2,
// clockwise, at an amount of 0.25 starts at 90 (top) and sweeps -90, ending at the right.
void Image::RadialSweep(float& start_degrees, float& sweep_degrees) const {
  static constexpr float kStart[] = {270, 0, 90, 180};  // bottom, right, top, left
  // fill_origin comes unchecked from the template, so it is clamped before it indexes the table.
  start_degrees = kStart[std::clamp(fill_origin, 0, 3)];
  sweep_degrees = 360 * fill_amount_ * (fill_clockwise ? -1 : 1);
}

// The tint of a button on the same node is mixed in at each call and never written to color, so
// the set colour is intact when the button is released or enabled again.
Color Image::DrawColor() const {
  const Button* button = node().GetComponent<Button>();
  return button ? Multiply(color, button->Tint()) : color;
}

void Image::Load(const Json& params) {
  tmpl::CheckKeys(
      params,
      {"color", "alpha", "raycast", "sprite", "fill_method", "fill_origin", "fill_clockwise", "fill_amount"},
      "image", &node());
  Graphic::Load(params);
  tmpl::Read(params, "sprite", sprite);
  tmpl::ReadChoice<FillMethod>(params, "fill_method",
                               {{"none", FillMethod::None},
                                {"horizontal", FillMethod::Horizontal},
                                {"vertical", FillMethod::Vertical},
                                {"radial", FillMethod::Radial}},
                               fill_method);
  tmpl::Read(params, "fill_origin", fill_origin);
  tmpl::Read(params, "fill_clockwise", fill_clockwise);
  // Read into a local so that the value passes through SetFillAmount and its clamp; without the
  // key the present amount is simply set again.
  float amount = fill_amount_;
  tmpl::Read(params, "fill_amount", amount);
  SetFillAmount(amount);
}

// ---------------------------------------------------------------- Text

namespace {
// Stamps of layouts and parses, shared by every text: a renderer keeps its drawings by text address,
// and a new text at a freed one's address must never match the old drawing.
std::uint64_t NextTextStamp() {
  // Incremented before it is returned, so the first stamp is 1 and 0 stays free to mean "not
  // parsed yet" or "not laid out yet".
  static std::uint64_t stamp = 0;  // texts live on the main thread
  return ++stamp;
}
}  // namespace

// text and rich are plain fields that others write directly, so no setter can mark the runs stale.
// Each call compares them with the copies taken at the last parse and parses again on a
// difference, which also gives a new stamp.
const std::vector<TextRun>& Text::Runs() const {
  if (runs_stamp_ == 0 || parsed_rich_ != rich || parsed_source_ != text) {
    if (rich) {
      runs_ = ParseRichText(text);
    } else {
      // Plain text becomes a single run with default style, even when it is empty, so markup
      // characters in it are shown as they are.
      runs_.assign(1, TextRun());
      runs_[0].text = text;
    }
    parsed_source_ = text;
    parsed_rich_ = rich;
    runs_stamp_ = NextTextStamp();
  }
  return runs_;
}

std::string Text::PlainText() const {
  std::string out;
  for (const auto& run : Runs()) out += run.text;
  return out;
}

Text::LayoutInputs Text::CurrentInputs() const {
  // Must run before runs_stamp_ is read: it refreshes the runs and their stamp. Relayout also
  // relies on this call when it uses runs_ directly.
  Runs();
  LayoutInputs in;
  in.runs_stamp = runs_stamp_;
  // The measurer's id is one of the inputs, so a replaced measurer makes the text lay itself out
  // again.
  in.measurer = engine().text_measurer().id();
  in.font_size = font_size;
  in.min_font_size = min_font_size;
  // A text that does not wrap is laid out the same at any width: a width tween costs nothing.
  in.width = wrap || min_font_size > 0 ? node().Size().x : 0;
  in.line_spacing = line_spacing;
  in.wrap = wrap;
  in.bold = bold;
  return in;
}

// Brings the lines, height and drawn size up to date, or returns at once when no input changed.
// Colour and outline are not inputs, so changing them costs no layout. With font_size 24 and
// min_font_size 18, the sizes 24, 23 and so on to 18 are tried on unwrapped lines; if none fits,
// the text is drawn at 18 and wrapped.
void Text::Relayout() const {
  LayoutInputs in = CurrentInputs();
  if (layout_stamp_ != 0 && in == laid_out_) return;
  drawn_size_ = font_size;
  bool wrapped = wrap;
  // A node without width yet keeps the set size, since nothing could fit into it.
  if (min_font_size > 0 && min_font_size < font_size && in.width > 0) {
    float fitting = FittingSize(in.width);
    drawn_size_ = fitting > 0 ? fitting : min_font_size;
    wrapped = fitting <= 0;  // only at the floor does a label wrap
  }
  lines_ = LayoutText(runs_, drawn_size_, in.width, wrapped, line_spacing, engine().text_measurer());
  height_ = 0;
  for (const auto& line : lines_) height_ += line.height;
  laid_out_ = in;
  layout_stamp_ = NextTextStamp();
  ++layout_count_;
}

// The largest size tried at which no line is wider than width, or 0 when there is none. Lines are
// measured unwrapped, so their widths are the natural ones.
float Text::FittingSize(float width) const {
  // Whole steps down from the set size: a label is a short text, a few layouts at most.
  for (float size = font_size; size >= min_font_size; size -= 1) {
    auto lines = LayoutText(runs_, size, 0, false, line_spacing, engine().text_measurer());
    bool fits = std::all_of(lines.begin(), lines.end(), [&](const TextLine& l) { return l.width <= width; });
    if (fits) return size;
  }
  return 0;
}

// Like the other getters below, it lays out first, so the result matches the fields as they stand
// now, even if they changed after the layout stage.
float Text::DrawnFontSize() const {
  Relayout();
  return drawn_size_;
}

const std::vector<TextLine>& Text::Lines() const {
  Relayout();
  return lines_;
}

float Text::PreferredHeight() const {
  Relayout();
  return height_;
}

std::uint64_t Text::LayoutStamp() const {
  Relayout();
  return layout_stamp_;
}

void Text::OnLayout() {
  if (!fit_height) return;
  Vec2 size = node().Size();
  float height = PreferredHeight();
  // Set only on a real difference. The width is passed back unchanged, so the new size does not
  // itself call for another layout of the text.
  if (size.y != height) node().SetSize({size.x, height});
}

void Text::Load(const Json& params) {
  tmpl::CheckKeys(params,
                  {"color", "alpha", "raycast", "text", "font_size", "align", "wrap", "rich", "bold",
                   "line_spacing", "fit_height", "min_font_size", "outline", "outline_width"},
                  "text", &node());
  Graphic::Load(params);
  tmpl::Read(params, "text", text);
  tmpl::Read(params, "font_size", font_size);
  tmpl::Read(params, "wrap", wrap);
  tmpl::Read(params, "rich", rich);
  tmpl::Read(params, "bold", bold);
  tmpl::Read(params, "line_spacing", line_spacing);
  tmpl::Read(params, "fit_height", fit_height);
  tmpl::Read(params, "min_font_size", min_font_size);
  ReadColorKey(params, "outline", outline);
  tmpl::Read(params, "outline_width", outline_width);
  tmpl::ReadChoice<TextAlign>(params, "align",
                              {{"top-left", TextAlign::TopLeft},
                               {"top", TextAlign::Top},
                               {"top-right", TextAlign::TopRight},
                               {"left", TextAlign::Left},
                               {"center", TextAlign::Center},
                               {"right", TextAlign::Right},
                               {"bottom-left", TextAlign::BottomLeft},
                               {"bottom", TextAlign::Bottom},
                               {"bottom-right", TextAlign::BottomRight}},
                              align);
}

// ---------------------------------------------------------------- Button

void Button::Press() {
  // The check stands here and not in OnPointer, so a press made from code obeys it too.
  if (!interactable || IsDestroyed() || !node().ActiveInHierarchy()) return;
  Notify(on_click);
}

// Disabled wins over held: a button switched off while pressed shows the disabled tint at once.
Button::Look Button::look() const {
  if (!interactable) return Look::Disabled;
  return held_ ? Look::Pressed : Look::Normal;
}

Color Button::Tint() const {
  switch (look()) {
    case Look::Pressed:
      return pressed_tint;
    case Look::Disabled:
      return disabled_tint;
    default:
      return normal_tint;
  }
}

bool Button::Handles(PointerKind kind) const {
  return kind == PointerKind::Down || kind == PointerKind::Up || kind == PointerKind::Click;
}

void Button::OnPointer(const PointerEvent& e) {
  switch (e.kind) {
    case PointerKind::Down:
      // A press that begins on a disabled button is not held, so enabling it before the release
      // does not make it look pressed.
      held_ = interactable;
      break;
    case PointerKind::Up:
      held_ = false;
      break;
    case PointerKind::Click:
      Press();
      break;
    default:
      break;
  }
}

void Button::Load(const Json& params) {
  tmpl::CheckKeys(params, {"interactable", "normal_tint", "pressed_tint", "disabled_tint"}, "button",
                  &node());
  tmpl::Read(params, "interactable", interactable);
  ReadColorKey(params, "normal_tint", normal_tint);
  ReadColorKey(params, "pressed_tint", pressed_tint);
  ReadColorKey(params, "disabled_tint", disabled_tint);
}

// ---------------------------------------------------------------- Toggle

void Toggle::SetIsOn(bool on) {
  if (on == is_on_) return;
  SetIsOnWithoutNotify(on);
  Notify(on_value_changed, on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  is_on_ = on;
  Show();
}

void Toggle::Show() {
  if (Node* mark = checkmark_.get()) mark->SetActive(is_on_);
}

// Shows the state Load wrote straight into is_on_; no listener is told of it.
void Toggle::OnCreate() {
  checkmark_ = FindChild(node(), checkmark_path);
  Show();
}

void Toggle::OnPointer(const PointerEvent& e) {
  if (e.kind == PointerKind::Click && interactable) SetIsOn(!is_on_);
}

void Toggle::Load(const Json& params) {
  tmpl::CheckKeys(params, {"is_on", "interactable", "checkmark"}, "toggle", &node());
  tmpl::Read(params, "is_on", is_on_);
  tmpl::Read(params, "interactable", interactable);
  tmpl::Read(params, "checkmark", checkmark_path);
}

// ---------------------------------------------------------------- Slider

float Slider::Clamp(float v) const {
  float lo = std::min(min_value, max_value);
  float hi = std::max(min_value, max_value);
  v = std::clamp(v, lo, hi);
  return whole_numbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  // Clamped before the comparison, so dragging on beyond the end of the range does not notify
  // again and again.
  v = Clamp(v);
  if (v == value_) return;
  value_ = v;
  Show();
  Notify(on_value_changed, v);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  Show();
}

void Slider::SetRange(float min, float max) {
  min_value = min;
  max_value = max;
  SetValue(value_);
}

// Works for a backwards range too: with min 10, max 0 and value 7.5 it is -2.5 / -10 = 0.25. An
// empty range gives 0 instead of dividing by zero.
float Slider::NormalizedValue() const {
  if (max_value == min_value) return 0;
  return std::clamp((value_ - min_value) / (max_value - min_value), 0.0f, 1.0f);
}

// Only horizontal anchors are moved, as fractions of the parent's width: the fill spans 0 to n and
// the handle sits at n. Either part may be missing.
void Slider::Show() {
  float n = NormalizedValue();
  if (Node* fill = fill_.get()) {
    fill->rect.anchor_min.x = 0;
    fill->rect.anchor_max.x = n;
  }
  if (Node* handle = handle_.get()) {
    handle->rect.anchor_min.x = n;
    handle->rect.anchor_max.x = n;
  }
}

void Slider::OnCreate() {
  fill_ = FindChild(node(), fill_path);
  handle_ = FindChild(node(), handle_path);
  value_ = Clamp(value_);
  Show();
}

// The start and end of a drag are accepted as well, though OnPointer acts only on Down and Drag.
bool Slider::Handles(PointerKind kind) const {
  return kind == PointerKind::Down || kind == PointerKind::BeginDrag || kind == PointerKind::Drag ||
         kind == PointerKind::EndDrag;
}

void Slider::OnPointer(const PointerEvent& e) {
  if (!interactable || (e.kind != PointerKind::Down && e.kind != PointerKind::Drag)) return;
  Rect r = node().WorldRect();
  if (r.w <= 0) return;
  // With the slider's left edge at 100 and a width of 200, a press at 150 gives n = 0.25, which in
  // a range of 0 to 10 is 2.5, or 3 with whole_numbers.
  float n = std::clamp((e.position.x - r.x) / r.w, 0.0f, 1.0f);
  SetValue(min_value + n * (max_value - min_value));
}

void Slider::Load(const Json& params) {
  tmpl::CheckKeys(params, {"min", "max", "whole_numbers", "value", "interactable", "fill", "handle"},
                  "slider", &node());
  tmpl::Read(params, "min", min_value);
  tmpl::Read(params, "max", max_value);
  tmpl::Read(params, "whole_numbers", whole_numbers);
  tmpl::Read(params, "interactable", interactable);
  tmpl::Read(params, "fill", fill_path);
  tmpl::Read(params, "handle", handle_path);
  tmpl::Read(params, "value", value_);
  // Has to follow the reads of min, max and whole_numbers, or the value would be limited by the
  // old range.
  value_ = Clamp(value_);
}

// ---------------------------------------------------------------- ScrollView

void ScrollView::OnCreate() {
  viewport_ = FindChild(node(), viewport_path);
  content_ = FindChild(node(), content_path);
  // Without a viewport, or with a path that finds none, the node itself is the window. Content has
  // no such fallback: without it the offset and its limits are zero and nothing scrolls.
  if (!viewport_) viewport_ = &node();
}

// In the result, y is how far the content's top lies above the viewport's top. At a viewport scale
// of 2, a top 40 canvas units higher gives y = 20. A missing part or a zero scale gives an empty
// rectangle.
Rect ScrollView::ContentInViewport() const {
  Node* viewport = viewport_.get();
  Node* content = content_.get();
  if (!viewport || !content) return {};
  Rect v = viewport->WorldRect();
  Rect c = content->WorldRect();
  Vec2 s = viewport->WorldScale();
  if (s.x == 0 || s.y == 0) return {};
  // Measured from the viewport's top-left corner, in the viewport's own units.
  return {(c.x - v.x) / s.x, (c.Top() - v.Top()) / s.y, c.w / s.x, c.h / s.y};
}

// Content shifted 30 units left has c.x = -30 and so an offset of 30; content shifted up has a
// positive offset as it is.
Vec2 ScrollView::ScrollOffset() const {
  Rect c = ContentInViewport();
  return {-c.x, c.y};
}

// Content 800 high in a viewport of 600 can scroll by 200; content smaller than the viewport
// cannot scroll at all.
Vec2 ScrollView::MaxOffset() const {
  Node* viewport = viewport_.get();
  if (!viewport || !content_) return {};
  Vec2 v = viewport->Size();
  Rect c = ContentInViewport();
  return {std::max(0.0f, c.w - v.x), std::max(0.0f, c.h - v.y)};
}

// Moves the content so that the offset becomes the given one, limited to 0 and MaxOffset. An axis
// that does not scroll keeps its present offset. Listeners hear only of a real move, and get the
// offset measured afterwards.
void ScrollView::SetScrollOffset(Vec2 offset) {
  Node* content = content_.get();
  Node* viewport = viewport_.get();
  if (!content || !viewport) return;
  Vec2 now = ScrollOffset();
  Vec2 max = MaxOffset();
  Vec2 target{horizontal ? std::clamp(offset.x, 0.0f, max.x) : now.x,
              vertical ? std::clamp(offset.y, 0.0f, max.y) : now.y};
  if (target == now) return;
  // The change is in viewport units; the content moves in the units of its own parent.
  Vec2 vs = viewport->WorldScale();
  // Scales are compared because the content need not lie directly in the viewport: with a viewport
  // scale of 2 and a parent scale of 1, a change of 10 moves the content by 20. The offset grows
  // as content goes left or up, hence the minus on x and the plus on y.
  Vec2 ps = content->parent() ? content->parent()->WorldScale() : Vec2{1, 1};
  Vec2 change = target - now;
  if (ps.x != 0) content->rect.anchored_position.x -= change.x * vs.x / ps.x;
  if (ps.y != 0) content->rect.anchored_position.y += change.y * vs.y / ps.y;
  Notify(on_value_changed, ScrollOffset());
}

void ScrollView::OnLayout() {
  // Content that shrank (or a viewport that grew) leaves the offset inside its limits again.
  Vec2 now = ScrollOffset();
  Vec2 max = MaxOffset();
  Vec2 limited{std::clamp(now.x, 0.0f, max.x), std::clamp(now.y, 0.0f, max.y)};
  // Only axes that scroll are looked at, and the correction goes through SetScrollOffset, so
  // listeners hear of it.
  if ((horizontal && limited.x != now.x) || (vertical && limited.y != now.y)) SetScrollOffset(limited);
}

bool ScrollView::Handles(PointerKind kind) const {
  return kind == PointerKind::BeginDrag || kind == PointerKind::Drag || kind == PointerKind::EndDrag ||
         kind == PointerKind::Scroll;
}

void ScrollView::OnPointer(const PointerEvent& e) {
  Node* viewport = viewport_.get();
  Vec2 s = viewport ? viewport->WorldScale() : Vec2{1, 1};
  if (s.x == 0 || s.y == 0) return;
  if (e.kind == PointerKind::BeginDrag) {
    // A snap still running would go on writing offsets against the finger, so it is stopped where
    // it is.
    snap_.Kill();
    drag_start_ = Along(ScrollOffset());
  }
  // The content follows the pointer: dragging left by 10 at scale 1 raises the offset by 10, and
  // so does dragging up.
  if (e.kind == PointerKind::Drag) ScrollBy({-e.delta.x / s.x, e.delta.y / s.y});
  if (e.kind == PointerKind::EndDrag && snap_step > 0) SnapAfterDrag();
  if (e.kind == PointerKind::Scroll) {
    if (snap_step > 0) {
      // One event turns one page, however large its scroll. In a horizontal view the vertical
      // wheel counts too: a scroll.y of -1 gives +1, the next page.
      float notch = horizontal ? e.scroll.x - e.scroll.y : -e.scroll.y;
      if (notch != 0) SnapToPage(Page() + (notch > 0 ? 1 : -1));
    } else {
      ScrollBy({e.scroll.x * wheel_step, -e.scroll.y * wheel_step});
    }
  }
}

// The present offset with only the paging axis replaced. A view that scrolls both ways pages
// horizontally.
Vec2 ScrollView::AlongAxis(float value) const {
  Vec2 now = ScrollOffset();
  return horizontal ? Vec2{value, now.y} : Vec2{now.x, value};
}

int ScrollView::Page() const {
  if (snap_step <= 0) return 0;
  return static_cast<int>(std::lround(Along(ScrollOffset()) / snap_step));
}

void ScrollView::SnapToPage(int page) {
  // With a step of 300, a maximum offset of 1000 makes 3 the last page, but 1100 makes it 4. Page
  // 4 then aims at 1200, and SetScrollOffset stops it at 1100, so the end of the content can be
  // reached.
  float last = snap_step > 0 ? std::floor(Along(MaxOffset()) / snap_step + 0.5f) : 0;
  float target = std::clamp(static_cast<float>(page), 0.0f, last) * snap_step;
  snap_.Kill();
  if (snap_seconds <= 0 || snap_step <= 0) {
    SetScrollOffset(AlongAxis(target));
    return;
  }
  // The view owns the tween, so destroying the view ends it and the captured pointer is not used
  // afterwards.
  snap_ = engine().tweens().Float(
      this, [this] { return Along(ScrollOffset()); }, [this](float v) { SetScrollOffset(AlongAxis(v)); },
      target, snap_seconds);
  snap_.SetEase(Ease::OutCubic);
}

// With snap_step 300 and snap_fling 0.2, a drag from 300 to 380 still rounds to page 1, but its 80
// units exceed 60, so it goes on to page 2. A drag that already rounds to another page gets no
// extra one. The divisions need snap_step above 0, which OnPointer checks.
void ScrollView::SnapAfterDrag() {
  // The nearest page, unless the drag was long enough to mean the next one: a short fling turns a page.
  float now = Along(ScrollOffset());
  float moved = now - drag_start_;
  int start = static_cast<int>(std::lround(drag_start_ / snap_step));
  int page = static_cast<int>(std::lround(now / snap_step));
  if (page == start && std::abs(moved) > snap_fling * snap_step) page += moved > 0 ? 1 : -1;
  SnapToPage(page);
}

void ScrollView::Load(const Json& params) {
  tmpl::CheckKeys(params,
                  {"viewport", "content", "horizontal", "vertical", "wheel_step", "snap_step", "snap_seconds",
                   "snap_fling"},
                  "scroll view", &node());
  tmpl::Read(params, "snap_step", snap_step);
  tmpl::Read(params, "snap_seconds", snap_seconds);
  tmpl::Read(params, "snap_fling", snap_fling);
  tmpl::Read(params, "viewport", viewport_path);
  tmpl::Read(params, "content", content_path);
  tmpl::Read(params, "horizontal", horizontal);
  tmpl::Read(params, "vertical", vertical);
  tmpl::Read(params, "wheel_step", wheel_step);
}

// ---------------------------------------------------------------- InputField

std::string InputField::Filter(std::string_view typed, std::string base, bool by_player) const {
  size_t length = utf8::Length(base);
  for (char32_t c : utf8::Decode(typed)) {
    // The limit counts characters, not bytes, and 0 means none. What is left of the input is
    // dropped.
    if (character_limit > 0 && length >= character_limit) break;
    if (c == '\n' || c == '\r' || c == '\t') continue;
    if (content_type == ContentType::Integer) {
      // Full-width digits become the digits they stand for before the font is asked: the field shows
      // the ASCII digit, whatever the font holds of the full-width one.
      if (c >= U'０' && c <= U'９') c = '0' + (c - U'０');
      if (c == U'－') c = '-';
      bool digit = c >= '0' && c <= '9';
      // base grows as characters are accepted, so a minus passes only as the very first one.
      bool sign = c == '-' && base.empty();
      if (!digit && !sign) continue;
    }
    // Only typed input is held to what the font can draw; text set from code or a template is kept
    // as given.
    if (by_player && !engine().text_measurer().CanDraw(c)) continue;
    utf8::Append(base, c);
    ++length;
  }
  return base;
}

void InputField::SetText(std::string text) {
  dropped_all_ = false;
  // The filtered text is what gets compared, so setting one that differs only in refused
  // characters notifies nobody.
  std::string filtered = Filter(text, "");
  if (filtered == text_) return;
  text_ = std::move(filtered);
  Changed(true);
}

void InputField::SetTextWithoutNotify(std::string text) {
  dropped_all_ = false;
  text_ = Filter(text, "");
  Changed(false);
}

void InputField::Changed(bool notify) {
  Show();
  if (notify) Notify(on_value_changed, text_);
}

void InputField::Show() {
  if (Node* shown = text_node_.get()) {
    // Writing the field is enough: Text notices the difference the next time its runs are asked
    // for.
    if (Text* t = shown->GetComponent<Text>()) t->text = text_;
  }
  if (Node* placeholder = placeholder_.get()) placeholder->SetActive(text_.empty());
}

// The input system alone holds the focus, so at most one field can have it and no flag here can
// disagree.
bool InputField::focused() const {
  return !IsDestroyed() && engine().input().focused() == this;
}

void InputField::Focus() {
  if (!interactable || IsDestroyed() || !node().ActiveInHierarchy()) return;
  if (focused()) return;
  engine().input().SetFocus(this);
  // A lone "0" counts as selected, so typing 5 gives "5" and not "05".
  selected_ = text_ == "0";
}

void InputField::EndEdit() {
  if (focused()) engine().input().SetFocus(nullptr);
}

void InputField::NotifyEndEdit() {
  selected_ = false;
  Notify(on_end_edit, text_);
}

void InputField::Type(std::string_view typed) {
  if (!focused()) return;
  // A selection is replaced: filtering starts from an empty base, so the character limit and the
  // leading minus are judged afresh.
  std::string next = Filter(typed, selected_ ? std::string() : text_, true);
  // Set when something was typed, yet the field would hold nothing because all of it was refused.
  dropped_all_ = next.empty() && !typed.empty();
  // A key the field refuses leaves a selection standing.
  if (selected_ && next.empty()) return;
  selected_ = false;
  if (next == text_) return;
  text_ = std::move(next);
  Changed(true);
}

void InputField::Backspace() {
  if (!focused() || text_.empty()) return;
  dropped_all_ = false;
  // A selected text goes as a whole, otherwise only its last character does.
  text_ = selected_ ? std::string() : utf8::DropLast(text_);
  selected_ = false;
  Changed(true);
}

void InputField::OnCreate() {
  text_node_ = FindChild(node(), text_path);
  placeholder_ = FindChild(node(), placeholder_path);
  Show();
}

void InputField::OnDisable() {
  // Type and Backspace check nothing but the focus, so a field that is switched off has to give it
  // up.
  if (focused()) engine().input().DropFocus();
}

void InputField::OnPointer(const PointerEvent& e) {
  if (e.kind == PointerKind::Click) Focus();
}

void InputField::Load(const Json& params) {
  tmpl::CheckKeys(params,
                  {"text", "content_type", "character_limit", "interactable", "text_node", "placeholder"},
                  "input field", &node());
  if (auto it = params.find("character_limit"); it != params.end()) {
    // A negative, fractional or non-numeric limit is reported and the present one kept.
    if (it->is_number_integer() && it->get<long long>() >= 0) {
      character_limit = it->get<size_t>();
    } else {
      tmpl::WarnBadValue("character_limit", *it);
    }
  }
  tmpl::Read(params, "interactable", interactable);
  tmpl::Read(params, "text_node", text_path);
  tmpl::Read(params, "placeholder", placeholder_path);
  tmpl::ReadChoice<ContentType>(params, "content_type",
                                {{"standard", ContentType::Standard}, {"integer", ContentType::Integer}},
                                content_type);
  // Read last, because Filter depends on the content type and the limit. The text is stored
  // without notifying; OnCreate shows it.
  if (params.contains("text")) {
    std::string text = text_;
    tmpl::Read(params, "text", text);
    text_ = Filter(text, "");
  }
}

// ---------------------------------------------------------------- EventTrigger

bool EventTrigger::Handles(PointerKind kind) const {
  return std::any_of(entries.begin(), entries.end(), [kind](const Entry& e) { return e.kind == kind; });
}

void EventTrigger::OnPointer(const PointerEvent& e) {
  // A callback may add entries or destroy the trigger, so the loop must not walk the member
  // itself.
  auto copy = entries;
  for (auto& entry : copy) {
    if (entry.kind == e.kind && entry.callback) entry.callback(e);
  }
}
