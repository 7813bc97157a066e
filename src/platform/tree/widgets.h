#pragma once
// The controls: components that draw (Image, Text) or react to the player (Button, Toggle, Slider,
// ScrollView, InputField, EventTrigger). A panel finds them on its subtree with
// GetComponentsInChildren<T>() and wires its handlers to their listener lists.
//
// Listeners are plain std::function lists; a listener may destroy its own window. Setting a value from
// code (Slider::SetValue, Toggle::SetIsOn, InputField::SetText) tells the listeners when the value
// changes; the *WithoutNotify forms do not. Child nodes that a control drives (a toggle's checkmark,
// a slider's fill and handle, a scroll view's viewport and content, an input field's text and
// placeholder) are named by paths relative to the control's node and found when it is created.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/tree/color.h"
#include "platform/tree/node.h"
#include "platform/tree/rich_text.h"
#include "platform/tree/tween.h"

// Something drawn: an image or a text. Its colour's alpha is what fades.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  // Presses at its rectangle stop here (and reach the nearest control above it in the tree).
  bool raycast_target = true;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  bool TakesPresses() const override { return raycast_target; }
  void Load(const Json& params) override;
};

class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial };
  std::string sprite;  // resource path of the picture; empty draws a plain colour
  FillMethod fill_method = FillMethod::None;
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
  // Radial: the sweep starts at 0 bottom, 1 right, 2 top, 3 left.
  int fill_origin = 0;
  bool fill_clockwise = true;

  float fill_amount() const { return fill_amount_; }
  void SetFillAmount(float amount);
  // The part of rect that shows for the horizontal and vertical fills (all of it otherwise).
  Rect FilledRect(const Rect& rect) const;
  // For the radial fill: where the sweep starts (degrees anticlockwise from +x) and how far it goes
  // (negative: clockwise).
  void RadialSweep(float& start_degrees, float& sweep_degrees) const;
  // The colour to draw with: a button on the same node tints it by its look.
  Color DrawColor() const;
  void Load(const Json& params) override;

 private:
  float fill_amount_ = 1;
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A text is laid out (its tags parsed, its lines broken) once per change of what the layout reads: the
// text, the rich flag, font size, wrap, bold, line spacing, the width when it wraps, and the engine's
// measurer. The layout stage and the renderer both read the kept lines.
class Text : public Graphic {
 public:
  Text() {
    raycast_target = false;  // labels let presses through to the button under them
    wants_layout = true;
  }

  std::string text;  // UTF-8, with rich-text tags when rich is set
  float font_size = 28;
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  bool rich = true;
  bool bold = false;
  float line_spacing = 1;
  // Grows or shrinks the node's height to the wrapped text in every Layout stage (a scroll view's text).
  bool fit_height = false;
  // Shrink to fit: above 0, a text whose lines are wider than its box is drawn smaller, down to this
  // size, and only at this size does it wrap to the box's width (a label, not a paragraph).
  float min_font_size = 0;
  // An outline around the glyphs in this colour (dark colours: the glyphs' shape is tinted), this many
  // canvas units wide: a label that reads on any background. Alpha 0: none.
  Color outline{0, 0, 0, 0};
  float outline_width = 2;

  // The text as coloured runs (one run when rich is off).
  const std::vector<TextRun>& Runs() const;
  // The text without its tags, as the player reads it.
  std::string PlainText() const;
  // The lines for the node's current width; valid until the next call after a change.
  const std::vector<TextLine>& Lines() const;
  float PreferredHeight() const;
  // The size the text is drawn at: font_size, or smaller where it was shrunk to fit its box.
  float DrawnFontSize() const;
  // Changes whenever the lines are laid out again, and differs between any two layouts of any texts,
  // so a drawing made from one layout can tell that it is stale.
  std::uint64_t LayoutStamp() const;
  // How many times this text was laid out.
  std::uint64_t layout_count() const { return layout_count_; }
  void OnLayout() override;
  void Load(const Json& params) override;

 private:
  // What the kept lines were made from.
  struct LayoutInputs {
    std::uint64_t runs_stamp = 0;
    std::uint64_t measurer = 0;
    float font_size = 0, width = 0, line_spacing = 0, min_font_size = 0;
    bool wrap = false, bold = false;
    bool operator==(const LayoutInputs&) const = default;
  };
  LayoutInputs CurrentInputs() const;
  void Relayout() const;
  // The largest size from font_size down to min_font_size at which the unwrapped lines fit the width,
  // or 0 when none does.
  float FittingSize(float width) const;

  mutable std::string parsed_source_;
  mutable bool parsed_rich_ = true;
  mutable std::uint64_t runs_stamp_ = 0;  // 0: never parsed
  mutable std::vector<TextRun> runs_;
  mutable LayoutInputs laid_out_;
  mutable float drawn_size_ = 0;
  mutable std::uint64_t layout_stamp_ = 0;  // 0: never laid out
  mutable std::uint64_t layout_count_ = 0;
  mutable std::vector<TextLine> lines_;
  mutable float height_ = 0;
};

class Button : public Component {
 public:
  enum class Look { Normal, Pressed, Disabled };
  bool interactable = true;
  Color normal_tint{1, 1, 1, 1};
  Color pressed_tint{0.78f, 0.78f, 0.78f, 1};
  Color disabled_tint{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<std::function<void()>> on_click;

  void AddListener(std::function<void()> fn) { on_click.push_back(std::move(fn)); }
  // A click: runs the listeners if the button is interactable and its node active.
  void Press();
  Look look() const;
  Color Tint() const;

  bool Handles(PointerKind kind) const override;
  void OnPointer(const PointerEvent& e) override;
  bool TakesPresses() const override { return true; }
  void OnDisable() override { held_ = false; }
  void Load(const Json& params) override;

 private:
  bool held_ = false;
};

class Toggle : public Component {
 public:
  bool interactable = true;
  std::string checkmark_path = "Checkmark";  // shown while on
  std::vector<std::function<void(bool)>> on_value_changed;

  void AddListener(std::function<void(bool)> fn) { on_value_changed.push_back(std::move(fn)); }
  bool is_on() const { return is_on_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnCreate() override;
  bool Handles(PointerKind kind) const override { return kind == PointerKind::Click; }
  void OnPointer(const PointerEvent& e) override;
  bool TakesPresses() const override { return true; }
  void Load(const Json& params) override;

 private:
  void Show();
  bool is_on_ = false;
  Weak<Node> checkmark_;
};

class Slider : public Component {
 public:
  float min_value = 0;
  float max_value = 1;
  bool whole_numbers = false;
  bool interactable = true;
  std::string fill_path = "Fill Area/Fill";  // its right edge follows the value
  std::string handle_path = "Handle Slide Area/Handle";
  std::vector<std::function<void(float)>> on_value_changed;

  void AddListener(std::function<void(float)> fn) { on_value_changed.push_back(std::move(fn)); }
  float value() const { return value_; }
  // Clamped to [min, max] (and rounded with whole numbers); listeners hear of a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetRange(float min, float max);
  float NormalizedValue() const;

  void OnCreate() override;
  bool Handles(PointerKind kind) const override;
  void OnPointer(const PointerEvent& e) override;
  bool TakesPresses() const override { return true; }
  void Load(const Json& params) override;

 private:
  float Clamp(float v) const;
  void Show();
  float value_ = 0;
  Weak<Node> fill_;
  Weak<Node> handle_;
};

// A viewport that shows part of a larger content node and moves it when dragged or scrolled. The
// scroll offset is how far the content has moved from its start: y grows as the player scrolls down,
// x as they scroll right; it stays between zero and the content's overhang. Its OnLayout runs in the
// last pass of the Layout stage, after the list layout has fitted the content on that frame, so a
// content that shrank brings the offset back within the new limits at once.
class ScrollView : public Component {
 public:
  ScrollView() { wants_layout = true; }
  std::string viewport_path = "Viewport";
  std::string content_path = "Viewport/Content";
  bool horizontal = false;
  bool vertical = true;
  float wheel_step = 60;
  // Snap to page: with a step above 0 (viewport units, along the scrolling axis), a released drag eases
  // to the nearest page, a multiple of the step, in snap_seconds; a drag longer than snap_fling of a step
  // goes on to the next page in its direction. A wheel notch turns one page. 0: the offset stays where
  // the drag leaves it.
  float snap_step = 0;
  float snap_seconds = 0.25f;
  float snap_fling = 0.15f;
  std::vector<std::function<void(Vec2)>> on_value_changed;  // the new offset

  Node* viewport() const { return viewport_.get(); }
  Node* content() const { return content_.get(); }
  Vec2 ScrollOffset() const;
  Vec2 MaxOffset() const;
  void SetScrollOffset(Vec2 offset);
  void ScrollBy(Vec2 delta) { SetScrollOffset(ScrollOffset() + delta); }
  // The page shown (the offset in steps, rounded), and an eased move to a page; without a snap step,
  // page 0 and an immediate move to the start.
  int Page() const;
  void SnapToPage(int page);
  // Whether an eased move to a page is under way.
  bool Snapping() const { return snap_.IsActive(); }

  void OnCreate() override;
  bool Handles(PointerKind kind) const override;
  void OnPointer(const PointerEvent& e) override;
  void OnLayout() override;
  void Load(const Json& params) override;

 private:
  Rect ContentInViewport() const;
  float Along(Vec2 v) const { return horizontal ? v.x : v.y; }
  Vec2 AlongAxis(float value) const;
  void SnapAfterDrag();
  Weak<Node> viewport_;
  Weak<Node> content_;
  Tween snap_;
  float drag_start_ = 0;
};

class InputField : public Component {
 public:
  enum class ContentType { Standard, Integer };
  ContentType content_type = ContentType::Standard;
  size_t character_limit = 0;  // in characters; 0: no limit
  bool interactable = true;
  std::string text_path = "Text";
  std::string placeholder_path = "Placeholder";  // shown while the field is empty
  std::vector<std::function<void(const std::string&)>> on_value_changed;
  std::vector<std::function<void(const std::string&)>> on_end_edit;

  const std::string& text() const { return text_; }
  // The text as set from code: filtered by the content type and cut to the limit; value listeners hear.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  bool focused() const;
  // Starts editing: typing goes here until the edit ends.
  void Focus();
  // Ends editing and tells the end-edit listeners.
  void EndEdit();
  // Typing (or pasting) while focused. Integer fields take digits and a leading minus sign only;
  // full-width digits and minus (from a Chinese input method) count as the ASCII ones; no field takes a
  // character its font cannot draw. Typing into a selected text replaces it.
  void Type(std::string_view utf8_text);
  void Backspace();
  // Whether the field is empty because it kept nothing of what the player last typed (letters or emoji
  // in a number field): such a field was not left blank on purpose. Set by typing, cleared by any other
  // change.
  bool dropped_all() const { return dropped_all_; }
  // The whole text is selected: a field that shows "0" selects it when it takes the focus, so that
  // the first key typed replaces it; any edit or the end of the edit drops the selection.
  bool selected() const { return selected_ && focused(); }

  void OnCreate() override;
  void OnDisable() override;
  bool Handles(PointerKind kind) const override { return kind == PointerKind::Click; }
  void OnPointer(const PointerEvent& e) override;
  bool TakesPresses() const override { return true; }
  void Load(const Json& params) override;

 private:
  friend class InputSystem;
  void NotifyEndEdit();
  std::string Filter(std::string_view typed, std::string base, bool by_player = false) const;
  void Changed(bool notify);
  void Show();
  std::string text_;
  bool dropped_all_ = false;
  bool selected_ = false;
  Weak<Node> text_node_;
  Weak<Node> placeholder_;
};

// Extra listeners by event kind on a node (a long press, a drag on a picture, a submit).
class EventTrigger : public Component {
 public:
  struct Entry {
    PointerKind kind;
    std::function<void(const PointerEvent&)> callback;
  };
  std::vector<Entry> entries;

  void Add(PointerKind kind, std::function<void(const PointerEvent&)> callback) {
    entries.push_back({kind, std::move(callback)});
  }
  bool Handles(PointerKind kind) const override;
  void OnPointer(const PointerEvent& e) override;
};
