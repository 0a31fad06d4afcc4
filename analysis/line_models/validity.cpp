// Where each model's formulas hold, said as sentences.

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "analysis/line_models/constants.h"
#include "analysis/line_models/line_loss.h"
#include "analysis/line_models/models.h"
#include "analysis/line_models/ranges.h"

namespace strav {
namespace {

using line_ranges::Range;

// Zo(f) more than this many times its static value (or less than its inverse) is no longer the
// power-current impedance the fit was made to: Jansen and Kirschning's own curves rise by tens of
// percent at most inside its range.
constexpr double kZoRunaway = 1.25;
// The frequency of the static line (the dispersion formulas give Zo(0) there within 1e-9).
constexpr double kStaticFrequency_MHz = 1e-3;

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

std::vector<std::string> physicalLimitWarnings(const LineSubstrate& substrate, double w_mm,
                                              double f_MHz, const std::string& model,
                                              std::optional<double> ZoRatio) {
  using line_constants::kLightSpeed_mm_MHz;
  std::vector<std::string> out;
  const double Er = substrate.Er, h = substrate.h_mm;
  // The first transverse resonance across the strip, its width widened by the fringing field.
  const double fTR = kLightSpeed_mm_MHz / (std::sqrt(Er) * (2 * w_mm + 0.8 * h));
  if (f_MHz >= fTR) {
    out.push_back("f = " + number(f_MHz) + " MHz lies above the transverse resonance of the " +
                  number(w_mm) + " mm strip (" + number(fTR) +
                  " MHz, c/(sqrt(Er) (2 w + 0.8 h))): the line is no longer quasi-TEM");
  }
  // The grounded slab's TE1 surface wave, which the strip's field couples to.
  if (Er > 1) {
    const double fTE1 = kLightSpeed_mm_MHz / (4 * h * std::sqrt(Er - 1));
    if (f_MHz >= fTE1) {
      out.push_back("f = " + number(f_MHz) + " MHz lies above the onset of the substrate's TE1 " +
                    "surface wave (" + number(fTE1) +
                    " MHz, c/(4 h sqrt(Er - 1))): the strip loses power into the substrate");
    }
  }
  if (ZoRatio && (*ZoRatio > kZoRunaway || *ZoRatio < 1 / kZoRunaway)) {
    out.push_back("Jansen-Kirschning's Zo(f) is " + number(*ZoRatio) + " times the static Zo at " +
                  number(f_MHz) + " MHz for " + model + ": beyond what its fit follows");
  }
  return out;
}

std::vector<std::string> h75ValidityWarnings(const LineSubstrate& substrate, double w_mm,
                                             double f_MHz) {
  Warnings out("h75");
  out.range("w/h", w_mm / substrate.h_mm, line_ranges::kH75WidthRatio);
  out.range("Er", substrate.Er, line_ranges::kH75Er);
  lossWarnings(out, substrate, f_MHz);
  std::vector<std::string> all = out.take();
  for (std::string& w : physicalLimitWarnings(substrate, w_mm, f_MHz, "h75", std::nullopt))
    all.push_back(std::move(w));
  return all;
}

std::vector<std::string> hjkjValidityWarnings(const LineSubstrate& substrate, double w_mm,
                                              double f_MHz, bool bahlGarg) {
  namespace r = line_ranges;
  Warnings out(bahlGarg ? "hjbg" : "hjkj");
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
  std::vector<std::string> all = out.take();
  auto properties = bahlGarg ? hjbgProperties : hjkjProperties;
  const double ZoRatio = properties(substrate, w_mm, f_MHz).Zo /
                         properties(substrate, w_mm, kStaticFrequency_MHz).Zo;
  for (std::string& w : physicalLimitWarnings(substrate, w_mm, f_MHz, out.kind(), ZoRatio))
    all.push_back(std::move(w));
  return all;
}

}  // namespace line_detail
}  // namespace strav
