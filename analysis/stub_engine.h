#pragma once
// One stub on one line model: what end 1 sees at a frequency, the series resonance, and the
// sections as lines to cascade with any load. Every batch command (sweep, length solve, S11 and
// Touchstone, plots, match, fit, tolerance) computes through this interface and never asks which
// model is behind it; the command line chooses the model once, by name, from the factory.
//
// Results travel as doubles holding each model's own values: the screen's model gives the exact
// singles of the core's pass, widened; the others their doubles.

#include <complex>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace strav {

/// A result, or the reason there is none ("Division by zero" from the screen's arithmetic, "the
/// line model gives no finite result for these inputs", "no series resonance below 20 GHz").
struct Failure {
  std::string reason;
};

template <typename T>
class Outcome {
 public:
  Outcome(T value) : value_(std::move(value)) {}        // NOLINT: a result converts implicitly
  Outcome(Failure failure) : value_(std::move(failure)) {}  // NOLINT: so does a failure
  bool ok() const { return std::holds_alternative<T>(value_); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return std::get<T>(value_); }
  const T& operator*() const { return value(); }
  const T* operator->() const { return &value(); }
  const std::string& reason() const { return std::get<Failure>(value_).reason; }

 private:
  std::variant<T, Failure> value_;
};

/// What terminates end 2: a short, a capacitance (0 pF is an open end), an inductance or a
/// reactance held at its value for every frequency.
enum class EndKind { shorted, capacitance, inductance, reactance };

struct EndTermination {
  EndKind kind = EndKind::shorted;
  double value = 0;  ///< pF, nH or ohm by `kind`
};

/// The substrate, the metal and their losses.
struct Substrate {
  double Er = 4.5;
  double h_mm = 1.6;
  double t_um = 30;
  double tand = 0;          ///< dielectric loss tangent
  double rho_ohm_m = 1.72e-8;  ///< conductor resistivity; 0 is a lossless conductor
  double rough_um = 0;      ///< RMS surface roughness
};

/// The stub as every model takes it. A linear taper of n uniform sections from w1 at end 1 to
/// w2 at end 2 (with n = 1 the one width is w1, as on the screen); with fringing, the open-end
/// extension at w2 lengthens the section at end 2. f is the frequency of the inputs: the pass at
/// f, and where the screen's resonance search holds the termination's reactance.
struct StubSpec {
  Substrate substrate;
  double w1_mm = 1;
  double w2_mm = 3;
  double l_mm = 10;
  int n = 8;
  double f_MHz = 144;
  bool fringing = false;
  EndTermination end;
};

/// What end 1 sees at one frequency, the termination converted there.
struct EndOneView {
  double f_MHz = 0;
  std::complex<double> Z1_ohm;  ///< R1 + jX1 (R1 is 0 on a lossless model)
  double X1_ohm = 0;
  double R1_ohm = 0;
  double C1_pF = 0;  ///< -1 / (w X1), signed as the screen shows it
  double L1_nH = 0;  ///< X1 / w
  bool lossless = true;  ///< the model computes no R1 (the screen's model); R1 is then 0
  std::vector<std::string> warnings;  ///< inputs outside the model's ranges or physical limits
};

/// One uniform section as a transmission line, for cascades with any load: its characteristic
/// impedance, its propagation constant gamma = alpha + j beta (1/mm) and its length.
struct SectionLine {
  double w_mm = 0;
  double length_mm = 0;  ///< the open-end extension included for end 2's section with fringing
  std::complex<double> Zc_ohm;
  std::complex<double> gamma_per_mm;
};

/// The lowest series resonance (X1 rising through zero).
struct SeriesResonanceView {
  double fres_MHz = 0;
  bool converged = true;          ///< the search reached its tolerance
  std::optional<double> Q;        ///< fres (dX1/df) / (2 R1); none on a lossless model
  double R1_at_fres_ohm = 0;
  double dX1_df_ohm_per_MHz = 0;
  int evaluations = 0;            ///< impedances (or walks) the search computed
  std::vector<std::string> warnings;
};

/// The ranges of the inputs a model takes (a usage error outside them). Every model holds at
/// least the physical ones: Er >= 1, h > 0, w > 0, t >= 0, n >= 1, f > 0.
struct InputRange {
  double low;
  double high;
  bool lowIncluded = true;
  bool highIncluded = true;
};

class StubEngine {
 public:
  virtual ~StubEngine() = default;

  /// The model's name as --model takes it ("h75", "hjkj", ...).
  virtual const std::string& modelName() const = 0;
  /// The stub this engine computes.
  virtual const StubSpec& stub() const = 0;

  /// What end 1 sees at f, the termination converted at f (a reactance-mode pass at f).
  virtual Outcome<EndOneView> at(double f_MHz) const = 0;

  /// The sections at f from end 2 to end 1, for a cascade with another load.
  virtual Outcome<std::vector<SectionLine>> sections(double f_MHz) const = 0;

  /// The lowest series resonance: on the screen's model its own search, the termination held at
  /// its reactance at the stub's f; on the others the load follows the trial frequency.
  virtual Outcome<SeriesResonanceView> resonance() const = 0;
};

/// One uniform line of width w at f on a model: what `strav line` prints, and the line a
/// matching network or a synthesis is built from.
struct UniformLine {
  double Zo_ohm = 0;
  double eeff = 0;
  double vf = 0;
  double lambda_g_mm = 0;
  double dl_mm = 0;  ///< open-end extension
  double alpha_c_dB_m = 0;
  double alpha_d_dB_m = 0;
  std::complex<double> Zc_ohm;       ///< with the losses
  std::complex<double> gamma_per_mm;
  std::vector<std::string> warnings;
};

/// A model by its --model name: its uniform line, and the stub engine for a stub on it.
class LineModelEntry {
 public:
  virtual ~LineModelEntry() = default;
  virtual const std::string& name() const = 0;
  /// A line of help for --model.
  virtual const std::string& description() const = 0;
  /// The range of an input ("Er", "h_mm", "t_um", "w_mm", "l_mm", "n", "f_MHz", "tand",
  /// "rho_ohm_m", "rough_um"); the physical ones at least.
  virtual InputRange range(const std::string& input) const = 0;
  /// Whether the model computes losses (tand, rho and roughness are usage errors otherwise).
  virtual bool lossy() const = 0;
  /// The uniform line of width w at f (inputs inside the ranges).
  virtual Outcome<UniformLine> line(const Substrate& substrate, double w_mm,
                                    double f_MHz) const = 0;
  /// The engine for `spec`, whose inputs lie inside the ranges.
  virtual std::unique_ptr<StubEngine> engine(const StubSpec& spec) const = 0;
};

/// Every model, in the order --help lists them; the first is the default.
const std::vector<const LineModelEntry*>& lineModels();
/// The model of that name, or null.
const LineModelEntry* findLineModel(const std::string& name);

}  // namespace strav
