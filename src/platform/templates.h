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
//   "anchors"     "stretch", "center", "top", "bottom", "left", "right", "top-left", "top-right",
//                 "bottom-left", "bottom-right", "top-stretch", "bottom-stretch", "left-stretch",
//                 "right-stretch", "center-stretch" (middle row, full width) or [min x, min y, max x, max y]
//   "anchor_min", "anchor_max", "pivot", "pos" (anchored position), "size" (size delta), "offset_min",
//   "offset_max" (applied last), "scale" ([x, y] or one number)
//   "clip"        true: children are drawn and pressed only inside this node
//   "image", "text", "button", "toggle", "slider", "scroll_view", "input_field", "event_trigger":
//                 a built-in control with its settings ({} for the defaults)
//   "components"  registered component names, or {"type": name, …settings} objects
//   "children"    the child nodes, in order
// Keys starting with "_" are comments. The root may also hold "styles": a table of named styles
// (partial nodes) for this file; they are looked up before the shared styles in UI/styles.json. A style
// may name a base style of its own with "style". A node's own keys win over its styles, later styles
// over earlier ones: the settings of a control ("text": {…}) merge key by key, anything else is replaced.
// Styles carry no children.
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

#include "platform/color.h"
#include "platform/node.h"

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
  void Apply(Node& node, const Layers& layers, Context& ctx);
  void AddControl(Node& node, std::string_view type, const Json& params, Context& ctx);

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
void WarnBadValue(std::string_view key, const Json& value);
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
