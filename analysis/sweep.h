#pragma once
// The frequency sweep: the evaluation pass of reactance mode at each frequency of a grid, the
// termination converted at each one as an edit of f does, and the rows it gives as CSV or JSON.

#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/stub_state.h"

namespace strav {

/// A grid of `count` frequencies from `first` to `last` MHz, both included.
struct SweepRange {
  float first = 0;
  float last = 0;
  int count = 0;
  bool logarithmic = false;  ///< equal ratios instead of equal steps
};

inline constexpr int kMaxSweepPoints = 100000;

/// "F1:F2:N" (numbers as the line input takes them, N a whole number). A malformed text is a
/// std::invalid_argument with a message for the user.
SweepRange parseSweepRange(std::string_view text, bool logarithmic);

/// The grid's frequencies, each evaluated in double and rounded once to single precision. A grid
/// that cannot be made (N outside 1..kMaxSweepPoints, a negative frequency, a logarithmic grid
/// through 0, neighbours that single precision cannot tell apart) is a std::invalid_argument.
std::vector<float> sweepFrequencies(const SweepRange& range);

/// One row of a sweep: the results at end 1, or the fault that ended the pass at this frequency.
struct SweepPoint {
  float f = 0;  ///< MHz, the grid's frequency
  float X1 = 0;
  float C1 = 0;
  float L1 = 0;
  std::string fault;  ///< empty when the pass went through
  /// The impedance R1 + jX1 of a lossy walk (X1, C1, L1 above are its reactance and equivalents,
  /// rounded); absent for the screen's lossless pass, whose end 1 sees jX1 alone.
  std::optional<std::complex<double>> Z1;
  /// Inputs outside the range the line model holds for at this frequency.
  std::vector<std::string> warnings;
  bool ok() const { return fault.empty(); }
};

/// At each frequency: `inputs` with f set to it, in reactance mode, one pass from the termination
/// conversion on. A fault marks its row and the sweep goes on. The rows are computed on up to
/// `jobs` threads (0: every core the process may use); the rows are the same for any `jobs`.
std::vector<SweepPoint> runSweep(const StubState& inputs, const std::vector<float>& frequencies,
                                 int jobs = 1);

/// Header "f_MHz,X1_ohm,C1_pF,L1_nH", one line per row; rows of a lossy walk add "R1_ohm"; when
/// some row faulted, every line ends in a column "fault" (empty for the rows that went through).
std::string sweepCsv(const std::vector<SweepPoint>& rows);

/// A JSON list of objects with the CSV's keys; a faulted row has null results and "fault"; rows
/// of a lossy walk also carry their "warnings" list.
std::string sweepJson(const std::vector<SweepPoint>& rows);

}  // namespace strav
