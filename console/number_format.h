#pragma once
// The formatted print: a number written into a template that holds one number field (a run of "#"
// with an optional "." inside or in front of it) and literal text around the field.

#include <cstdint>
#include <string>
#include <string_view>

namespace strav {

class Console;

/// The template with `value` written into its field. The value is taken to 16 significant digits
/// of its exact binary value and rounded half up to the field's decimals; a value too wide for the
/// field is shown after a "%" in full, or in exponent form when it needs five or more places more.
std::string formatNumber(std::string_view numberTemplate, float value);
/// The same for a 16-bit integer, with its exact digits.
std::string formatNumber(std::string_view numberTemplate, std::int16_t value);

/// Prints the formatted template at the cursor, then a line end.
void printFormatted(Console& console, std::string_view numberTemplate, float value);
void printFormatted(Console& console, std::string_view numberTemplate, std::int16_t value);

}  // namespace strav
