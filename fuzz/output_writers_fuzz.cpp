// Sweeps of any shape through every writer of the batch outputs: the CSV and JSON tables, the
// Touchstone file, the reactance plot and the Smith chart (with and without the stub at hand).
// The rows are what a sweep can give: any finite numbers (and on a lossy model an R1 not
// negative) or a fault, in any order, repeated frequencies included (a grid in equal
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

#include "analysis/batch_json.h"
#include "analysis/smith_chart.h"
#include "analysis/stub_engine.h"
#include "analysis/svg_plot.h"
#include "analysis/sweep.h"
#include "analysis/sweep_csv.h"
#include "analysis/touchstone.h"

namespace {

/// Reads fuzz bytes in order; zeros once they run out.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  /// A finite number: a single's bits, any non-finite one replaced by a small whole number.
  double real() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | byte();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? value : static_cast<double>(bits & 0xFF);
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
  strav::Sweep sweep;
  sweep.lossy = lossy;
  sweep.precision = lossy ? strav::Precision::full : strav::Precision::single;
  std::vector<strav::SweepRow>& rows = sweep.rows;
  while (in.more() && rows.size() < 300) {
    strav::SweepRow row;
    row.f_MHz = std::fabs(in.real());
    if (logarithmic && row.f_MHz == 0) row.f_MHz = 1;  // a grid in equal ratios never holds 0
    const std::uint8_t kind = in.byte();
    if ((kind & 7) == 0) {
      row.failure = "Overflow";
    } else {
      strav::EndOneView view;
      view.f_MHz = row.f_MHz;
      view.X1_ohm = in.real();
      view.C1_pF = in.real();
      view.L1_nH = in.real();
      view.lossless = !lossy;
      view.R1_ohm = lossy ? std::fabs(in.real()) : 0;
      view.Z1_ohm = {view.R1_ohm, view.X1_ohm};
      if ((kind & 8) != 0) view.warnings.push_back("w/h outside 0.1 to 20");
      row.view = view;
    }
    rows.push_back(row);
  }
  strav::StubSpec spec;
  const auto engine = strav::findLineModel(lossy ? "hjkj" : "h75")->engine(spec);
  sweep.model = engine->modelName();
  const std::vector<std::string> caption = {"STRAV", "fuzz"};

  if (!jsonHoldsOnlyNumbers(strav::sweepJson(*engine, sweep))) __builtin_trap();
  (void)strav::sweepCsv(sweep);
  (void)strav::touchstoneText(sweep, z0, caption);
  strav::ReactancePlotOptions plot;
  plot.logarithmicFrequency = logarithmic;
  plot.caption = caption;
  if (!svgHoldsOnlyNumbers(strav::reactancePlotSvg(rows, plot))) __builtin_trap();
  if (!svgHoldsOnlyNumbers(strav::smithChartSvg(rows, z0, caption))) __builtin_trap();
  // The stub at hand: any of the rows' own values at each frequency asked, faults among them.
  std::size_t next = 0;
  const strav::SweepEvaluator evaluate = [&rows, &next](const std::vector<double>& frequencies) {
    std::vector<strav::SweepRow> more;
    for (const double f : frequencies) {
      strav::SweepRow row = rows[next++ % rows.size()];
      row.f_MHz = f;
      if (row.view) row.view->f_MHz = f;
      more.push_back(row);
    }
    return more;
  };
  if (!rows.empty() && !svgHoldsOnlyNumbers(strav::smithChartSvg(rows, z0, caption, evaluate)))
    __builtin_trap();
  return 0;
}
