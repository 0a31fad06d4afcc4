// Whatever fails, the text that reaches the screen is one of the system's own messages.

#include <gtest/gtest.h>

#include "control/settings_file.h"
#include "settled_run.h"

namespace strav::reliability {
namespace {

TEST(FaultTexts, EveryFileFailureIsShownAsASystemText) {
  for (int errorNumber = 1; errorNumber < 134; ++errorNumber) {
    EXPECT_TRUE(isSystemText(fileFailureText(errorNumber)))
        << "error " << errorNumber << " is shown as \"" << fileFailureText(errorNumber) << "\"";
  }
}

}  // namespace
}  // namespace strav::reliability
