#pragma once
// How many digits a model's numbers carry.

namespace strav {

/// The screen's model stores singles: its inputs and results are singles, widened to double, and
/// are written as singles (the shortest decimal that reads back to the single). The other models
/// compute in double and are written as doubles.
enum class Precision { single, full };

/// `value` as a model of that precision stores it: rounded once to a single, or as it is.
inline double storedAs(Precision precision, double value) {
  return precision == Precision::single ? static_cast<double>(static_cast<float>(value)) : value;
}

}  // namespace strav
