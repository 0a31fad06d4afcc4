#pragma once
// The command loop's dispatch table: which command a key asks for. Pure data and a pure decision,
// so the whole table can be checked without a screen.
//
// Rows are tried in order and the first match wins. A row that tests the last character compares
// only the key's last code (Key::lastCode) with its code, so an ordinary key with that character
// code matches as well as the extended key ("A" acts as F7, "M" as the right arrow). A row that
// tests the whole text compares the whole key, so it never matches an extended key. Case
// matters; no key matches no row.

#include <optional>
#include <span>
#include <string_view>

#include "console/key.h"

namespace strav {

enum class Command {
  kExit,
  kHelpPages,
  kKeyLegend,
  kModeToggle,
  kRecompute,
  kLengthUp,
  kLengthDown,
  kStepUp,
  kStepDown,
  kRedraw,
  kEditEr,
  kEditH,
  kEditT,
  kEditW1,
  kEditW2,
  kEditL,
  kEditN,
  kEditF,
  kTerminationChoice,
  kFringingToggle,
  kBlankScreen,
};

/// Where the system goes on after a command.
enum class Continuation {
  kWait,         ///< the next poll of the loop
  kRecompute,    ///< an evaluation pass from the strip picture on
  kConvert,      ///< an evaluation pass from the termination conversion on
  kRedraw,       ///< the main screen drawn afresh, then convert
  kSearchStart,  ///< entering resonance mode and running the search
  kExit,         ///< saving the settings and ending the run
};

enum class KeyTest { kLastCharacter, kWholeText };

struct DispatchRow {
  int order = 0;
  KeyTest test = KeyTest::kWholeText;
  int code = -1;              ///< for a last-character test
  Key key;                    ///< for a whole-text test: the one ordinary key that matches
  Key alsoKey;                ///< a second key the row accepts ("E" beside "e"), or none
  Command command = Command::kRecompute;
  Continuation then = Continuation::kWait;  ///< the usual continuation (a handler may choose)
};

/// The table in its order.
std::span<const DispatchRow> dispatchTable();

/// The first row of the table that `key` matches, or none.
const DispatchRow* matchingRow(const Key& key);

/// The command `key` asks for, or none.
std::optional<Command> commandForKey(const Key& key);

/// A short name of the command, for test messages and traces.
std::string_view commandName(Command command);

}  // namespace strav
