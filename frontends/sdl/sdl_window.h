#pragma once
// The window front-end itself. Only this folder and its tests see SDL; the rest of the program
// knows it through window_frontend.h.

#include <SDL.h>

#include <cstdint>
#include <memory>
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
  /// Takes the window's events. Closing the window: RunEnd::kCloseRequested; SIGTERM, SIGHUP or
  /// SIGINT: RunEnd::kStopSignalled.
  std::optional<RunEnd> deliverKeys(KeyQueue& queue, KeyWait wait) override;
  void restore() override;

  /// What the window shows now, 0xAARRGGBB row by row, with its size (for the tests).
  std::vector<std::uint32_t> readFrame(int& width, int& height);
  SDL_Window* sdlWindow() const { return window_.get(); }

 private:
  /// What one event was for the program.
  enum class EventMeaning { kNothing, kKey, kClose };

  void draw();
  /// Hands the window manager the program's icon for the window.
  void setIcon();
  EventMeaning handle(const SDL_Event& event, KeyQueue& queue);
  void toggleFullScreen();

  /// The video subsystem, taken for the window's lifetime.
  struct VideoSubsystem {
    VideoSubsystem();
    ~VideoSubsystem();
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
  };
  struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };

  // Destroyed in the reverse order: the texture, the renderer, the window, then the subsystem.
  std::optional<VideoSubsystem> video_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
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
