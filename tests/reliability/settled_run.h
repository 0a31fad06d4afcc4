#pragma once
// What every run must come to, whatever it was given: an exit status of 0, the main screen with
// its results, no text on the prompt line but one of the system's own messages, and a settings
// file (when the run saved one) that holds exactly one line the reader reads back unchanged.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/e2e/strav_run.h"

namespace strav::reliability {

/// Whether `text` is one of the run-time messages the system shows for a fault.
bool isSystemText(std::string_view text);

/// The text on the prompt line (row 3, columns 26 to 47), without the blanks around it.
std::string promptLineText(const std::string& screen);

/// The run ended with `status` (0 unless the keys ran out after a save that failed) on the main
/// screen, results shown, and the prompt line is blank or shows a system message.
::testing::AssertionResult endedSettled(const e2e::RunResult& run, const std::string& screen,
                                        int status = 0);

/// strav1.dat in `folder` is one settings line that reads back to a state written as the same
/// line.
::testing::AssertionResult savedFileReadsBack(const e2e::StravFolder& folder);

}  // namespace strav::reliability
