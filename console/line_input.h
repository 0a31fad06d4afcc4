#pragma once
// The numeric line input: a prompt, one edited line, and a number read from it. Text that is not
// a number, or a number beyond the kind's range, is reported on the screen and the line is asked
// for again; the caller receives only a valid number.

#include <cstdint>
#include <string_view>

#include "console/run_end.h"

namespace strav {

class Console;

/// Prints `prompt` and "? " at the cursor and reads one line typed by the user as a number of the
/// kind asked for (float or std::int16_t; an integer is rounded to the nearest, a tie to even).
/// An empty or blank line gives 0. Ctrl+C ends the run: "*Break*", a key press, then
/// RunEnd::kBreakAtPrompt; an end that the front-end reports while the line is typed comes back
/// in place of the number.
template <typename Number>
OrEnd<Number> readNumberLine(Console& console, std::string_view prompt);

extern template OrEnd<float> readNumberLine<float>(Console&, std::string_view);
extern template OrEnd<std::int16_t> readNumberLine<std::int16_t>(Console&, std::string_view);

}  // namespace strav
