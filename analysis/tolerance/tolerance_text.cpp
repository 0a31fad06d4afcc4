#include "analysis/tolerance/tolerance_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/number_text.h"

namespace strav {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

/// The amount of one item: a number in the project's syntax, with % for a percentage.
std::optional<ToleranceItem> parseAmount(std::string_view text) {
  ToleranceItem item;
  text = trimmed(text);
  if (!text.empty() && text.back() == '%') {
    item.relative = true;
    text.remove_suffix(1);
  }
  const std::optional<NumberText> number = wholeNumber(text);
  if (!number) return std::nullopt;
  item.amount = std::strtod(number->normalized.c_str(), nullptr);
  if (!std::isfinite(item.amount) || item.amount < 0) return std::nullopt;
  return item;
}

/// `value` to 15 significant digits, the most a double holds of any decimal: 5 % of 1.6 mm is
/// 0.08 mm, not the 0.08000000000000002 of the product's last bit. printf rounds correctly in
/// every build, so the bits are the same everywhere.
double toFifteenDigits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return std::strtod(text, nullptr);
}

const char* kindName(EndKind kind) {
  switch (kind) {
    case EndKind::shorted:
      return "shorted";
    case EndKind::capacitance:
      return "a capacitance (C)";
    case EndKind::inductance:
      return "an inductance (L)";
    case EndKind::reactance:
      return "a reactance (X)";
  }
  return "";
}

/// The end kind a termination name stands for.
EndKind kindOfName(std::string_view name) {
  if (name == "C") return EndKind::capacitance;
  if (name == "L") return EndKind::inductance;
  return EndKind::reactance;
}

}  // namespace

Outcome<std::vector<ToleranceItem>> parseToleranceText(std::string_view text) {
  std::vector<ToleranceItem> items;
  if (trimmed(text).empty()) return Failure{"no tolerance given (NAME=AMOUNT, ...)"};
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view part = text.substr(start, comma - start);
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) {
      return Failure{"\"" + std::string(part) + "\" is not NAME=AMOUNT"};
    }
    const std::string_view name = trimmed(part.substr(0, equals));
    if (name.empty()) return Failure{"\"" + std::string(part) + "\" names no input"};
    std::optional<ToleranceItem> item = parseAmount(part.substr(equals + 1));
    if (!item) {
      return Failure{"\"" + std::string(part) +
                     "\": the amount is not a number >= 0 (absolute, or relative with %)"};
    }
    item->name = std::string(name);
    items.push_back(*item);
    start = comma + 1;
  }
  return items;
}

Outcome<std::vector<InputTolerance>> resolveTolerances(const std::vector<ToleranceItem>& items,
                                                       const StubSpec& stub) {
  std::vector<InputTolerance> resolved;
  for (const ToleranceItem& item : items) {
    std::optional<ToleranceInput> input = toleranceInputNamed(item.name);
    // One section has one width, the one at end 2 (w1 of the command line, which w2 follows):
    // both names move it.
    if (stub.n == 1 && input == ToleranceInput::w1) input = ToleranceInput::w2;
    if (!input) {
      return Failure{"unknown input \"" + item.name +
                     "\" (the inputs are Er, h, t, w1, w2, l, f and the termination C, L or X)"};
    }
    for (const InputTolerance& earlier : resolved) {
      if (earlier.input == *input) {
        return Failure{"\"" + item.name + "\" is given twice" +
                       (earlier.name != item.name ? " (as " + earlier.name + ")" : "")};
      }
    }
    if (*input == ToleranceInput::termination && kindOfName(item.name) != stub.end.kind) {
      return Failure{"\"" + item.name + "\": end 2 is " + kindName(stub.end.kind) + ", not " +
                     kindName(kindOfName(item.name))};
    }
    const double nominal = inputValue(stub, *input);
    const double absolute =
        item.relative ? toFifteenDigits(std::fabs(nominal) * item.amount / 100) : item.amount;
    resolved.push_back({item.name, *input, absolute});
  }
  return resolved;
}

}  // namespace strav
