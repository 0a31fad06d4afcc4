// Where each model's formulas hold, said as sentences.

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/line_models/constants.h"
#include "analysis/line_models/line_loss.h"
#include "analysis/line_models/models.h"
#include "analysis/line_models/ranges.h"

namespace strav {
namespace {

using line_ranges::Range;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

class Warnings {
 public:
  explicit Warnings(const char* model) : kind_(model) {}

  /// "w/h = 25 lies outside 0.05..20 for h75" when value lies outside range.
  void range(const std::string& input, double value, Range r, const std::string& what = "") {
    if (value >= r.low && value <= r.high) return;
    add(input + " = " + number(value) + " lies outside " + number(r.low) + ".." + number(r.high) +
        " for " + kind_ + (what.empty() ? "" : " (" + what + ")"));
  }
  void add(std::string sentence) { list_.push_back(std::move(sentence)); }
  const std::string& kind() const { return kind_; }
  std::vector<std::string> take() { return std::move(list_); }

 private:
  std::string kind_;
  std::vector<std::string> list_;
};

/// Both models' losses: the conductor-loss formula assumes a metal several skin depths thick.
void lossWarnings(Warnings& out, const LineSubstrate& substrate, double f_MHz) {
  if (substrate.rho > 0) {
    const double delta_um = loss::skinDepth(f_MHz * 1e6, substrate.rho) * 1e6;
    const double needed = line_ranges::kSkinDepthsInMetal * delta_um;
    if (substrate.t_um < needed) {
      out.add("t = " + number(substrate.t_um) + " um lies below 3 skin depths (" + number(needed) +
              " um) for the conductor loss of " + out.kind());
    }
  }
}

}  // namespace

namespace line_detail {

std::vector<std::string> h75ValidityWarnings(const LineSubstrate& substrate, double w_mm,
                                             double f_MHz) {
  Warnings out("h75");
  out.range("w/h", w_mm / substrate.h_mm, line_ranges::kH75WidthRatio);
  out.range("Er", substrate.Er, line_ranges::kH75Er);
  lossWarnings(out, substrate, f_MHz);
  return out.take();
}

std::vector<std::string> hjkjValidityWarnings(const LineSubstrate& substrate, double w_mm,
                                              double f_MHz) {
  namespace r = line_ranges;
  Warnings out("hjkj");
  const double u = w_mm / substrate.h_mm;
  const double Er = substrate.Er;
  {
    out.range("w/h", u, r::kHJWidthRatio, "static Zo and eeff");
    out.range("Er", Er, r::kHJEr, "static Zo and eeff");
    out.range("t/h", substrate.t_um * 1e-3 / substrate.h_mm, r::kBGThickness,
              "thickness correction");
    out.range("w/h", u, r::kKJWidthRatio, "dispersion of eeff");
    out.range("Er", Er, r::kKJEr, "dispersion of eeff");
    out.range("w/h", u, r::kJKWidthRatio, "dispersion of Zo");
    out.range("Er", Er, r::kJKEr, "dispersion of Zo");
    const double hOverLambda = substrate.h_mm * f_MHz / line_constants::kLightSpeed_mm_MHz;
    out.range("h/lambda0", hOverLambda, Range{0, r::kKJHeightOverLambda}, "dispersion");
    out.range("w/h", u, r::kKJKWidthRatio, "open-end extension");
    out.range("Er", Er, r::kKJKEr, "open-end extension");
  }
  lossWarnings(out, substrate, f_MHz);
  return out.take();
}

}  // namespace line_detail
}  // namespace strav
