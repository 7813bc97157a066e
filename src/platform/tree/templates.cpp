/*
 * Builds trees of nodes and components from JSON templates that are read from files or defined in
 * code. Build and Instantiate set up a Context; BuildNode collects a node's styles and own keys
 * into Layers, creates the node or builds its nested template, and Fill applies the layers, then
 * the children, then the "set" adjustments. Creation hooks wait for Finish, when the whole tree
 * stands, so outer descriptions can still adjust components that inner templates attached. Layers
 * hold pointers into the documents, so no document may be replaced or dropped while a build reads
 * it. Bad input is logged and the build goes on where it can.
 */
#include "platform/tree/templates.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "platform/assets.h"
#include "platform/dev_log.h"
#include "platform/tree/layout_groups.h"
#include "platform/tree/rich_text.h"
#include "platform/tree/ui_engine.h"
#include "platform/tree/widgets.h"

// ---------------------------------------------------------------- Reading values

namespace tmpl {

namespace {
// What the builder is working on, so that a bad value can be traced to its file and node.
const std::string* building_file = nullptr;
const Node* building_node = nullptr;
}  // namespace

// Saves the current place and puts it back on destruction, so scopes must nest like the calls they
// describe. A null file keeps the outer file, whereas the node is replaced even by null.
BuildingScope::BuildingScope(const std::string* file, const Node* node)
    : file_(building_file), node_(building_node) {
  if (file) building_file = file;
  building_node = node;
}

BuildingScope::~BuildingScope() {
  building_file = file_;
  building_node = node_;
}

// Outside any scope this gives "(code)", which marks values that did not come from a template
// being built.
std::string BuildingWhere() {
  std::string where = building_file ? *building_file : std::string("(code)");
  if (building_node) where += " (node " + building_node->Path() + ")";
  return where;
}

// A single number fills both axes, so 2 reads as {2, 2}. Arrays of another length, or with a
// non-number in them, give nothing.
std::optional<Vec2> ReadVec2(const Json& value) {
  if (value.is_number()) return Vec2{value.get<float>(), value.get<float>()};
  if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
    return Vec2{value[0].get<float>(), value[1].get<float>()};
  }
  return std::nullopt;
}

// Strings go through ParseColor. Array channels are taken as they are, on a scale where 1 is full,
// and three of them leave alpha at 1: [1, 0.5, 0] is an opaque orange.
std::optional<Color> ReadColor(const Json& value) {
  if (value.is_string()) return ParseColor(value.get<std::string>());
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return std::nullopt;
      c[i] = value[i].get<float>();
    }
    return Color{c[0], c[1], c[2], c[3]};
  }
  return std::nullopt;
}

// Names the file and node from the current BuildingScope, so callers need a scope open for the
// message to point at the right place.
void WarnBadValue(std::string_view key, const Json& value) {
  devlog::Warn("template {}: bad value for \"{}\": {}", BuildingWhere(), key, value.dump());
}

// Reports unknown keys without rejecting anything. Keys that start with "_" are passed over, here
// as in Layers::Add and ApplySet, so a template can carry notes under such names.
void CheckKeys(const Json& params, std::initializer_list<std::string_view> known, std::string_view what,
               const Node* where) {
  if (!params.is_object()) return;
  for (auto it = params.begin(); it != params.end(); ++it) {
    const std::string& key = it.key();
    if (key.starts_with('_')) continue;
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      devlog::Warn("template {}: unknown key \"{}\" in {} at {}", building_file ? *building_file : "(code)",
                   key, what, where ? where->Path() : "");
    }
  }
}

}  // namespace tmpl

// ---------------------------------------------------------------- Registry and files

namespace {

// Anchors are fractions of the parent with y growing upwards, so "top" has y = 1. An axis where
// min equals max is pinned to a point; one where they differ stretches with the parent.
struct AnchorPreset {
  std::string_view name;
  Vec2 min, max;
};

constexpr AnchorPreset kAnchorPresets[] = {
    {"stretch", {0, 0}, {1, 1}},
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},
    {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}},
    {"top-stretch", {0, 1}, {1, 1}},
    {"bottom-stretch", {0, 0}, {1, 0}},
    {"left-stretch", {0, 0}, {0, 1}},
    {"right-stretch", {1, 0}, {1, 1}},
    {"center-stretch", {0, 0.5f}, {1, 0.5f}},
};

std::string_view LastSegment(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Gives nothing when the file cannot be opened, while an empty file gives an empty string. Binary
// mode keeps line ends as they are stored.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// These names are the ones that kControls and the "type" of a "components" entry look up, so
// renaming one here breaks the templates that use it.
Templates::Templates(UiEngine& engine) : engine_(engine) {
  RegisterComponent<Image>("Image");
  RegisterComponent<Text>("Text");
  RegisterComponent<Button>("Button");
  RegisterComponent<Toggle>("Toggle");
  RegisterComponent<Slider>("Slider");
  RegisterComponent<ScrollView>("ScrollView");
  RegisterComponent<InputField>("InputField");
  RegisterComponent<EventTrigger>("EventTrigger");
  RegisterComponent<VerticalLayout>("VerticalLayout");
  RegisterComponent<HorizontalLayout>("HorizontalLayout");
  RegisterComponent<GridLayout>("GridLayout");
  RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
  RegisterComponent<LayoutElement>("LayoutElement");
}

std::filesystem::path Templates::Folder() const {
  return folder_ ? *folder_ : assets::Folder();
}

// Registering a name again replaces its factory, the built-in ones included.
void Templates::RegisterComponent(std::string name, ComponentFactory factory) {
  registry_[std::move(name)] = std::move(factory);
}

bool Templates::IsRegistered(std::string_view name) const {
  return registry_.contains(std::string(name));
}

// The name is stamped on the component because AddControl compares it to find a component that the
// node already has.
std::unique_ptr<Component> Templates::Make(std::string_view name) const {
  auto it = registry_.find(std::string(name));
  if (it == registry_.end()) return nullptr;
  std::unique_ptr<Component> c = it->second();
  if (c) c->type_name_ = std::string(name);
  return c;
}

void Templates::Define(std::string path, Json document) {
  defined_[std::move(path)] = std::move(document);
  // The index holds pointers into style tables, and replacing a document destroys the values they
  // point to.
  style_index_.clear();
}

bool Templates::Exists(std::string_view path) {
  return Document(path) != nullptr;
}

// Drops what was read from files, so the next lookup reads them again; documents given to Define
// stay. The style index goes too, since it may point into the dropped documents.
void Templates::ClearCache() {
  cache_.clear();
  style_index_.clear();
}

// Looks at defined documents first, then at the cache, then at the file, so a definition hides a
// file with the same path. Returns null when there is no usable document.
const Json* Templates::Document(std::string_view path) {
  std::string key(path);
  if (auto it = defined_.find(key); it != defined_.end()) return &it->second;
  auto cached = cache_.find(key);
  if (cached == cache_.end()) {
    std::optional<Json> doc;
    if (auto text = ReadFile(Folder() / (key + ".json"))) {
      try {
        doc = Json::parse(*text, nullptr, true, /*ignore_comments=*/true);
      } catch (const Json::exception& e) {
        devlog::Error("template {} cannot be read: {}", key, e.what());
      }
    }
    // A missing or unreadable file is stored as an empty entry, so it is not tried again, nor its
    // error logged again, until ClearCache.
    cached = cache_.emplace(key, std::move(doc)).first;
  }
  return cached->second ? &*cached->second : nullptr;
}

const Json* Templates::SharedStyles() {
  return Document("UI/styles");
}

std::optional<std::string> Templates::LoadText(std::string_view path) {
  std::string key(path);
  if (auto it = defined_.find(key); it != defined_.end() && it->second.is_string()) {
    return it->second.get<std::string>();
  }
  auto text = ReadFile(Folder() / (key + ".txt"));
  if (!text) devlog::Error("text asset not found: {}", key);
  return text;
}

// ---------------------------------------------------------------- Building

struct Templates::Context {
  std::string source;              // the file being built, for messages
  const Json* styles = nullptr;    // that file's own styles
  std::vector<std::string> stack;  // templates being built, outermost first
};

namespace {

// The keys a node may have, gathered from its styles and itself and then applied in a fixed order.
enum Key {
  kName,
  kActive,
  kStyle,
  kTemplate,
  kAnchors,
  kAnchorMin,
  kAnchorMax,
  kPivot,
  kPos,
  kSize,
  kOffsetMin,
  kOffsetMax,
  kScale,
  kClip,
  kComponents,
  kChildren,
  kStyles,
  kImage,
  kText,
  kButton,
  kToggle,
  kSlider,
  kInputField,
  kScrollView,
  kEventTrigger,
  kSet,
  kKeyCount
};

// Indexed by Key, so the names must follow the order of the enum: kOffsetMin is 10 and
// "offset_min" is the eleventh name.
constexpr std::string_view kKeyNames[kKeyCount] = {
    "name",       "active",      "style",       "template",      "anchors",    "anchor_min", "anchor_max",
    "pivot",      "pos",         "size",        "offset_min",    "offset_max", "scale",      "clip",
    "components", "children",    "styles",      "image",         "text",       "button",     "toggle",
    "slider",     "input_field", "scroll_view", "event_trigger", "set",
};

// The built-in controls by key, in the order in which they are attached.
constexpr std::pair<Key, std::string_view> kControls[] = {
    {kImage, "Image"},           {kText, "Text"},
    {kButton, "Button"},         {kToggle, "Toggle"},
    {kSlider, "Slider"},         {kInputField, "InputField"},
    {kScrollView, "ScrollView"}, {kEventTrigger, "EventTrigger"},
};
constexpr size_t kControlCount = std::size(kControls);

std::optional<Key> KeyOf(std::string_view name) {
  for (int k = 0; k < kKeyCount; ++k) {
    if (kKeyNames[k].size() == name.size() && kKeyNames[k] == name) return static_cast<Key>(k);
  }
  return std::nullopt;
}

}  // namespace

// A node as its styles and its own keys describe it, without copying any of them: for each key the
// value of the last layer that has it, and for each control every layer's settings in order (each
// adjusts the one before, key by key).
struct Templates::Layers {
  // Limits how many layers may set the same control or "components"; further ones are dropped with
  // a warning. Plain keys need no limit, since each layer overwrites the one before.
  static constexpr size_t kMaxLayers = 8;
  // Null where no layer has the key, which the Apply functions take as "leave the node as it is".
  std::array<const Json*, kKeyCount> keys{};
  std::array<std::array<const Json*, kMaxLayers>, kControlCount> controls{};
  std::array<size_t, kControlCount> control_layers{};
  // Every layer's "components" list in order: a style's list and the node's own add up.
  std::array<const Json*, kMaxLayers> component_lists{};
  size_t component_layers = 0;

  // The order of calls is the order of precedence: a later layer replaces plain keys, but its
  // controls and "components" are queued behind the earlier ones. The name found first is used for
  // messages alone.
  void Add(const Json& layer, std::string_view source) {
    auto name = layer.find("name");
    std::string_view node = name != layer.end() && name->is_string()
                                ? std::string_view(name->get_ref<const std::string&>())
                                : std::string_view("?");
    for (auto it = layer.begin(); it != layer.end(); ++it) {
      const std::string& key = it.key();
      if (key.starts_with('_')) continue;
      auto k = KeyOf(key);
      if (!k) {
        devlog::Warn("template: unknown key \"{}\" in {} (node {})", key, source, node);
        continue;
      }
      keys[*k] = &*it;
      if (*k == kComponents) {
        if (component_layers == kMaxLayers) {
          devlog::Warn("template {}: more than {} styles set \"components\" (node {})", source, kMaxLayers,
                       node);
        } else {
          component_lists[component_layers++] = &*it;
        }
      }
      for (size_t c = 0; c < kControlCount; ++c) {
        if (kControls[c].first != *k) continue;
        if (control_layers[c] == kMaxLayers) {
          devlog::Warn("template {}: more than {} styles set \"{}\" (node {})", source, kMaxLayers, key,
                       node);
        } else {
          controls[c][control_layers[c]++] = &*it;
        }
      }
    }
  }
};

// Builds the index of a table on its first lookup, keyed by the table's address, and answers later
// lookups from it. Gives null for a missing table, a table that is not an object, or an unknown
// name.
const Json* Templates::FindStyle(const Json* table, const std::string& name) {
  if (!table || !table->is_object()) return nullptr;
  auto& index = style_index_[table];
  if (index.empty()) {
    for (auto it = table->begin(); it != table->end(); ++it) index[it.key()] = &*it;
  }
  auto found = index.find(name);
  return found == index.end() ? nullptr : found->second;
}

// Adds the styles first, each preceded by the styles it names itself, and the description last, so
// the most specific value wins. A node with style "title", which in turn has style "base", gets
// the layers base, title, node.
void Templates::AddLayers(const Json& desc, const Context& ctx, Layers& layers, int depth) {
  if (auto style = desc.find("style"); style != desc.end()) {
    std::vector<std::string> names;
    if (style->is_string()) names.push_back(style->get<std::string>());
    if (style->is_array()) {
      for (auto& n : *style) {
        if (n.is_string()) names.push_back(n.get<std::string>());
      }
    }
    for (const std::string& name : names) {
      const Json* found = FindStyle(ctx.styles, name);
      // The file's own styles come first, so a file can redefine a shared style under the same
      // name.
      if (!found) found = FindStyle(SharedStyles(), name);
      if (!found || !found->is_object()) {
        devlog::Warn("template {}: no style \"{}\"", ctx.source, name);
      } else if (depth > 16) {
        // Past this depth a chain is taken for a loop; refusing to go deeper is what ends the
        // recursion of a style that names itself.
        devlog::Error("template {}: style \"{}\" refers to itself", ctx.source, name);
      } else {
        if (found->contains("children"))
          devlog::Warn("template {}: style \"{}\" has children", ctx.source, name);
        AddLayers(*found, ctx, layers, depth + 1);
      }
    }
  }
  layers.Add(desc, ctx.source);
}

namespace {

// Runs one step of building. An exception (a game component reading its settings carelessly) is
// logged with the file and the node, and the build goes on without that step: a window that loads
// over frames must never end the frame loop.
template <class F>
void Guarded(const std::string& source, std::string_view what, const Node* node, F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    devlog::Error("template {}: {} failed at {}: {}", source, what, node ? node->Path() : "?", e.what());
  } catch (...) {
    devlog::Error("template {}: {} failed at {}", source, what, node ? node->Path() : "?");
  }
}

// The root of a template instance remembers the size it was given there, for lists that place it.
void RecordDesignSize(Node& node) {
  const RectTransform& rt = node.rect;
  // An axis whose anchors differ gets -1, because its size_delta is relative to the parent and not
  // a size. With "top-stretch" and size [0, 40] the record is {-1, 40}.
  node.layout_info.design_size = {rt.anchor_min.x == rt.anchor_max.x ? rt.size_delta.x : -1,
                                  rt.anchor_min.y == rt.anchor_max.y ? rt.size_delta.y : -1};
}

}  // namespace

// For a nested template, the nested document is built in full first and this description is then
// filled into the same node, so the outer keys win. If the template is missing or contains itself,
// a plain node takes its place and still gets the outer keys and children. Returns null when the
// description is not an object.
Node* Templates::BuildNode(const Json& desc, Node* parent, Context& ctx) {
  if (!desc.is_object()) {
    devlog::Error("template {}: a node must be an object, not {}", ctx.source, desc.dump());
    return nullptr;
  }
  Layers layers;
  AddLayers(desc, ctx, layers, 0);
  Node* node = nullptr;
  if (const Json* nested = layers.keys[kTemplate]; nested && nested->is_string()) {
    std::string path = nested->get<std::string>();
    const Json* doc = nullptr;
    // The stack holds the templates on the way down to this node. When A nests B and B nests A
    // again, A is found here and the endless build is cut.
    if (std::find(ctx.stack.begin(), ctx.stack.end(), path) != ctx.stack.end()) {
      devlog::Error("template {}: {} contains itself", ctx.source, path);
    } else if (!(doc = Document(path))) {
      devlog::Error("template {}: nested template not found: {}", ctx.source, path);
    }
    if (doc) {
      // The nested file sees its own styles and the shared ones, not those of the outer file. The
      // stack is copied, so siblings can both use the same template without looking like a loop.
      Context inner{path, doc->contains("styles") ? &(*doc)["styles"] : nullptr, ctx.stack};
      inner.stack.push_back(path);
      node = BuildNode(*doc, parent, inner);
      // A file without a name of its own is called after its path, "UI/icon" becoming "icon". An
      // outer "name" still replaces this in Fill.
      if (node && !doc->contains("name")) node->set_name(std::string(LastSegment(path)));
      if (node) node->layout_info.template_path = path;
    }
  } else if (nested) {
    tmpl::BuildingScope scope(&ctx.source, nullptr);
    tmpl::WarnBadValue("template", *nested);
  }
  if (!node) {
    const Json* given = layers.keys[kName];
    std::string name = given && given->is_string() ? given->get<std::string>() : "Node";
    node = parent ? parent->AddChild(name) : engine_.CreateRoot(name);
  }
  Fill(*node, desc, layers, ctx);
  // Recorded after Fill, because the outer description may have changed the size or the anchors.
  if (!node->layout_info.template_path.empty()) RecordDesignSize(*node);
  return node;
}

// Serves new nodes and nodes being adjusted by "set" alike. The steps are guarded separately, so a
// failure in the node's own setup does not keep its children from being built.
void Templates::Fill(Node& node, const Json& desc, const Layers& layers, Context& ctx) {
  tmpl::BuildingScope scope(&ctx.source, &node);
  Guarded(ctx.source, "setting up the node", &node, [&] { Apply(node, layers, ctx); });
  // Children come from the node itself, never from a style.
  if (auto children = desc.find("children"); children != desc.end()) {
    if (children->is_array()) {
      for (const Json& child : *children) {
        Guarded(ctx.source, "building a child", &node, [&] { BuildNode(child, &node, ctx); });
      }
    } else {
      tmpl::WarnBadValue("children", *children);
    }
  }
  // Has to come last: the names in "set" refer to descendants, including those the nested template
  // and the children above have just added.
  if (const Json* set = layers.keys[kSet]) ApplySet(node, *set, ctx);
}

// Treats each entry as a description of an existing descendant: styles, controls, children and a
// further "set" all work there. Children given this way are added to those the target already has.
void Templates::ApplySet(Node& node, const Json& set, Context& ctx) {
  if (!set.is_object()) {
    tmpl::WarnBadValue("set", set);
    return;
  }
  for (auto it = set.begin(); it != set.end(); ++it) {
    const std::string& target_name = it.key();
    if (target_name.starts_with('_')) continue;
    // A name with a "/" is followed as a path from this node; a plain name is searched for among
    // the descendants.
    Node* target = target_name.find('/') != std::string::npos ? node.Find(target_name)
                                                              : node.FindDescendant(target_name);
    const std::string& of = node.layout_info.template_path;
    if (!target) {
      devlog::Warn("template {}: \"set\" names \"{}\", which is not under {}{}{}", ctx.source, target_name,
                   node.Path(), of.empty() ? "" : " (template ", of.empty() ? "" : of + ")");
      continue;
    }
    const Json& part = it.value();
    if (!part.is_object()) {
      tmpl::WarnBadValue(target_name, part);
      continue;
    }
    if (part.contains("template")) {
      devlog::Warn("template {}: \"set\" cannot swap the template of \"{}\"", ctx.source, target_name);
    }
    Guarded(ctx.source, "setting \"" + target_name + "\"", target, [&] {
      Layers layers;
      AddLayers(part, ctx, layers, 0);
      layers.keys[kTemplate] = nullptr;
      Fill(*target, part, layers, ctx);
    });
  }
}

namespace {

// Tells whether the key is present, not whether it was readable. A bad value is reported and
// leaves out unchanged, yet a bad "size" still counts as a size in ApplyLayout.
bool ReadVec2Key(const Templates::Layers& layers, Key key, Vec2& out) {
  const Json* value = layers.keys[key];
  if (!value) return false;
  if (auto v = tmpl::ReadVec2(*value)) {
    out = *v;
  } else {
    tmpl::WarnBadValue(kKeyNames[key], *value);
  }
  return true;
}

// Takes a preset name or four numbers in the order min x, min y, max x, max y. Anything else, an
// unknown preset included, is reported and leaves the anchors alone.
void ApplyAnchors(RectTransform& rt, const Json& a) {
  if (a.is_string()) {
    auto preset = std::find_if(std::begin(kAnchorPresets), std::end(kAnchorPresets),
                               [&](const AnchorPreset& p) { return p.name == a.get<std::string>(); });
    if (preset != std::end(kAnchorPresets)) {
      rt.anchor_min = preset->min;
      rt.anchor_max = preset->max;
      return;
    }
  } else if (a.is_array() && a.size() == 4 &&
             std::all_of(a.begin(), a.end(), [](auto& v) { return v.is_number(); })) {
    rt.anchor_min = {a[0].get<float>(), a[1].get<float>()};
    rt.anchor_max = {a[2].get<float>(), a[3].get<float>()};
    return;
  }
  tmpl::WarnBadValue("anchors", a);
}

void ApplyLayout(Node& node, const Templates::Layers& layers) {
  RectTransform& rt = node.rect;
  bool anchored = layers.keys[kAnchors] != nullptr;
  if (anchored) ApplyAnchors(rt, *layers.keys[kAnchors]);
  // Read after "anchors", so a template can take a preset and override one corner of it.
  anchored |= ReadVec2Key(layers, kAnchorMin, rt.anchor_min);
  anchored |= ReadVec2Key(layers, kAnchorMax, rt.anchor_max);
  ReadVec2Key(layers, kPivot, rt.pivot);
  ReadVec2Key(layers, kPos, rt.anchored_position);
  bool sized = ReadVec2Key(layers, kSize, rt.size_delta);
  // A stretched axis without a size fills its anchors exactly.
  if (anchored && !sized) {
    if (rt.anchor_min.x != rt.anchor_max.x) rt.size_delta.x = 0;
    if (rt.anchor_min.y != rt.anchor_max.y) rt.size_delta.y = 0;
  }
  ReadVec2Key(layers, kScale, rt.local_scale);
  Vec2 offset;
  // The offset setters run last, on a rect whose anchors, pivot, position and size have already
  // been read.
  if (ReadVec2Key(layers, kOffsetMin, offset)) rt.SetOffsetMin(offset);
  if (ReadVec2Key(layers, kOffsetMax, offset)) rt.SetOffsetMax(offset);
}

}  // namespace

// Touches only what the layers mention, so running it over a finished nested template adjusts that
// template instead of resetting it.
void Templates::Apply(Node& node, const Layers& layers, Context& ctx) {
  const auto& keys = layers.keys;
  if (const Json* name = keys[kName]) {
    if (name->is_string()) {
      node.set_name(name->get<std::string>());
    } else {
      tmpl::WarnBadValue("name", *name);
    }
  }
  ApplyLayout(node, layers);
  for (auto [key, apply] :
       {std::pair<Key, void (*)(Node&, bool)>{kActive, [](Node&n, bool v) { n.SetActive(v); }},
        {kClip, [](Node&n, bool v) { n.clip_children = v; }}}) {
    if (!keys[key]) continue;
    if (keys[key]->is_boolean()) {
      apply(node, keys[key]->get<bool>());
    } else {
      tmpl::WarnBadValue(kKeyNames[key], *keys[key]);
    }
  }
  // Controls follow the order of kControls, whatever the order in the JSON. For each control the
  // first layer normally attaches the component and the later ones change its settings through
  // AddControl. The "components" lists come afterwards, so an "Image" entry there adjusts the
  // image made by the "image" key.
  for (size_t c = 0; c < kControlCount; ++c) {
    for (size_t l = 0; l < layers.control_layers[c]; ++l) {
      AddControl(node, kControls[c].second, *layers.controls[c][l], ctx);
    }
  }
  for (size_t l = 0; l < layers.component_layers; ++l) AddComponents(node, *layers.component_lists[l], ctx);
}

// Entries of a class the node already has (from a style, or its nested template) adjust that component.
void Templates::AddComponents(Node& node, const Json& list, Context& ctx) {
  if (!list.is_array()) {
    tmpl::WarnBadValue("components", list);
    return;
  }
  for (const Json& entry : list) {
    if (entry.is_string()) {
      // A bare name is short for an entry without settings; the empty object makes the component
      // load its defaults.
      AddControl(node, entry.get<std::string>(), Json::object(), ctx);
    } else if (entry.is_object() && entry.contains("type") && entry["type"].is_string()) {
      // Copied because the document must stay unchanged, while "type" has to go so that the
      // component does not receive it as a setting.
      Json params = entry;
      params.erase("type");
      AddControl(node, entry["type"].get<std::string>(), params, ctx);
    } else {
      tmpl::WarnBadValue("components", entry);
    }
  }
}

namespace {
// A game component that throws while reading its settings keeps what it had read: logged, never fatal.
void LoadSettings(Component& c, std::string_view type, const Json& params, const std::string& source) {
  auto report = [&](std::string_view why) {
    devlog::Error("template {}: component \"{}\" at {} failed to read {}: {}", source, type, c.node().Path(),
                  params.dump().substr(0, 160), why);
  };
  try {
    c.Load(params);
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unknown exception");
  }
}
}  // namespace

void Templates::AddControl(Node& node, std::string_view type, const Json& params, Context& ctx) {
  // A nested template's node adjusted from outside: its component of that class takes the new settings.
  for (auto& existing : node.components()) {
    // A component past its creation is left alone, and a new one of the same class is attached
    // beside it. Until then, new settings are loaded over the old ones.
    if (existing->type_name() == type && !existing->created_) {
      if (params.is_object()) {
        LoadSettings(*existing, type, params, ctx.source);
      } else {
        tmpl::WarnBadValue(type, params);
      }
      return;
    }
  }
  std::unique_ptr<Component> made = Make(type);
  if (!made) {
    devlog::Error("template {}: no component class \"{}\" (node {})", ctx.source, type, node.Path());
    return;
  }
  // Attached before loading, since the error report in LoadSettings asks the component for its
  // node. Settings that are not an object are reported, and the component stays attached without
  // them.
  Component* c = node.Attach(std::move(made));
  if (params.is_object()) {
    LoadSettings(*c, type, params, ctx.source);
  } else {
    tmpl::WarnBadValue(type, params);
  }
}

namespace {
// Lists a node's components before those of its children, in the order of attachment, so the hooks
// are handed parents first.
void CollectNew(Node& node, std::vector<Component*>& out) {
  for (auto& c : node.components()) out.push_back(c.get());
  for (size_t i = 0; i < node.ChildCount(); ++i) CollectNew(*node.Child(i), out);
}
}  // namespace

// Runs once for the whole tree, because nested templates are built through BuildNode and do not
// come here themselves. Components that a hook adds later are not in the list collected
// beforehand.
Node* Templates::Finish(Node* root) {
  if (!root) return nullptr;
  std::vector<Component*> created;
  CollectNew(*root, created);
  // A hook may destroy the root; the weak reference then gives null instead of a dangling pointer.
  Weak<Node> alive(root);
  engine_.RunCreationHooks(created);
  return alive.get();
}

// Builds from a description held by the caller. The source is used for messages alone and is not
// put on the stack, so the loop check begins with the first nested template.
Node* Templates::Build(const Json& desc, Node* parent, std::string_view source) {
  Context ctx{std::string(source), desc.contains("styles") ? &desc["styles"] : nullptr, {}};
  Node* root = nullptr;
  Guarded(ctx.source, "building", parent, [&] { root = BuildNode(desc, parent, ctx); });
  return Finish(root);
}

Node* Templates::Instantiate(std::string_view path, Node* parent) {
  const Json* doc = Document(path);
  if (!doc) {
    devlog::Error("template not found: {}", path);
    return nullptr;
  }
  // The path starts the stack, so a template that nests itself is caught at the first level.
  Context ctx{std::string(path), doc->contains("styles") ? &(*doc)["styles"] : nullptr, {std::string(path)}};
  Node* root = nullptr;
  Guarded(ctx.source, "building", parent, [&] { root = BuildNode(*doc, parent, ctx); });
  if (!root) return nullptr;
  if (!doc->contains("name")) root->set_name(std::string(LastSegment(path)));
  root->layout_info.template_path = std::string(path);
  // BuildNode could not record this for a plain root, whose template_path is set just above. It
  // must precede Finish, so that hooks find the design size in place and cannot alter what is
  // recorded.
  RecordDesignSize(*root);
  return Finish(root);
}
