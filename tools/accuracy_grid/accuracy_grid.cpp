// The grid behind docs/accuracy.md (scripts/accuracy_field.py runs it): for each cross-section
// of a grid, the field solver's static Zo and eeff with its estimates, and those of the screen's
// model (h75), Hammerstad-Jensen with its own thickness correction (hjkj) and the line
// calculators' Bahl-Garg combination (hjbg); then, with --stubs, the open quarter-wave stubs'
// resonances on each model. CSV on standard output.
//   accuracy_grid [--stubs | --convergence]

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/line_models/field/cross_section.h"
#include "analysis/line_models/field_statics.h"
#include "analysis/line_models/hammerstad_jensen.h"
#include "analysis/line_models/line_model.h"
#include "analysis/line_models/models.h"
#include "analysis/stub_engine.h"

namespace {

using namespace strav;

const double kEr[] = {2.2, 3.0, 4.5, 6.15, 9.8, 12.9};
const double kWidth[] = {0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20};
const double kThickness[] = {0, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.3};
constexpr double kH = 1.6;  // mm: h75 takes lengths, its singles a real board's

void grid() {
  std::printf("Er,w_over_h,t_over_h,field_Zo,field_eeff,field_Zo_error,field_eeff_error,"
              "h75_Zo,h75_eeff,hjkj_Zo,hjkj_eeff,hjbg_Zo,hjbg_eeff\n");
  for (const double Er : kEr) {
    for (const double T : kThickness) {
      for (const double u : kWidth) {
        const field_line::FieldStatics f = field_line::solveStatics(Er, kH, T * kH * 1e3, u * kH);
        LineSubstrate s;
        s.Er = Er;
        s.h_mm = kH;
        s.t_um = T * kH * 1e3;
        const LineProperties h75 = line_detail::h75Properties(s, u * kH, 1);
        const hj::Static own = hj::line(u, T, Er);
        const hj::Static bg = hj::lineBahlGarg(u, T, Er);
        std::printf("%g,%g,%g,%.9g,%.9g,%.2g,%.2g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g\n", Er, u, T,
                    f.Zo_ohm, f.eeff, f.Zo_error, f.eeff_error, h75.Zo, h75.eeff, own.Zo, own.eeff,
                    bg.Zo, bg.eeff);
      }
    }
  }
}

// Open stubs a quarter wave long near 2.4 GHz on each model, without fringing, lossless: the
// resonance each model gives, against the field model's.
void stubs() {
  std::printf("Er,h_mm,t_um,w_mm,l_mm,model,fres_MHz\n");
  const double cases[][4] = {{4.5, 1.6, 35, 0.2}, {4.5, 1.6, 35, 1},   {4.5, 1.6, 35, 3},
                             {4.5, 1.6, 70, 0.3}, {4.5, 0.2, 35, 0.1}, {3.0, 0.5, 35, 1.2},
                             {9.8, 0.635, 17, 0.6}, {9.8, 0.635, 5, 0.06}, {2.2, 0.787, 35, 2.4},
                             {12.9, 0.1, 3, 0.07}};
  for (const auto& c : cases) {
    StubSpec spec;
    spec.substrate.Er = c[0];
    spec.substrate.h_mm = c[1];
    spec.substrate.t_um = c[2];
    spec.substrate.rho_ohm_m = 0;
    spec.w1_mm = spec.w2_mm = c[3];
    spec.n = 1;
    spec.f_MHz = 2400;
    spec.end = {EndKind::capacitance, 0};
    // A quarter wave at 2.4 GHz on the field model's static eeff.
    const double eeff = field_line::solveStatics(c[0], c[1], c[2], c[3]).eeff;
    spec.l_mm = 299792.458 / 2400 / std::sqrt(eeff) / 4;
    for (const char* name : {"field", "hjkj", "hjbg", "h75"}) {
      const Outcome<SeriesResonanceView> r = findLineModel(name)->engine(spec)->resonance();
      std::printf("%g,%g,%g,%g,%.6g,%s,%.9g\n", c[0], c[1], c[2], c[3], spec.l_mm, name,
                  r ? r->fres_MHz : NAN);
    }
  }
}

// The solver's convergence: Zo and eeff of one solve at panel counts doubling from 6 to 192
// per face, and the default two-solve result with its estimate.
void convergence() {
  std::printf("Er,w_over_h,t_over_h,panels,Zo,eeff\n");
  const double cases[][3] = {{4.5, 0.125, 0.01875}, {50, 20, 0.3}, {50, 0.05, 0.3},
                             {2.2, 20, 0}, {1, 1, 0}};
  for (const auto& c : cases) {
    for (int n = 6; n <= 192; n *= 2) {
      const field::Capacitances cap = field::solveCapacitances({c[0], 1, c[1], c[2]}, n);
      std::printf("%g,%g,%g,%d,%.12g,%.12g\n", c[0], c[1], c[2], n,
                  376.730313461770655 / std::sqrt(cap.C * cap.C0), cap.C / cap.C0);
    }
    const field::FieldSolution s = field::solveCrossSection({c[0], 1, c[1], c[2]});
    std::printf("%g,%g,%g,default,%.12g,%.12g,%.2g,%.2g\n", c[0], c[1], c[2], s.Zo_ohm, s.eeff,
                s.Zo_error, s.eeff_error);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--stubs") == 0) {
    stubs();
  } else if (argc > 1 && std::strcmp(argv[1], "--convergence") == 0) {
    convergence();
  } else {
    grid();
  }
  return 0;
}
