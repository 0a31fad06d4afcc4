#include "frontends/sdl/window_frontend.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "frontends/sdl/sdl_window.h"

namespace strav {

bool windowDisplayReachable() {
  // Without either variable there is no display to reach, and probing would only make SDL's
  // drivers complain on standard error.
  const bool x11 = std::getenv("DISPLAY") != nullptr;
  const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (!x11 && !wayland) return false;
  // Only the drivers of the display named are tried: the others print their own complaints
  // (Wayland's about XDG_RUNTIME_DIR) when a DISPLAY no server answers sends SDL on to them. A
  // driver the user chose with SDL_VIDEODRIVER still wins over this hint.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver != nullptr ? driver : "";
  const bool real = name == "x11" || name == "wayland";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

std::unique_ptr<Frontend> makeWindowFrontend() {
  return std::make_unique<window::SdlWindow>();
}

}  // namespace strav
