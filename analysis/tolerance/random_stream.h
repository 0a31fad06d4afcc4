#pragma once
// The random numbers of a tolerance study, made by the project itself so that every build (native
// and web, any compiler, any standard library) draws the same numbers for a seed: xoshiro256**
// (Blackman and Vigna, "Scrambled linear pseudorandom number generators", 2021), its state
// filled by splitmix64. Each sample has a stream of its own, derived from the seed and the
// sample's index alone, so that no result depends on which thread drew it or in what order.

#include <cstdint>

namespace strav {

/// One step of splitmix64 (Steele, Lea and Flood 2014): advances `state` and returns the next
/// well-mixed 64-bit word.
std::uint64_t splitMix64(std::uint64_t& state);

class RandomStream {
 public:
  /// The stream of sample `index` of the study seeded with `seed`.
  static RandomStream forSample(std::uint64_t seed, std::uint64_t index);

  /// The next 64-bit word of xoshiro256**.
  std::uint64_t next();

  /// A uniform number strictly inside (0, 1): (k + 1/2) / 2^53 for a uniform 53-bit k, so that
  /// the inverse of a distribution function never meets 0 or 1.
  double uniformOpen();

 private:
  explicit RandomStream(std::uint64_t splitMixState);
  std::uint64_t s_[4];
};

}  // namespace strav
