// Any bytes as a Touchstone one-port file. The reader either gives points of rising, positive
// frequency with finite reflections against a positive reference, which its interpolation reads
// back finite between them, or a failure that names a line of the file (or says it held no data).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/touchstone_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const strav::Outcome<strav::OnePortMeasurement> read = strav::readOnePort(text);
  if (!read) {
    const std::string& reason = read.reason();
    if (reason == "the file holds no data line") return 0;
    if (reason.rfind("line ", 0) != 0) __builtin_trap();
    const long line = std::strtol(reason.c_str() + 5, nullptr, 10);
    long lines = 1;
    for (const char c : text) lines += c == '\n';
    if (line < 1 || line > lines) __builtin_trap();
    return 0;
  }
  const strav::OnePortMeasurement& m = *read;
  if (m.f_MHz.empty() || m.f_MHz.size() != m.s11.size() || !(m.referenceOhm > 0)) __builtin_trap();
  for (std::size_t i = 0; i < m.f_MHz.size(); ++i) {
    if (!(m.f_MHz[i] > 0) || !std::isfinite(m.s11[i].real()) || !std::isfinite(m.s11[i].imag()))
      __builtin_trap();
    if (i > 0 && !(m.f_MHz[i] > m.f_MHz[i - 1])) __builtin_trap();
    if (i > 0) {
      const double middle = m.f_MHz[i - 1] + 0.5 * (m.f_MHz[i] - m.f_MHz[i - 1]);
      const std::complex<double> s = m.s11At(middle);
      if (!std::isfinite(s.real()) || !std::isfinite(s.imag())) __builtin_trap();
    }
  }
  return 0;
}
