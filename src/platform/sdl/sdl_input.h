#pragma once
// SDL's events for the engine's input system: the mouse, the wheel, touch, typing, Enter and Backspace,
// paste from the clipboard, the back key, the keys for the front window's buttons (Return, Space, Tab), the app's life (quit,
// background and foreground), and whether the window shows at all (minimised or unmapped, as on another
// workspace: the game runs on, drawing nothing). Positions go from window coordinates (the mouse) or
// normalised ones (fingers) to drawable pixels, then through the canvas scaler to canvas units. One
// finger at a time drives the pointer; mouse events that SDL makes up from touches (and touches made up
// from the mouse) are passed over, so that nothing is pressed twice.
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/tree/input.h"
#include "platform/tree/layout.h"

union SDL_Event;
struct SDL_Keysym;

class SdlInput {
 public:
  struct Callbacks {
    std::function<void()> back;    // Escape, or the phone's back key
    std::function<void()> quit;    // the window closed, or the system ends the app (once)
    std::function<void()> pause;   // into the background (a phone's app; minimised, on a phone)
    std::function<void()> resume;  // back in the foreground
    // Return or Space while no field has the focus (a field takes Return as the end of its edit).
    std::function<void()> confirm = nullptr;
    std::function<void(bool backwards)> next_button = nullptr;  // Tab, or Shift+Tab
  };
  Callbacks callbacks;

  // The window's size in its own coordinates (the mouse's) and in pixels (the renderer's output).
  void SetGeometry(int window_w, int window_h, int pixel_w, int pixel_h);
  void Handle(const SDL_Event& event, InputSystem& input);
  // Text input (the phone's keyboard, the desktop's input method) is on exactly while an input field
  // has the focus; call after each batch of events.
  void SyncTextInput(InputSystem& input);
  // Told when text input goes on (with the field's area in window coordinates) or off; by default
  // SDL_StartTextInput / SDL_StopTextInput.
  std::function<void(bool on, int x, int y, int w, int h)> set_text_input;

  bool paused() const { return paused_; }
  // Minimised or unmapped: nothing of it shows.
  bool hidden() const { return hidden_; }
  // Whether the window was shown, exposed or resized since the last call: its picture is to be drawn
  // whole again.
  bool TakeExposed() { return std::exchange(exposed_, false); }
  bool quit() const { return quit_; }
  Vec2 ToCanvas(float window_x, float window_y) const;

 private:
  void HandleWindow(std::uint8_t event);
  void Pause();
  void Resume();
  void Quit();
  // Ctrl+V (Cmd+V), Shift+Insert or a paste key: the clipboard goes into the focused field.
  static bool IsPaste(const SDL_Keysym& key);
  static void Paste(InputSystem& input);

  int window_w_ = 720, window_h_ = 1280, pixel_w_ = 720, pixel_h_ = 1280;
  CanvasScaler scaler_ = CanvasScaler::Fit(720, 1280);
  bool finger_down_ = false;
  long long finger_ = 0;
  Vec2 pointer_;  // where the wheel scrolls
  bool paused_ = false;
  bool quit_ = false;
  bool text_input_ = false;
  bool hidden_ = false;
  bool exposed_ = false;
};
