#include "analysis/line_models/h75_line_model.h"

#include <cfloat>

#include "analysis/line_models/models.h"
#include "analysis/line_models/ranges.h"
#include "analysis/line_models/uniform_line_adapters.h"
#include "base/fault.h"
#include "calc/line_walk.h"

namespace strav {
namespace {

class H75LineModel final : public UniformLineModel {
 public:
  const std::string& name() const override { return name_; }
  const std::string& description() const override { return description_; }

  InputRange range(const std::string& input) const override {
    // The screen stores singles: every real up to the single range; it takes any length (its
    // arrows reach zero and below) and a 16-bit section count.
    if (input == "l_mm") return {-FLT_MAX, FLT_MAX};
    if (input == "n") return {1, 32767};
    InputRange r = physicalRange(input);
    r.high = FLT_MAX;
    r.highIncluded = true;
    return r;
  }
  InputRange widthRatioRange() const override {
    return {line_ranges::kH75WidthRatio.low, line_ranges::kH75WidthRatio.high};
  }
  bool lossy() const override { return false; }
  Precision precision() const override { return Precision::single; }
  double freeSpaceWavelength_mm(double f_MHz) const override {
    return kScreenLightSpeed_mm_MHz / f_MHz;
  }

  std::vector<std::string> warnings(const Substrate& substrate, double w_mm,
                                    double f_MHz) const override {
    return line_detail::h75ValidityWarnings(line_detail::lineSubstrateOf(substrate), w_mm,
                                            f_MHz);
  }
  Outcome<UniformLine> lineOnly(const Substrate& substrate, double w_mm,
                                double f_MHz) const override {
    const LineSubstrate s = line_detail::lineSubstrateOf(substrate);
    Outcome<UniformLine> found = Failure{};
    try {
      found = line_detail::uniformLineOf(line_detail::h75Properties(s, w_mm, f_MHz), f_MHz, name_);
    } catch (const Fault& fault) {
      return Failure{fault.what(), true};
    }
    if (!found) return found;
    // The stub on this model is lossless: its line is Zo with the phase the screen's walk turns
    // (4 pi as its single 12.5664, over its own wavelength); the losses above only estimate what
    // the strip would lose.
    constexpr float kScreenFourPi = 12.5664f;
    UniformLine line = *found;
    line.Zc_ohm = line.Zo_ohm;
    line.gamma_per_mm = {0, double{kScreenFourPi} / 2 / line.lambda_g_mm};
    return line;
  }

 private:
  std::string name_ = "h75";
  std::string description_ = "the screen's quasi-static, lossless model, after Hammerstad 1975";
};

}  // namespace

const UniformLineModel& h75LineModel() {
  static const H75LineModel model;
  return model;
}

}  // namespace strav
