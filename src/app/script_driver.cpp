#include "app/script_driver.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "platform/frame_loop.h"
#include "platform/widgets.h"
#include "state/all_stores.h"
#include "ui/ui_context.h"

namespace {

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Whether the node is called name, or its path ends in name's segments ("a/b/Button_x").
bool Matches(const Node& node, const std::string& name) {
  if (node.name() == name) return true;
  if (name.find('/') == std::string::npos) return false;
  std::string path = node.Path();
  if (path == name) return true;
  return path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/';
}

// Every node of the tree in drawing order: roots in order, each depth first. Later ones lie on top.
void Walk(Node& node, const std::function<void(Node&)>& visit) {
  visit(node);
  for (size_t i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), visit);
}
void WalkAll(const std::function<void(Node&)>& visit) {
  for (Node* root : Engine().Roots()) Walk(*root, visit);
}

// The topmost (last drawn) active node named name that carries a T.
template <class T>
T* Topmost(const std::string& name) {
  T* found = nullptr;
  WalkAll([&](Node& node) {
    if (!node.ActiveInHierarchy() || !Matches(node, name)) return;
    if (auto* c = node.GetComponent<T>()) found = c;
  });
  return found;
}

// The first active one, in hierarchy order.
template <class T>
T* First(const std::string& name) {
  T* found = nullptr;
  WalkAll([&](Node& node) {
    if (found || !node.ActiveInHierarchy() || !Matches(node, name)) return;
    found = node.GetComponent<T>();
  });
  return found;
}

std::string Where(const Node& node) {
  Vec2 c = node.WorldRect().Center();
  std::ostringstream s;
  s << "(" << c.x << ", " << c.y << ")";
  return s.str();
}

void Click(const std::string& name) {
  Button* button = Topmost<Button>(name);
  if (!button) throw Failure("no active button named " + name);
  Node& node = button->node();
  Node* hit = Engine().HitTest(node.WorldRect().Center());
  if (!hit) throw Failure("nothing takes the press at " + Where(node));
  if (hit != &node && !node.IsAncestorOf(hit)) throw Failure("covered by " + hit->Path());
  if (!button->interactable) throw Failure(node.Path() + " is not interactable");
  if (Engine().input().ClickNode(node) != &node) throw Failure("the press did not reach " + node.Path());
}

std::string TextOf(const std::string& name) {
  if (Text* text = First<Text>(name)) return text->text;
  if (Button* button = First<Button>(name)) {
    for (Text* label : button->node().GetComponentsInChildren<Text>()) return label->text;
    throw Failure("button " + name + " has no label");
  }
  throw Failure("no active text named " + name);
}

bool Exists(const std::string& name) {
  bool found = false;
  WalkAll([&](Node& node) { found = found || (node.ActiveInHierarchy() && Matches(node, name)); });
  return found;
}

void WriteJson(const std::string& file, const Json& j) {
  std::ofstream out(file, std::ios::binary);
  if (!out) throw Failure("cannot write " + file);
  out << j.dump(2) << '\n';
}

// Splits "command rest": the first word, and the rest of the line after one space.
std::pair<std::string, std::string> Split(const std::string& line) {
  size_t space = line.find(' ');
  if (space == std::string::npos) return {line, ""};
  return {line.substr(0, space), line.substr(space + 1)};
}

std::string Need(const std::string& value, const char* what) {
  if (value.empty()) throw Failure(std::string("missing ") + what);
  return value;
}

double Number(const std::string& text) {
  size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size()) throw Failure("\"" + text + "\" is not a number");
  return value;
}

// Runs one command; answers false for quit.
bool Run(const std::string& line, const ScriptHooks& hooks) {
  auto [command, rest] = Split(line);
  auto [name, text] = Split(rest);
  if (command == "wait") {
    double seconds = Number(Need(rest, "SECONDS"));
    if (seconds < 0) throw Failure("cannot wait a negative time");
    Mod_单例模式<FrameLoop>::GetInstance().RunFor(seconds);
  } else if (command == "click") {
    Click(Need(rest, "NAME"));
  } else if (command == "type") {
    auto* field = First<InputField>(Need(name, "NAME"));
    if (!field) throw Failure("no active input field named " + name);
    Engine().input().SetFocus(field);
    Engine().input().TypeText(text);
  } else if (command == "slide") {
    auto* slider = First<Slider>(Need(name, "NAME"));
    if (!slider) throw Failure("no active slider named " + name);
    slider->SetValue(static_cast<float>(Number(Need(text, "VALUE"))));
  } else if (command == "expect") {
    std::string actual = TextOf(Need(name, "NAME"));
    if (actual != text) throw Failure("the text is \"" + actual + "\"");
  } else if (command == "expect-contains") {
    std::string actual = TextOf(Need(name, "NAME"));
    if (actual.find(text) == std::string::npos) throw Failure("the text is \"" + actual + "\"");
  } else if (command == "expect-active") {
    if (!Exists(Need(rest, "NAME"))) throw Failure("no active object named " + rest);
  } else if (command == "expect-absent") {
    if (Exists(Need(rest, "NAME"))) throw Failure("an active object named " + rest + " exists");
  } else if (command == "dump-ui") {
    WriteJson(Need(rest, "FILE"), DumpUi());
  } else if (command == "dump-state") {
    WriteJson(Need(rest, "FILE"), AllStoresJson());
  } else if (command == "screenshot") {
    if (!hooks.screenshot) throw Failure("no renderer is available in this build");
    if (std::string error = hooks.screenshot(Need(rest, "FILE")); !error.empty()) throw Failure(error);
  } else if (command == "quit") {
    return false;
  } else {
    throw Failure("unknown command");
  }
  return true;
}

Json ControlsOf(const Node& node) {
  Json controls = Json::array();
  for (const auto& c : node.components()) {
    Json j;
    if (auto* t = dynamic_cast<Text*>(c.get())) {
      j = {{"type", "text"}, {"text", t->text}};
    } else if (auto* b = dynamic_cast<Button*>(c.get())) {
      j = {{"type", "button"}, {"interactable", b->interactable}};
    } else if (auto* i = dynamic_cast<Image*>(c.get())) {
      j = {{"type", "image"}, {"sprite", i->sprite}, {"fill_amount", i->fill_amount()}};
    } else if (auto* s = dynamic_cast<Slider*>(c.get())) {
      j = {{"type", "slider"}, {"value", s->value()}, {"min", s->min_value}, {"max", s->max_value}};
    } else if (auto* f = dynamic_cast<InputField*>(c.get())) {
      j = {{"type", "input_field"}, {"text", f->text()}};
    } else if (auto* g = dynamic_cast<Toggle*>(c.get())) {
      j = {{"type", "toggle"}, {"is_on", g->is_on()}};
    } else if (dynamic_cast<ScrollView*>(c.get())) {
      j = {{"type", "scroll_view"}};
    } else {
      j = {{"type", c->type_name().empty() ? "component" : c->type_name()}};
    }
    controls.push_back(std::move(j));
  }
  return controls;
}

Json DumpNode(const Node& node) {
  Rect r = node.WorldRect();
  Json j = {{"name", node.name()},
            {"path", node.Path()},
            {"active", node.ActiveInHierarchy()},
            {"rect", {r.x, r.y, r.w, r.h}},
            {"controls", ControlsOf(node)}};
  Json children = Json::array();
  for (size_t i = 0; i < node.ChildCount(); ++i) children.push_back(DumpNode(*node.Child(i)));
  j["children"] = std::move(children);
  return j;
}

}  // namespace

Json DumpUi() {
  Json roots = Json::array();
  for (Node* root : Engine().Roots()) roots.push_back(DumpNode(*root));
  return Json{{"canvas", {720, 1280}}, {"roots", std::move(roots)}};
}

int RunScript(std::istream& script, std::ostream& err, const ScriptHooks& hooks) {
  std::string line;
  int number = 0;
  int status = 0;
  while (std::getline(script, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    line = line.substr(start);
    try {
      if (!Run(line, hooks)) break;
    } catch (const std::exception& e) {
      err << "line " << number << ": " << line << ": " << e.what() << '\n';
      status = 1;
      break;
    }
  }
  if (hooks.quit) hooks.quit();
  return status;
}
