#pragma once
// The JSON writer of the batch outputs (a JSON object member by member, its strings escaped so
// that it stays valid whatever bytes a text holds) and the number text it and the CSV and
// Touchstone files write: every number as the shortest decimal that reads back to the same
// value, a single as a single and a double as a double.

#include <string>
#include <vector>

#include "analysis/line_models/precision.h"

namespace strav {

/// The shortest decimal that reads back (as a single) to `value`: 1.6, 2908.2, -110524360, 1e-05.
/// Plain below 10^9 and down to 10^-4, the exponent form (3.4028235e+38) beyond, as printf's %g.
std::string realText(float value);

/// The shortest decimal that reads back (as a double) to `value`; plain below 10^17 and down to
/// 10^-4, the exponent form beyond.
std::string realText(double value);

/// A model's number: as a single (the widened single's own shortest decimal) or as a double.
std::string realText(double value, Precision precision);

/// The shortest decimal that reads back to `value` in printf's exponent form ("1.6e+00"), found
/// with printf alone: the web build's way, whose C++ library has no std::to_chars for reals; the
/// same digits as std::to_chars.
std::string shortestScientificByPrintf(float value);
std::string shortestScientificByPrintf(double value);

/// A single as a JSON number: realText, or null for what JSON has no number for (inf, NaN).
std::string jsonReal(float value);
/// The same for a double.
std::string jsonReal(double value);
/// The same for a model's number.
std::string jsonReal(double value, Precision precision);

/// `text` as a JSON string literal. Quotes and backslashes are escaped, and every byte outside
/// printable ASCII is written as the code point of its own value (\u00XX): key texts hold
/// character 0 and scan codes, not UTF-8.
std::string jsonString(const std::string& text);

/// `texts` as a JSON list of strings: ["...", "..."].
std::string jsonStringList(const std::vector<std::string>& texts);

/// One JSON object written member by member, a comma before every member but the first.
class JsonObject {
 public:
  /// A member whose value is JSON text already.
  void add(const char* name, const std::string& json) {
    text_ += text_.size() > 1 ? ", \"" : "\"";
    text_ += name;
    text_ += "\": ";
    text_ += json;
  }
  void real(const char* name, float value) { add(name, jsonReal(value)); }
  void real(const char* name, double value) { add(name, jsonReal(value)); }
  void real(const char* name, double value, Precision precision) {
    add(name, jsonReal(value, precision));
  }
  void integer(const char* name, long long value) { add(name, std::to_string(value)); }
  void boolean(const char* name, bool value) { add(name, value ? "true" : "false"); }
  void text(const char* name, const std::string& value) { add(name, jsonString(value)); }
  /// The object, closed.
  std::string finish() const { return text_ + "}"; }

 private:
  std::string text_ = "{";
};

}  // namespace strav
