#include "frontends/sdl/window_manager.h"

#include <SDL_syswm.h>

namespace strav::window {

bool lacksWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  Display* display = info.info.x11.display;
  // A window manager of our time names itself on the root window (EWMH).
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return true;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* value = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &items, &after, &value);
  const bool found = status == Success && type == XA_WINDOW && items == 1;
  if (value != nullptr) XFree(value);
  return !found;
#else
  (void)window;
  return false;
#endif
}

}  // namespace strav::window
