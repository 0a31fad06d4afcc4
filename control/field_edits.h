#pragma once
// The eight field edits of the command loop: a prompt on the prompt line, a number typed, the
// field stored and printed again, the prompt line cleared, and the strip's width rule applied.

#include <optional>
#include <span>
#include <string_view>

#include "calc/stub_state.h"
#include "console/run_end.h"
#include "control/dispatch_table.h"
#include "screen/screen_map.h"

namespace strav {

class Console;

/// What an edit does to the other width once the field is stored.
enum class WidthRule {
  kNone,
  kW2FollowsW1,  ///< with n = 1, w2 := w1; w2 is printed again for every n
  kW1FollowsW2,  ///< with n = 1, w1 := w2; w1 is printed again for every n
};

struct FieldEdit {
  Command command = Command::kEditEr;
  std::string_view prompt;
  float StubState::*field = nullptr;  ///< the real typed into; none for the section count
  screen_map::FieldPrint reprint;
  WidthRule widthRule = WidthRule::kNone;
};

/// The eight edits, in the order of the dispatch table.
std::span<const FieldEdit> fieldEdits();

/// The edit that `command` asks for, or none.
const FieldEdit* fieldEditFor(Command command);

/// Runs one edit; the dispatch table says where the system goes on. An end of the run that comes
/// while the number is typed is returned, and the field is left as it was.
[[nodiscard]] std::optional<RunEnd> runFieldEdit(Console& console, StubState& s,
                                                 const FieldEdit& edit);

}  // namespace strav
