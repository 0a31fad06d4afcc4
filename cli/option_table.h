#pragma once
// Every option of every command, declared once: its name, the kind of value it takes, its unit,
// where its allowed range comes from, its help, and (through its group) the commands that take it.
// The parser, the help texts, the bash completion and the manual page's check all read this table.
//
// A new command is one CommandId, one row group (or more) naming it, one entry of commandTable()
// and one file in cli/ that runs it on the parsed options.

#include <span>
#include <string>
#include <vector>

#include "analysis/line_models/uniform_line_model.h"

namespace strav {

enum class CommandId { program, calc, line, synth, match, fit };

/// A set of commands: one bit per CommandId.
using CommandSet = unsigned;
constexpr CommandSet commandBit(CommandId command) {
  return 1u << static_cast<unsigned>(command);
}

enum class ValueKind {
  none,    ///< a flag: "--fringing"
  real,    ///< a number in the program's syntax ("1.6", " 5D0 "), range-checked
  whole,   ///< a number rounded to the nearest whole number (a tie to the even one), range-checked
  text,    ///< any text (a key script)
  file,    ///< a file's path
  choice,  ///< the name of a line model
  sweep,   ///< "F1:F2:N": two frequencies (MHz) and a number of points
  limits,  ///< "LOW:HIGH": two numbers, LOW below HIGH
};

// clang-format off
enum class OptionId {
  help, version,
  // the stub and the line
  Er, h, t, w1, w2, n, l, f, C, L, X, fringing, resonance, state, w, Zo, deg,
  // the line model
  model, tand, rho, rough,
  // sweep, files and the length solve
  sweep, log, json, touchstone, z0, plot, ylim, smith, solveL, targetX, targetC, targetL,
  targetFres, jobs,
  // the yield under tolerances
  tolerance, distribution, samples, seed, spec, histogram, surrogate,
  // the match and the fit
  load, loadS1p, matchF, stub, matchZ0, matchW, matchZo, matchSmith, s1p, feedL, fitList, fitPlot,
  // the interactive program
  window, terminal, headless, keys, keysFile, screen, png, stateFile, userFolder,
};
// clang-format on

/// Where a number's allowed range comes from: the line model's range of one of its inputs
/// (LineModelEntry::range), or one range for every model.
struct RangeRule {
  const char* modelInput = nullptr;  ///< "h_mm", "f_MHz", ...; null: `fixed` holds
  InputRange fixed{0, 0};
};

struct OptionRow {
  OptionId id;
  const char* name;  ///< "--Er"
  ValueKind kind;
  const char* metavar;  ///< "MM"; empty for a flag and for a choice (its names are the metavar)
  const char* unit;     ///< of the value: "mm", "MHz"; empty for a pure number
  RangeRule range;      ///< for real, whole and the frequencies of a sweep
  const char* help;     ///< the help, lines separated by '\n'
  const char* alias = nullptr;  ///< a short form ("-h")
  const char* words = nullptr;  ///< the words a text value may be, for the completion
};

struct OptionGroup {
  const char* title;  ///< the heading in --help; empty: no heading
  CommandSet commands;
  std::vector<OptionRow> rows;
};

struct CommandSpec {
  CommandId id;
  const char* word;                    ///< "calc"; empty for the program itself
  const char* summary;                 ///< one line in strav --help
  const char* synopsis;                ///< the usage line's options and what the command does
  const char* notes;                   ///< what --help says after the options
  const char* defaultModel = nullptr;  ///< without --model: this model (null: the table's first)
};

/// The groups, in the order --help lists them.
const std::vector<OptionGroup>& optionTable();

/// The commands, the program itself first.
std::span<const CommandSpec> commandTable();
const CommandSpec& commandSpec(CommandId command);

/// The rows a command takes, in the order of the table.
std::vector<const OptionRow*> optionsOf(CommandId command);

/// "strav calc" (or "strav"): how messages and help name the command.
std::string commandName(CommandId command);

/// The names of the line models, in the order of lineModels(): "h75|hjkj" with separator "|".
std::string modelNames(const char* separator);

}  // namespace strav
