/*
 * Reads a command's words in two passes, because the range a number must keep can depend on the
 * line model, and --model may come after the number. A first scan looks for a request for help or
 * the version, which ends the reading before any error can be raised. The first pass then pairs
 * each option with its raw text, the model is settled, and the second pass reads each text by its
 * kind into a fresh ParsedOptions. What cannot be read leaves as a UsageError; callers query the
 * result through lookups where the last occurrence wins.
 */
#include "cli/option_parser.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "analysis/json_writer.h"
#include "analysis/stub_engine.h"
#include "analysis/sweep.h"
#include "base/number_text.h"

namespace strav {

// The pointer leads into given_, so it holds only until the next add(), which may move the
// elements.
const GivenOption* ParsedOptions::last(OptionId id) const {
  for (auto it = given_.rbegin(); it != given_.rend(); ++it)
    if (it->row->id == id) return &*it;
  return nullptr;
}

// The fallback stands in for an option not given. An option of another kind, such as a text, that
// was given yields 0, since only readNumberValue fills number.
double ParsedOptions::real(OptionId id, double fallback) const {
  const GivenOption* option = last(id);
  return option ? option->number : fallback;
}

std::optional<double> ParsedOptions::real(OptionId id) const {
  const GivenOption* option = last(id);
  if (!option) return std::nullopt;
  return option->number;
}

float ParsedOptions::single(OptionId id, float fallback) const {
  const GivenOption* option = last(id);
  return option ? option->single : fallback;
}

// The number was rounded when it was read, so the cast drops no fraction. The row's range must fit
// an int: that of --samples ends at 1e7 and does, that of --seed ends at 2^53 and needs real().
int ParsedOptions::whole(OptionId id, int fallback) const {
  const GivenOption* option = last(id);
  return option ? static_cast<int>(option->number) : fallback;
}

std::optional<std::string> ParsedOptions::text(OptionId id) const {
  const GivenOption* option = last(id);
  if (!option) return std::nullopt;
  return option->text;
}

std::optional<TypedNumber> numberFromText(const std::string& text) {
  const std::optional<NumberText> number = wholeNumber(text);
  if (!number) return std::nullopt;
  // Both conversions start from the same normalized text, so the single is not rounded twice. They
  // can overflow apart: "1e39" gives a finite double and an infinite single.
  const char* digits = number->normalized.c_str();
  return TypedNumber{std::strtod(digits, nullptr), std::strtof(digits, nullptr)};
}

namespace {

/// A bound as its shortest text: a single's as the single's ("3.4028235e+38").
std::string boundText(double bound) {
  // A bound that survives the trip through float, such as 32767, is written with the digits a
  // single needs; 0.1 does not survive it and keeps the double's text.
  const float single = static_cast<float>(bound);
  return static_cast<double>(single) == bound ? realText(single) : realText(bound);
}

}  // namespace

bool insideRange(double value, const InputRange& range) {
  // Refuses the infinities that overflowing texts read as, and NaN, before any bound is compared.
  if (!std::isfinite(value)) return false;
  const bool lowOk = range.lowIncluded ? value >= range.low : value > range.low;
  const bool highOk = range.highIncluded ? value <= range.high : value < range.high;
  return lowOk && highOk;
}

std::string rangeText(const std::string& symbol, const std::string& unit, const InputRange& range,
                      double value) {
  constexpr double kTypeLimit = std::numeric_limits<float>::max();
  // For a range above 0 up to the largest single, the value 0 gives "Zo > 0 ohm", while 1e39 also
  // brings in the upper end: "0 < Zo <= 3.4028235e+38 ohm". Neither end shows when the range spans
  // all singles and the value lies beyond neither.
  const bool showLow = range.low > -kTypeLimit || value < range.low;
  const bool showHigh = range.high < kTypeLimit || value > range.high;
  const std::string lowSign = range.lowIncluded ? " <= " : " < ";
  const std::string highSign = range.highIncluded ? " <= " : " < ";
  std::string text;
  if (showLow && showHigh) {
    text = boundText(range.low) + lowSign + symbol + highSign + boundText(range.high);
  } else if (showLow) {
    // The symbol comes first here, so the sign is turned round from lowSign.
    text = symbol + (range.lowIncluded ? " >= " : " > ") + boundText(range.low);
  } else if (showHigh) {
    text = symbol + highSign + boundText(range.high);
  } else {
    text = symbol + " finite";
  }
  return unit.empty() ? text : text + " " + unit;
}

InputRange rangeOf(const OptionRow& row, const LineModelEntry* model) {
  // Rows that name a model input carry only a {0, 0} placeholder as their fixed range, so they
  // need a model here.
  if (row.range.modelInput && model) return model->range(row.range.modelInput);
  return row.range.fixed;
}

namespace {

// Strips blanks for the messages only; the result is a view into the caller's text and must not
// outlive it.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Names must match in full, with no abbreviations. Since the rows are those of one command, "--f"
// finds the row of strav match there and another row for strav calc.
const OptionRow* findRow(const std::vector<const OptionRow*>& rows, std::string_view name) {
  for (const OptionRow* row : rows)
    if (name == row->name || (row->alias && name == row->alias)) return row;
  return nullptr;
}

/// "--option=value" as the option and its value; anything else as it stands.
struct Word {
  std::string name;
  // Empty text for "--opt=", nothing for "--opt": only the second takes the next word as its
  // value.
  std::optional<std::string> attached;
};

Word splitWord(const std::string& argument) {
  // Cuts at the first "=" only, so "--tolerance=w1=0.05" keeps "w1=0.05" whole.
  const std::size_t equals = argument.find('=');
  if (!argument.starts_with("--") || equals == std::string::npos) return {argument, std::nullopt};
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

/// A number checked against its range; `what` names it in the message ("--h 0", "--sweep
/// 0:10:3: F1 0"), `symbol` in the range ("h", "F1").
double checkedNumber(const std::string& what, const std::string& symbol, const std::string& unit,
                     double value, const InputRange& range) {
  if (!insideRange(value, range))
    throw UsageError(what + ": the allowed range is " + rangeText(symbol, unit, range, value));
  return value;
}

TypedNumber readNumber(const std::string& name, const std::string& text) {
  const std::optional<TypedNumber> number = numberFromText(text);
  if (!number) throw UsageError(name + ": not a number: \"" + text + "\"");
  return *number;
}

/// The nearest whole number, a tie to the even one, as the screen's n edit rounds.
double roundedWhole(double value) {
  // nearbyint follows the current rounding mode, so the mode is set for this one call and then put
  // back for the caller.
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double whole = std::nearbyint(value);
  std::fesetround(previous);
  return whole;
}

void readNumberValue(GivenOption& option, const LineModelEntry* model) {
  const OptionRow& row = *option.row;
  const std::string symbol = std::string(row.name).substr(2);
  const TypedNumber number = readNumber(row.name, option.text);
  double value = number.value;
  // Rounding comes before the range check: "--jobs 0.6" becomes 1 and passes, "--jobs 0.5" ties to
  // 0 and is refused. The single below keeps the unrounded value.
  if (row.kind == ValueKind::whole && std::isfinite(value)) value = roundedWhole(value);
  option.single = number.single;
  option.number = checkedNumber(std::string(row.name) + " " + std::string(trimmed(option.text)),
                                symbol, row.unit, value, rangeOf(row, model));
}

/// "A:B" or "A:B:C" split at its colons; nothing when the count of parts differs.
std::optional<std::vector<std::string>> colonParts(const std::string& text, std::size_t parts) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = text.find(':', start);
    // With no colon left, npos as the length takes the rest of the text. "1:2:" therefore gives
    // three parts, the last one empty.
    out.push_back(text.substr(start, colon == std::string::npos ? colon : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (out.size() != parts) return std::nullopt;
  return out;
}

void readSweepValue(GivenOption& option, const LineModelEntry* model) {
  const OptionRow& row = *option.row;
  const std::string what = std::string(row.name) + " " + option.text;
  const auto parts = colonParts(option.text, 3);
  if (!parts) throw UsageError(what + ": expected F1:F2:N");
  const InputRange frequencies = rangeOf(row, model);
  const char* symbols[] = {"F1", "F2"};
  double ends[2] = {0, 0};
  float singles[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    const std::string& part = (*parts)[static_cast<std::size_t>(k)];
    const std::optional<TypedNumber> value = numberFromText(part);
    if (!value) throw UsageError(what + ": " + symbols[k] + " is not a number: \"" + part + "\"");
    ends[k] = checkedNumber(what + ": " + symbols[k] + " " + std::string(trimmed(part)), symbols[k],
                            row.unit, value->value, frequencies);
    singles[k] = value->single;
  }
  const std::string& countText = (*parts)[2];
  const std::optional<TypedNumber> count = numberFromText(countText);
  // Unlike a whole option, N is not rounded: "10.5" is refused. An infinite N equals its own floor
  // and passes here, but fails the range check below, which also keeps the later cast to int
  // within bounds.
  if (!count || count->value != std::floor(count->value))
    throw UsageError(what + ": N is not a whole number: \"" + countText + "\"");
  checkedNumber(what + ": N " + std::string(trimmed(countText)), "N", "", count->value,
                {1, kMaxSweepPoints, true, true});
  // "100:100:1" is accepted and "100:100:5" refused; F1 above F2 is allowed.
  if (count->value > 1 && ends[0] == ends[1])
    throw UsageError(what + ": a sweep of more than 1 point needs F1 and F2 to differ");
  // Filled by position, so the order must follow the fields of SweepGrid.
  option.grid = {ends[0],    ends[1],    static_cast<int>(count->value),
                 singles[0], singles[1], option.text};
}

void readLimitsValue(GivenOption& option) {
  const OptionRow& row = *option.row;
  const std::string what = std::string(row.name) + " " + option.text;
  const auto parts = colonParts(option.text, 2);
  if (!parts) throw UsageError(what + ": expected LOW:HIGH (" + row.unit + ")");
  const double low = readNumber(row.name, (*parts)[0]).value;
  const double high = readNumber(row.name, (*parts)[1]).value;
  // No range of the row applies to these two; negative limits pass, equal ones do not.
  if (!std::isfinite(low) || !std::isfinite(high) || !(low < high))
    throw UsageError(what + ": LOW must be below HIGH, both finite");
  option.low = low;
  option.high = high;
}

/// --help, -h or --version anywhere among the options (not as another option's value): what
/// is asked for then is the help or the version, whatever else the line holds.
void findHelpOrVersion(const std::vector<const OptionRow*>& rows,
                       const std::vector<std::string>& args, ParsedOptions& parsed) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Word word = splitWord(args[i]);
    const OptionRow* row = findRow(rows, word.name);
    // Unknown words are passed over here; parseOptions reports them when no help is asked for.
    if (!row) continue;
    if (row->kind != ValueKind::none) {
      // Keeps "--plot --help" a file name and not a request for help.
      if (!word.attached) ++i;  // its value, whatever it says
      continue;
    }
    // "--help=x" asks for nothing here and is refused later, as a flag takes no value.
    if (word.attached) continue;
    if (row->id == OptionId::help) parsed.helpAsked = true;
    if (row->id == OptionId::version) parsed.versionAsked = true;
  }
}

}  // namespace

void requireLossyModelForLosses(const ParsedOptions& options) {
  const bool lossesGiven =
      options.has(OptionId::tand) || options.has(OptionId::rho) || options.has(OptionId::rough);
  // The model is not null here: the option table lists the three loss options in the same group as
  // --model. Giving a loss as 0 still counts as giving it.
  if (!lossesGiven || options.model->lossy()) return;
  std::vector<std::string> lossy;
  for (const LineModelEntry* model : lineModels())
    if (model->lossy()) lossy.push_back(model->name());
  std::string names;
  // Joins the names as "a", "a or b" or "a, b or c".
  for (std::size_t i = 0; i < lossy.size(); ++i)
    names += (i == 0 ? "" : i + 1 == lossy.size() ? " or " : ", ") + lossy[i];
  throw UsageError("--tand, --rho and --rough need a lossy model (--model " + names + "; " +
                   options.model->name() + " is lossless)");
}

ParsedOptions parseOptions(CommandId command, const std::vector<std::string>& args) {
  const std::vector<const OptionRow*> rows = optionsOf(command);
  ParsedOptions parsed;
  findHelpOrVersion(rows, args, parsed);
  if (parsed.helpAsked || parsed.versionAsked) return parsed;

  for (std::size_t i = 0; i < args.size(); ++i) {
    Word word = splitWord(args[i]);
    const OptionRow* row = findRow(rows, word.name);
    if (!row) throw UsageError("unknown option " + word.name);
    GivenOption option;
    option.row = row;
    if (row->kind == ValueKind::none) {
      if (word.attached) throw UsageError(word.name + " takes no value");
    } else if (word.attached) {
      option.text = *word.attached;
    } else {
      if (i + 1 == args.size()) throw UsageError(word.name + " needs a value");
      // The next word is the value even if it starts with a dash, which lets "--C -5" work; "--h
      // --t" then fails as not a number.
      option.text = args[++i];
    }
    parsed.add(std::move(option));
  }

  if (findRow(rows, "--model")) {
    const char* byDefault = commandSpec(command).defaultModel;
    // The command's own default model comes first, then the first of lineModels(); --model
    // overrides both.
    parsed.model = byDefault ? findLineModel(byDefault) : nullptr;
    if (!parsed.model) parsed.model = lineModels().front();
    if (const std::optional<std::string> name = parsed.text(OptionId::model)) {
      parsed.model = findLineModel(*name);
      if (!parsed.model)
        throw UsageError("--model " + *name + ": the line models are " + modelNames(", "));
    }
  }

  // The values, now that the model whose ranges they must keep is known.
  ParsedOptions out;
  out.model = parsed.model;
  // Works on a copy, as the readers fill it in. Every occurrence is checked, so "--h 0 --h 2"
  // fails if the model refuses 0, although the last one would win.
  for (GivenOption option : parsed.given()) {
    switch (option.row->kind) {
      case ValueKind::real:
      case ValueKind::whole:
        readNumberValue(option, parsed.model);
        break;
      case ValueKind::sweep:
        readSweepValue(option, parsed.model);
        break;
      case ValueKind::limits:
        readLimitsValue(option);
        break;
      // These stay as typed. --model is already resolved above; the other texts and file names are
      // left for the command to interpret.
      case ValueKind::none:
      case ValueKind::text:
      case ValueKind::file:
      case ValueKind::choice:
        break;
    }
    out.add(std::move(option));
  }
  return out;
}

}  // namespace strav
