#include "analysis/line_models/field_statics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <tuple>

#include "analysis/line_models/field/cross_section.h"

namespace strav::field_line {
namespace {

using field::CrossSection;
using field::FieldSolution;

// The recession of the surfaces for Wheeler's derivative (a central difference), as a fraction
// of the smallest of t, w and h: the difference is then exact to about 1e-8, and the two solves,
// alike panel for panel, share their discretisation error.
constexpr double kRecession = 1e-3;

// 1/(C0/eps0) of the strip in vacuum over the ground, each surface receded by d (mm): the
// ground down, the strip's faces in.
double inverseAirCapacitance(double h_mm, double t_mm, double w_mm, double d) {
  const double h = h_mm + 2 * d, t = t_mm - 2 * d, w = w_mm - 2 * d;
  const int fine = field::kDefaultPanelsPerFace;
  const double C0f = field::solveAirCapacitance(h, w, t, fine, w_mm / h_mm);
  const double C0c = field::solveAirCapacitance(h, w, t, fine / 2, w_mm / h_mm);
  return 1.0 / (C0f + (C0f - C0c) / (field::kHalvingRatio - 1));  // as the solver extrapolates
}

}  // namespace

FieldStatics solveStatics(double Er, double h_mm, double t_um, double w_mm) {
  const double t_mm = t_um * 1e-3;
  const FieldSolution s = field::solveCrossSection(CrossSection{Er, h_mm, w_mm, t_mm});
  FieldStatics out;
  out.Zo_ohm = s.Zo_ohm;
  out.eeff = s.eeff;
  out.Z01_ohm = s.Z01_ohm;
  out.Zo_error = s.Zo_error;
  out.eeff_error = s.eeff_error;
  if (t_mm > 0) {
    const double d = kRecession * std::min({t_mm, w_mm, h_mm});
    out.dLdn_per_mm = (inverseAirCapacitance(h_mm, t_mm, w_mm, d) -
                       inverseAirCapacitance(h_mm, t_mm, w_mm, -d)) /
                      (2 * d);
  }
  return out;
}

namespace {

// Chebyshev interpolants on x = ln(w/h) over the table's widths (nodes of the first kind).
class WidthTable {
 public:
  WidthTable(double Er, double h_mm, double t_um) : h_mm_(h_mm), thick_(t_um > 0) {
    for (int k = 0; k < kTableNodes; ++k) {
      const double node = std::cos(std::numbers::pi * (k + 0.5) / kTableNodes);
      const FieldStatics s = solveStatics(Er, h_mm, t_um, h_mm * std::exp(xOf(node)));
      values_[0][k] = std::log(s.Zo_ohm);
      values_[1][k] = std::log(s.eeff);
      values_[2][k] = std::log(s.Z01_ohm);
      values_[3][k] = s.Zo_error;
      values_[4][k] = s.eeff_error;
      values_[5][k] = thick_ ? std::log(s.dLdn_per_mm * h_mm) : 0.0;
    }
    for (auto& v : values_) v = coefficients(v);
  }

  FieldStatics at(double w_mm) const {
    const double x = std::log(w_mm / h_mm_);
    const double z = 2 * (x - kLow) / (kHigh - kLow) - 1;
    FieldStatics s;
    s.Zo_ohm = std::exp(evaluate(values_[0], z));
    s.eeff = std::exp(evaluate(values_[1], z));
    s.Z01_ohm = std::exp(evaluate(values_[2], z));
    s.Zo_error = evaluate(values_[3], z);
    s.eeff_error = evaluate(values_[4], z);
    s.dLdn_per_mm = thick_ ? std::exp(evaluate(values_[5], z)) / h_mm_ : 0.0;
    return s;
  }

 private:
  using Series = std::array<double, kTableNodes>;
  static constexpr double kLow = -2.995732273553991;  // ln 0.05
  static constexpr double kHigh = 2.995732273553991;  // ln 20

  static double xOf(double node) { return kLow + (kHigh - kLow) * (node + 1) / 2; }

  static Series coefficients(const Series& f) {
    Series c{};
    for (int j = 0; j < kTableNodes; ++j) {
      double sum = 0;
      for (int k = 0; k < kTableNodes; ++k)
        sum += f[k] * std::cos(std::numbers::pi * j * (k + 0.5) / kTableNodes);
      c[j] = 2.0 * sum / kTableNodes;
    }
    c[0] /= 2;
    return c;
  }

  // Clenshaw's recurrence.
  static double evaluate(const Series& c, double z) {
    double b0 = 0, b1 = 0;
    for (int j = kTableNodes - 1; j >= 1; --j) {
      const double b2 = b1;
      b1 = b0;
      b0 = 2 * z * b1 - b2 + c[j];
    }
    return z * b0 - b1 + c[0];
  }

  double h_mm_;
  bool thick_;
  std::array<Series, 6> values_{};
};

// The tables by substrate; a tolerance analysis may try many substrates, so the oldest go.
constexpr std::size_t kTablesKept = 32;

std::shared_ptr<const WidthTable> tableOf(double Er, double h_mm, double t_um) {
  static std::mutex mutex;
  static std::map<std::tuple<double, double, double>, std::shared_ptr<const WidthTable>> tables;
  static std::map<std::tuple<double, double, double>, long> lastUse;
  static long clock = 0;
  const auto key = std::make_tuple(Er, h_mm, t_um);
  std::lock_guard<std::mutex> lock(mutex);
  auto found = tables.find(key);
  if (found == tables.end()) {
    if (tables.size() >= kTablesKept) {
      auto oldest = lastUse.begin();
      for (auto it = lastUse.begin(); it != lastUse.end(); ++it)
        if (it->second < oldest->second) oldest = it;
      tables.erase(oldest->first);
      lastUse.erase(oldest);
    }
    found = tables.emplace(key, std::make_shared<const WidthTable>(Er, h_mm, t_um)).first;
  }
  lastUse[key] = ++clock;
  return found->second;
}

}  // namespace

FieldStatics fieldStatics(double Er, double h_mm, double t_um, double w_mm) {
  const double u = w_mm / h_mm;
  if (!(u >= kTableLowRatio && u <= kTableHighRatio)) return solveStatics(Er, h_mm, t_um, w_mm);
  return tableOf(Er, h_mm, t_um)->at(w_mm);
}

}  // namespace strav::field_line
