#include "platform/desktop/window/x11_windows.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>

namespace quombel {

namespace {

// Xlib ends the process on an error unless a handler says otherwise, and its
// handler takes no data of ours: what the handlers note is kept here.
struct XErrors {
  bool seen = false;  // by note_x_error
  unsigned long adopted = 0;
  bool adopted_gone = false;
  XErrorHandler before = nullptr;
  bool catching = false;
};
XErrors x_errors;

// For a question whose answer may be "no such window".
int note_x_error(Display*, XErrorEvent*) {
  x_errors.seen = true;
  return 0;
}

// An event sent to a window that is gone reaches no one and needs nothing
// done: SDL wakes its own wait by sending one to its window on a second
// connection, which the server may take after the window is destroyed on the
// first, as the program ends. Errors about the adopted window mean that it is
// gone. Any other is Xlib's (or SDL's) as before.
int note_window_error(Display* display, XErrorEvent* error) {
  if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
  if (x_errors.adopted != 0 && error->resourceid == x_errors.adopted &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    x_errors.adopted_gone = true;
    return 0;
  }
  return x_errors.before != nullptr ? x_errors.before(display, error) : 0;
}

std::string hex_id(unsigned long id) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

}  // namespace

std::optional<unsigned long> x11_root_window(std::string& reason) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    reason = "cannot open the X display to find its root window";
    return std::nullopt;
  }
  const unsigned long root = DefaultRootWindow(display);
  XCloseDisplay(display);
  return root;
}

bool x11_window_exists(unsigned long id, std::string& reason) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    reason = "cannot open the X display to find window " + hex_id(id);
    return false;
  }
  x_errors.seen = false;
  const XErrorHandler previous = XSetErrorHandler(note_x_error);
  XWindowAttributes attributes{};
  const bool found = XGetWindowAttributes(display, id, &attributes) != 0 && !x_errors.seen;
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  if (!found) reason = "cannot draw into window " + hex_id(id) + ": there is no such window";
  return found;
}

void x11_watch_adopted_window(SDL_Window* window, unsigned long id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  x_errors.adopted = id;
  x_errors.adopted_gone = false;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, id, &attributes) == 0) return;
  // Added to what this connection asks of the window already (SDL may watch
  // the root window's properties).
  XSelectInput(display, id, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
  XFlush(display);
}

void x11_catch_window_errors() {
  if (x_errors.catching) return;
  x_errors.before = XSetErrorHandler(note_window_error);
  x_errors.catching = true;
}

bool x11_adopted_window_gone() {
  return x_errors.adopted_gone;
}

bool x11_without_window_manager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                     XA_WINDOW, &type, &format, &count, &left, &data);
  if (data != nullptr) XFree(data);
  return got != Success || type != XA_WINDOW || count == 0;
}

void x11_place_window(SDL_Window* window, const SDL_Rect& place) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XMoveResizeWindow(display, info.info.x11.window, place.x, place.y, static_cast<unsigned>(place.w),
                    static_cast<unsigned>(place.h));
  XRaiseWindow(display, info.info.x11.window);
  XFlush(display);
}

}  // namespace quombel
