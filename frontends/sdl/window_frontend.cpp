#include "frontends/sdl/window_frontend.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "frontends/sdl/sdl_window.h"

namespace strav {

bool windowDisplayReachable() {
  // Without either variable there is no display to reach, and probing would only make SDL's
  // drivers complain on standard error.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) return false;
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
