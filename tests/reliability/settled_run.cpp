#include "settled_run.h"

#include "base/fault.h"
#include "calc/stub_state.h"
#include "control/settings_file.h"

namespace strav::reliability {

bool isSystemText(std::string_view text) { return fault_text::isFaultText(text); }

std::string promptLineText(const std::string& screen) {
  const std::string cells = e2e::cells(screen, 3, 26, 22);
  const auto first = cells.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return cells.substr(first, cells.find_last_not_of(' ') - first + 1);
}

::testing::AssertionResult endedSettled(const e2e::RunResult& run, const std::string& screen,
                                        int status) {
  if (run.status != status)
    return ::testing::AssertionFailure() << "status " << run.status << ", stderr: " << run.err;
  if (e2e::cells(screen, 1, 35, 11) != " S T R A V ")
    return ::testing::AssertionFailure() << "not the main screen:\n" << screen;
  // The reactance at end 1 is shown, as a number or as its star text.
  const std::string x1 = e2e::cells(screen, 24, 7, 18);
  if (x1.rfind("X1 :", 0) != 0 || x1.find_first_not_of(' ', 4) >= 14)
    return ::testing::AssertionFailure() << "no X1 result: \"" << x1 << "\"\n" << screen;
  const std::string message = promptLineText(screen);
  if (!message.empty() && !isSystemText(message))
    return ::testing::AssertionFailure() << "prompt line shows \"" << message << "\"\n" << screen;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult savedFileReadsBack(const e2e::StravFolder& folder) {
  const std::string bytes = e2e::StravFolder::readFile(folder.work() / kSettingsFileName);
  StubState read;
  try {
    readSettingsText(bytes, read);
  } catch (const Fault& fault) {
    return ::testing::AssertionFailure() << "saved file faults (" << fault.what() << "): " << bytes;
  }
  if (settingsLine(read) != bytes)
    return ::testing::AssertionFailure()
           << "saved \"" << bytes << "\" reads back as \"" << settingsLine(read) << "\"";
  return ::testing::AssertionSuccess();
}

}  // namespace strav::reliability
