#pragma once
// List layout: components that place a node's children in a column, a row or a grid, size a node to
// what it holds, and tell a list how big one of its children wants to be.
//
// They run in the Layout stage (UiEngine::RunLayout), which goes in three passes so that one frame is
// enough for any nesting:
//   1. top-down: each layout group gives its children their sizes (so a text in a row wraps at the
//      row's real width), and each other component with wants_layout runs OnLayout (texts that fit
//      their height);
//   2. bottom-up: each group measures its children, a content-size fitter on the same node takes the
//      group's preferred size, and the group places the children; a fitted child is thus sized before
//      its parent arranges it;
//   3. scroll views bring their offsets back within the fitted content.
//
// A child's size along each axis, first that applies: its LayoutElement's preferred size; the group's
// cell size (grid); the group's inner size when the group expands its children across its direction,
// or when the child is stretched along that axis by its own anchors; its current size when not zero;
// the size its template gave it (Node::LayoutInfo::design_size, which survives the pool's reset of a
// new or reused row). Children are placed in hierarchy order; inactive ones and those whose
// LayoutElement says ignore_layout are passed over. A group only sets its children's corner offsets:
// their anchors and pivots stay as their templates made them.
#include <cstdint>
#include <vector>

#include "platform/tree/node.h"

// The space kept free inside a group's rectangle.
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// A child's wish for its size in a list; a negative value leaves that axis to the other rules.
class LayoutElement : public Component {
 public:
  float preferred_width = -1;
  float preferred_height = -1;
  bool ignore_layout = false;  // placed by hand (a background under a list)

  void Load(const Json& params) override;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  // Where the children sit when they take less room than the group has: fractions of the free space
  // from the left and from the top (0, 0 = top-left).
  Vec2 alignment{0, 0};

  // Pass 1: sets the sizes of the children.
  void SizeChildren();
  // Pass 2: measures the children, lets a fitter on this node size it, then places the children.
  void Arrange();
  // The size that holds every placed child with the padding and spacing.
  Vec2 PreferredSize() const;
  // The children that take part, in hierarchy order.
  std::vector<Node*> LaidOutChildren() const;
  void Load(const Json& params) override;

 protected:
  struct Slot {
    Node* node;
    Vec2 size;
  };
  Vec2 InnerSize() const;
  // The size of one child by the rules above, in a group of this size; a grid answers with its cell.
  virtual Vec2 ChildSize(const Node& child, const LayoutElement* element, Vec2 group_size) const;
  virtual Vec2 Preferred(const std::vector<Slot>& slots) const = 0;
  // Top-left corners of the slots, relative to the top-left corner of the inner area (y down).
  virtual std::vector<Vec2> Corners(const std::vector<Slot>& slots) const = 0;
  std::vector<Slot> Measure() const;
  void Place(const std::vector<Slot>& slots) const;
  // Across its direction: the width of a vertical list's children, the height of a horizontal list's.
  bool expand_ = false;
  bool vertical_ = true;

 private:
  struct Child {
    Node* node;
    const LayoutElement* element;
  };
  // The children with their layout elements, looked up again only when the tree changed: the layout
  // stage measures every group twice a frame.
  const std::vector<Child>& Children() const;
  void WarnEmpty(const std::vector<Slot>& slots) const;

  mutable std::vector<Child> children_;
  mutable std::uint64_t children_version_ = 0;  // the engine's tree version they were found at
};

// Children in a line, spacing apart: a column or a row, the one reckoned as the other with the axes
// swapped.
class LineLayout : public LayoutGroup {
 public:
  float spacing = 0;
  void Load(const Json& params) override;

 protected:
  Vec2 Preferred(const std::vector<Slot>& slots) const override;
  std::vector<Vec2> Corners(const std::vector<Slot>& slots) const override;

 private:
  // A size's part along the line and across it, and a size made from those two parts.
  float Along(Vec2 v) const { return vertical_ ? v.y : v.x; }
  float Across(Vec2 v) const { return vertical_ ? v.x : v.y; }
  Vec2 FromLine(float along, float across) const {
    return vertical_ ? Vec2{across, along} : Vec2{along, across};
  }
};

// Children one under another, the first at the top.
class VerticalLayout : public LineLayout {};

// Children side by side, the first on the left.
class HorizontalLayout : public LineLayout {
 public:
  HorizontalLayout() { vertical_ = false; }
};

// Children in cells of one size, row by row from the top-left; columns: a fixed number, or 0 for as
// many as fit the group's inner width.
class GridLayout : public LayoutGroup {
 public:
  Vec2 cell_size{100, 100};
  Vec2 spacing;
  int columns = 0;

  int Columns(size_t count) const;
  void Load(const Json& params) override;

 protected:
  Vec2 ChildSize(const Node& child, const LayoutElement* element, Vec2 group_size) const override;
  Vec2 Preferred(const std::vector<Slot>& slots) const override;
  std::vector<Vec2> Corners(const std::vector<Slot>& slots) const override;
};

// Sizes its node to the preferred size of the layout group on the same node (or, without a group, to
// the height of its text), keeping the anchors and pivot: content anchored at the top with its pivot
// there grows downwards, which is what a scroll view's content wants.
class ContentSizeFitter : public Component {
 public:
  bool horizontal = false;
  bool vertical = true;

  void Fit(Vec2 preferred);
  // Pass 2 for a fitter without a group on its node.
  void FitAlone();
  void Load(const Json& params) override;
};
