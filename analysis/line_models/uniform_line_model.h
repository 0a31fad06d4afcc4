#pragma once
// One uniform microstrip line under one line model: the interface every model of a line gives
// (the screen's h75, the dispersive lossy hjkj, a field-solved one), and the values it trades in.
// A stub on a model is walked from these lines (analysis/walked_stub_engine.h), so a new model
// of a line is one implementation of this interface and one line of the model table.

#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "analysis/line_models/outcome.h"
#include "analysis/line_models/precision.h"

namespace strav {

/// The substrate, the metal and their losses. Units: mm, um, ohm m.
struct Substrate {
  double Er = 4.5;
  double h_mm = 1.6;
  double t_um = 30;
  double tand = 0;             ///< dielectric loss tangent
  double rho_ohm_m = 1.72e-8;  ///< conductor resistivity; 0 is a lossless conductor
  double rough_um = 0;         ///< RMS surface roughness
};

/// The range of one input a model takes (a usage error outside it).
struct InputRange {
  double low;
  double high;
  bool lowIncluded = true;
  bool highIncluded = true;
  bool holds(double value) const {
    return (lowIncluded ? value >= low : value > low) &&
           (highIncluded ? value <= high : value < high);
  }
};

/// One uniform line of width w at f.
struct UniformLine {
  double Zo_ohm = 0;
  double eeff = 0;
  double vf = 0;
  double lambda_g_mm = 0;
  double dl_mm = 0;  ///< open-end extension
  double alpha_c_dB_m = 0;
  double alpha_d_dB_m = 0;
  std::complex<double> Zc_ohm;        ///< with the losses
  std::complex<double> gamma_per_mm;  ///< alpha + j beta
  std::vector<std::string> warnings;  ///< inputs outside the ranges the model's formulas hold for
  /// The model's own estimate of the relative error of its static Zo and eeff, where it computes
  /// one (the field solver's discretisation); none for the closed-form models.
  std::optional<double> Zo_static_error;
  std::optional<double> eeff_static_error;
};

class UniformLineModel {
 public:
  virtual ~UniformLineModel() = default;
  /// The name --model takes ("h75", "hjkj", ...).
  virtual const std::string& name() const = 0;
  /// A line of help for --model.
  virtual const std::string& description() const = 0;
  /// The range of an input ("Er", "h_mm", "t_um", "w_mm", "l_mm", "n", "f_MHz", "tand",
  /// "rho_ohm_m", "rough_um"); every model holds at least the physical ones (Er >= 1, h > 0,
  /// w > 0, t >= 0, n >= 1, f > 0, the losses >= 0).
  virtual InputRange range(const std::string& input) const = 0;
  /// The widths (as w/h) the model's formulas hold for: where a width synthesis searches.
  virtual InputRange widthRatioRange() const = 0;
  /// Whether the model computes losses (tand, rho and roughness are usage errors otherwise).
  virtual bool lossy() const = 0;
  virtual Precision precision() const { return Precision::full; }
  /// The free-space wavelength at f as the model takes it (mm): the physical one, or the screen's
  /// round 300000 / f on the screen's model. A length solve scans in steps of it.
  virtual double freeSpaceWavelength_mm(double f_MHz) const;
  /// The line of width w at f (inputs inside the ranges), its warnings left empty: a walk asks
  /// for the warnings once per end, not once per section. A failure where the model gives no
  /// finite line.
  virtual Outcome<UniformLine> lineOnly(const Substrate& substrate, double w_mm,
                                        double f_MHz) const = 0;
  /// The inputs outside the ranges the model's formulas hold for, each a sentence ("w/h = 25
  /// lies outside 0.05..20 for h75").
  virtual std::vector<std::string> warnings(const Substrate& substrate, double w_mm,
                                            double f_MHz) const = 0;
  /// The line with its warnings.
  Outcome<UniformLine> line(const Substrate& substrate, double w_mm, double f_MHz) const;
};

/// The ranges every model holds at least, by input name; a name of no input is a programmer's
/// error.
InputRange physicalRange(const std::string& input);

/// Whether every number of the line is finite.
bool allFinite(const UniformLine& line);

}  // namespace strav
