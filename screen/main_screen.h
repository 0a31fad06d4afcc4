#pragma once
// The main screen: its frame and the redraw of the input area. The results are filled in by the
// evaluation pass that follows every redraw (control/evaluation.h).

#include "calc/stub_state.h"
#include "console/console.h"

namespace strav {

/// Title row, input and results headings, the rule of row 29 and the legend of row 30. Leaves the
/// colour in force at 7 and the text window at rows 1 to 28.
void drawFrame(Console& console);

/// Clears the screen, sets the three palette entries, draws the frame, the fringing flag and the
/// eight input fields. Rows 13 to 15 and 20 to 27 are left empty for the evaluation pass.
void drawMainScreen(Console& console, const StubState& state);

}  // namespace strav
