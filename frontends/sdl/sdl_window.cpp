#include "frontends/sdl/sdl_window.h"

#include <algorithm>
#include <csignal>
#include <stdexcept>
#include <string>

#include "frontends/sdl/window_frame.h"
#include "frontends/sdl/window_keys.h"
#include "frontends/sdl/window_manager.h"

namespace strav::window {

namespace {

constexpr Uint32 kIdleWaitMilliseconds = 200;  // how long one idle deliverKeys sleeps at most

volatile std::sig_atomic_t exitSignalled = 0;
extern "C" void noteExitSignal(int) {
  exitSignalled = 1;
}

/// SIGTERM, SIGHUP and SIGINT end the run as closing the window does (the settings are saved).
void catchExitSignals() {
  struct sigaction action {};
  action.sa_handler = noteExitSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

[[noreturn]] void sdlFailure(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

SdlWindow::SdlWindow() {
  // Our own handlers, so the three signals behave alike and the same as in the terminal.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) sdlFailure("SDL video");
  SDL_Rect usable{0, 0, kPageWidth, kPageHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kPageWidth, kPageHeight};
  const int scale = initialScale(usable.w, usable.h);
  window_ =
      SDL_CreateWindow("STRAV", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPageWidth * scale,
                       kPageHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdlFailure("SDL window");
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kPageWidth, kPageHeight);
  }
  if (texture_ == nullptr) {
    const std::string reason = SDL_GetError();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("SDL renderer: " + reason);
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  // Below the page's size the page would have to shrink and its digits would blur.
  SDL_SetWindowMinimumSize(window_, kPageWidth, kPageHeight);
  SDL_StartTextInput();
  catchExitSignals();
}

SdlWindow::~SdlWindow() {
  restore();
}

void SdlWindow::restore() {
  if (restored_) return;
  restored_ = true;
  SDL_StopTextInput();
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::present(const Page& page) {
  if (restored_) return;
  if (hasPicture_ && page.version == shownVersion_) return;
  pageToArgb(page, argb_);
  SDL_UpdateTexture(texture_, nullptr, argb_.data(), kPageWidth * 4);
  shownVersion_ = page.version;
  if (!hasPicture_) {
    hasPicture_ = true;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  }
  draw();
}

void SdlWindow::draw() {
  if (!hasPicture_) return;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const Area area = pageArea(width, height);
  const SDL_Rect target{area.x, area.y, area.width, area.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::beep() {
  beeper_.beep();
}

void SdlWindow::toggleFullScreen() {
  if (covering_) {
    SDL_SetWindowSize(window_, covering_->w, covering_->h);
    SDL_SetWindowPosition(window_, covering_->x, covering_->y);
    covering_.reset();
    draw();
    return;
  }
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_Rect display{};
  if (!full && lacksWindowManager(window_) &&
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
    // No window manager answers a request for full screen (SDL would then draw as though it had
    // been granted and crop the page): the window covers the display itself.
    SDL_Rect before{};
    SDL_GetWindowPosition(window_, &before.x, &before.y);
    SDL_GetWindowSize(window_, &before.w, &before.h);
    covering_ = before;
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    draw();
    return;
  }
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  draw();
}

bool SdlWindow::handle(const SDL_Event& event, KeyQueue& queue) {
  switch (event.type) {
    case SDL_QUIT:
      throw ExitRequested{};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw ExitRequested{};
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
          (event.window.data1 < kPageWidth || event.window.data2 < kPageHeight)) {
        // Made smaller than its minimum where no window manager holds it there: back to it.
        SDL_SetWindowSize(window_, std::max(event.window.data1, kPageWidth),
                          std::max(event.window.data2, kPageHeight));
      }
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        draw();
      }
      return false;
    case SDL_KEYDOWN: {
      lastKeyModifiers_ = event.key.keysym.mod;
      if (isFullScreenToggle(event.key.keysym)) {
        toggleFullScreen();
        return false;
      }
      auto key = keyFromKeyPress(event.key.keysym);
      if (!key) return false;
      queue.press(std::move(*key));
      return true;
    }
    case SDL_TEXTINPUT: {
      auto keys = keysFromText(event.text.text, lastKeyModifiers_);
      for (auto& key : keys) queue.press(std::move(key));
      return !keys.empty();
    }
    default:
      return false;
  }
}

void SdlWindow::deliverKeys(KeyQueue& queue, KeyWait wait) {
  if (exitSignalled) throw ExitRequested{};
  SDL_Event event;
  bool delivered = false;
  const bool mayWait = wait == KeyWait::kNewPress || (wait == KeyWait::kUntilKey && queue.empty());
  if (mayWait) {
    // Sleep in SDL until an event or the deadline: an idle program uses no processor time.
    const Uint64 deadline = SDL_GetTicks64() + kIdleWaitMilliseconds;
    for (Uint64 now = SDL_GetTicks64(); !delivered && now < deadline; now = SDL_GetTicks64()) {
      if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now)) == 0) break;
      delivered = handle(event, queue);
      if (exitSignalled) throw ExitRequested{};
    }
  }
  while (SDL_PollEvent(&event) != 0) handle(event, queue);
  if (exitSignalled) throw ExitRequested{};
}

std::vector<std::uint32_t> SdlWindow::readFrame(int& width, int& height) {
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height));
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.data(), width * 4);
  return frame;
}

}  // namespace strav::window
