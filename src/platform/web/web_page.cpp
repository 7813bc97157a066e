#include "platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

namespace web {
namespace {

std::function<void()>& Frame() {
  static std::function<void()> frame;
  return frame;
}

std::function<void(bool)>& Visibility() {
  static std::function<void(bool)> callback;
  return callback;
}

void OneFrame() {
  Frame()();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (Visibility()) Visibility()(event->hidden != 0);
  return EM_FALSE;
}

}  // namespace

void RunMainLoop(std::function<void()> frame) {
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
