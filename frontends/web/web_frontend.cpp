#include "frontends/web/web_frontend.h"

#include <emscripten.h>

#include <utility>

#include "console/page_png.h"
#include "console/text_dump.h"
#include "frontends/web/web_keys.h"

namespace strav::web {

namespace {

constexpr int kIdleWaitMilliseconds = 200;  // how long one idle deliverKeys yields at most

// clang-format off
EM_JS(void, drawCanvas, (const std::uint8_t* rgba, int width, int height, const char* text,
                        const char* spoken), {
  const page = Module.stravPage;
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  page.context.putImageData(new ImageData(pixels, width, height), 0, 0);
  page.presented(UTF8ToString(text), UTF8ToString(spoken));
});

EM_JS(void, playBeep, (), {
  Module.stravPage.beep();
});

// Resolves at the next key the page takes, at a fresh start asked, or after `milliseconds`.
EM_ASYNC_JS(void, waitForPageKey, (int milliseconds), {
  Module.stravPage.waiting();
  await new Promise(resolve => {
    const timer = setTimeout(() => { Module.stravWake = null; resolve(); }, milliseconds);
    Module.stravWake = () => { clearTimeout(timer); Module.stravWake = null; resolve(); };
  });
});
// clang-format on

}  // namespace

std::vector<Key>& pendingKeys() {
  static std::vector<Key> keys;
  return keys;
}

bool& restartAsked() {
  static bool asked = false;
  return asked;
}

void WebFrontend::present(const Page& page) {
  if (hasPicture_ && page.version == shownVersion_) return;
  std::uint8_t colours[16][4];
  for (int i = 0; i < 16; ++i) {
    const Rgb6 colour = page.palette[static_cast<std::size_t>(i)];
    colours[i][0] = levelTo8Bits(colour.red);
    colours[i][1] = levelTo8Bits(colour.green);
    colours[i][2] = levelTo8Bits(colour.blue);
    colours[i][3] = 255;
  }
  rgba_.resize(page.pixels.size() * 4);
  auto paint = [this, &colours](std::size_t pixel, std::uint8_t attribute) {
    for (int c = 0; c < 4; ++c)
      rgba_[pixel * 4 + static_cast<std::size_t>(c)] = colours[attribute & 15][c];
  };
  for (std::size_t i = 0; i < page.pixels.size(); ++i) paint(i, page.pixels[i]);
  // While a line is typed, its cursor as an underline (the two lowest pixel rows of its cell) in
  // the typing colour, as the window shows it.
  const TextCursor& cursor = page.cursor;
  if (cursor.visible) {
    const int left = (cursor.column - 1) * kCellWidth;
    for (int y = cursor.row * kCellHeight - 2; y < cursor.row * kCellHeight; ++y) {
      for (int x = left; x < left + kCellWidth; ++x)
        paint(static_cast<std::size_t>(y * kPageWidth + x), cursor.attribute);
    }
  }
  const std::string text = textDump(page);
  const std::string spoken = spoken_ ? spoken_(page) : std::string();
  drawCanvas(rgba_.data(), kPageWidth, kPageHeight, text.c_str(), spoken.c_str());
  shownVersion_ = page.version;
  hasPicture_ = true;
}

void WebFrontend::beep() {
  playBeep();
}

std::optional<RunEnd> WebFrontend::deliverKeys(KeyQueue& queue, KeyWait wait) {
  auto handOver = [&queue] {
    auto& keys = pendingKeys();
    const bool any = !keys.empty();
    for (auto& key : keys) queue.press(std::move(key));
    keys.clear();
    return any;
  };
  if (restartAsked()) return RunEnd::kInputEnded;
  const bool delivered = handOver();
  const bool mayWait = wait == KeyWait::kNewPress || (wait == KeyWait::kUntilKey && queue.empty());
  if (!delivered && mayWait) {
    waitForPageKey(kIdleWaitMilliseconds);
    if (restartAsked()) return RunEnd::kInputEnded;
    handOver();
  }
  return std::nullopt;
}

}  // namespace strav::web

namespace {
// Where the page writes KeyboardEvent.key (UTF-8, NUL-terminated) before strav_web_key. The page
// calls in while the program waits (Asyncify has unwound it): a direct call, not ccall, which
// would take the pending wait for its own.
char keyName[64];
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* strav_web_key_name() {
  return keyName;
}

// Called by the page's keydown handler for the key in keyName: bit 0 set when the browser must
// not act on the key, bit 1 when the program takes it.
extern "C" EMSCRIPTEN_KEEPALIVE int strav_web_key(int modifiers) {
  using namespace strav::web;
  keyName[sizeof keyName - 1] = '\0';
  KeyEvent event;
  event.key = keyName;
  event.ctrl = (modifiers & 1) != 0;
  event.alt = (modifiers & 2) != 0;
  event.altGraph = (modifiers & 4) != 0;
  event.meta = (modifiers & 8) != 0;
  KeyDecision decision = keysOfKeyEvent(event);
  for (auto& text : decision.keys) pendingKeys().push_back(std::move(text));
  if (!decision.keys.empty()) {
    EM_ASM({
      if (Module.stravWake) Module.stravWake();
    });
  }
  return (decision.keepFromBrowser ? 1 : 0) | (decision.keys.empty() ? 0 : 2);
}

// Called by the page when a settings file was loaded: the run ends without saving and starts again.
extern "C" EMSCRIPTEN_KEEPALIVE void strav_web_restart() {
  strav::web::restartAsked() = true;
  EM_ASM({
    if (Module.stravWake) Module.stravWake();
  });
}
