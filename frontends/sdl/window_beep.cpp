#include "frontends/sdl/window_beep.h"

namespace strav::window {

namespace {
constexpr int kSampleRate = 22050;
constexpr int kToneHertz = 800;  // the PC speaker's beep
constexpr int kToneMilliseconds = 200;
constexpr std::int16_t kAmplitude = 4000;  // a square wave is loud: keep it well below full scale
}  // namespace

ToneBeeper::~ToneBeeper() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool ToneBeeper::open() {
  if (tried_) return device_ != 0;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) return false;
  const int samples = kSampleRate * kToneMilliseconds / 1000;
  const int halfPeriod = kSampleRate / kToneHertz / 2;
  tone_.resize(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    tone_[static_cast<std::size_t>(i)] = (i / halfPeriod) % 2 == 0 ? kAmplitude : -kAmplitude;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void ToneBeeper::beep() {
  if (!open()) return;
  const auto bytes = static_cast<Uint32>(tone_.size() * sizeof(std::int16_t));
  // Beeps in quick succession run together rather than pile up behind each other.
  if (SDL_GetQueuedAudioSize(device_) >= bytes) return;
  SDL_QueueAudio(device_, tone_.data(), bytes);
}

}  // namespace strav::window
