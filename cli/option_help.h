#pragma once
// What is made of the option table besides the parser: each command's --help and the bash
// completion of every command (packaging/strav.bash-completion is this text, checked by a test).

#include <string>

#include "cli/option_table.h"

namespace strav {

/// The command's --help: the usage line, what it does, its options group by group, its notes.
std::string helpText(CommandId command);

/// The bash completion script of the program and its commands.
std::string bashCompletion();

/// Prints the help (standard output) or the version; returns the exit status, 0.
int printHelp(CommandId command);
int printVersion();

}  // namespace strav
