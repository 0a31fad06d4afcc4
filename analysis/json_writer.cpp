#include "analysis/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace strav {
namespace {

// The web build's C++ library has no std::to_chars for reals: the same shortest digits from the
// correctly rounded printf, the fewest that read back, and of those the nearest to `value`.

template <typename Real>
bool readsBack(const std::string& text, Real value) {
  if constexpr (sizeof(Real) == sizeof(float)) {
    return std::strtof(text.c_str(), nullptr) == value;
  } else {
    return std::strtod(text.c_str(), nullptr) == value;
  }
}

/// The p-digit decimal next to `text` ("d.ddde+XX") one unit in its last digit up or down.
std::string nextDecimal(const std::string& text, bool up) {
  const std::size_t e = text.find('e');
  const bool negative = text.front() == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  int exponent = std::atoi(text.c_str() + e + 1);
  // Away from zero for a larger magnitude: up for a positive value, down for a negative one.
  const bool larger = up != negative;
  int i = static_cast<int>(digits.size()) - 1;
  if (larger) {
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
      digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      digits = "1" + digits.substr(0, digits.size() - 1);
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  } else {
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '0')
      digits[static_cast<std::size_t>(i--)] = '9';
    if (i < 0) return text;
    --digits[static_cast<std::size_t>(i)];
    if (digits.front() == '0') {
      digits = digits.substr(1) + "9";
      --exponent;
    }
  }
  std::string out = negative ? "-" : "";
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  return out + tail;
}

template <typename Real>
std::string shortestScientificOf(Real value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  const int most = sizeof(Real) == sizeof(float) ? 9 : 17;
  char text[64];
  for (int digits = 1; digits < most; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    const std::string nearest = text;
    if (readsBack(nearest, value)) return nearest;
    // Beside a power of two the interval that reads back is narrower below: the nearest decimal
    // may fall out of it while its neighbour across the value stays in.
    const bool nearestBelow = std::strtod(text, nullptr) < static_cast<double>(value);
    const std::string across = nextDecimal(nearest, nearestBelow);
    if (readsBack(across, value)) return across;
  }
  std::snprintf(text, sizeof text, "%.*e", most - 1, static_cast<double>(value));
  return text;
}

/// The shortest decimal of `value` that reads back to it, in the exponent form when its decimal
/// exponent is below -4 or at `plainBelow` or more, else plain. Plain, it has the same digits: a
/// whole number keeps its trailing zeros only as places (123456790, not 123456792).
template <typename Real>
std::string shortestText(Real value, int plainBelow) {
#if defined(__EMSCRIPTEN__)
  const std::string shortest = shortestScientificByPrintf(value);
  const char* text = shortest.c_str();
  const char* end = text + shortest.size();
#else
  char text[64];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
#endif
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

std::string shortestScientificByPrintf(float value) {
  return shortestScientificOf(value);
}

std::string shortestScientificByPrintf(double value) {
  return shortestScientificOf(value);
}

std::string realText(float value) {
  return shortestText(value, 9);
}

std::string realText(double value) {
  return shortestText(value, 17);
}

std::string realText(double value, Precision precision) {
  return precision == Precision::single ? realText(static_cast<float>(value)) : realText(value);
}

std::string jsonReal(double value, Precision precision) {
  return precision == Precision::single ? jsonReal(static_cast<float>(value)) : jsonReal(value);
}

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
