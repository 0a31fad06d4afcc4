#include "analysis/line_models/hjkj_line_model.h"

#include <limits>

#include "analysis/line_models/models.h"
#include "analysis/line_models/ranges.h"
#include "analysis/line_models/uniform_line_adapters.h"

namespace strav {
namespace {

class HjkjLineModel final : public UniformLineModel {
 public:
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
                                            f_MHz);
  }
  Outcome<UniformLine> lineOnly(const Substrate& substrate, double w_mm,
                                double f_MHz) const override {
    const LineSubstrate s = line_detail::lineSubstrateOf(substrate);
    return line_detail::uniformLineOf(line_detail::hjkjProperties(s, w_mm, f_MHz), f_MHz, name_);
  }

 private:
  std::string name_ = "hjkj";
  std::string description_ =
      "Hammerstad-Jensen with Kirschning-Jansen dispersion and losses, in double";
};

}  // namespace

const UniformLineModel& hjkjLineModel() {
  static const HjkjLineModel model;
  return model;
}

}  // namespace strav
