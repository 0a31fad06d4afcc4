#pragma once
// The text of `--tolerance`: "w1=0.05,w2=0.05,l=0.1,h=5%,Er=2%,t=5,C=0.1", each input's
// tolerance absolute in the input's unit or, with %, relative to its nominal value.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/stub_engine.h"
#include "analysis/tolerance/tolerance_inputs.h"

namespace strav {

/// One NAME=AMOUNT of the text, as typed.
struct ToleranceItem {
  std::string name;
  double amount = 0;
  bool relative = false;  ///< AMOUNT was a percentage
};

/// The items of the text, in its order, or why it is not such a text (an item without '=', an
/// amount that is not a non-negative finite number, an empty text or item).
Outcome<std::vector<ToleranceItem>> parseToleranceText(std::string_view text);

/// A tolerance on one input of a stub, in the input's own unit.
struct InputTolerance {
  std::string name;  ///< as typed: "w1", "Er", "C"
  ToleranceInput input = ToleranceInput::l;
  double absolute = 0;  ///< the tolerance: 3 sigma of a normal spread, the half width of a uniform
};

/// The items on `stub`: percentages taken of the nominal value's magnitude. On a stub of one
/// section w1 and w2 both name its one width. Fails on a name that is no input, an input named
/// twice, and a termination name of another kind than the stub's end (C, L or X).
Outcome<std::vector<InputTolerance>> resolveTolerances(const std::vector<ToleranceItem>& items,
                                                       const StubSpec& stub);

}  // namespace strav
