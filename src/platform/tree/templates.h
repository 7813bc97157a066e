#pragma once
// Templates: object trees kept as JSON files under the assets folder, addressed by resource path
// without extension ("UI/Canvas" → UI/Canvas.json), and the registry of component classes by name
// through which a template attaches the game's panels ("信息框") as well as the built-in controls.
//
// A template file holds one node. Node keys (all optional):
//   "name"        the node's name (the root defaults to the file's name)
//   "active"      false to start inactive
//   "style"       a style name, or a list of them (later ones win); the node's own keys win over all
//   "template"    path of another template to instantiate here; this node's keys then adjust its root
//                 and its "children" are added after the nested template's own children
//   "set"         adjusts descendants of this node (typically of its nested template) without writing
//                 them out again: {"<name or relative path>": {partial node}, …}. A name is the first
//                 descendant of that name in hierarchy order, a path ("Viewport/Content") goes child by
//                 child. The partial node takes the same keys as any node and applies like the outer
//                 keys of a nested template: a control's settings merge key by key, other keys replace,
//                 "children" are added, and it may have a "set" of its own. A name that matches nothing
//                 is logged with the file and the nested template. E.g.
//                   {"template": "常用/控件/按钮", "name": "Button_升级", "size": [200, 80],
//                    "set": {"Text": {"text": {"text": "升级"}}}}
//   "anchors"     "stretch", "center", "top", "bottom", "left", "right", "top-left", "top-right",
//                 "bottom-left", "bottom-right", "top-stretch", "bottom-stretch", "left-stretch",
//                 "right-stretch", "center-stretch" (middle row, full width) or [min x, min y, max x, max y]
//   "anchor_min", "anchor_max", "pivot", "pos" (anchored position), "size" (size delta), "offset_min",
//   "offset_max" (applied last), "scale" ([x, y] or one number)
//   "clip"        true: children are drawn and pressed only inside this node
//   "image", "text", "button", "toggle", "slider", "scroll_view", "input_field", "event_trigger":
//                 a built-in control with its settings ({} for the defaults). Two text settings keep a
//                 label readable: "min_font_size": n (shrink to fit: a label too wide for its box is
//                 drawn smaller down to n, and wraps only at n) and "outline": "#000000" with
//                 "outline_width" (a dark outline around the glyphs, on any background). A scroll
//                 view's "snap_step": w snaps a released drag to a page every w units
//                 ("snap_seconds", "snap_fling")
//   "components"  registered component names, or {"type": name, …settings} objects; the lists of a
//                 node's styles and its own add up, and an entry of a class the node already has (from
//                 a style or its nested template) adjusts that component key by key
//   "children"    the child nodes, in order
// Keys starting with "_" are comments. The root may also hold "styles": a table of named styles
// (partial nodes) for this file; they are looked up before the shared styles in UI/styles.json. A style
// may name a base style of its own with "style". A node's own keys win over its styles, later styles
// over earlier ones: the settings of a control ("text": {…}) merge key by key, anything else is replaced.
// Styles carry no children.
//
// List layout (layout_groups.h) is declared as components:
//   {"type": "VerticalLayout", "spacing": 10, "padding": [left, right, top, bottom] or one number,
//    "alignment": "top-left" (or "top", "center", … as for texts), "expand": true (rows take the width)}
//   {"type": "HorizontalLayout", …the same; "expand": children take the height}
//   {"type": "GridLayout", "cell_size": [w, h], "spacing": [x, y], "columns": n (0: as many as fit),
//    "padding", "alignment"}
//   {"type": "ContentSizeFitter", "vertical": true, "horizontal": false}: the node takes the preferred
//    size of the group on it (without a group, the height of its text)
//   {"type": "LayoutElement", "preferred_width": w, "preferred_height": h, "ignore_layout": false} on a
//    child ("ignore_layout": placed by hand). A group places its active children in hierarchy order by
//    their corner offsets every frame; a template's root remembers the size its template gave it, so a
//    pooled row whose offsets were reset still lands at that size. A row or a template root that ends
//    up 0×0 is logged once. The shared styles "列表内容" (a vertical list's content) and "横排内容" (a
//    horizontal strip's) carry a group and a fitter; a node adjusts them with its own entries.
// Reusable controls live under 常用/控件/: 按钮 (a labelled button), 整数输入框 (an integer field with a
// placeholder), 滑动条 (a slider), 滚动列表 (a scroll view whose Viewport/Content is a fitted vertical
// list) and 加速按钮 (a boost button whose Image_冷却 overlay lets presses through).
//
// Reading never fails an instantiation: a value of the wrong type is logged with the file, the node
// and the key, and the setting keeps its default; a component whose Load throws is logged the same way
// and keeps what it had read.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/tree/color.h"
#include "platform/tree/node.h"

class UiEngine;

using ComponentFactory = std::function<std::unique_ptr<Component>()>;

class Templates {
 public:
  explicit Templates(UiEngine& engine);

  // Where template and text files are read from; by default the assets folder at the time of reading.
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  std::filesystem::path Folder() const;

  void RegisterComponent(std::string name, ComponentFactory factory);
  template <class T>
  void RegisterComponent(std::string name) {
    RegisterComponent(std::move(name), [] { return std::make_unique<T>(); });
  }
  bool IsRegistered(std::string_view name) const;
  struct Layers;  // (used while building)
  // A new component of a registered class (its type_name set), or null.
  std::unique_ptr<Component> Make(std::string_view name) const;

  // A template kept in memory under a path; it shadows any file of that path (tests, tools).
  void Define(std::string path, Json document);
  bool Exists(std::string_view path);
  // Forgets what was read from files (a changed template is read again).
  void ClearCache();

  // A new instance under parent (or as a new root), creation hooks run; null and a log line if missing.
  Node* Instantiate(std::string_view path, Node* parent = nullptr);
  // The same from a node description.
  Node* Build(const Json& node, Node* parent = nullptr, std::string_view source = "(code)");
  // A text asset: path + ".txt".
  std::optional<std::string> LoadText(std::string_view path);

 private:
  struct Context;
  const Json* Document(std::string_view path);
  const Json* SharedStyles();
  const Json* FindStyle(const Json* table, const std::string& name);
  void AddLayers(const Json& desc, const Context& ctx, Layers& layers, int depth);
  Node* BuildNode(const Json& desc, Node* parent, Context& ctx);
  // Applies a node's keys, builds its children and applies its "set".
  void Fill(Node& node, const Json& desc, const Layers& layers, Context& ctx);
  void ApplySet(Node& node, const Json& set, Context& ctx);
  // Runs the creation hooks of a new tree.
  Node* Finish(Node* root);
  void Apply(Node& node, const Layers& layers, Context& ctx);
  void AddControl(Node& node, std::string_view type, const Json& params, Context& ctx);
  void AddComponents(Node& node, const Json& list, Context& ctx);

  UiEngine& engine_;
  std::optional<std::filesystem::path> folder_;
  std::unordered_map<std::string, ComponentFactory> registry_;
  std::unordered_map<std::string, Json> defined_;
  std::unordered_map<std::string, std::optional<Json>> cache_;
  std::unordered_map<const Json*, std::unordered_map<std::string, const Json*>> style_index_;
};

// Reading settings out of template JSON, for built-in and game components alike.
namespace tmpl {
// [x, y], or one number for both.
std::optional<Vec2> ReadVec2(const Json& value);
// "#rrggbb[aa]", a colour name, or [r, g, b(, a)] in 0–1.
std::optional<Color> ReadColor(const Json& value);
// Logs a value of the wrong type, naming the template file and node being built (when building).
void WarnBadValue(std::string_view key, const Json& value);
// While it lives, bad values are reported against this file (when given) and node; the builder keeps one
// for each node it sets up, so a component's Load needs nothing to name where its settings came from.
class BuildingScope {
 public:
  BuildingScope(const std::string* file, const Node* node);
  ~BuildingScope();
  BuildingScope(const BuildingScope&) = delete;
  BuildingScope& operator=(const BuildingScope&) = delete;

 private:
  const std::string* file_;
  const Node* node_;
};
// "UI/升级窗口 (node 升级窗口/Button_升级)", or "(code)" outside a build.
std::string BuildingWhere();
// Sets out from params[key] when the key is there; a value of the wrong type is logged and skipped.
template <class T>
void Read(const Json& params, const char* key, T& out) {
  auto it = params.find(key);
  if (it == params.end()) return;
  try {
    out = it->template get<T>();
  } catch (const Json::exception&) {
    WarnBadValue(key, *it);
  }
}
// Sets out from params[key] when it names one of the choices; another value is logged and skipped.
template <class E>
void ReadChoice(const Json& params, const char* key,
                std::initializer_list<std::pair<std::string_view, E>> choices, E& out) {
  auto it = params.find(key);
  if (it == params.end()) return;
  std::string name = it->is_string() ? it->template get<std::string>() : "";
  for (const auto& [text, value] : choices) {
    if (text == name) {
      out = value;
      return;
    }
  }
  WarnBadValue(key, *it);
}
// Logs the keys of params that are not among known: a misspelt setting otherwise goes unnoticed.
// what names the settings ("image", or a template's path) and where the node they belong to.
void CheckKeys(const Json& params, std::initializer_list<std::string_view> known, std::string_view what,
               const Node* where);
}  // namespace tmpl
