#pragma once
// One stub on one line model: what end 1 sees at a frequency, the series resonance, and the
// sections as lines to cascade with any load. Every batch command (sweep, length solve, S11 and
// Touchstone, plots, match, fit, tolerance) computes through this interface and never asks which
// model is behind it; the command line chooses the model once, by name, from the model table.
//
// Results travel as doubles holding each model's own values: the screen's model gives the exact
// singles of the core's pass, widened (its precision() is single: write them as singles); the
// others their doubles. Nothing here throws for a user's input: a result or a Failure with its
// reason; inputs outside a model's ranges are the caller's to refuse first (an assertion here).

#include <complex>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/line_models/outcome.h"
#include "analysis/line_models/uniform_line_model.h"

namespace strav {

/// What terminates end 2: a short, a capacitance (0 pF is an open end), an inductance or a
/// reactance held at its value for every frequency.
enum class EndKind { shorted, capacitance, inductance, reactance };

struct EndTermination {
  EndKind kind = EndKind::shorted;
  double value = 0;  ///< pF, nH or ohm by `kind`
};

/// The singles the screen stores for the typed text of a stub's reals: the text read straight
/// to a single (strtof), which is not always the double of the text rounded to a single (a
/// decimal a hair above the midpoint of two singles can read as a double on the midpoint, which
/// then rounds to the even single). The option parser reads both.
struct StubSingles {
  float Er = 0;
  float h_mm = 0;
  float t_um = 0;
  float w1_mm = 0;
  float w2_mm = 0;
  float l_mm = 0;
  float f_MHz = 0;
  float endValue = 0;  ///< the termination's value
};

/// The stub as every model takes it. A linear taper of n uniform sections from w1 at end 1 to
/// w2 at end 2 (with n = 1 the one section has the width w2; the command line, like the screen's
/// edits, makes w2 follow w1 then unless w2 is given); with fringing, the open-end extension at
/// w2 lengthens the section at end 2. f is the frequency of the inputs: the pass at f, and where
/// the screen's resonance search holds the termination's reactance.
struct StubSpec {
  Substrate substrate;
  double w1_mm = 1;
  double w2_mm = 3;
  double l_mm = 10;
  int n = 8;
  double f_MHz = 144;
  bool fringing = false;
  EndTermination end;
  /// The screen's model computes with these when they are given, else with each double above
  /// rounded to the nearest single; the other models ignore them. A single is taken only while
  /// it lies within a step of its double rounded (no typed text differs more): a double changed
  /// since (a tolerance sample, a length tried) is rounded itself, so a caller may change the
  /// doubles alone (withLength and atFrequency change the singles too, keeping them exact).
  std::optional<StubSingles> singles;
};

/// What end 1 sees at one frequency, the termination converted there.
struct EndOneView {
  double f_MHz = 0;             ///< the frequency computed (on the screen's model a single)
  std::complex<double> Z1_ohm;  ///< R1 + jX1 (R1 is 0 on a lossless model)
  double X1_ohm = 0;
  double R1_ohm = 0;
  double C1_pF = 0;  ///< -1 / (w X1), signed as the screen shows it
  double L1_nH = 0;  ///< X1 / w
  bool lossless = true;  ///< the model computes no R1 (the screen's model); R1 is then 0
  /// The line of the section at end 1 and the open-end extension at w2, as the screen shows them
  /// for one section.
  double Zo_ohm = 0;
  double eeff = 0;
  double vf = 0;
  double dl_mm = 0;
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
  bool converged = true;    ///< the search reached its tolerance
  std::optional<double> Q;  ///< fres (dX1/df) / (2 R1); none on a lossless model
  /// The open end's radiation alone (it is also in Q); none where nothing radiates.
  std::optional<double> Q_radiation;
  double R1_at_fres_ohm = 0;
  std::optional<double> dX1_df_ohm_per_MHz;  ///< none where the model's search takes no slope
  int evaluations = 0;                       ///< impedances (or walks) the search computed
  std::vector<std::string> warnings;
};

class LineModelEntry;

class StubEngine {
 public:
  virtual ~StubEngine() = default;

  /// The model this engine computes on: its name, ranges and precision, and the engine for
  /// another stub on it (as the length solve varies l).
  virtual const LineModelEntry& model() const = 0;
  /// The model's name as --model takes it ("h75", "hjkj", ...).
  const std::string& modelName() const;
  /// How many digits the results carry.
  Precision precision() const;
  /// The stub as this engine computes it: on the screen's model each real is the single it
  /// stores, widened.
  virtual const StubSpec& stub() const = 0;

  /// What end 1 sees at f, the termination converted at f (a reactance-mode pass at f). f must
  /// be above 0 (a failure otherwise); the screen's model rounds it to a single, the stub's own
  /// f to the single it stores.
  virtual Outcome<EndOneView> at(double f_MHz) const = 0;

  /// The sections at f from end 2 to end 1, for a cascade with another load.
  virtual Outcome<std::vector<SectionLine>> sections(double f_MHz) const = 0;

  /// The lowest series resonance: on the screen's model its own search, the termination held at
  /// its reactance at the stub's f; on the others the load follows the trial frequency.
  virtual Outcome<SeriesResonanceView> resonance() const = 0;

  /// The reactance a termination has at f as this model converts it (the screen's model with its
  /// own single-precision conversions, pi as 3.14159); by default -1/(wC), wL or X itself, and
  /// infinite for 0 pF (an open end).
  virtual double reactanceOf(const EndTermination& end, double f_MHz) const;
};

/// A model by its --model name: its uniform line, and the stub engine for a stub on it.
class LineModelEntry : public UniformLineModel {
 public:
  /// The engine for `spec`, whose inputs lie inside the ranges.
  virtual std::unique_ptr<StubEngine> engine(const StubSpec& spec) const = 0;
};

/// Every model, in the order --help lists them; the first is the default.
const std::vector<const LineModelEntry*>& lineModels();
/// The model of that name, or null.
const LineModelEntry* findLineModel(const std::string& name);
/// The models' names as a usage error lists them: "h75, hjkj or field".
std::string lineModelNames();

inline const std::string& StubEngine::modelName() const { return model().name(); }
inline Precision StubEngine::precision() const { return model().precision(); }

/// `spec` with the length l (and its single, when it carries singles).
StubSpec withLength(const StubSpec& spec, double l_mm);
/// `spec` at the frequency f (and its single, when it carries singles).
StubSpec atFrequency(const StubSpec& spec, double f_MHz);

/// Whether every real input of `spec` lies inside the model's ranges (the losses only where the
/// model is lossy); the engines assert it.
bool insideRanges(const UniformLineModel& model, const StubSpec& spec);

}  // namespace strav
