#pragma once
// The small symmetric positive definite solves of the study's least-squares fits (a few dozen
// unknowns at most), written out so that every build adds in the same order and gets the same
// bits.

#include <cstddef>
#include <optional>
#include <vector>

namespace strav {

/// x with A x = b for a symmetric positive definite A (m x m, row after row), by Cholesky's
/// factorisation A = L L^T; nothing when A is not positive definite (a fit whose terms do not
/// vary independently among the samples).
std::optional<std::vector<double>> choleskySolve(std::vector<double> A, std::vector<double> b,
                                                 std::size_t m);

}  // namespace strav
