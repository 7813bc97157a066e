// SDL's events turned into the engine's input (mouse on a high-density screen, letterboxing, touch,
// the wheel, typing, the back key, the app's life), the device (data folder, web addresses, screen
// saver) and the window itself on SDL's display-less "dummy" video driver.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dev_log.h"
#include "platform/engine_fixture.h"
#include "platform/headless/headless_device.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl_window_fixture.h"

namespace {

// Fills only the union member that fits the type, since SDL_Event's motion and button share
// memory. Passing SDL_TOUCH_MOUSEID as which imitates a mouse event that SDL derived from a touch;
// the default 0 stands for an ordinary mouse.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}

// x and y are fractions of the window from its top left, 0 to 1, as SDL reports touches, not
// coordinates like those Mouse takes.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1, SDL_TouchID touch = 5) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.fingerId = id;
  e.tfinger.touchId = touch;
  return e;
}

// Sets the scancode and leaves keysym.sym at zero, so a key is recognised here only by its
// scancode.
SDL_Event Key(SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Window(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

SDL_Event Of(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class SdlInputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas_ = Canvas();
    // A high-density phone screen: 360 × 640 window coordinates, 720 × 1280 pixels.
    input_.SetGeometry(360, 640, 720, 1280);
    // Filled by position: back, quit, pause, resume. All four write to log_, so one comparison
    // checks order as well as count.
    input_.callbacks = {[this] { log_.push_back("back"); }, [this] { log_.push_back("quit"); },
                        [this] { log_.push_back("pause"); }, [this] { log_.push_back("resume"); }};
    // Stands in for the real on-screen keyboard; the four numbers passed along with the switch are
    // ignored.
    input_.set_text_input = [this](bool on, int, int, int, int) {
      log_.push_back(on ? "keyboard" : "no keyboard");
    };
  }
  // A button over a canvas rectangle that counts its clicks.
  int* ButtonAt(Rect r) {
    Node* node = Box(canvas_, "Button", r);
    node->AddComponent<Image>();
    auto* clicks = new int(0);
    // owned_ keeps the counter alive for the listener and the test. When the vector grows only the
    // unique_ptrs move, so pointers returned earlier stay valid.
    owned_.emplace_back(clicks);
    node->AddComponent<Button>()->AddListener([clicks] { ++*clicks; });
    return clicks;
  }
  void Send(const SDL_Event& e) { input_.Handle(e, engine.input()); }

  SdlInput input_;
  Node* canvas_ = nullptr;
  std::vector<std::string> log_;
  std::vector<std::unique_ptr<int>> owned_;
};

TEST_F(SdlInputTest, MouseClicksLandOnTheCanvasThroughTheScreensDensity) {
  // Window (180, 320) is pixel (360, 640), the middle of this button's 310..410 by 590..690.
  int* centre = ButtonAt({310, 590, 100, 100});
  int* corner = ButtonAt({0, 0, 50, 50});  // the canvas's lower-left corner
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 180, 320));
  Send(Mouse(SDL_MOUSEBUTTONUP, 180, 320));
  EXPECT_EQ(*centre, 1);
  // Window y runs down while canvas y runs up: (5, 635) is pixel (10, 1270), which is 10 units
  // above the canvas's bottom edge and so inside the corner button.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 5, 635));
  Send(Mouse(SDL_MOUSEBUTTONUP, 5, 635));
  EXPECT_EQ(*corner, 1);
  // Mouse events that SDL made up from a touch are not pressed a second time.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 180, 320, SDL_TOUCH_MOUSEID));
  Send(Mouse(SDL_MOUSEBUTTONUP, 180, 320, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(*centre, 1);
}

TEST_F(SdlInputTest, LetterboxedWindowMapsItsBarsOffTheCanvas) {
  input_.SetGeometry(1000, 1280, 1000, 1280);  // 140 pixels of bar on either side
  // The full height fits at scale 1, so the 720-unit canvas starts at x 140, and the window's
  // bottom edge is canvas y 0.
  EXPECT_EQ(input_.ToCanvas(140, 1280).x, 0);
  EXPECT_EQ(input_.ToCanvas(140, 1280).y, 0);
  EXPECT_EQ(input_.ToCanvas(860, 0).x, 720);
  EXPECT_EQ(input_.ToCanvas(860, 0).y, 1280);
  // 100 - 140 gives -40: points on a bar are not clamped to the canvas edge, where they could
  // press something.
  EXPECT_LT(input_.ToCanvas(100, 640).x, 0);
}

TEST_F(SdlInputTest, OneFingerDrivesThePointer) {
  int* top = ButtonAt({310, 910, 100, 100});  // around (360, 960): a quarter down the screen
  Send(Finger(SDL_FINGERDOWN, 0.5f, 0.25f, 1));
  Send(Finger(SDL_FINGERDOWN, 0.1f, 0.9f, 2));  // a second finger is not a second pointer
  // Lifting the second finger must not release the first one's press, or the click expected below
  // would be lost.
  Send(Finger(SDL_FINGERUP, 0.1f, 0.9f, 2));
  EXPECT_EQ(*top, 0);
  Send(Finger(SDL_FINGERUP, 0.5f, 0.25f, 1));
  EXPECT_EQ(*top, 1);
  // Touches that SDL made up from the mouse are passed over.
  Send(Finger(SDL_FINGERDOWN, 0.5f, 0.25f, 1, SDL_MOUSE_TOUCHID));
  Send(Finger(SDL_FINGERUP, 0.5f, 0.25f, 1, SDL_MOUSE_TOUCHID));
  EXPECT_EQ(*top, 1);
}

TEST_F(SdlInputTest, DragAndWheelScrollAList) {
  Node* view = Box(canvas_, "Scroll View", {100, 100, 400, 400});
  view->AddComponent<Image>();
  Node* viewport = view->AddChild("Viewport");
  viewport->rect.Stretch();
  Node* content = viewport->AddChild("Content");
  // Both anchors lie on the top edge, so the height comes from size_delta alone: 2000 units in a
  // 400-unit view leave 1600 to scroll, far more than the drag below needs.
  content->rect.anchor_min = {0, 1};
  content->rect.anchor_max = {1, 1};
  content->rect.pivot = {0.5f, 1};
  content->rect.size_delta = {0, 2000};
  ScrollView* scroll = view->AddComponent<ScrollView>();
  // The pointer over the list (window coordinates of canvas (300, 300)), then the wheel towards the
  // player: the list moves on down.
  Send(Mouse(SDL_MOUSEMOTION, 150, 490));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Only preciseY is set and the whole-number y stays 0, so the scroll distance has to come from
  // the precise value.
  wheel.wheel.preciseY = -2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Send(wheel);
  EXPECT_EQ(scroll->ScrollOffset().y, 2 * scroll->wheel_step);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports the other way
  // The same -2 now counts as +2 and undoes the first scroll, which also puts the list back at 0
  // for the drag.
  Send(wheel);
  EXPECT_EQ(scroll->ScrollOffset().y, 0);
  // A finger dragging upwards by 100 window coordinates: 200 canvas units further down the list.
  const float up = 100.0f / 640;  // of the window's height
  // Starts at canvas (288, 384), inside the list, and ends at y 584, above its top edge of 500:
  // the drag keeps hold of the list after leaving it.
  Send(Finger(SDL_FINGERDOWN, 0.4f, 0.7f));
  // Five moves of 20 window coordinates, 40 canvas units each; the whole 200 must count, including
  // the first move.
  for (int i = 1; i <= 5; ++i) Send(Finger(SDL_FINGERMOTION, 0.4f, 0.7f - up * i / 5));
  Send(Finger(SDL_FINGERUP, 0.4f, 0.7f - up));
  EXPECT_NEAR(scroll->ScrollOffset().y, 200, 1);
}

TEST_F(SdlInputTest, TypingGoesToTheFocusedFieldWithTheKeyboardShown) {
  Node* node = Box(canvas_, "InputField", {100, 100, 300, 60});
  node->AddComponent<Image>();
  node->AddChild("Text")->AddComponent<Text>();
  auto* field = node->AddComponent<InputField>();
  std::string ended;
  field->on_end_edit.push_back([&](const std::string& text) { ended = text; });
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::strcpy(typed.text.text, "矿车");
  Send(typed);  // nothing has the focus
  EXPECT_EQ(field->text(), "");
  // With no focus before or after, there is no change to report and the keyboard callback stays
  // silent.
  input_.SyncTextInput(engine.input());
  EXPECT_TRUE(log_.empty());

  field->Focus();
  // Focusing alone does not call the callback; this sync notices the change and asks for the
  // keyboard.
  input_.SyncTextInput(engine.input());
  Send(typed);
  std::strcpy(typed.text.text, "7");
  Send(typed);
  // Removes just the "7", leaving the two multi-byte characters whole.
  Send(Key(SDL_SCANCODE_BACKSPACE));
  EXPECT_EQ(field->text(), "矿车");
  Send(Key(SDL_SCANCODE_RETURN));
  EXPECT_EQ(ended, "矿车");
  // Return ended the edit and gave up the focus, so this sync hides the keyboard.
  input_.SyncTextInput(engine.input());
  EXPECT_EQ(log_, (std::vector<std::string>{"keyboard", "no keyboard"}));
}

TEST_F(SdlInputTest, ReturnSpaceAndTabGoToTheFrontWindowUnlessAFieldIsBeingTyped) {
  std::vector<std::string> keys;
  input_.callbacks.confirm = [&] { keys.push_back("confirm"); };
  input_.callbacks.next_button = [&](bool backwards) { keys.push_back(backwards ? "previous" : "next"); };
  SDL_Event shift_tab = Key(SDL_SCANCODE_TAB);
  shift_tab.key.keysym.mod = KMOD_LSHIFT;
  for (const SDL_Event& e : {Key(SDL_SCANCODE_RETURN), Key(SDL_SCANCODE_KP_ENTER), Key(SDL_SCANCODE_SPACE),
                             Key(SDL_SCANCODE_SPACE, true), Key(SDL_SCANCODE_TAB), shift_tab}) {
    Send(e);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"confirm", "confirm", "confirm", "next", "previous"}));

  // While a field is being typed, Return ends its edit and the others are the field's.
  Node* node = Box(canvas_, "InputField", {100, 100, 300, 60});
  node->AddChild("Text")->AddComponent<Text>();
  auto* field = node->AddComponent<InputField>();
  bool ended = false;
  field->on_end_edit.push_back([&](const std::string&) { ended = true; });
  field->Focus();
  keys.clear();
  for (const SDL_Event& e : {Key(SDL_SCANCODE_SPACE), Key(SDL_SCANCODE_TAB), Key(SDL_SCANCODE_RETURN)})
    Send(e);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(ended);
}

// The clipboard goes into the focused field by Ctrl+V, Shift+Insert or a paste key, filtered as typing
// is; with no field focused, or nothing on the clipboard, nothing happens.
TEST_F(SdlInputTest, PasteTypesTheClipboardIntoTheFocusedField) {
  // The display-less driver keeps a clipboard of SDL's own; it is offered only when asked for by name.
  const char* was = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = was ? was : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const int started = SDL_VideoInit("dummy");
  if (was) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  ASSERT_EQ(started, 0) << SDL_GetError();
  Node* node = Box(canvas_, "InputField", {100, 100, 300, 60});
  node->AddChild("Text")->AddComponent<Text>();
  auto* field = node->AddComponent<InputField>();
  field->character_limit = 8;
  auto key = [](SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
  };
  const SDL_Event ctrl_v = key(SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL);
  ASSERT_EQ(SDL_SetClipboardText("zarlxr\n"), 0) << SDL_GetError();
  Send(ctrl_v);  // no field has the focus
  EXPECT_EQ(field->text(), "");
  field->Focus();
  Send(ctrl_v);
  EXPECT_EQ(field->text(), "zarlxr");
  Send(key(SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_LSHIFT));
  EXPECT_EQ(field->text(), "zarlxrza") << "cut to the field's limit";
  field->SetText("");
  Send(key(SDLK_PASTE, SDL_SCANCODE_PASTE, KMOD_NONE));
  EXPECT_EQ(field->text(), "zarlxr");
  Send(key(SDLK_v, SDL_SCANCODE_V, KMOD_NONE));  // a plain v is typing, which comes as text input
  EXPECT_EQ(field->text(), "zarlxr");
  SDL_VideoQuit();
}

TEST_F(SdlInputTest, BackKeyAndTheAppsLifeReachTheirCallbacksOnce) {
  Send(Key(SDL_SCANCODE_ESCAPE));
  Send(Key(SDL_SCANCODE_ESCAPE, true));  // held down: not again
  Send(Key(SDL_SCANCODE_AC_BACK));
  // A phone going to the background sends both the app's and the window's events.
  Send(Of(SDL_APP_WILLENTERBACKGROUND));
  // Already paused by the app's event, so this one adds no second "pause".
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(input_.paused());
  // Whichever return event comes first resumes; the foreground event after it finds nothing
  // paused.
  Send(Window(SDL_WINDOWEVENT_RESTORED));
  Send(Of(SDL_APP_DIDENTERFOREGROUND));
  Send(Window(SDL_WINDOWEVENT_RESTORED));  // un-maximised: no resume without a pause
  Send(Window(SDL_WINDOWEVENT_CLOSE));
  // Closing the window has already reported the quit, so this adds no second one.
  Send(Of(SDL_QUIT));
  EXPECT_EQ(log_, (std::vector<std::string>{"back", "back", "pause", "resume", "quit"}));
  EXPECT_TRUE(input_.quit());
}

// ---------------------------------------------------------------- Device

class SdlDeviceTest : public GameTest {};

TEST_F(SdlDeviceTest, KeepsSavesWhereHeadlessRunsDo) {
  std::optional<std::string> saved;
  // Copied into a string because setenv may invalidate the pointer getenv returned. An empty
  // optional means the variable was unset, which is restored differently from an empty value.
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) saved = xdg;
  setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  SdlDevice device;
  EXPECT_EQ(device.DataFolder(), HeadlessDevice().DataFolder());
  EXPECT_EQ(device.DataFolder(), dir_ / "cartline");
  if (saved) {
    setenv("XDG_DATA_HOME", saved->c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(device.PlatformName(), SDL_GetPlatform());
  EXPECT_NE(device.PlatformName(), "");
}

TEST_F(SdlDeviceTest, OpensOnlyWebAddresses) {
  SdlDevice device;
  std::vector<std::string> opened;
  int answer = 0;
  // Replaces the real browser call and records what gets through. answer is captured by reference,
  // so the test can switch to failure later; 0 means success.
  device.open_url = [&](const char* url) {
    opened.push_back(url);
    return answer;
  };
  struct Case {
    std::string url;
    bool web;
  };
  // The scheme matches in any case, a host must follow the slashes, and a space or line break
  // refuses the whole address.
  std::vector<Case> cases = {
      {"https://example.org/privacy", true},
      {"http://example.org/a?b=1#c", true},
      {"HTTPS://Example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"ftp://example.org", false},
      {"https://exa mple.org", false},
      {"https://example.org\n--x", false},
      {"mailto:someone@example.org", false},
      {"example.org", false},
  };
  for (const auto& c : cases) {
    opened.clear();
    EXPECT_EQ(device.OpenUrl(c.url), c.web) << c.url;
    // A refused address must not reach open_url at all, beyond OpenUrl returning false.
    EXPECT_EQ(opened.size(), c.web ? 1u : 0u) << c.url;
  }
  answer = -1;  // no browser
  EXPECT_FALSE(device.OpenUrl("https://example.org"));
}

// ---------------------------------------------------------------- The window, without a display

TEST_F(SdlWindowTest, OpensDrawsAndPumpsItsEvents) {
  SdlWindow window;
  SdlWindow::Options options;
  options.title = "矿车远征";
  options.place.height = 640;
  ASSERT_EQ(window.Open(options), "");
  EXPECT_STREQ(SDL_GetWindowTitle(window.window()), "矿车远征");
  Uint32 flags = SDL_GetWindowFlags(window.window());
  EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
  EXPECT_TRUE(flags & SDL_WINDOW_ALLOW_HIGHDPI);
  int w = 0, h = 0;
  SDL_GetWindowSize(window.window(), &w, &h);
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 640);
  // No display, no accelerated renderer: the software one stands in.
  EXPECT_EQ(window.renderer_name(), "software");
  EXPECT_FALSE(window.accelerated());
  EXPECT_FALSE(window.vsync()) << "the main loop keeps its own pace";
  EXPECT_FALSE(SDL_IsTextInputActive()) << "off until a field has the focus";

  engine.SetTextMeasurer(window.renderer().MakeTextMeasurer());
  engine.SetRenderer(&window.renderer());
  engine.SetInputPump(window.InputPump());
  Node* canvas = Canvas();
  Node* node = Box(canvas, "Button", {310, 590, 100, 100});
  node->AddComponent<Image>();
  int clicks = 0;
  node->AddComponent<Button>()->AddListener([&] { ++clicks; });
  Box(canvas, "label", {0, 0, 720, 100})->AddComponent<Text>()->text = "矿车远征";
  SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 180, 320), up = Mouse(SDL_MOUSEBUTTONUP, 180, 320);
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(window.renderer().scaler().scale, 0.5f);
  EXPECT_EQ(window.renderer().text_renders(), 1u);

  // A desktop's screen saver and lock stay the user's, whatever the game asks of the device (the
  // phone's keep-awake is the phone's alone).
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  SdlDevice device;
  device.SetScreenSleepTimeout(-1);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  device.SetScreenSleepTimeout(30);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());

  bool quit = false;
  window.input().callbacks.quit = [&] { quit = true; };
  SDL_Event close = Of(SDL_QUIT);
  SDL_PushEvent(&close);
  Frame();
  EXPECT_TRUE(quit);
}

// The window's surface as it is on the screen, pixel by pixel.
std::vector<Uint32> Shown(const SdlWindow& window) {
  SDL_Surface* s = SDL_GetWindowSurface(window.window());
  std::vector<Uint32> out;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  return out;
}

// In software the window draws only what changed: a frame in which nothing did presents nothing, and
// one that moved a cart, changed a text to another of its size and hid a lamp draws only pieces of the
// screen, which end up as the whole frame would have drawn them.
TEST_F(SdlWindowTest, DrawsOnlyWhatChangedAndEndsAsAWholeFrameWould) {
  SdlWindow window;
  SdlWindow::Options options;
  options.place.height = 640;
  ASSERT_EQ(window.Open(options), "");
  engine.SetTextMeasurer(window.renderer().MakeTextMeasurer());
  engine.SetRenderer(&window.renderer());
  engine.SetInputPump(window.InputPump());
  Node* canvas = Canvas();
  Box(canvas, "ground", {0, 0, 720, 1280})->AddComponent<Image>()->color = {0.2f, 0.5f, 0.3f, 1};
  Node* cart = Box(canvas, "cart", {100, 100, 80, 60});
  cart->AddComponent<Image>()->color = {0.9f, 0.2f, 0.1f, 1};
  Text* sign = Box(canvas, "sign", {400, 900, 200, 80})->AddComponent<Text>();
  sign->text = "12";
  Node* lamp = Box(canvas, "lamp", {500, 300, 50, 50});
  lamp->AddComponent<Image>()->color = {1, 1, 0, 0.5f};
  const SdlRenderer::FrameStats& stats = window.renderer().frame_stats();
  Frame();
  EXPECT_EQ(stats.presented, 1u);
  Frame();
  EXPECT_EQ(stats.presented, 1u) << "nothing changed: nothing drawn";
  EXPECT_EQ(stats.unchanged, 1u);

  cart->rect.anchored_position.x += 37;
  sign->text = "13";
  lamp->SetActive(false);
  Frame();
  EXPECT_EQ(stats.presented, 2u);
  EXPECT_GT(stats.last_rects, 0) << "pieces of the screen, not all of it";
  std::vector<Uint32> pieces = Shown(window);
  window.renderer().Invalidate();
  Frame();
  EXPECT_EQ(stats.presented, 3u) << "asked for: drawn whole";
  EXPECT_EQ(stats.last_rects, 0);
  EXPECT_TRUE(Shown(window) == pieces) << "the pieces drawn are the frame";
}

}  // namespace
