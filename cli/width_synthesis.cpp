#include "cli/width_synthesis.h"

#include <cmath>
#include <cstdio>

namespace strav {
namespace {

constexpr double kTolerance = 1e-6;  // relative error of Zo the result is within
constexpr double kAim = 1e-10;       // the search goes on this far when the model allows
constexpr int kStepCap = 200;        // lines computed at most

struct Point {
  double w = 0;
  double g = 0;  // ln(Zo / target)
  UniformLine line;
};

class Search {
 public:
  Search(const UniformLineModel& model, const Substrate& substrate, double target, double f)
      : model_(model), substrate_(substrate), target_(target), f_(f) {}

  /// A width as the model holds it: a single-precision model's the single nearest.
  double held(double w) const {
    return model_.precision() == Precision::single ? double{static_cast<float>(w)} : w;
  }
  /// The next width the model can tell from w.
  double above(double w) const {
    return model_.precision() == Precision::single
               ? double{std::nextafter(static_cast<float>(w), 1e30f)}
               : std::nextafter(w, 1e300);
  }
  std::optional<Point> at(double w) {
    ++steps;
    const Outcome<UniformLine> line = model_.line(substrate_, held(w), f_);
    if (!line || !allFinite(*line)) return std::nullopt;
    return Point{held(w), std::log(line->Zo_ohm / target_), *line};
  }
  bool close(const Point& p) const { return std::abs(p.line.Zo_ohm / target_ - 1.0) <= kTolerance; }

  int steps = 0;

 private:
  const UniformLineModel& model_;
  const Substrate& substrate_;
  double target_, f_;
};

std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

std::optional<WidthFound> synthesizeWidth(const UniformLineModel& model, const Substrate& substrate,
                                          double Zo_target, double f_MHz, std::string& why) {
  Search search(model, substrate, Zo_target, f_MHz);
  const InputRange ratio = model.widthRatioRange();
  const std::optional<Point> narrowEnd = search.at(ratio.low * substrate.h_mm);
  const std::optional<Point> wideEnd = search.at(ratio.high * substrate.h_mm);
  if (!narrowEnd || !wideEnd) {
    why = "the model gives no line at the ends of its width range";
    return std::nullopt;
  }
  const std::string span = "widths with w/h from " + number(ratio.low) + " to " +
                           number(ratio.high) + " give " + number(wideEnd->line.Zo_ohm) + " to " +
                           number(narrowEnd->line.Zo_ohm) + " ohm";
  auto found = [&](const Point& p) -> std::optional<WidthFound> {
    if (!search.close(p)) return std::nullopt;
    return WidthFound{p.w, p.line, search.steps};
  };
  // Zo falls as the strip widens: the narrowest width has the highest Zo.
  Point narrow = *narrowEnd, wide = *wideEnd;
  if (!(narrow.g > 0 && wide.g < 0)) {
    if (auto end = found(std::abs(narrow.g) < std::abs(wide.g) ? narrow : wide)) return end;
    why = span;
    return std::nullopt;
  }
  // Illinois regula falsi on ln w: the secant's speed, the bracket's safety.
  Point best = std::abs(narrow.g) < std::abs(wide.g) ? narrow : wide;
  int side = 0;
  while (search.steps < kStepCap && std::abs(best.g) > kAim &&
         search.above(narrow.w) < wide.w) {
    const double x0 = std::log(narrow.w), x1 = std::log(wide.w);
    double x = (x0 * wide.g - x1 * narrow.g) / (wide.g - narrow.g);
    if (!(x > x0 && x < x1)) x = 0.5 * (x0 + x1);
    const std::optional<Point> mid = search.at(std::exp(x));
    if (!mid) break;
    if (std::abs(mid->g) < std::abs(best.g)) best = *mid;
    if (mid->w <= narrow.w || mid->w >= wide.w) break;
    if (mid->g > 0) {
      narrow = *mid;
      if (side == 1) wide.g *= 0.5;
      side = 1;
    } else {
      wide = *mid;
      if (side == -1) narrow.g *= 0.5;
      side = -1;
    }
  }
  if (auto result = found(best)) return result;
  // The bracket closed on two neighbouring widths whose Zo lie on either side of the target:
  // the model's Zo jumps there.
  why = "its Zo jumps from " + number(narrow.line.Zo_ohm) + " to " + number(wide.line.Zo_ohm) +
        " ohm at w/h = " + number(wide.w / substrate.h_mm);
  return std::nullopt;
}

}  // namespace strav
