#pragma once
// The soak: a long random key script for the headless program, and the check of what the run
// left behind (the state it ended with and the settings file it saved).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace strav::soak {

/// A key script of about `keys` keys (the script syntax of build/strav --headless), weighted
/// toward the commands and the editing keys, with numbers of every sort typed at the prompts
/// (digits, signs, exponents, huge, tiny and malformed ones). It ends by leaving whatever prompt
/// or page it is in and pressing F7.
std::string keyScript(std::size_t keys, std::uint32_t seed);

/// "" when the run of a keyScript came to its end, and the saved settings file `settings` holds
/// exactly the line of the state in `stateJson` (the program's --state output) and reads back to
/// the same values; else what is wrong.
std::string checkSaved(const std::string& stateJson, const std::string& settings);

/// "" when a start after the saving run (its state `nextStateJson`, saved again by F7) gave back
/// the inputs the saving run saved (its state `savedStateJson`, its file `saved`), or, where it
/// could not use them, the file it could not use survives as the backup (`backup`, the bytes of
/// strav1.dat.bak, none when there is no such file); else what is wrong.
std::string checkRestart(const std::string& savedStateJson, const std::string& nextStateJson,
                         const std::string& saved, const std::optional<std::string>& backup);

}  // namespace strav::soak
