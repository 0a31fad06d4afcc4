#include "analysis/match/strip_width.h"

#include <cmath>

namespace strav {

std::optional<double> stripWidthFor(const LineModelEntry& model, const Substrate& substrate,
                                    double Zo_ohm, double f_MHz) {
  const auto excess = [&](double logRatio) {
    const Outcome<UniformLine> line =
        model.lineOnly(substrate, substrate.h_mm * std::exp(logRatio), f_MHz);
    return line ? line->Zo_ohm - Zo_ohm : NAN;
  };
  const InputRange ratios = model.widthRatioRange();
  double narrow = std::log(ratios.low), wide = std::log(ratios.high);
  const double atNarrow = excess(narrow), atWide = excess(wide);
  if (!(atNarrow >= 0 && atWide <= 0)) return std::nullopt;
  for (int k = 0; k < 200 && wide - narrow > 1e-13; ++k) {
    const double middle = 0.5 * (narrow + wide);
    (excess(middle) > 0 ? narrow : wide) = middle;
  }
  const double w = substrate.h_mm * std::exp(0.5 * (narrow + wide));
  const Outcome<UniformLine> line = model.lineOnly(substrate, w, f_MHz);
  if (!line || !(std::abs(line->Zo_ohm - Zo_ohm) <= 1e-6 * Zo_ohm)) return std::nullopt;
  return w;
}

}  // namespace strav
