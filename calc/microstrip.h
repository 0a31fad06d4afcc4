#pragma once
// Hammerstad's closed-form microstrip equations with a thickness correction of the width.

namespace strav {

/// Zo (ohm), the effective permittivity eeff and the velocity factor vf = 1/sqrt(eeff) of a strip
/// of width w (mm) over a substrate of permittivity Er and height h (mm), metal t (um) thick.
/// A zero t, h or w (tested in that order) is replaced by 1.0e-4 in the caller's own variable
/// first; nothing else is checked, so inputs outside the model's domain end in a Fault.
void microstripModel(float& Er, float& h, float& t, float& w, float& Zo, float& eeff, float& vf);

}  // namespace strav
