#pragma once
// The records the line models' recipes (models.h) compute in, and the lossy line made of them;
// the models themselves are reached through analysis/line_models/uniform_line_model.h
// (h75_line_model.h, hjkj_line_model.h). Units are the program's: mm, um, MHz, ohm.

#include <complex>
#include <optional>
#include <string>
#include <vector>

namespace strav {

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

/// A line as the lossy walk sees it: characteristic impedance and propagation constant
/// gamma = alpha + j beta (1/mm).
struct LossyLine {
  std::complex<double> Zc;
  std::complex<double> gamma;
};
LossyLine lossyLine(const LineProperties& properties, double f_MHz);

}  // namespace strav
