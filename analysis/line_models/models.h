#pragma once
// The recipes of the models (their uniform lines: h75_line_model.h, hjkj_line_model.h,
// field_line_model.h), and what they share.

#include <optional>
#include <string>
#include <vector>

#include "analysis/line_models/line_model.h"

namespace strav::line_detail {

/// The screen's model for a one-section strip of width w: Zo, eeff, vf, dl exactly as the pass
/// computes them; the losses on that Zo and eeff.
LineProperties h75Properties(const LineSubstrate& substrate, double w_mm, double f_MHz);

/// Kirschning-Jansen dispersion of a static Zo0 and eeff0, the Kirschning-Jansen-Koster open end
/// and the losses at f: the recipe of every dispersive model.
LineProperties dispersiveProperties(const LineSubstrate& substrate, double w_mm, double f_MHz,
                                    double Zo0, double eeff0);

/// Hammerstad-Jensen static with its own thickness correction, Kirschning-Jansen dispersion,
/// Kirschning-Jansen-Koster open end.
LineProperties hjkjProperties(const LineSubstrate& substrate, double w_mm, double f_MHz);

/// The same with the thick strip as line calculators combine Hammerstad-Jensen and Bahl-Garg.
LineProperties hjbgProperties(const LineSubstrate& substrate, double w_mm, double f_MHz);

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
                                              double f_MHz, bool bahlGarg = false);

/// The physical limits of any quasi-TEM model at f, each a sentence: f at or above the strip's
/// first transverse resonance c/(sqrt(Er) (2 w + 0.8 h)), at or above the TE1 surface wave's
/// onset c/(4 h sqrt(Er - 1)), and (with the ratio Zo(f)/Zo(0) of a dispersive model) a Zo(f)
/// beyond 1.25 times its static value or below its inverse. Every model's warnings include them.
std::vector<std::string> physicalLimitWarnings(const LineSubstrate& substrate, double w_mm,
                                              double f_MHz, const std::string& model,
                                              std::optional<double> ZoRatio);

/// (eeff - 1)/(Er - 1), or the zero-thickness Hammerstad-Jensen filling factor where Er is 1
/// and the quotient says nothing.
double fillingFactor(double eeff, double Er, double u);

}  // namespace strav::line_detail
