#include "platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <utility>

namespace web {
namespace {

std::function<void(double)>& Frame() {
  static std::function<void(double)> frame;
  return frame;
}

std::function<void(bool)>& Visibility() {
  static std::function<void(bool)> callback;
  return callback;
}

double g_last_ms = 0;

void OneFrame() {
  const double now = emscripten_get_now();
  // A page brought back from the background has had no frames for a while: that counts as a quarter
  // of a second, as a stalled window does on a desktop.
  const double seconds = g_last_ms == 0 ? 0 : std::min(0.25, (now - g_last_ms) / 1000.0);
  g_last_ms = now;
  Frame()(seconds);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (Visibility()) Visibility()(event->hidden != 0);
  return EM_FALSE;
}

}  // namespace

void RunMainLoop(std::function<void(double)> frame) {
  Frame() = std::move(frame);
  // 0 frames per second: the browser's animation frames, at the display's rate.
  emscripten_set_main_loop(OneFrame, 0, 1);
}

void OnVisibilityChange(std::function<void(bool)> callback) {
  Visibility() = std::move(callback);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

void PersistSaveFolder() {
  // The page's glue owns the write-back (one at a time, the next one queued).
  EM_ASM({
    if (Module.cartlinePersist) Module.cartlinePersist();
  });
}

void TellPageStarted() {
  EM_ASM({
    if (Module.cartlineStarted) Module.cartlineStarted();
  });
}

void RestartPage() {
  EM_ASM({
    if (Module.cartlinePersist) Module.cartlinePersist().then(function() { location.reload(); });
  });
}

void ShowStartFailure(const std::string& problem) {
  EM_ASM(
      {
        if (Module.cartlineFailed) Module.cartlineFailed(UTF8ToString($0));
      },
      problem.c_str());
}

}  // namespace web
