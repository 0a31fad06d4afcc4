#pragma once
// Sweep rows made by hand, for the tests of what is written of a sweep.

#include <complex>
#include <string>
#include <vector>

#include "analysis/sweep.h"

namespace strav::test {

/// A lossless row: end 1 sees jX1.
inline SweepRow row(double f, double X1, double C1 = 0, double L1 = 0) {
  SweepRow r;
  r.f_MHz = f;
  EndOneView view;
  view.f_MHz = f;
  view.X1_ohm = X1;
  view.C1_pF = C1;
  view.L1_nH = L1;
  view.Z1_ohm = {0, X1};
  r.view = view;
  return r;
}

/// A lossy row: end 1 sees Z.
inline SweepRow lossyRow(double f, std::complex<double> Z) {
  SweepRow r = row(f, Z.imag());
  r.view->Z1_ohm = Z;
  r.view->R1_ohm = Z.real();
  r.view->lossless = false;
  return r;
}

/// A row without a result.
inline SweepRow failedRow(double f, const std::string& why) {
  SweepRow r;
  r.f_MHz = f;
  r.failure = why;
  return r;
}

inline Sweep sweepOf(std::vector<SweepRow> rows, Precision precision = Precision::single) {
  Sweep s;
  s.precision = precision;
  for (const SweepRow& r : rows) s.lossy = s.lossy || (r.ok() && !r.view->lossless);
  s.rows = std::move(rows);
  return s;
}

}  // namespace strav::test
