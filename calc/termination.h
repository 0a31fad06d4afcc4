#pragma once
// Conversions of a reactive termination between its capacitance (pF), inductance (nH) and
// reactance (ohm) at the frequency f (MHz). All three share the parameter list (f, L, C, X) so a
// caller can hand the same four variables to whichever one its termination kind selects.
//
// Each reads f and its own quantity and writes the two others. Before anything else it replaces
// an exact zero f, then an exact zero of its own quantity, by 1.0e-5 in the caller's variable.
// The results carry the sign their formula gives; the caller applies the signed convention
// (X < 0 capacitive) by negating afterwards.

namespace strav {

/// L = 1e9 / ((2 pi f)^2 C), X = 1e6 / (2 pi f C).
void reactanceFromC(float& f, float& L, float& C, float& X);

/// C = 1e9 / ((2 pi f)^2 L), X = 2 pi f L / 1000.
void reactanceFromL(float& f, float& L, float& C, float& X);

/// C = 1e6 / (2 pi f X), L = 1000 X / (2 pi f).
void equivalentsFromX(float& f, float& L, float& C, float& X);

}  // namespace strav
