/*
 * Turns a substrate, a width and a frequency into a microstrip line whose static values come from
 * the field solver. Both lineOnly and warnings go through fieldProperties, which takes the
 * statics, applies dispersion at the given frequency and then settles the conductor loss. The
 * model object holds no results between calls; the reuse of solved widths happens behind
 * fieldStatics. Leaving a checked range adds a warning but does not stop the calculation.
 */
#include "analysis/line_models/field_line_model.h"

#include <cmath>
#include <cstdio>

#include "analysis/line_models/constants.h"
#include "analysis/line_models/field_statics.h"
#include "analysis/line_models/line_loss.h"
#include "analysis/line_models/models.h"
#include "analysis/line_models/ranges.h"
#include "analysis/line_models/uniform_line_adapters.h"

namespace strav {
namespace {

using line_constants::kLightSpeed_mm_MHz;
using line_constants::kNeperToDecibel;

// Where the solver is checked against the independent references to 1e-4.
constexpr line_ranges::Range kCheckedEr{1, 50};
// Between these two ratios fieldStatics interpolates its table, and beyond them it solves the
// requested width directly.
constexpr line_ranges::Range kCheckedWidthRatio{field_line::kTableLowRatio,
                                                field_line::kTableHighRatio};
constexpr line_ranges::Range kCheckedThickness{0, 0.3};

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// Both ends of the range count as inside. A NaN fails the comparison and is therefore reported.
void outside(std::vector<std::string>& out, const std::string& input, double value,
             line_ranges::Range r, const std::string& what) {
  if (value >= r.low && value <= r.high) return;
  out.push_back(input + " = " + number(value) + " lies outside " + number(r.low) + ".." +
                number(r.high) + " for field (" + what + ")");
}

}  // namespace

namespace line_detail {

/// The field model's line at f: the hjkj recipe on the solver's statics.
LineProperties fieldProperties(const LineSubstrate& substrate, double w_mm, double f_MHz) {
  // Frequency plays no part here, so a sweep over f at one substrate reuses the same table while
  // w/h stays within its range; outside it every call solves afresh.
  const field_line::FieldStatics statics =
      field_line::fieldStatics(substrate.Er, substrate.h_mm, substrate.t_um, w_mm);
  LineProperties p = dispersiveProperties(substrate, w_mm, f_MHz, statics.Zo_ohm, statics.eeff);
  // The derivative stays 0 for a strip without thickness. The conductor loss already set by
  // dispersiveProperties then stands, as it does for zero resistivity.
  if (statics.dLdn_per_mm > 0 && substrate.rho > 0) {
    // Wheeler: R = (Rs/mu0) dL/dn, alpha_c = R/(2 Zo), with Hammerstad's roughness factor.
    const double f_Hz = f_MHz * 1e6;
    // dLdn_per_mm is already divided by mu0, and 1e3 turns it into per metre, which gives alpha in
    // nepers per metre. The Zo used is the dispersive one at f, not the static one.
    const double alpha = loss::Rs(f_Hz, substrate.rho) * (statics.dLdn_per_mm * 1e3) /
                         (2 * p.Zo) *
                         loss::KR(substrate.rough_um * 1e-6, loss::skinDepth(f_Hz, substrate.rho));
    p.alpha_c_dB_m = kNeperToDecibel * alpha;
  }
  return p;
}

}  // namespace line_detail

namespace {

class FieldLineModel final : public UniformLineModel {
 public:
  const std::string& name() const override { return name_; }
  const std::string& description() const override { return description_; }

  InputRange range(const std::string& input) const override {
    if (input == "n") return {1, 32767};
    return physicalRange(input);
  }
  InputRange widthRatioRange() const override {
    return {kCheckedWidthRatio.low, kCheckedWidthRatio.high};
  }
  bool lossy() const override { return true; }

  std::vector<std::string> warnings(const Substrate& substrate, double w_mm,
                                    double f_MHz) const override {
    namespace r = line_ranges;
    std::vector<std::string> out;
    const double u = w_mm / substrate.h_mm;
    // Thickness arrives in um and height in mm: 35 um on 1.6 mm gives 0.035 / 1.6 = 0.0219.
    const double T = substrate.t_um * 1e-3 / substrate.h_mm;
    outside(out, "Er", substrate.Er, kCheckedEr, "static Zo and eeff, checked to 0.01 %");
    outside(out, "w/h", u, kCheckedWidthRatio, "static Zo and eeff, checked to 0.01 %");
    outside(out, "t/h", T, kCheckedThickness, "static Zo and eeff, checked to 0.01 %");
    outside(out, "w/h", u, r::kKJWidthRatio, "dispersion of eeff");
    outside(out, "Er", substrate.Er, r::kKJEr, "dispersion of eeff");
    outside(out, "w/h", u, r::kJKWidthRatio, "dispersion of Zo");
    outside(out, "Er", substrate.Er, r::kJKEr, "dispersion of Zo");
    // With h in mm and f in MHz, 1.6 mm at 10000 MHz gives 16000 / 299792 = 0.053.
    outside(out, "h/lambda0", substrate.h_mm * f_MHz / kLightSpeed_mm_MHz,
            line_ranges::Range{0, r::kKJHeightOverLambda}, "dispersion");
    outside(out, "w/h", u, r::kKJKWidthRatio, "open-end extension");
    outside(out, "Er", substrate.Er, r::kKJKEr, "open-end extension");
    if (substrate.rho_ohm_m > 0) {
      const double delta_um = loss::skinDepth(f_MHz * 1e6, substrate.rho_ohm_m) * 1e6;
      const double needed = r::kSkinDepthsInMetal * delta_um;
      if (substrate.t_um < needed)
        out.push_back("t = " + number(substrate.t_um) + " um lies below 3 skin depths (" +
                      number(needed) + " um) for the conductor loss of field");
    }
    const LineSubstrate s = line_detail::lineSubstrateOf(substrate);
    // The reference of the ratio is the same line at 1e-3 MHz, or 1 kHz, standing in for the
    // static Zo.
    const double ZoRatio = line_detail::fieldProperties(s, w_mm, f_MHz).Zo /
                           line_detail::fieldProperties(s, w_mm, 1e-3).Zo;
    for (std::string& w : line_detail::physicalLimitWarnings(s, w_mm, f_MHz, name_, ZoRatio))
      out.push_back(std::move(w));
    return out;
  }

  Outcome<UniformLine> lineOnly(const Substrate& substrate, double w_mm,
                                double f_MHz) const override {
    const LineSubstrate s = line_detail::lineSubstrateOf(substrate);
    Outcome<UniformLine> line =
        line_detail::uniformLineOf(line_detail::fieldProperties(s, w_mm, f_MHz), f_MHz, name_);
    // A failure is passed on before the result is dereferenced below.
    if (!line) return line;
    UniformLine withEstimate = *line;
    // Fetched again because fieldProperties does not hand on the error estimates. They cover the
    // static solve's discretisation only, not the dispersion or the losses.
    const field_line::FieldStatics statics =
        field_line::fieldStatics(substrate.Er, substrate.h_mm, substrate.t_um, w_mm);
    withEstimate.Zo_static_error = statics.Zo_error;
    withEstimate.eeff_static_error = statics.eeff_error;
    return withEstimate;
  }

 private:
  // The range and thickness warnings spell this name out in their own text, so a change here must
  // be made there too.
  std::string name_ = "field";
  std::string description_ =
      "the 2-D field solver's static line with Kirschning-Jansen dispersion and losses";
};

}  // namespace

// Built on the first call and shared by all callers, who get a reference and must not delete it.
const UniformLineModel& fieldLineModel() {
  static const FieldLineModel model;
  return model;
}

}  // namespace strav
