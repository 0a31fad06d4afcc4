#pragma once
// The window front-end itself. Only this folder and its tests see SDL; the rest of the program
// knows it through window_frontend.h.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "frontends/sdl/window_beep.h"
#include "console/frontend.h"

namespace strav::window {

class SdlWindow final : public Frontend {
 public:
  /// Opens the window (hidden first, shown once it holds a picture). Throws std::runtime_error.
  SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() override;

  void present(const Page& page) override;
  void beep() override;
  /// Takes the window's events. Closing the window, SIGTERM, SIGHUP or SIGINT: ExitRequested.
  void deliverKeys(KeyQueue& queue, KeyWait wait) override;
  void restore() override;

  /// What the window shows now, 0xAARRGGBB row by row, with its size (for the tests).
  std::vector<std::uint32_t> readFrame(int& width, int& height);
  SDL_Window* sdlWindow() const { return window_; }

 private:
  void draw();
  /// Handles one event; true when it was a key press for the program.
  bool handle(const SDL_Event& event, KeyQueue& queue);
  void toggleFullScreen();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> argb_;
  std::uint64_t shownVersion_ = 0;
  bool hasPicture_ = false;
  std::uint16_t lastKeyModifiers_ = 0;
  ToneBeeper beeper_;
  bool restored_ = false;
  /// While the window covers the display in full screen's stead, where it was before.
  std::optional<SDL_Rect> covering_;
};

}  // namespace strav::window
