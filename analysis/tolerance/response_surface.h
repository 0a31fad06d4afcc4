#pragma once
// A stand-in for a model too slow to run for every sample (the field-solved line re-solves its
// cross-section for every substrate): the result as a quadratic in the sampled inputs, fitted by
// least squares to samples computed on the model.

#include <cstddef>
#include <optional>
#include <vector>

namespace strav {

class ResponseSurface {
 public:
  /// The terms of a quadratic in `inputs` variables: 1, each u, each product u_j u_k (j <= k).
  static std::size_t termCount(std::size_t inputs) {
    return 1 + inputs + inputs * (inputs + 1) / 2;
  }

  /// The fit to `rows` samples of `count` inputs each (`inputs`, row after row) and their
  /// `results`, each input taken as u = (x - centre) / scale. Nothing when the samples do not
  /// determine every term (fewer rows than terms, an input that does not vary).
  static std::optional<ResponseSurface> fit(const std::vector<double>& inputs, std::size_t count,
                                            const std::vector<double>& results,
                                            const std::vector<double>& centre,
                                            const std::vector<double>& scale);

  /// The surface at one sample's `count` inputs.
  double operator()(const double* x) const;

 private:
  /// The terms at x, into `terms` (termCount of them).
  void termsAt(const double* x, double* terms) const;

  std::vector<double> centre_, scale_, coefficients_;
};

}  // namespace strav
