#pragma once
// The one parser of every command's options, the interactive program's included: "--opt value"
// and "--opt=value" alike, each value read by its kind and every number checked against its
// allowed range (the line model's range for the model's inputs). What it returns is typed; what
// it cannot take is a UsageError.

#include <optional>
#include <string>
#include <vector>

#include "cli/option_table.h"
#include "cli/usage_error.h"

namespace strav {

class LineModelEntry;

/// "F1:F2:N" read: the two frequencies and the number of points.
struct SweepGrid {
  double first_MHz = 0;
  double last_MHz = 0;
  int count = 0;
  float firstSingle = 0;  ///< the ends as the singles the screen reads from their texts
  float lastSingle = 0;
  std::string text;  ///< as typed
};

/// One option as given, its value read.
struct GivenOption {
  const OptionRow* row = nullptr;
  std::string text;          ///< the value as typed (empty for a flag)
  double number = 0;         ///< real and whole values
  float single = 0;          ///< a real value read as a single
  SweepGrid grid;            ///< sweep
  double low = 0, high = 0;  ///< limits
};

class ParsedOptions {
 public:
  /// --help or -h was given (nothing else was read).
  bool helpAsked = false;
  /// --version was given (nothing else was read).
  bool versionAsked = false;

  /// The line model chosen by --model, else the first of lineModels(); null for a command
  /// that takes no --model.
  const LineModelEntry* model = nullptr;

  bool has(OptionId id) const { return last(id) != nullptr; }
  /// The last time the option was given, or null.
  const GivenOption* last(OptionId id) const;
  /// The option's number (the last one given), or `fallback`.
  double real(OptionId id, double fallback) const;
  std::optional<double> real(OptionId id) const;
  /// The option's number as the single read from its text, or `fallback`.
  float single(OptionId id, float fallback) const;
  int whole(OptionId id, int fallback) const;
  /// The option's text (the last one given).
  std::optional<std::string> text(OptionId id) const;
  /// Every option given, in the order of the command line.
  const std::vector<GivenOption>& given() const { return given_; }

  void add(GivenOption option) { given_.push_back(std::move(option)); }

 private:
  std::vector<GivenOption> given_;
};

/// Reads `args` (the words after the command's own) for `command`. Throws UsageError.
ParsedOptions parseOptions(CommandId command, const std::vector<std::string>& args);

/// For a command whose stub or line computes its losses only on a lossy model: a UsageError when
/// --tand, --rho or --rough is given with a lossless one.
void requireLossyModelForLosses(const ParsedOptions& options);

/// The number a text holds in the program's syntax (blanks around it allowed), read twice: as
/// the double nearest to it, and as the single nearest to it, the single the screen reads from
/// the same text (not always the double rounded: a text a hair above the middle between two
/// singles can read as a double on the middle, which then rounds to the even one). Nothing for
/// a text that holds no number; infinities for one beyond the range.
struct TypedNumber {
  double value = 0;
  float single = 0;
};
std::optional<TypedNumber> numberFromText(const std::string& text);

/// "h > 0 mm", "1 <= n <= 32767", "Er >= 1": the range as the usage error writes it; a bound at
/// the end of the single range is left out unless `value` lies beyond it.
std::string rangeText(const std::string& symbol, const std::string& unit, const InputRange& range,
                      double value);

/// Whether `value` lies inside `range`.
bool insideRange(double value, const InputRange& range);

/// The range of `row`'s numbers under `model` (which may be null for a row of fixed range).
InputRange rangeOf(const OptionRow& row, const LineModelEntry* model);

}  // namespace strav
