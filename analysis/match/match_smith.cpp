#include "analysis/match/match_smith.h"

#include <cmath>
#include <complex>
#include <utility>

#include "analysis/svg_writer.h"

namespace strav {
namespace {

constexpr double kWidth = 840;
constexpr double kChartHeight = 760;
constexpr double kCentreX = 420;
constexpr double kCentreY = 380;
constexpr double kRadius = 270;
constexpr double kCaptionLine = 15;
constexpr int kPathPoints = 240;

using Point = std::pair<double, double>;

const char* const kSolutionColours[] = {"#1f4e9c", "#c0392b"};

Point onPage(std::complex<double> gamma) {
  return {kCentreX + kRadius * gamma.real(), kCentreY - kRadius * gamma.imag()};
}

std::complex<double> gammaOf(std::complex<double> Z, double z0) { return (Z - z0) / (Z + z0); }

/// The impedance grid: the rim, circles of constant resistance, arcs of constant reactance.
void grid(SvgWriter& svg) {
  const std::string style = "fill=\"none\" stroke=\"#bbbbbb\"";
  svg.circle(kCentreX, kCentreY, kRadius, "fill=\"none\" stroke=\"black\" stroke-width=\"1.5\"");
  for (const double r : {0.2, 0.5, 1.0, 2.0, 5.0}) {
    svg.circle(kCentreX + kRadius * r / (1 + r), kCentreY, kRadius / (1 + r), style);
    const auto [x, y] = onPage({(r - 1) / (r + 1), 0});
    svg.text(x + 2, y - 4, labelNumber(r), "start", 10);
  }
  for (const double x : {0.2, 0.5, 1.0, 2.0, 5.0}) {
    for (const double sign : {1.0, -1.0}) {
      std::vector<Point> arc;
      for (double r = 0; r < 2e3; r = r == 0 ? 0.01 : r * 1.08)
        arc.push_back(onPage(gammaOf({r, sign * x}, 1)));
      arc.push_back(onPage({1, 0}));
      svg.polyline(arc, "stroke=\"#bbbbbb\"");
      const auto [px, py] = onPage(gammaOf({0, sign * x}, 1) * 1.06);
      svg.text(px, py + 4, (sign > 0 ? "+j" : "-j") + labelNumber(x), "middle", 10);
    }
  }
  svg.line(kCentreX - kRadius, kCentreY, kCentreX + kRadius, kCentreY, "stroke=\"#bbbbbb\"");
}

/// A marker with its label to the right of it.
void marker(SvgWriter& svg, std::complex<double> gamma, const std::string& label,
            std::string_view style) {
  const auto [x, y] = onPage(gamma);
  svg.circle(x, y, 5, style);
  if (!label.empty()) svg.text(x + 9, y + 4, label, "start", 11);
}

}  // namespace

std::string matchSmithSvg(const MatchRequest& request, const MatchResult& result,
                          const std::vector<std::string>& caption) {
  const double height = kChartHeight + kCaptionLine * static_cast<double>(caption.size());
  SvgWriter svg(kWidth, height);
  const double z0 = request.z0_ohm;
  svg.text(kWidth / 2, 30, "Single-stub match at " + labelNumber(request.f_MHz) +
                               " MHz on the Smith chart (impedance, Z0 = " + labelNumber(z0) +
                               " ohm)", "middle", 16);
  grid(svg);

  const UniformLine& line = result.line;
  for (std::size_t k = 0; k < result.solutions.size(); ++k) {
    const MatchSolution& s = result.solutions[k];
    const std::string colour = kSolutionColours[k % 2];
    // Along the line from the load to the stub's place.
    std::vector<Point> path;
    for (int i = 0; i <= kPathPoints; ++i) {
      const double x = s.d_mm * i / kPathPoints;
      path.push_back(onPage(gammaOf(
          throughLine(result.loadOhm, line.Zc_ohm, line.gamma_per_mm, x), z0)));
    }
    svg.polyline(path, "stroke=\"" + colour + "\" stroke-width=\"2\"");
    // The stub's admittance added step by step: the move along the circle of constant
    // conductance (nearly constant with losses) to the matched point.
    const std::complex<double> Yd =
        1.0 / throughLine(result.loadOhm, line.Zc_ohm, line.gamma_per_mm, s.d_mm);
    const Outcome<std::complex<double>> matched =
        builtReflection(request, s.d_mm, s.l_mm, request.f_MHz);
    const std::complex<double> gammaMatched = matched ? *matched : std::complex<double>(0, 0);
    const std::complex<double> Ymatched = (1.0 - gammaMatched) / ((1.0 + gammaMatched) * z0);
    std::vector<Point> move;
    for (int i = 0; i <= kPathPoints; ++i) {
      const double t = static_cast<double>(i) / kPathPoints;
      move.push_back(onPage(gammaOf(1.0 / (Yd + t * (Ymatched - Yd)), z0)));
    }
    svg.polyline(move, "stroke=\"" + colour + "\" stroke-width=\"2\" stroke-dasharray=\"6 4\"");
    const std::complex<double> atStub = gammaOf(1.0 / Yd, z0);
    marker(svg, atStub,
           "stub " + std::to_string(k + 1) + ": d = " + labelNumber(s.d_mm) + " mm, l = " +
               labelNumber(s.l_mm) + " mm",
           "fill=\"" + colour + "\" stroke=\"black\"");
    marker(svg, gammaMatched, "",
           "fill=\"white\" stroke=\"" + colour + "\" stroke-width=\"2\"");
  }
  // The load's label below it: the path and the nearer stub's place leave from beside it.
  const std::string loadLabel = "load " + labelNumber(result.loadOhm.real()) +
                                (result.loadOhm.imag() < 0 ? " - j" : " + j") +
                                labelNumber(std::abs(result.loadOhm.imag())) + " ohm";
  marker(svg, result.loadGamma, "", "fill=\"#2e8b57\" stroke=\"black\"");
  const auto [loadX, loadY] = onPage(result.loadGamma);
  svg.text(loadX, loadY + 20, loadLabel, "middle", 11);
  // Left of the centre and above the axis: clear of the grid's labels on the axis.
  if (!result.solutions.empty()) svg.text(kCentreX - 9, kCentreY - 9, "matched", "end", 11);

  const double legendY = kCentreY + kRadius + 40;
  svg.text(kCentreX, legendY,
           "solid: the line from the load to the stub; dashed: the stub's admittance added; "
           "filled: the stub's place; ring: matched",
           "middle", 11);
  svg.text(kCentreX, legendY + 16, result.message, "middle", 11);
  for (std::size_t i = 0; i < caption.size(); ++i)
    svg.text(20, kChartHeight + kCaptionLine * static_cast<double>(i), caption[i], "start", 11);
  return svg.finish();
}

}  // namespace strav
