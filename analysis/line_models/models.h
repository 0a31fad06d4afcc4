#pragma once
// The recipes of the two models (their uniform lines: h75_line_model.h, hjkj_line_model.h), and
// what they share.

#include <string>
#include <vector>

#include "analysis/line_models/line_model.h"

namespace strav::line_detail {

/// The screen's model for a one-section strip of width w: Zo, eeff, vf, dl exactly as the pass
/// computes them; the losses on that Zo and eeff.
LineProperties h75Properties(const LineSubstrate& substrate, double w_mm, double f_MHz);

/// Hammerstad-Jensen static, Kirschning-Jansen dispersion, Kirschning-Jansen-Koster open end.
LineProperties hjkjProperties(const LineSubstrate& substrate, double w_mm, double f_MHz);

/// The hjkj recipe on the static line of the field solver; the conductor loss by Wheeler's
/// incremental-inductance rule on the solver where the strip has a thickness.
LineProperties fieldProperties(const LineSubstrate& substrate, double w_mm, double f_MHz);

/// alpha_c and alpha_d (dB/m) of a line of width w with the given Zo, eeff and filling factor.
void addLosses(LineProperties& p, const LineSubstrate& substrate, double w_mm, double f_MHz,
               double q);

/// Each input that lies outside the range the model's formulas hold for, as a sentence naming
/// the input and the range ("w/h = 25 lies outside 0.05..20 for h75"); empty when all hold.
std::vector<std::string> h75ValidityWarnings(const LineSubstrate& substrate, double w_mm,
                                             double f_MHz);
std::vector<std::string> hjkjValidityWarnings(const LineSubstrate& substrate, double w_mm,
                                              double f_MHz);

/// (eeff - 1)/(Er - 1), or the zero-thickness Hammerstad-Jensen filling factor where Er is 1
/// and the quotient says nothing.
double fillingFactor(double eeff, double Er, double u);

}  // namespace strav::line_detail
