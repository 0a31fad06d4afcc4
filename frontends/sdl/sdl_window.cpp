#include "frontends/sdl/sdl_window.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "frontends/sdl/window_frame.h"
#include "frontends/sdl/window_icon.h"
#include "frontends/sdl/window_keys.h"
#include "console/stop_signals.h"
#include "frontends/sdl/window_manager.h"

namespace strav::window {

namespace {

constexpr Uint32 kIdleWaitMilliseconds = 200;  // how long one idle deliverKeys sleeps at most

[[noreturn]] void sdlFailure(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

SdlWindow::VideoSubsystem::VideoSubsystem() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) sdlFailure("SDL video");
}

SdlWindow::VideoSubsystem::~VideoSubsystem() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlWindow::SdlWindow() {
  // Our own handlers, so the three signals behave alike and the same as in the terminal.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  video_.emplace();
  SDL_Rect usable{0, 0, kPageWidth, kPageHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kPageWidth, kPageHeight};
  const int scale = initialScale(usable.w, usable.h);
  window_.reset(SDL_CreateWindow("STRAV", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kPageWidth * scale, kPageHeight * scale,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
  if (!window_) sdlFailure("SDL window");
  setIcon();
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (renderer_) {
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kPageWidth, kPageHeight));
  }
  if (!texture_) sdlFailure("SDL renderer");
  SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
  // Below the page's size the page would have to shrink and its digits would blur.
  SDL_SetWindowMinimumSize(window_.get(), kPageWidth, kPageHeight);
  SDL_StartTextInput();
  catchStopSignals();
}

void SdlWindow::setIcon() {
  IconPixels icon = windowIcon();
  if (icon.argb.empty()) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon.argb.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;  // a window without an icon is still the window
  SDL_SetWindowIcon(window_.get(), surface);
  SDL_FreeSurface(surface);
}

SdlWindow::~SdlWindow() {
  restore();
}

void SdlWindow::restore() {
  if (restored_) return;
  restored_ = true;
  SDL_StopTextInput();
  texture_.reset();
  renderer_.reset();
  window_.reset();
  video_.reset();
}

void SdlWindow::present(const Page& page) {
  if (restored_) return;
  if (hasPicture_ && page.version == shownVersion_) return;
  pageToArgb(page, argb_);
  SDL_UpdateTexture(texture_.get(), nullptr, argb_.data(), kPageWidth * 4);
  shownVersion_ = page.version;
  if (!hasPicture_) {
    hasPicture_ = true;
    SDL_ShowWindow(window_.get());
    SDL_RaiseWindow(window_.get());
  }
  draw();
}

void SdlWindow::draw() {
  if (!hasPicture_) return;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  const Area area = pageArea(width, height);
  const SDL_Rect target{area.x, area.y, area.width, area.height};
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
  SDL_RenderPresent(renderer_.get());
}

void SdlWindow::beep() {
  beeper_.beep();
}

void SdlWindow::toggleFullScreen() {
  if (covering_) {
    SDL_SetWindowSize(window_.get(), covering_->w, covering_->h);
    SDL_SetWindowPosition(window_.get(), covering_->x, covering_->y);
    covering_.reset();
    draw();
    return;
  }
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_Rect display{};
  if (!full && lacksWindowManager(window_.get()) &&
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_.get()), &display) == 0) {
    // No window manager answers a request for full screen (SDL would then draw as though it had
    // been granted and crop the page): the window covers the display itself.
    SDL_Rect before{};
    SDL_GetWindowPosition(window_.get(), &before.x, &before.y);
    SDL_GetWindowSize(window_.get(), &before.w, &before.h);
    covering_ = before;
    SDL_SetWindowPosition(window_.get(), display.x, display.y);
    SDL_SetWindowSize(window_.get(), display.w, display.h);
    draw();
    return;
  }
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  draw();
}

SdlWindow::EventMeaning SdlWindow::handle(const SDL_Event& event, KeyQueue& queue) {
  switch (event.type) {
    case SDL_QUIT:
      return EventMeaning::kClose;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        // Closing the last window also queues SDL_QUIT: one close, not two.
        SDL_FlushEvent(SDL_QUIT);
        return EventMeaning::kClose;
      }
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
          (event.window.data1 < kPageWidth || event.window.data2 < kPageHeight)) {
        // Made smaller than its minimum where no window manager holds it there: back to it.
        SDL_SetWindowSize(window_.get(), std::max(event.window.data1, kPageWidth),
                          std::max(event.window.data2, kPageHeight));
      }
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        draw();
      }
      return EventMeaning::kNothing;
    case SDL_KEYDOWN: {
      lastKeyModifiers_ = event.key.keysym.mod;
      if (isFullScreenToggle(event.key.keysym)) {
        toggleFullScreen();
        return EventMeaning::kNothing;
      }
      const std::optional<Key> key = keyFromKeyPress(event.key.keysym);
      if (!key) return EventMeaning::kNothing;
      queue.press(*key);
      return EventMeaning::kKey;
    }
    case SDL_TEXTINPUT: {
      const std::vector<Key> keys = keysFromText(event.text.text, lastKeyModifiers_);
      for (const Key& key : keys) queue.press(key);
      return keys.empty() ? EventMeaning::kNothing : EventMeaning::kKey;
    }
    default:
      return EventMeaning::kNothing;
  }
}

std::optional<RunEnd> SdlWindow::deliverKeys(KeyQueue& queue, KeyWait wait) {
  if (stopSignalled()) return RunEnd::kStopSignalled;
  SDL_Event event;
  bool delivered = false;
  const bool mayWait = wait == KeyWait::kNewPress || (wait == KeyWait::kUntilKey && queue.empty());
  if (mayWait) {
    // Sleep in SDL until an event or the deadline: an idle program uses no processor time.
    const Uint64 deadline = SDL_GetTicks64() + kIdleWaitMilliseconds;
    for (Uint64 now = SDL_GetTicks64(); !delivered && now < deadline; now = SDL_GetTicks64()) {
      if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now)) == 0) break;
      const EventMeaning meaning = handle(event, queue);
      if (meaning == EventMeaning::kClose) return RunEnd::kCloseRequested;
      delivered = meaning == EventMeaning::kKey;
      if (stopSignalled()) return RunEnd::kStopSignalled;
    }
  }
  while (SDL_PollEvent(&event) != 0) {
    if (handle(event, queue) == EventMeaning::kClose) return RunEnd::kCloseRequested;
  }
  if (stopSignalled()) return RunEnd::kStopSignalled;
  return std::nullopt;
}

std::vector<std::uint32_t> SdlWindow::readFrame(int& width, int& height) {
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height));
  SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, frame.data(), width * 4);
  return frame;
}

}  // namespace strav::window
