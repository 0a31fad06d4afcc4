#pragma once
// Hammerstad's closed-form microstrip equations with a thickness correction of the width.

namespace strav {

/// What the model gives for one strip width.
struct MicrostripResult {
  float Zo = 0;  ///< ohm
  float eeff = 0;
  float vf = 0;  ///< 1 / sqrt(eeff)
};

/// The value the model takes in place of an exact zero t, h or w.
inline constexpr float kModelZeroGuard = 1.0e-4f;

/// Zo, eeff and vf of a strip of width w (mm) over a substrate of permittivity Er and height
/// h (mm), metal t (um) thick. A zero t, h or w is taken as kModelZeroGuard; a caller whose record
/// must keep the guarded value (the evaluation pass) replaces it there itself. Nothing else is
/// checked, so inputs outside the model's domain end in a Fault.
[[nodiscard]] MicrostripResult microstripModel(float Er, float h, float t, float w);

}  // namespace strav
