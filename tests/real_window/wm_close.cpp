// cartline_wm_close WINDOW_ID: asks an X11 window to close the way a window manager's close button
// does, with a WM_DELETE_WINDOW client message, so the real-window test can quit the game as a player
// would. Refuses a window that never said it understands the request (a window manager would kill
// it instead, and the test would learn nothing about the game's quit).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool Speaks(Display* display, Window window, Atom protocol) {
  Atom* protocols = nullptr;
  int count = 0;
  bool found = false;
  if (XGetWMProtocols(display, window, &protocols, &count)) {
    for (int i = 0; i < count; ++i) found = found || protocols[i] == protocol;
    XFree(protocols);
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cartline_wm_close WINDOW_ID\n");
    return 2;
  }
  Window window = std::strtoul(argv[1], nullptr, 0);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cartline_wm_close: cannot open the display\n");
    return 1;
  }
  Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
  if (!Speaks(display, window, close)) {
    std::fprintf(stderr, "cartline_wm_close: window 0x%lx does not take WM_DELETE_WINDOW\n", window);
    XCloseDisplay(display);
    return 1;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(close);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
