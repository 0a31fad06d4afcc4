#include "analysis/tolerance/random_stream.h"

namespace strav {
namespace {

constexpr std::uint64_t rotateLeft(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

// The increment of splitmix64: 2^64 over the golden ratio, odd.
constexpr std::uint64_t kGoldenGamma = 0x9e3779b97f4a7c15ULL;

}  // namespace

std::uint64_t splitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += kGoldenGamma);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

RandomStream RandomStream::forSample(std::uint64_t seed, std::uint64_t index) {
  // The seed is mixed first, then the index is mixed in and mixed again: neighbouring seeds and
  // neighbouring indexes give unrelated streams (a plain seed + index would make sample i + 1 of
  // seed s the sample i of seed s + 1).
  std::uint64_t mixer = seed;
  std::uint64_t key = splitMix64(mixer) ^ index;
  return RandomStream(splitMix64(key));
}

RandomStream::RandomStream(std::uint64_t splitMixState) {
  // splitmix64 never gives four zero words in a row, the one state xoshiro must not start from.
  for (std::uint64_t& word : s_) word = splitMix64(splitMixState);
}

std::uint64_t RandomStream::next() {
  const std::uint64_t result = rotateLeft(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotateLeft(s_[3], 45);
  return result;
}

double RandomStream::uniformOpen() {
  constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
  return (static_cast<double>(next() >> 11) + 0.5) * kTwoToMinus53;
}

}  // namespace strav
