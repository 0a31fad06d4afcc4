#include "analysis/line_models/hjkj_line_model.h"

#include <limits>
#include <string>
#include <utility>

#include "analysis/line_models/models.h"
#include "analysis/line_models/ranges.h"
#include "analysis/line_models/uniform_line_adapters.h"

namespace strav {
namespace {

// hjkj and hjbg: the same recipe, each with its thick strip.
class HjkjLineModel final : public UniformLineModel {
 public:
  HjkjLineModel(bool bahlGarg, std::string name, std::string description)
      : bahlGarg_(bahlGarg), name_(std::move(name)), description_(std::move(description)) {}

  const std::string& name() const override { return name_; }
  const std::string& description() const override { return description_; }

  InputRange range(const std::string& input) const override {
    if (input == "n") return {1, 32767};
    return physicalRange(input);
  }
  InputRange widthRatioRange() const override {
    return {line_ranges::kHJWidthRatio.low, line_ranges::kHJWidthRatio.high};
  }
  bool lossy() const override { return true; }

  std::vector<std::string> warnings(const Substrate& substrate, double w_mm,
                                    double f_MHz) const override {
    return line_detail::hjkjValidityWarnings(line_detail::lineSubstrateOf(substrate), w_mm,
                                            f_MHz, bahlGarg_);
  }
  Outcome<UniformLine> lineOnly(const Substrate& substrate, double w_mm,
                                double f_MHz) const override {
    const LineSubstrate s = line_detail::lineSubstrateOf(substrate);
    const LineProperties p = bahlGarg_ ? line_detail::hjbgProperties(s, w_mm, f_MHz)
                                       : line_detail::hjkjProperties(s, w_mm, f_MHz);
    return line_detail::uniformLineOf(p, f_MHz, name_);
  }

 private:
  bool bahlGarg_;
  std::string name_;
  std::string description_;
};

}  // namespace

const UniformLineModel& hjkjLineModel() {
  static const HjkjLineModel model(
      false, "hjkj", "Hammerstad-Jensen with Kirschning-Jansen dispersion and losses, in double");
  return model;
}

const UniformLineModel& hjbgLineModel() {
  static const HjkjLineModel model(
      true, "hjbg",
      "hjkj with the thick strip as line calculators combine Hammerstad-Jensen and Bahl-Garg");
  return model;
}

}  // namespace strav
