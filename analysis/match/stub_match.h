#pragma once
// The single shunt-stub match on a line model's own lines: from a load (an impedance at every
// frequency), a line of the strip to the stub's place, and an open or shorted stub of the same
// strip in shunt there, against the system impedance z0. The lossless closed form starts a solve
// on the model's line at f (dispersion, loss and the open end's extension included); each solution
// is then walked on the built lines: |S11| at f and its bandwidths over a scan.

#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "analysis/match/lossless_match.h"
#include "analysis/stub_engine.h"

namespace strav {

struct MatchRequest {
  const LineModelEntry* model = nullptr;
  Substrate substrate;
  double w_mm = 3;
  double f_MHz = 1000;
  StubEnd end = StubEnd::open;
  double z0_ohm = 50;
  /// The load's impedance (ohm) at a frequency of the scan.
  std::function<std::complex<double>(double f_MHz)> load;
  double scanLow_MHz = 500;  ///< where the bandwidths are looked for
  double scanHigh_MHz = 1500;
  int scanPoints = 2001;
};

/// A bandwidth: the band around f where |S11| stays below the level.
struct MatchBand {
  double low_MHz = 0;
  double high_MHz = 0;
  bool cutByScan = false;  ///< an edge lies at the end of the scan: the band is wider still
  double width() const { return high_MHz - low_MHz; }
};

struct MatchSolution {
  double d_mm = 0;  ///< the line from the load to the stub
  double l_mm = 0;  ///< the stub's physical length (the open end's extension not included)
  StubPlacement lossless;  ///< the closed form's start
  double S11_dB = 0;       ///< walked at f
  MatchBand band10;        ///< |S11| < -10 dB
  MatchBand band20;        ///< |S11| < -20 dB
  int evaluations = 0;     ///< of the solve's equations
};

enum class MatchCase {
  matched,        ///< one or two solutions
  alreadyMatched, ///< |S11| of the load itself is below -60 dB at f
  unmatchable,    ///< |Gamma| of the load is 1 (or more): no lossless network matches it
  noSolution,     ///< the load's conductance never reaches 1/z0 along this line
};

struct MatchResult {
  MatchCase kind = MatchCase::matched;
  std::string message;              ///< a sentence for the user, on every case
  std::complex<double> loadOhm;     ///< at f
  std::complex<double> loadGamma;   ///< against z0, at f
  UniformLine line;                 ///< the strip at f
  std::vector<MatchSolution> solutions;
  std::vector<std::string> notes;   ///< a start the solve did not carry to -60 dB, and the like
};

/// |S11| at f of the built match falls below this for a solution.
inline constexpr double kMatchedBelow_dB = -60;
/// The lowest |S11| written: an exact zero (the rounding of a model in singles can give one).
inline constexpr double kFloor_dB = -400;

Outcome<MatchResult> matchSingleStub(const MatchRequest& request);

/// The reflection at the source side of the built network at f: the load walked along d_mm of
/// the strip, the stub (the model's engine: one section of the strip, open with its end's
/// extension or shorted) in shunt there, against z0.
Outcome<std::complex<double>> builtReflection(const MatchRequest& request, double d_mm,
                                              double l_mm, double f_MHz);

/// The impedance of `load` seen through `length_mm` of a line.
std::complex<double> throughLine(std::complex<double> load, std::complex<double> Zc,
                                 std::complex<double> gamma, double length_mm);

}  // namespace strav
