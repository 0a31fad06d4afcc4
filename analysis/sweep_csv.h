#pragma once
// The sweep as CSV: the columns named as the JSON keys are (docs/vocabulary.md).

#include <string>

#include "analysis/sweep.h"

namespace strav {

/// Header "f_MHz,X1_ohm,C1_pF,L1_nH", one line per row; a lossy model's rows add "R1_ohm"; when
/// some row has no result, every line ends in a column "fault" (empty for the rows that went
/// through). Numbers at the model's precision; a number that is not finite is an empty field.
std::string sweepCsv(const Sweep& sweep);

}  // namespace strav
