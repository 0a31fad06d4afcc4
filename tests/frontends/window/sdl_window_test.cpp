// The window front-end on SDL's offscreen video driver: no display needed, and the picture is
// read back from the renderer.

#include "frontends/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "frontends/sdl/window_beep.h"
#include "frontends/sdl/window_frame.h"

namespace strav::window {
namespace {

class OffscreenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    try {
      window_ = std::make_unique<SdlWindow>();
    } catch (const std::runtime_error& e) {
      GTEST_SKIP() << "no offscreen SDL video: " << e.what();
    }
    page_.palette[0] = {0, 0, 0};
    page_.palette[1] = {0, 0, 42};
    page_.palette[14] = {63, 63, 21};
  }

  static void push(const SDL_Event& event) {
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
  }
  static void pushKey(SDL_Scancode scancode, SDL_Keycode symbol, Uint16 modifiers = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = symbol;
    event.key.keysym.mod = modifiers;
    push(event);
  }
  static void pushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
    push(event);
  }

  /// The page pixel (x, y) as the window shows it.
  std::uint32_t shownPixel(int x, int y) {
    int width = 0, height = 0;
    const auto frame = window_->readFrame(width, height);
    const Area area = pageArea(width, height);
    const int scale = area.width / kPageWidth;
    return frame[static_cast<std::size_t>((area.y + y * scale) * width + area.x + x * scale)];
  }

  std::unique_ptr<SdlWindow> window_;
  Page page_;
  KeyQueue keys_;
};

TEST_F(OffscreenWindow, ShowsThePageInItsPaletteAndAPaletteChangeAtOnce) {
  page_.pixels[0] = 1;
  page_.pixels[static_cast<std::size_t>(100 * kPageWidth + 639)] = 14;
  page_.version = 1;
  window_->present(page_);
  EXPECT_EQ(shownPixel(0, 0), 0xFF0000AAu);
  EXPECT_EQ(shownPixel(639, 100), 0xFFFFFF55u);
  EXPECT_EQ(shownPixel(1, 0), 0xFF000000u);

  page_.palette[1] = {63, 0, 0};
  page_.version = 2;
  window_->present(page_);
  EXPECT_EQ(shownPixel(0, 0), 0xFFFF0000u);
}

TEST_F(OffscreenWindow, KeyPressesAndTypedTextReachTheQueueInOrder) {
  pushKey(SDL_SCANCODE_F1, SDLK_F1);
  pushKey(SDL_SCANCODE_A, SDLK_a);  // the letter itself comes as text
  pushText("a");
  pushKey(SDL_SCANCODE_U, SDLK_u, KMOD_LCTRL);
  pushKey(SDL_SCANCODE_Y, SDLK_y, KMOD_LALT);
  pushText("y");                                // dropped: Alt is held
  pushKey(SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN);  // a key no keymap has, typing the section sign
  pushText("\u00A7");
  pushKey(SDL_SCANCODE_F11, SDLK_F11);  // full screen: not the program's
  EXPECT_EQ(window_->deliverKeys(keys_, KeyWait::kNo), std::nullopt);
  const Key expected[] = {Key::extended(59), Key::character('a'), Key::character(21),
                          Key::extended(21), Key::character(21)};
  for (const Key& key : expected) EXPECT_EQ(keys_.take(), key);
  EXPECT_TRUE(keys_.empty());
}

TEST_F(OffscreenWindow, F11TogglesFullScreenAndIsNoKeyOfTheProgram) {
  auto fullScreen = [this] {
    return (SDL_GetWindowFlags(window_->sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  };
  page_.version = 1;
  window_->present(page_);
  ASSERT_FALSE(fullScreen());
  pushKey(SDL_SCANCODE_F11, SDLK_F11);
  EXPECT_EQ(window_->deliverKeys(keys_, KeyWait::kNo), std::nullopt);
  EXPECT_TRUE(fullScreen());
  pushKey(SDL_SCANCODE_F11, SDLK_F11);
  EXPECT_EQ(window_->deliverKeys(keys_, KeyWait::kNo), std::nullopt);
  EXPECT_FALSE(fullScreen());
  EXPECT_TRUE(keys_.empty());
}

TEST_F(OffscreenWindow, ClosingTheWindowAsksForTheExit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_EQ(window_->deliverKeys(keys_, KeyWait::kUntilKey), RunEnd::kCloseRequested);
}

TEST_F(OffscreenWindow, OneCloseOfTheLastWindowIsOneRequestThoughSdlAlsoQuits) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(window_->sdlWindow());
  push(close);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_EQ(window_->deliverKeys(keys_, KeyWait::kNo), RunEnd::kCloseRequested);
  EXPECT_EQ(window_->deliverKeys(keys_, KeyWait::kNo), std::nullopt);
}

TEST_F(OffscreenWindow, WaitingWithNoKeyReturnsEmptyHanded) {
  EXPECT_EQ(window_->deliverKeys(keys_, KeyWait::kUntilKey), std::nullopt);
  EXPECT_EQ(window_->deliverKeys(keys_, KeyWait::kNewPress), std::nullopt);
  EXPECT_TRUE(keys_.empty());
}

TEST(WindowBeep, SoundsOnADeviceAndIsSilentWithoutOne) {
  struct Case {
    const char* driver;
    bool audible;
  };
  for (const Case& c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    ToneBeeper beeper;
    beeper.beep();
    beeper.beep();  // while the first still sounds
    EXPECT_EQ(beeper.audible(), c.audible) << c.driver;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace strav::window
