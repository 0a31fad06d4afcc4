// The width for a wanted Zo: a bracketing search on ln Zo over ln w, which cannot leave the
// range of widths the model holds for.

#include <cmath>
#include <optional>

#include "analysis/line_models/synthesis.h"

namespace strav {
namespace {

constexpr double kTolerance = 1e-6;  // relative error of Zo the result is within
constexpr double kAim = 1e-10;       // the search goes on this far when the model allows
constexpr int kStepCap = 200;        // evaluations of the model at most

struct Point {
  double x = 0;  // ln w
  double g = 0;  // ln(Zo / target)
  std::optional<UniformLine> p;  // none where the model gives no line
};

}  // namespace

std::optional<WidthSynthesis> synthesizeWidth(const UniformLineModel& model,
                                              const Substrate& substrate, double Zo_target,
                                              double f_MHz) {
  if (!(Zo_target > 0) || !std::isfinite(Zo_target)) return std::nullopt;
  const InputRange ratio = model.widthRatioRange();
  const Precision precision = model.precision();
  // A single-precision model: evaluate it at the single width its caller would store.
  auto widthOf = [&](double x) { return storedAs(precision, std::exp(x)); };
  int steps = 0;
  auto at = [&](double x) {
    ++steps;
    Point pt;
    pt.x = x;
    const Outcome<UniformLine> line = model.lineOnly(substrate, widthOf(x), f_MHz);
    if (line) pt.p = *line;
    pt.g = pt.p ? std::log(pt.p->Zo_ohm / Zo_target) : std::nan("");
    return pt;
  };
  auto result = [&](const Point& pt) -> std::optional<WidthSynthesis> {
    if (!pt.p || !(std::abs(pt.p->Zo_ohm / Zo_target - 1.0) <= kTolerance)) return std::nullopt;
    UniformLine line = *pt.p;
    line.warnings = model.warnings(substrate, widthOf(pt.x), f_MHz);
    return WidthSynthesis{widthOf(pt.x), line, steps};
  };

  // Zo falls as the strip widens: the narrowest width has the highest Zo.
  Point narrow = at(std::log(ratio.low * substrate.h_mm));
  Point wide = at(std::log(ratio.high * substrate.h_mm));
  if (std::abs(narrow.g) <= kAim) return result(narrow);
  if (std::abs(wide.g) <= kAim) return result(wide);
  if (!(narrow.g > 0 && wide.g < 0)) {
    // Beyond the ends, unless an end itself is close enough.
    if (auto end = result(std::abs(narrow.g) < std::abs(wide.g) ? narrow : wide)) return end;
    return std::nullopt;
  }
  // Illinois regula falsi: the secant's speed, the bracket's safety.
  int side = 0;
  Point best = std::abs(narrow.g) < std::abs(wide.g) ? narrow : wide;
  while (steps < kStepCap) {
    double x = (narrow.x * wide.g - wide.x * narrow.g) / (wide.g - narrow.g);
    if (!(x > narrow.x && x < wide.x)) x = 0.5 * (narrow.x + wide.x);
    const Point mid = at(x);
    if (std::abs(mid.g) < std::abs(best.g)) best = mid;
    if (std::abs(mid.g) <= kAim || widthOf(wide.x) - widthOf(narrow.x) <= 0 ||
        wide.x - narrow.x < 1e-15) {
      break;
    }
    if (mid.g > 0) {
      narrow = mid;
      if (side == 1) wide.g *= 0.5;
      side = 1;
    } else {
      wide = mid;
      if (side == -1) narrow.g *= 0.5;
      side = -1;
    }
    // A single-precision model runs out of widths between the bracket's ends.
    if (precision == Precision::single &&
        std::nextafter(static_cast<float>(widthOf(narrow.x)), 1e30f) >=
            static_cast<float>(widthOf(wide.x))) {
      break;
    }
  }
  return result(best);
}

}  // namespace strav
