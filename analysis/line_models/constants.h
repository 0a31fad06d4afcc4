#pragma once
// Physical constants of the line models beside the screen's, each named with its unit (the
// screen's own round speed of light is calc's kScreenLightSpeed_mm_MHz).

#include <numbers>

namespace strav::line_constants {

constexpr double kPi = std::numbers::pi;
constexpr double kLightSpeed_m_s = 299792458.0;
constexpr double kLightSpeed_mm_MHz = kLightSpeed_m_s * 1e3 / 1e6;  // a wavelength in mm is this / f
constexpr double kMu0 = 4e-7 * kPi;                     // H/m (the classical definition)
constexpr double kEta0 = kMu0 * kLightSpeed_m_s;        // ohm, wave impedance of free space
constexpr double kNeperToDecibel = 8.6858896380650366;  // 20 / ln 10

}  // namespace strav::line_constants
