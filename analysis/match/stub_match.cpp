#include "analysis/match/stub_match.h"

#include <cmath>
#include <memory>
#include <numbers>

#include <Eigen/Dense>
#include <unsupported/Eigen/NonLinearOptimization>

#include "analysis/json_writer.h"
#include "analysis/walked_stub_engine.h"

namespace strav {
namespace {

/// 20 log10 |x|, at least -400 dB (an exact zero of a model that rounds to singles).
double decibels(double magnitude) { return std::max(kFloor_dB, 20 * std::log10(magnitude)); }

std::complex<double> reflection(std::complex<double> Z, double z0) { return (Z - z0) / (Z + z0); }

/// The built network at one frequency: the strip's line there and the stub from the engine.
class BuiltMatch {
 public:
  BuiltMatch(const MatchRequest& request, double d_mm, double l_mm)
      : request_(request), d_mm_(d_mm) {
    StubSpec spec;
    spec.substrate = request.substrate;
    spec.w1_mm = spec.w2_mm = request.w_mm;
    spec.l_mm = l_mm;
    spec.n = 1;
    spec.f_MHz = request.f_MHz;
    spec.fringing = request.end == StubEnd::open;
    spec.end = request.end == StubEnd::open ? EndTermination{EndKind::capacitance, 0}
                                            : EndTermination{EndKind::shorted, 0};
    stub_ = request.model->engine(spec);
  }

  Outcome<std::complex<double>> reflectionAt(double f_MHz) const {
    const Outcome<UniformLine> line =
        request_.model->lineOnly(request_.substrate, request_.w_mm, f_MHz);
    if (!line) return Failure{line.reason()};
    const Outcome<EndOneView> stub = stub_->at(f_MHz);
    if (!stub) return Failure{stub.reason()};
    const std::complex<double> Zd =
        throughLine(request_.load(f_MHz), line->Zc_ohm, line->gamma_per_mm, d_mm_);
    const std::complex<double> Z = 1.0 / (1.0 / Zd + 1.0 / stub->Z1_ohm);
    const std::complex<double> gamma = reflection(Z, request_.z0_ohm);
    if (!std::isfinite(gamma.real()) || !std::isfinite(gamma.imag()))
      return Failure{"the built match gives no finite reflection at " + realText(f_MHz) + " MHz"};
    return gamma;
  }

 private:
  const MatchRequest& request_;
  double d_mm_;
  std::unique_ptr<StubEngine> stub_;
};

/// The match's equations at f: z0 (Y_line(d) + Y_stub(l)) - 1 = 0 as real and imaginary part,
/// the unknowns d and l in wavelengths of the line.
struct MatchEquations {
  std::complex<double> ZL;
  UniformLine line;
  double z0 = 50;
  StubEnd end = StubEnd::open;
  double Gend = 0;  ///< the open end's radiation conductance (S), as the stub engine has it
  mutable int evaluations = 0;

  std::complex<double> residual(double d_mm, double l_mm) const {
    const std::complex<double> Zc = line.Zc_ohm;
    const std::complex<double> g = line.gamma_per_mm;
    const std::complex<double> Yline = 1.0 / throughLine(ZL, Zc, g, d_mm);
    const std::complex<double> t = std::tanh(g * (l_mm + line.dl_mm));
    const std::complex<double> Ystub =
        end == StubEnd::open ? (Gend * Zc + t) / (Zc * (1.0 + Gend * Zc * t))
                             : 1.0 / (Zc * std::tanh(g * l_mm));
    return z0 * (Yline + Ystub) - 1.0;
  }

  int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& f) const {
    ++evaluations;
    const std::complex<double> r = residual(x[0] * line.lambda_g_mm, x[1] * line.lambda_g_mm);
    f[0] = r.real();
    f[1] = r.imag();
    return std::isfinite(r.real()) && std::isfinite(r.imag()) ? 0 : -1;
  }
};

/// The solve from a start; d and l in mm, or nullopt when it does not converge.
std::optional<StubPlacement> solveFrom(MatchEquations& equations, StubPlacement start) {
  const double lambda = equations.line.lambda_g_mm;
  Eigen::VectorXd x(2);
  x << start.d_mm / lambda, start.l_mm / lambda;
  Eigen::HybridNonLinearSolver<MatchEquations> solver(equations);
  solver.parameters.xtol = 1e-15;
  solver.parameters.maxfev = 400;
  solver.solveNumericalDiff(x);
  Eigen::VectorXd f(2);
  if (equations(x, f) != 0 || !(f.norm() < 1e-9)) return std::nullopt;
  return StubPlacement{x[0] * lambda, x[1] * lambda};
}

/// The band around f where |S11| stays below `level_dB`, from the scan's magnitudes, its edges
/// refined by bisection between the two scan points around each.
MatchBand bandAround(const BuiltMatch& built, const std::vector<double>& grid,
                     const std::vector<double>& dB, std::size_t centre, double level_dB) {
  MatchBand band{grid[centre], grid[centre], false};
  if (!(dB[centre] < level_dB)) return band;
  const auto below = [&](double f) {
    const Outcome<std::complex<double>> gamma = built.reflectionAt(f);
    return gamma && decibels(std::abs(*gamma)) < level_dB;
  };
  const auto edge = [&](double inside, double outside) {
    for (int k = 0; k < 50; ++k) {
      const double middle = 0.5 * (inside + outside);
      (below(middle) ? inside : outside) = middle;
    }
    return 0.5 * (inside + outside);
  };
  std::size_t i = centre;
  while (i > 0 && dB[i - 1] < level_dB) --i;
  if (i == 0) {
    band.low_MHz = grid.front();
    band.cutByScan = true;
  } else {
    band.low_MHz = edge(grid[i], grid[i - 1]);
  }
  std::size_t j = centre;
  while (j + 1 < grid.size() && dB[j + 1] < level_dB) ++j;
  if (j + 1 == grid.size()) {
    band.high_MHz = grid.back();
    band.cutByScan = true;
  } else {
    band.high_MHz = edge(grid[j], grid[j + 1]);
  }
  return band;
}

/// The scan's frequencies, f among them.
std::vector<double> scanGrid(const MatchRequest& request, std::size_t& centre) {
  std::vector<double> grid;
  const int n = std::max(request.scanPoints, 3);
  for (int k = 0; k < n; ++k) {
    grid.push_back(request.scanLow_MHz +
                   (request.scanHigh_MHz - request.scanLow_MHz) * k / (n - 1));
  }
  const auto at = std::lower_bound(grid.begin(), grid.end(), request.f_MHz);
  if (at == grid.end() || *at != request.f_MHz) grid.insert(at, request.f_MHz);
  centre = static_cast<std::size_t>(
      std::lower_bound(grid.begin(), grid.end(), request.f_MHz) - grid.begin());
  return grid;
}

/// The walked checks of one solution.
Outcome<MatchSolution> verified(const MatchRequest& request, StubPlacement placement,
                                StubPlacement start, int evaluations) {
  MatchSolution solution;
  solution.d_mm = placement.d_mm;
  solution.l_mm = placement.l_mm;
  solution.lossless = start;
  solution.evaluations = evaluations;
  const BuiltMatch built(request, placement.d_mm, placement.l_mm);
  std::size_t centre = 0;
  const std::vector<double> grid = scanGrid(request, centre);
  std::vector<double> dB;
  for (const double f : grid) {
    const Outcome<std::complex<double>> gamma = built.reflectionAt(f);
    dB.push_back(gamma ? decibels(std::abs(*gamma)) : 0.0);
  }
  const Outcome<std::complex<double>> atF = built.reflectionAt(request.f_MHz);
  if (!atF) return Failure{atF.reason()};
  solution.S11_dB = decibels(std::abs(*atF));
  dB[centre] = solution.S11_dB;
  solution.band10 = bandAround(built, grid, dB, centre, -10);
  solution.band20 = bandAround(built, grid, dB, centre, -20);
  return solution;
}

bool sameSolution(const MatchSolution& a, const StubPlacement& b, double lambda) {
  return std::abs(a.d_mm - b.d_mm) < 1e-7 * lambda && std::abs(a.l_mm - b.l_mm) < 1e-7 * lambda;
}

}  // namespace

std::complex<double> throughLine(std::complex<double> load, std::complex<double> Zc,
                                 std::complex<double> gamma, double length_mm) {
  const std::complex<double> t = std::tanh(gamma * length_mm);
  return Zc * (load + Zc * t) / (Zc + load * t);
}

Outcome<std::complex<double>> builtReflection(const MatchRequest& request, double d_mm,
                                              double l_mm, double f_MHz) {
  return BuiltMatch(request, d_mm, l_mm).reflectionAt(f_MHz);
}

Outcome<MatchResult> matchSingleStub(const MatchRequest& request) {
  MatchResult result;
  const Outcome<UniformLine> line = request.model->line(request.substrate, request.w_mm,
                                                        request.f_MHz);
  if (!line) return Failure{line.reason()};
  result.line = *line;
  result.loadOhm = request.load(request.f_MHz);
  result.loadGamma = reflection(result.loadOhm, request.z0_ohm);
  const double rho = std::abs(result.loadGamma);
  if (!std::isfinite(rho)) return Failure{"the load gives no finite reflection at f"};
  if (rho >= 1 - 1e-9) {
    result.kind = MatchCase::unmatchable;
    result.message = "the load reflects everything (|Gamma| = " + realText(rho) +
                     " at f, its resistance " + realText(result.loadOhm.real()) +
                     " ohm): no lossless stub matches it";
    return result;
  }
  if (20 * std::log10(rho) < kMatchedBelow_dB) {
    result.kind = MatchCase::alreadyMatched;
    result.message = "the load is already matched: |S11| = " + realText(decibels(rho)) +
                     " dB at f, below " + realText(kMatchedBelow_dB) + " dB";
    return result;
  }

  const double lambda = line->lambda_g_mm;
  const LosslessLine lossless{line->Zo_ohm, line->gamma_per_mm.imag(), line->dl_mm};
  const std::vector<StubPlacement> starts =
      losslessPlacements(result.loadOhm, request.z0_ohm, lossless, request.end);
  MatchEquations equations{result.loadOhm, *line, request.z0_ohm, request.end};
  if (request.end == StubEnd::open)
    equations.Gend =
        openEndRadiationConductance(*request.model, request.substrate, *line, request.f_MHz);
  for (const StubPlacement& start : starts) {
    equations.evaluations = 0;
    std::optional<StubPlacement> found = solveFrom(equations, start);
    // A solve that leaves the first half wave starts again half a wavelength on.
    if (found && (found->d_mm < 0 || found->l_mm <= 0)) {
      const StubPlacement shifted{start.d_mm + (found->d_mm < 0 ? lambda / 2 : 0),
                                  start.l_mm + (found->l_mm <= 0 ? lambda / 2 : 0)};
      found = solveFrom(equations, shifted);
      if (found && (found->d_mm < 0 || found->l_mm <= 0)) found.reset();
    }
    if (!found) {
      result.notes.push_back("the solve from the lossless start d = " + realText(start.d_mm) +
                             " mm, l = " + realText(start.l_mm) + " mm did not converge");
      continue;
    }
    bool seen = false;
    for (const MatchSolution& s : result.solutions) seen = seen || sameSolution(s, *found, lambda);
    if (seen) continue;
    const Outcome<MatchSolution> solution = verified(request, *found, start, equations.evaluations);
    if (!solution) return Failure{solution.reason()};
    if (!(solution->S11_dB < kMatchedBelow_dB)) {
      result.notes.push_back("the solution d = " + realText(found->d_mm) + " mm, l = " +
                             realText(found->l_mm) + " mm walks to " +
                             realText(solution->S11_dB) + " dB at f, not below " +
                             realText(kMatchedBelow_dB) + " dB: left out");
      continue;
    }
    result.solutions.push_back(*solution);
  }
  if (result.solutions.empty()) {
    result.kind = MatchCase::noSolution;
    result.message = starts.empty()
                         ? "no solution: along this line (Zo " + realText(line->Zo_ohm) +
                               " ohm) the load's conductance never reaches 1/z0 = 1/" +
                               realText(request.z0_ohm) + " ohm"
                         : "no solution: the solve on the model's lines did not converge";
    return result;
  }
  result.message = result.solutions.size() == 1
                       ? "one solution: the load's circle only touches the conductance circle of "
                         "1/z0 along this line"
                       : "two solutions";
  return result;
}

}  // namespace strav
