#pragma once
// The window's beep: a short tone on the default audio device. The device is opened at the first
// beep; when there is none (no sound card, no sound server) the beep is silent.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace strav::window {

class ToneBeeper {
 public:
  ToneBeeper() = default;
  ToneBeeper(const ToneBeeper&) = delete;
  ToneBeeper& operator=(const ToneBeeper&) = delete;
  ~ToneBeeper();

  void beep();
  /// Whether the beeps reach a sound device (known after the first beep).
  bool audible() const { return device_ != 0; }

 private:
  bool open();

  bool tried_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::vector<std::int16_t> tone_;
};

}  // namespace strav::window
