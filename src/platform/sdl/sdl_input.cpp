/*
 * Turns SDL events into pointer, scroll, text and key calls on the input system, and into
 * callbacks for the app's life. Handle sorts the events; the positions it passes on go through
 * ToCanvas, which relies on the sizes last given to SetGeometry. Flags for pausing, quitting,
 * visibility and the active finger persist between events, so repeated or unrelated events change
 * nothing. SyncTextInput runs apart from Handle, because focus is settled only after events have
 * been handled.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include "platform/tree/widgets.h"

void SdlInput::SetGeometry(int window_w, int window_h, int pixel_w, int pixel_h) {
  // Sizes are kept at 1 or more because ToCanvas divides by the window size and SyncTextInput by
  // the pixel size; a zero size would otherwise break both.
  window_w_ = std::max(1, window_w);
  window_h_ = std::max(1, window_h);
  pixel_w_ = std::max(1, pixel_w);
  pixel_h_ = std::max(1, pixel_h);
  scaler_ = CanvasScaler::Fit(static_cast<float>(pixel_w_), static_cast<float>(pixel_h_));
}

// With a window 400 wide and 800 pixels across, x = 100 becomes 100 * 800 / 400 = 200 pixels
// before the scaler turns it into canvas units.
Vec2 SdlInput::ToCanvas(float window_x, float window_y) const {
  // A high-density screen has more pixels than window coordinates.
  Vec2 pixels{window_x * pixel_w_ / window_w_, window_y * pixel_h_ / window_h_};
  return scaler_.ScreenToCanvas(pixels);
}

void SdlInput::Handle(const SDL_Event& e, InputSystem& input) {
  // Finger positions run from 0 to 1, so 0.5 in a window 720 wide becomes 360. Call it only for
  // finger events, since it reads that member of the event union.
  auto finger = [&] {
    return ToCanvas(e.tfinger.x * static_cast<float>(window_w_), e.tfinger.y * static_cast<float>(window_h_));
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Leaving before pointer_ is set means other buttons do not move the place where the wheel
      // scrolls.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      pointer_ = ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        input.PointerDown(pointer_);
      } else {
        input.PointerUp(pointer_);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      pointer_ = ToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      input.PointerMove(pointer_);
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports both axes with the opposite sign; multiplying by -1 turns them
      // back.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.Scroll(pointer_, Vec2{e.wheel.preciseX, e.wheel.preciseY} * flip);
      break;
    }
    case SDL_FINGERDOWN:
      // Further fingers are ignored until the first lifts. The flag, not finger_, tells whether
      // one is down, as the old id stays after the lift.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_down_) break;
      finger_down_ = true;
      finger_ = e.tfinger.fingerId;
      input.PointerDown(pointer_ = finger());
      break;
    case SDL_FINGERMOTION:
      if (!finger_down_ || e.tfinger.fingerId != finger_) break;
      input.PointerMove(pointer_ = finger());
      break;
    case SDL_FINGERUP:
      if (!finger_down_ || e.tfinger.fingerId != finger_) break;
      finger_down_ = false;
      input.PointerUp(pointer_ = finger());
      break;
    case SDL_TEXTINPUT:
      input.TypeText(e.text.text);
      break;
    case SDL_KEYDOWN:
      // Tested before the scancodes, so a paste shortcut never reaches the key actions below.
      if (IsPaste(e.key.keysym)) {
        Paste(input);
        break;
      }
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_BACKSPACE:
          input.Backspace();
          break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
          // A held Enter acts once, whereas Backspace has no such test and goes on deleting.
          if (e.key.repeat) break;
          if (input.focused() || !callbacks.confirm) {
            input.Submit();
          } else {
            callbacks.confirm();
          }
          break;
        case SDL_SCANCODE_SPACE:
          // In a focused field a space arrives through SDL_TEXTINPUT instead.
          if (!e.key.repeat && !input.focused() && callbacks.confirm) callbacks.confirm();
          break;
        case SDL_SCANCODE_TAB:
          if (!e.key.repeat && !input.focused() && callbacks.next_button) {
            callbacks.next_button((e.key.keysym.mod & KMOD_SHIFT) != 0);
          }
          break;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
          if (!e.key.repeat && callbacks.back) callbacks.back();
          break;
        default:
          break;
      }
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(e.window.event);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      Pause();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Resume();
      break;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      Quit();
      break;
    default:
      break;
  }
}

// A desktop window minimised or on another workspace goes on playing, drawing nothing; a phone's app
// in the background pauses (its window's events come with the app's).
void SdlInput::HandleWindow(std::uint8_t event) {
  switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      hidden_ = true;
#ifdef __ANDROID__
      if (event == SDL_WINDOWEVENT_MINIMIZED) Pause();
#endif
      break;
    case SDL_WINDOWEVENT_RESTORED:
#ifdef __ANDROID__
      Resume();
#endif
      // Restoring also clears hidden_ and asks for a full redraw.
      [[fallthrough]];
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      hidden_ = false;
      exposed_ = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      Quit();
      break;
    default:
      break;
  }
}

// A phone sends both the app's and the window's events for one trip to the background: each pause
// and each resume is told once.
void SdlInput::Pause() {
  if (paused_) return;
  // Set before the callback, so a nested call returns at once.
  paused_ = true;
  if (callbacks.pause) callbacks.pause();
}

void SdlInput::Resume() {
  if (!paused_) return;
  paused_ = false;
  if (callbacks.resume) callbacks.resume();
}

void SdlInput::Quit() {
  // Closing the last window can bring both a close event and SDL_QUIT; this flag is never reset.
  if (quit_) return;
  quit_ = true;
  if (callbacks.quit) callbacks.quit();
}

bool SdlInput::IsPaste(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_PASTE) return true;
  const bool command = (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  // V is matched by the layout's symbol, Insert by its physical key.
  return (command && key.sym == SDLK_v) || ((key.mod & KMOD_SHIFT) && key.scancode == SDL_SCANCODE_INSERT);
}

// The clipboard's text into the focused field, as if typed: the field keeps only what it takes.
void SdlInput::Paste(InputSystem& input) {
  if (!input.focused() || !SDL_HasClipboardText()) return;
  char* text = SDL_GetClipboardText();
  if (!text) return;
  input.TypeText(text);
  // SDL allocated the text, so it is released with SDL_free, after TypeText has read it.
  SDL_free(text);
}

void SdlInput::SyncTextInput(InputSystem& input) {
  InputField* field = input.focused();
  bool want = field != nullptr;
  // Only a change between some focus and none goes further, so frequent calls are cheap.
  if (want == text_input_) return;
  text_input_ = want;
  int x = 0, y = 0, w = 0, h = 0;
  if (field) {
    // The field's place in window coordinates, where an input method shows its candidates.
    Rect r = field->node().WorldRect();
    Vec2 top_left = scaler_.CanvasToScreen({r.x, r.Top()});
    // The reverse of ToCanvas: 400 / 800 gives 0.5, so pixel 200 becomes 100. Without the cast,
    // integer division would give 0.
    float to_window_x = static_cast<float>(window_w_) / pixel_w_,
          to_window_y = static_cast<float>(window_h_) / pixel_h_;
    x = static_cast<int>(top_left.x * to_window_x);
    y = static_cast<int>(top_left.y * to_window_y);
    w = static_cast<int>(r.w * scaler_.scale * to_window_x);
    h = static_cast<int>(r.h * scaler_.scale * to_window_y);
  }
  if (set_text_input) {
    set_text_input(want, x, y, w, h);
  } else if (want) {
    SDL_Rect area{x, y, w, h};
    // The area is set before input starts, so the input method has its place from the beginning.
    SDL_SetTextInputRect(&area);
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}
