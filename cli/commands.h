#pragma once
// The program's commands, chosen by main from the first argument.

#include <string>
#include <vector>

namespace strav {

/// `strav calc ...`: the batch calculation (JSON on standard output).
int runCalcCommand(const std::vector<std::string>& args);

/// `strav line ...`: the properties of one uniform line (JSON on standard output).
int runLineCommand(const std::vector<std::string>& args);

/// `strav synth ...`: the width of a wanted Zo (JSON on standard output).
int runSynthCommand(const std::vector<std::string>& args);

/// `strav match ...`: the single shunt-stub match of a load (JSON on standard output).
int runMatchCommand(const std::vector<std::string>& args);

/// `strav fit ...`: the board's Er, tan d and roughness from a measured stub (JSON).
int runFitCommand(const std::vector<std::string>& args);

/// `strav [--window | --terminal | --headless ...]`: the interactive program.
int runProgram(const std::vector<std::string>& args);

}  // namespace strav
