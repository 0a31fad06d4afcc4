#pragma once
// Physical constants of the hjkj model, in SI, and the program's units.

#include <numbers>

namespace strav::line_constants {

constexpr double kPi = std::numbers::pi;
constexpr double kLightSpeed = 299792458.0;                    // m/s
constexpr double kMu0 = 4e-7 * kPi;                            // H/m (the classical definition)
constexpr double kEta0 = kMu0 * kLightSpeed;                   // ohm, wave impedance of free space
constexpr double kLightSpeedMmMHz = kLightSpeed * 1e3 / 1e6;  // mm MHz
constexpr double kNeperToDecibel = 8.6858896380650366;         // 20 / ln 10

}  // namespace strav::line_constants
