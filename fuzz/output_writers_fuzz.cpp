// Sweeps of any shape through every writer of the batch outputs: the CSV and JSON tables, the
// Touchstone file, the reactance plot and the Smith chart (with and without the stub at hand).
// The rows are what a sweep can give: any finite singles (and finite impedances of a lossy walk,
// its R1 not negative) or a fault, in any order, repeated frequencies included (a grid in equal
// ratios without 0). No writer may
// crash or spin, the JSON holds no number that JSON lacks, and no SVG a coordinate that is not a
// number.

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/smith_chart.h"
#include "analysis/svg_plot.h"
#include "analysis/sweep.h"
#include "analysis/touchstone.h"

namespace {

/// Reads fuzz bytes in order; zeros once they run out.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  /// A finite single: a float's bits, any non-finite one replaced by a small whole number.
  float single() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | byte();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? value : static_cast<float>(bits & 0xFF);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

/// No number JSON cannot hold: inf, -inf or nan.
bool jsonHoldsOnlyNumbers(const std::string& json) {
  return json.find("inf") == std::string::npos && json.find("nan") == std::string::npos;
}

/// No coordinate or size of the drawing that is not a number.
bool svgHoldsOnlyNumbers(const std::string& svg) {
  for (const char* bad : {"=\"nan", "=\"-nan", "=\"inf", "=\"-inf", " nan", ",nan", " inf",
                          ",inf", ",-nan", ",-inf", " -nan", " -inf"})
    if (svg.find(bad) != std::string::npos) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;  // a few hundred rows say all that more would
  Bytes in(data, size);
  const std::uint8_t flags = in.byte();
  const bool lossy = (flags & 1) != 0;
  const bool logarithmic = (flags & 2) != 0;
  const double z0 = 1 + (flags >> 2);  // 1 to 64 ohm
  std::vector<strav::SweepPoint> rows;
  while (in.more() && rows.size() < 300) {
    strav::SweepPoint row;
    row.f = std::fabs(in.single());
    if (logarithmic && row.f == 0) row.f = 1;  // a grid in equal ratios never holds 0
    const std::uint8_t kind = in.byte();
    if ((kind & 7) == 0) {
      row.fault = "Overflow";
    } else {
      row.X1 = in.single();
      row.C1 = in.single();
      row.L1 = in.single();
      if (lossy) row.Z1 = std::complex<double>(std::fabs(in.single()), row.X1);
    }
    rows.push_back(row);
  }
  const std::vector<std::string> caption = {"STRAV", "fuzz"};

  if (!jsonHoldsOnlyNumbers(strav::sweepJson(rows))) __builtin_trap();
  (void)strav::sweepCsv(rows);
  (void)strav::touchstoneText(rows, z0, caption);
  strav::ReactancePlotOptions plot;
  plot.logarithmicFrequency = logarithmic;
  plot.caption = caption;
  if (!svgHoldsOnlyNumbers(strav::reactancePlotSvg(rows, plot))) __builtin_trap();
  if (!svgHoldsOnlyNumbers(strav::smithChartSvg(rows, z0, caption))) __builtin_trap();
  // The stub at hand: any of the rows' own values at each frequency asked, faults among them.
  std::size_t next = 0;
  const strav::SweepEvaluator evaluate = [&rows, &next](const std::vector<float>& frequencies) {
    std::vector<strav::SweepPoint> more;
    for (const float f : frequencies) {
      strav::SweepPoint row = rows[next++ % rows.size()];
      row.f = f;
      more.push_back(row);
    }
    return more;
  };
  if (!rows.empty() && !svgHoldsOnlyNumbers(strav::smithChartSvg(rows, z0, caption, evaluate)))
    __builtin_trap();
  return 0;
}
