#include "analysis/real_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace strav {
namespace {

/// The shortest decimal of `value` that reads back to it, in the exponent form when its decimal
/// exponent is below -4 or at `plainBelow` or more, else plain. Plain, it has the same digits: a
/// whole number keeps its trailing zeros only as places (123456790, not 123456792).
template <typename Real>
std::string shortestText(Real value, int plainBelow) {
  char text[64];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
  const std::string_view scientific(text, static_cast<std::size_t>(end - text));
  const std::size_t e = scientific.find('e');
  if (e == std::string_view::npos) return std::string(scientific);  // inf, nan
  const char* exponentText = text + e + 1;
  if (*exponentText == '+') ++exponentText;
  int exponent = 0;
  std::from_chars(exponentText, end, exponent);
  if (exponent < -4 || exponent >= plainBelow) return std::string(scientific);

  const bool negative = scientific.front() == '-';
  std::string digits;
  for (const char c : scientific.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  std::string plain = negative ? "-" : "";
  const auto integerDigits = static_cast<std::size_t>(exponent + 1);
  if (exponent < 0) {
    plain += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (digits.size() <= integerDigits) {
    plain += digits + std::string(integerDigits - digits.size(), '0');
  } else {
    plain += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
  }
  return plain;
}

}  // namespace

std::string realText(float value) { return shortestText(value, 9); }

std::string realText(double value) { return shortestText(value, 17); }

std::string jsonReal(float value) {
  return std::isfinite(value) ? realText(value) : std::string("null");
}

std::string jsonReal(double value) {
  return std::isfinite(value) ? realText(value) : std::string("null");
}

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string jsonStringList(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i == 0 ? "" : ", ") + jsonString(texts[i]);
  return out + "]";
}

}  // namespace strav
