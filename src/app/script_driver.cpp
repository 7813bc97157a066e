#include "app/script_driver.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "platform/ads.h"
#include "platform/dev_log.h"
#include "platform/frame_loop.h"
#include "platform/frame_pacer.h"
#include "platform/headless/headless_ads.h"
#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "state/store.h"
#include "ui/app_hooks.h"
#include "ui/keyboard_navigation.h"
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

// One step of a scoped name: a name (or path end) and, after "#", which match it means (from 1).
struct Step {
  std::string name;
  size_t index = 0;  // 0: every match
};

Step ParseStep(const std::string& text, const std::string& whole) {
  Step step{text};
  size_t hash = text.rfind('#');
  if (hash != std::string::npos && hash + 1 < text.size() &&
      text.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
    step.name = text.substr(0, hash);
    if (text.size() - hash > 10) throw Failure("in " + whole + ": no object has that many matches");
    step.index = std::stoul(text.substr(hash + 1));
    if (step.index == 0) throw Failure("in " + whole + ": matches count from #1");
  }
  if (step.name.empty()) throw Failure("\"" + whole + "\" has an empty name");
  return step;
}

bool UnderAny(const Node& node, const std::vector<Node*>& scopes) {
  return std::any_of(scopes.begin(), scopes.end(), [&](Node* s) { return s->IsAncestorOf(&node); });
}

// The active nodes a scoped name means, in hierarchy order: "A//B" is a B under an A, "B#2" the second
// B; both combine ("A//B#2", "A#2//B").
std::vector<Node*> Resolve(const std::string& name) {
  std::vector<Node*> found;
  bool first = true;
  size_t start = 0;
  while (true) {
    size_t sep = name.find("//", start);
    Step step =
        ParseStep(name.substr(start, sep == std::string::npos ? std::string::npos : sep - start), name);
    std::vector<Node*> scopes = std::move(found);
    found.clear();
    WalkAll([&](Node& node) {
      if (!node.ActiveInHierarchy() || !Matches(node, step.name)) return;
      if (!first && !UnderAny(node, scopes)) return;
      found.push_back(&node);
    });
    if (step.index > 0) {
      found = found.size() < step.index ? std::vector<Node*>{} : std::vector<Node*>{found[step.index - 1]};
    }
    if (sep == std::string::npos) return found;
    first = false;
    start = sep + 2;
  }
}

// The topmost (last drawn) node the name means that carries a T.
template <class T>
T* Topmost(const std::string& name) {
  std::vector<Node*> nodes = Resolve(name);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (auto* c = (*it)->GetComponent<T>()) return c;
  }
  return nullptr;
}

// The first one, in hierarchy order.
template <class T>
T* First(const std::string& name) {
  for (Node* node : Resolve(name)) {
    if (auto* c = node->GetComponent<T>()) return c;
  }
  return nullptr;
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
  return !Resolve(name).empty();
}

// Whether a control the player works (button, toggle, slider, input field) takes input.
std::optional<bool> InteractableOf(const Node& node) {
  if (auto* b = node.GetComponent<Button>()) return b->interactable;
  if (auto* t = node.GetComponent<Toggle>()) return t->interactable;
  if (auto* s = node.GetComponent<Slider>()) return s->interactable;
  if (auto* f = node.GetComponent<InputField>()) return f->interactable;
  return std::nullopt;
}

bool Interactable(const std::string& name) {
  for (Node* node : Resolve(name)) {
    if (auto state = InteractableOf(*node)) return *state;
  }
  throw Failure("no active button, toggle, slider or input field named " + name);
}

InputField& FieldToEdit(const std::string& name) {
  auto* field = First<InputField>(name);
  if (!field) throw Failure("no active input field named " + name);
  if (!field->interactable) throw Failure(field->node().Path() + " is not interactable");
  Engine().input().SetFocus(field);
  return *field;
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

struct Session {
  const ScriptHooks& hooks;
  std::uint64_t log_mark = 0;  // the developer log's lines from here on are the script's
  KeyboardNavigation keys;     // where the keyboard's focus is
};

// A year of game time: a longer wait is a typing error, not a test (it would run for days).
constexpr double kLongestWait = 365.0 * 24 * 3600;

struct Stopped : Failure {
  Stopped() : Failure("stopped by a signal") {}
};

bool StopRequested(const ScriptHooks& hooks) {
  return hooks.stop_requested && hooks.stop_requested();
}

// Runs the frames of a wait a game second at a time, so that a stop signal ends even a long wait.
void Wait(double seconds, const ScriptHooks& hooks) {
  FrameLoop& loop = Mod_单例模式<FrameLoop>::GetInstance();
  double end = loop.Now() + seconds;
  while (loop.Now() < end - 1e-9 && !loop.QuitRequested()) {
    if (StopRequested(hooks)) throw Stopped();
    loop.RunFor(std::min(1.0, end - loop.Now()));
  }
}

// Game time the consent step waits for the policy window, and then for the game scene.
constexpr double kConsentPatience = 10.0;

// Runs frames until done() or the time is up; answers done().
bool RunFramesUntil(const std::function<bool()>& done, const ScriptHooks& hooks) {
  FrameLoop& loop = Mod_单例模式<FrameLoop>::GetInstance();
  double end = loop.Now() + kConsentPatience;
  while (!done() && loop.Now() < end && !loop.QuitRequested()) {
    if (StopRequested(hooks)) throw Stopped();
    loop.Tick(FrameLoop::kHeadlessStep);
  }
  return done();
}

void Agree(const ScriptHooks& hooks) {
  if (!hooks.game_started) return;
  // With --agree the press comes on the window's first frame, before this sees the window.
  if (!RunFramesUntil([&] { return hooks.game_started() || Exists(kAgreeButton); }, hooks)) {
    throw Failure("the privacy policy window did not show");
  }
  if (hooks.game_started()) return;
  Click(kAgreeButton);
  if (!RunFramesUntil(hooks.game_started, hooks)) throw Failure("the game did not start after agreeing");
}

// A key as the window takes it from the keyboard while no field has the focus.
void PressKey(const std::string& key, KeyboardNavigation& keys) {
  if (key == "return" || key == "space") {
    keys.Confirm();
  } else if (key == "tab" || key == "shift-tab") {
    keys.MoveFocus(key == "shift-tab");
  } else {
    throw Failure("\"" + key + "\" is not a key (return, space, tab or shift-tab)");
  }
}

// Runs one command; answers false for quit.
bool Run(const std::string& line, Session& session) {
  const ScriptHooks& hooks = session.hooks;
  auto [command, rest] = Split(line);
  auto [name, text] = Split(rest);
  if (command == "agree") {
    if (!rest.empty()) throw Failure("takes nothing after it");
    Agree(hooks);
  } else if (command == "wait") {
    double seconds = Number(Need(rest, "SECONDS"));
    if (seconds < 0) throw Failure("cannot wait a negative time");
    if (!std::isfinite(seconds) || seconds > kLongestWait) throw Failure("cannot wait that long");
    Wait(seconds, hooks);
  } else if (command == "click") {
    Click(Need(rest, "NAME"));
  } else if (command == "type") {
    FieldToEdit(Need(name, "NAME"));
    Engine().input().TypeText(text);
  } else if (command == "clear") {
    InputField& field = FieldToEdit(Need(rest, "NAME"));
    // Key by key, as a player empties it; each character is one change the field's listeners hear.
    for (size_t keys = field.text().size(); keys > 0 && !field.text().empty(); --keys) {
      Engine().input().Backspace();
    }
  } else if (command == "slide") {
    auto* slider = First<Slider>(Need(name, "NAME"));
    if (!slider) throw Failure("no active slider named " + name);
    if (!slider->interactable) throw Failure(slider->node().Path() + " is not interactable");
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
  } else if (command == "expect-interactable") {
    if (!Interactable(Need(rest, "NAME"))) throw Failure(rest + " is disabled");
  } else if (command == "expect-disabled") {
    if (Interactable(Need(rest, "NAME"))) throw Failure(rest + " is interactable");
  } else if (command == "expect-log") {
    if (!devlog::CapturedContainsSince(session.log_mark, Need(rest, "TEXT"))) {
      throw Failure("no line of the developer log since the script started contains \"" + rest + "\"");
    }
  } else if (command == "ads") {
    auto answer = ParseAdAnswer(Need(rest, "MODE"));
    if (!answer)
      throw Failure("\"" + rest + "\" is not an ad answer (reward, close, play-fail or load-fail)");
    Hooks().headless_ads.answer = *answer;
  } else if (command == "dump-ui") {
    WriteJson(Need(rest, "FILE"), DumpUi());
  } else if (command == "dump-state") {
    WriteJson(Need(rest, "FILE"), AllStoresJson());
  } else if (command == "screenshot") {
    if (!hooks.screenshot) throw Failure("no renderer is available in this build");
    if (std::string error = hooks.screenshot(Need(rest, "FILE")); !error.empty()) throw Failure(error);
  } else if (command == "key") {
    PressKey(Need(rest, "KEY"), session.keys);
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

// What a window leaves behind when it closes: these return to their baseline after open and close.
Json Counts() {
  return Json{{"timers", Mod_单例模式<FrameLoop>::GetInstance().PendingCount()},
              {"tweens", Engine().tweens().ActiveCount()},
              {"event_handlers", store::Bus().TotalCount()},
              {"nodes", Engine().NodeCount()},
              // A window's frames shown in its last whole second (none headless, where nothing shows).
              {"frames_shown_per_second", Mod_单例模式<FramePacer>::GetInstance().ShownPerSecond()}};
}

}  // namespace

std::string PressButton(const std::string& name) {
  try {
    Click(name);
    return "";
  } catch (const Failure& e) {
    return e.what();
  }
}

Json DumpUi() {
  Json roots = Json::array();
  for (Node* root : Engine().Roots()) roots.push_back(DumpNode(*root));
  return Json{{"canvas", {720, 1280}}, {"counts", Counts()}, {"roots", std::move(roots)}};
}

int RunScript(std::istream& script, std::ostream& err, const ScriptHooks& hooks) {
  bool was_capturing = devlog::Capturing();
  Session session{hooks, devlog::CaptureMark(), {}};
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
      if (StopRequested(hooks)) throw Stopped();
      // A quit, asked for by the script or by the game (clearing the save quits), ends the script.
      if (!Run(line, session) || Mod_单例模式<FrameLoop>::GetInstance().QuitRequested()) break;
    } catch (const std::exception& e) {
      err << "line " << number << ": " << line << ": " << e.what() << '\n';
      status = 1;
      break;
    }
  }
  if (hooks.quit) hooks.quit();
  if (!was_capturing) devlog::StopCapture();
  return status;
}
