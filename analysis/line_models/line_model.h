#pragma once
// Properties of one uniform microstrip line under either of the program's line models: the
// screen's quasi-static lossless model (h75, bit for bit the numbers the screen shows) and the
// frequency-dependent, lossy model (hjkj: Hammerstad-Jensen static, Kirschning-Jansen dispersion,
// Kirschning-Jansen-Koster open end, Hammerstad-Jensen conductor loss, filling-factor dielectric
// loss). Units are the program's: mm, um, MHz, ohm.

#include <complex>
#include <optional>
#include <string>
#include <vector>

namespace strav {

enum class LineModelKind { h75, hjkj, hjbg };

/// "h75" / "hjkj" and back (hjbg has its name but is chosen through the model table); nullopt
/// for any other name.
std::optional<LineModelKind> lineModelFromName(const std::string& name);
const char* lineModelName(LineModelKind kind);

/// Substrate and conductor of a line.
struct LineSubstrate {
  double Er = 4.5;
  double h_mm = 1.6;
  double t_um = 30;
  double tand = 0;       ///< dielectric loss tangent
  double rho = 1.72e-8;  ///< conductor resistivity, ohm m; 0 is a lossless conductor
  double rough_um = 0;   ///< RMS surface roughness of the conductor
};

/// One uniform line of width w at frequency f.
struct LineProperties {
  double Zo = 0;  ///< ohm
  double eeff = 0;
  double vf = 0;
  double lambda_g_mm = 0;
  double dl_mm = 0;  ///< open-end extension
  double alpha_c_dB_m = 0;
  double alpha_d_dB_m = 0;
};

/// The properties; the inputs must be physical (Er >= 1, h, w, f > 0, t, tand, rho, rough >= 0):
/// callers reject others first. With h75, Zo, eeff, vf and dl are exactly the singles of the
/// screen's model for that width (its losses are the same loss formulas on that Zo and eeff).
LineProperties lineProperties(LineModelKind kind, const LineSubstrate& substrate, double w_mm,
                              double f_MHz);

/// Each input that lies outside the range the model's formulas hold for, as a sentence naming
/// the input and the range ("w/h = 25 lies outside 0.05..20 for h75"); empty when all hold.
std::vector<std::string> validityWarnings(LineModelKind kind, const LineSubstrate& substrate,
                                          double w_mm, double f_MHz);

/// The physical limits of any quasi-TEM model at f, each a sentence: f at or above the strip's
/// first transverse resonance c/(sqrt(Er) (2 w + 0.8 h)), at or above the TE1 surface wave's
/// onset c/(4 h sqrt(Er - 1)), and (with the ratio Zo(f)/Zo(0) of a dispersive model) a Zo(f)
/// beyond 1.25 times its static value or below its inverse. Every model's warnings include them.
std::vector<std::string> physicalLimitWarnings(const LineSubstrate& substrate, double w_mm,
                                              double f_MHz, const std::string& model,
                                              std::optional<double> ZoRatio);

/// A line as the lossy walk sees it: characteristic impedance and propagation constant
/// gamma = alpha + j beta (1/mm).
struct LossyLine {
  std::complex<double> Zc;
  std::complex<double> gamma;
};
LossyLine lossyLine(const LineProperties& properties, double f_MHz);

/// The width whose Zo is the target within 1e-6 relative.
struct WidthSynthesis {
  double w_mm = 0;
  LineProperties properties;
  int steps = 0;
};
/// nullopt when no width the model holds for reaches the target.
std::optional<WidthSynthesis> synthesizeWidth(LineModelKind kind, const LineSubstrate& substrate,
                                              double Zo_target, double f_MHz);

}  // namespace strav
