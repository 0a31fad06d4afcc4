#pragma once
// Conversions of a reactive termination between its capacitance (pF), inductance (nH) and
// reactance (ohm) at the frequency f (MHz).
//
// Each takes f and its own quantity and returns all three, its own quantity as it computed with
// it. An exact zero f or an exact zero of its own quantity is taken as kConversionZeroGuard; a
// caller whose record must keep the guarded value replaces it there itself (guardZero). The
// results carry the sign their formula gives; the caller applies the signed convention
// (X < 0 capacitive) by negating afterwards.

namespace strav {

/// A reactive termination in its three forms.
struct ReactiveEquivalents {
  float L = 0;  ///< nH
  float C = 0;  ///< pF
  float X = 0;  ///< ohm
};

/// The value the conversions take in place of an exact zero.
inline constexpr float kConversionZeroGuard = 1.0e-5f;

/// L = 1e9 / ((2 pi f)^2 C), X = 1e6 / (2 pi f C).
[[nodiscard]] ReactiveEquivalents reactanceFromC(float f, float C);

/// C = 1e9 / ((2 pi f)^2 L), X = 2 pi f L / 1000.
[[nodiscard]] ReactiveEquivalents reactanceFromL(float f, float L);

/// C = 1e6 / (2 pi f X), L = 1000 X / (2 pi f).
[[nodiscard]] ReactiveEquivalents equivalentsFromX(float f, float X);

}  // namespace strav
