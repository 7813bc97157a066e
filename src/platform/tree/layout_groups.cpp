/*
 * Sizes and places the children of list and grid nodes, and fits a node to its content. Arrange is
 * the main path: Measure picks the children that take part and settles their sizes, a
 * ContentSizeFitter on the same node may resize it, and Place turns the corners computed by the
 * line or grid layout into rectangle offsets. Corners are counted from the top left of the padded
 * inner area with y growing downwards; Place alone converts them to the canvas's upward y.
 */
#include "platform/tree/layout_groups.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/dev_log.h"
#include "platform/tree/templates.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"

namespace {

// One number sets all four sides. Anything but a number or a list of four numbers is logged and
// leaves the padding as it was.
void ReadPadding(const Json& params, Padding& out) {
  auto it = params.find("padding");
  if (it == params.end()) return;
  if (it->is_number()) {
    float p = it->get<float>();
    out = {p, p, p, p};
  } else if (it->is_array() && it->size() == 4 &&
             std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_number(); })) {
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
  } else {
    tmpl::WarnBadValue("padding", *it);
  }
}

// The values are the share of the free space put before the content, with y counted from the top:
// "bottom" has y 1 because all the free height goes above.
void ReadAlignment(const Json& params, Vec2& out) {
  tmpl::ReadChoice<Vec2>(params, "alignment",
                         {{"top-left", {0, 0}},
                          {"top", {0.5f, 0}},
                          {"top-right", {1, 0}},
                          {"left", {0, 0.5f}},
                          {"center", {0.5f, 0.5f}},
                          {"right", {1, 0.5f}},
                          {"bottom-left", {0, 1}},
                          {"bottom", {0.5f, 1}},
                          {"bottom-right", {1, 1}}},
                         out);
}

bool Stretched(const RectTransform& rt, bool x_axis) {
  return x_axis ? rt.anchor_min.x != rt.anchor_max.x : rt.anchor_min.y != rt.anchor_max.y;
}

float Sum(const std::vector<float>& values) {
  float total = 0;
  for (float v : values) total += v;
  return total;
}

}  // namespace

// ---------------------------------------------------------------- LayoutElement

void LayoutElement::Load(const Json& params) {
  tmpl::CheckKeys(params, {"preferred_width", "preferred_height", "ignore_layout"}, "layout element",
                  &node());
  tmpl::Read(params, "preferred_width", preferred_width);
  tmpl::Read(params, "preferred_height", preferred_height);
  tmpl::Read(params, "ignore_layout", ignore_layout);
}

// ---------------------------------------------------------------- LayoutGroup

const std::vector<LayoutGroup::Child>& LayoutGroup::Children() const {
  // The child list and the layout elements found on it are rebuilt only when the tree version
  // changes. Whether a child takes part is left out of the cache and asked anew through TakesPart.
  std::uint64_t version = engine().tree_version();
  if (children_version_ != version) {
    children_.clear();
    for (size_t i = 0; i < node().ChildCount(); ++i) {
      Node* child = node().Child(i);
      children_.push_back({child, child->GetComponent<LayoutElement>()});
    }
    children_version_ = version;
  }
  return children_;
}

namespace {
// A child that fails this gets no slot, so it leaves neither a gap nor extra spacing in the
// layout.
bool TakesPart(const Node& child, const LayoutElement* element) {
  return child.ActiveSelf() && !child.IsDestroyed() && !(element && element->ignore_layout);
}
}  // namespace

std::vector<Node*> LayoutGroup::LaidOutChildren() const {
  std::vector<Node*> out;
  for (const Child& c : Children()) {
    if (TakesPart(*c.node, c.element)) out.push_back(c.node);
  }
  return out;
}

Vec2 LayoutGroup::InnerSize() const {
  Vec2 size = node().Size();
  return {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
}

// Each axis is settled on its own, first match wins: the layout element's preferred length, the
// full inner length across the list if the child expands or stretches, its current length, then
// its design length.
Vec2 LayoutGroup::ChildSize(const Node& child, const LayoutElement* element, Vec2 group_size) const {
  Vec2 inner{group_size.x - padding.left - padding.right, group_size.y - padding.top - padding.bottom};
  Vec2 current = child.rect.Size(group_size);
  const Vec2 design = child.layout_info.design_size;
  auto axis = [&](bool x_axis) {
    // Negative means no preference; a preferred length of 0 is accepted as a real one.
    float preferred = element ? (x_axis ? element->preferred_width : element->preferred_height) : -1;
    if (preferred >= 0) return preferred;
    bool across = x_axis == vertical_;  // a vertical list's children lie across it in x
    if (across && (expand_ || Stretched(child.rect, x_axis))) return x_axis ? inner.x : inner.y;
    float now = x_axis ? current.x : current.y;
    // A length of zero or less is not kept, so a collapsed child gets its design length back.
    if (now > 0) return now;
    return std::max(0.0f, x_axis ? design.x : design.y);
  };
  return {axis(true), axis(false)};
}

std::vector<LayoutGroup::Slot> LayoutGroup::Measure() const {
  std::vector<Slot> slots;
  Vec2 size = node().Size();
  for (const Child& c : Children()) {
    if (TakesPart(*c.node, c.element)) slots.push_back({c.node, ChildSize(*c.node, c.element, size)});
  }
  return slots;
}

void LayoutGroup::SizeChildren() {
  Vec2 size = node().Size();
  for (const Slot& slot : Measure()) {
    // Children that already have the right size are left untouched.
    if (slot.node->rect.Size(size) != slot.size) slot.node->SetSize(slot.size);
  }
}

Vec2 LayoutGroup::PreferredSize() const {
  return Preferred(Measure());
}

void LayoutGroup::Arrange() {
  std::vector<Slot> slots = Measure();
  // The fit must come before Place, which reads the node's rectangle and inner size again and
  // would otherwise align the children in the old one.
  if (auto* fitter = node().GetComponent<ContentSizeFitter>()) fitter->Fit(Preferred(slots));
  Place(slots);
  WarnEmpty(slots);
}

void LayoutGroup::Place(const std::vector<Slot>& slots) const {
  Rect parent = node().LocalRect();
  std::vector<Vec2> corners = Corners(slots);
  // For a 200 × 300 parent at (0, 0) with padding 10, a 180 × 40 child at corner (0, 50) starts
  // from the inner top left (10, 290), and its lower-left corner comes to (10, 290 − 50 − 40) =
  // (10, 200).
  Vec2 inner_top_left{parent.x + padding.left, parent.Top() - padding.top};
  for (size_t i = 0; i < slots.size(); ++i) {
    RectTransform& rt = slots[i].node->rect;
    Vec2 size = slots[i].size;
    Vec2 lower_left{inner_top_left.x + corners[i].x, inner_top_left.y - corners[i].y - size.y};
    // The offsets are measured from the child's own anchors, which stay as its template made them.
    Vec2 anchor_min{parent.x + parent.w * rt.anchor_min.x, parent.y + parent.h * rt.anchor_min.y};
    Vec2 anchor_max{parent.x + parent.w * rt.anchor_max.x, parent.y + parent.h * rt.anchor_max.y};
    Vec2 offset_min = lower_left - anchor_min;
    Vec2 offset_max = lower_left + size - anchor_max;
    // Setting one offset leaves the opposite corner where it was, so the two can be set one after
    // the other. Equal values are skipped, and a settled layout writes nothing.
    if (rt.OffsetMin() != offset_min) rt.SetOffsetMin(offset_min);
    if (rt.OffsetMax() != offset_max) rt.SetOffsetMax(offset_max);
  }
}

void LayoutGroup::WarnEmpty(const std::vector<Slot>& slots) const {
  for (const Slot& slot : slots) {
    Node::LayoutInfo& info = slot.node->layout_info;
    // Only a child with no length on either axis is reported, and once per node, since Arrange may
    // run many times.
    if (slot.size.x > 0 || slot.size.y > 0 || info.warned_empty) continue;
    info.warned_empty = true;
    devlog::Warn("layout: row {} is 0×0 (its template, a layout element or the list must give it a size)",
                 slot.node->Path());
  }
}

void LayoutGroup::Load(const Json& params) {
  ReadPadding(params, padding);
  ReadAlignment(params, alignment);
  tmpl::Read(params, "expand", expand_);
}

// ---------------------------------------------------------------- Vertical and horizontal

namespace {

// Lays out a line of sizes along one axis: where each starts, from the start of the inner area.
std::vector<float> Line(const std::vector<float>& lengths, float spacing, float free, float align) {
  std::vector<float> starts;
  // Lengths 40 and 60 with spacing 10 fill 110 of an inner 200, leaving 90 free; centred, they
  // start at 45 and 95. When the content is too long, free is negative and a centred line sticks
  // out equally at both ends.
  float at = free * align;
  for (float length : lengths) {
    starts.push_back(at);
    at += length + spacing;
  }
  return starts;
}

float Extent(const std::vector<float>& lengths, float spacing) {
  // Spacing lies between items only. The empty case is taken first because size() − 1 would wrap
  // around to a huge unsigned number.
  return lengths.empty() ? 0 : Sum(lengths) + spacing * static_cast<float>(lengths.size() - 1);
}

}  // namespace

// Lengths add up along the line, while across it the longest child decides. The padding is added
// because the result is the size of the whole node, not of its inner area.
Vec2 LineLayout::Preferred(const std::vector<Slot>& slots) const {
  float across = 0;
  std::vector<float> lengths;
  for (const Slot& s : slots) {
    across = std::max(across, Across(s.size));
    lengths.push_back(Along(s.size));
  }
  Vec2 content = FromLine(Extent(lengths, spacing), across);
  return {content.x + padding.left + padding.right, content.y + padding.top + padding.bottom};
}

std::vector<Vec2> LineLayout::Corners(const std::vector<Slot>& slots) const {
  Vec2 inner = InnerSize();
  std::vector<float> lengths;
  for (const Slot& s : slots) lengths.push_back(Along(s.size));
  std::vector<float> starts =
      Line(lengths, spacing, Along(inner) - Extent(lengths, spacing), Along(alignment));
  std::vector<Vec2> corners;
  // Along the line the children move as one block; across it each is aligned by its own free
  // space, so a child that fills the inner width starts at 0.
  for (size_t i = 0; i < slots.size(); ++i)
    corners.push_back(FromLine(starts[i], (Across(inner) - Across(slots[i].size)) * Across(alignment)));
  return corners;
}

void LineLayout::Load(const Json& params) {
  // The list also names the keys that LayoutGroup::Load reads, or those would be logged as
  // unknown.
  tmpl::CheckKeys(params, {"spacing", "padding", "alignment", "expand"},
                  vertical_ ? "vertical layout" : "horizontal layout", &node());
  LayoutGroup::Load(params);
  tmpl::Read(params, "spacing", spacing);
}

// ---------------------------------------------------------------- Grid

int GridLayout::Columns(size_t count) const {
  int fit = columns;
  if (fit <= 0) {
    float step = cell_size.x + spacing.x;
    // The last column needs no gap after it, so one spacing is added before dividing: an inner
    // width of 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns, where 320 / 110
    // would give 2.
    fit = step > 0 ? static_cast<int>(std::floor((InnerSize().x + spacing.x) / step)) : 1;
  }
  // At least one column, as the row arithmetic divides by this number. With fewer items than
  // columns the count shrinks to the items, so that a single short row is aligned by its real
  // width.
  fit = std::max(fit, 1);
  return count > 0 ? std::min(fit, static_cast<int>(count)) : fit;
}

Vec2 GridLayout::ChildSize(const Node&, const LayoutElement*, Vec2) const {
  // Every cell is alike: layout elements' preferred sizes and the child's own size play no part in
  // a grid.
  return cell_size;
}

namespace {
Vec2 GridExtent(size_t count, int columns, Vec2 cell, Vec2 spacing) {
  if (count == 0) return {};
  // Rounds up, so a partly filled last row counts: 7 items in 3 columns make (7 + 2) / 3 = 3 rows.
  int rows = static_cast<int>((count + columns - 1) / columns);
  return {columns * cell.x + (columns - 1) * spacing.x, rows * cell.y + (rows - 1) * spacing.y};
}
}  // namespace

Vec2 GridLayout::Preferred(const std::vector<Slot>& slots) const {
  Vec2 extent = GridExtent(slots.size(), Columns(slots.size()), cell_size, spacing);
  return {extent.x + padding.left + padding.right, extent.y + padding.top + padding.bottom};
}

std::vector<Vec2> GridLayout::Corners(const std::vector<Slot>& slots) const {
  int cols = Columns(slots.size());
  Vec2 free = InnerSize() - GridExtent(slots.size(), cols, cell_size, spacing);
  // The grid is aligned as one block; a short last row begins at the same left edge as the full
  // ones.
  Vec2 start = free * alignment;
  std::vector<Vec2> corners;
  for (size_t i = 0; i < slots.size(); ++i) {
    // Cells fill row by row: in 3 columns, item 4 goes to column 1 of row 1, both counted from 0.
    int col = static_cast<int>(i) % cols;
    int row = static_cast<int>(i) / cols;
    corners.push_back({start.x + col * (cell_size.x + spacing.x), start.y + row * (cell_size.y + spacing.y)});
  }
  return corners;
}

void GridLayout::Load(const Json& params) {
  tmpl::CheckKeys(params, {"cell_size", "spacing", "columns", "padding", "alignment"}, "grid layout",
                  &node());
  LayoutGroup::Load(params);
  for (auto [key, out] : {std::pair{"cell_size", &cell_size}, std::pair{"spacing", &spacing}}) {
    auto it = params.find(key);
    if (it == params.end()) continue;
    if (auto v = tmpl::ReadVec2(*it)) {
      *out = *v;
    } else {
      tmpl::WarnBadValue(key, *it);
    }
  }
  tmpl::Read(params, "columns", columns);
}

// ---------------------------------------------------------------- ContentSizeFitter

void ContentSizeFitter::Fit(Vec2 preferred) {
  Vec2 size = node().Size();
  // An axis that is not fitted keeps its present size.
  Vec2 fitted{horizontal ? preferred.x : size.x, vertical ? preferred.y : size.y};
  if (fitted != size) node().SetSize(fitted);
}

void ContentSizeFitter::FitAlone() {
  if (node().GetComponent<LayoutGroup>()) return;  // the group fits it when it arranges
  if (const Text* text = node().GetComponent<Text>(); text && vertical) {
    // Only the height is fitted to a text; passing the current width leaves the width as it is
    // even when horizontal is on.
    Fit({node().Size().x, text->PreferredHeight()});
  }
}

void ContentSizeFitter::Load(const Json& params) {
  tmpl::CheckKeys(params, {"horizontal", "vertical"}, "content size fitter", &node());
  tmpl::Read(params, "horizontal", horizontal);
  tmpl::Read(params, "vertical", vertical);
}
