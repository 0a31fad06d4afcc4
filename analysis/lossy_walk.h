#pragma once
// The stub walked in complex arithmetic: each of the n uniform sections of the linear taper a
// lossy line of its own characteristic impedance and propagation constant, from the termination
// at end 2 to end 1. The load is converted at the frequency walked, so it follows f.

#include <complex>
#include <string>
#include <vector>

#include "analysis/line_models/line_model.h"
#include "analysis/walked_stub_engine.h"
#include "calc/stub_state.h"

namespace strav {


/// The stub as the lossy walk takes it. Units are the program's: mm, um, MHz, pF, nH, ohm.
struct LossyStub {
  LineModelKind model = LineModelKind::hjkj;
  LineSubstrate substrate;
  double w1_mm = 1;
  double w2_mm = 3;
  double l_mm = 10;
  int n = 8;
  bool fringing = false;  ///< the open-end extension dl of end 2 lengthens the first section
  EndKind end = EndKind::shorted;
  double endValue = 0;  ///< pF, nH or ohm by `end`
};

/// The stub that the inputs of `s` describe (its entered termination and fringing), on the line
/// model `model` with the losses of `losses` (its Er, h and t are taken from `s`).
LossyStub lossyStubFromState(const StubState& s, LineModelKind model, const LineSubstrate& losses);

/// An impedance that may be an open circuit (infinite).
struct EndImpedance {
  bool open = false;
  std::complex<double> Z;  ///< ohm, when not open
};

/// The termination at f: -j/(wC), +jwL, jX, a short, or open for 0 pF.
EndImpedance terminationImpedance(const LossyStub& stub, double f_MHz);

/// One uniform section: its line and its length.
struct WalkSection {
  LossyLine line;
  double length_mm = 0;
};

/// The impedance seen at the far end of `sections` (walked in order from the load), each
/// Zin = Zc (ZL + Zc tanh(gamma l)) / (Zc + ZL tanh(gamma l)); open when no section is walked
/// from an open load, or when the result is not finite.
EndImpedance walkSections(EndImpedance load, const std::vector<WalkSection>& sections);

/// The walk at one frequency.
struct LossyWalk {
  EndImpedance Z1;          ///< what end 1 sees
  bool finite = true;       ///< false when the model gave no finite line for some section
  double dl_mm = 0;         ///< the open-end extension at w2 (added only with fringing)
  LineProperties atEnd1;    ///< the section at end 1 (width w1)
  LineProperties atEnd2;    ///< the section at end 2 (width w2)
};

/// The n sections (widths w2, w2 - step, ..., w1 from end 2; each l/n long, the first one dl
/// longer with fringing) at f. The inputs must be physical (see lossyStubErrors). Far outside its
/// range the model can give no finite line: then `finite` is false and Z1 means nothing.
inline constexpr const char* kNoFiniteLine = "the line model gives no finite result for these inputs";
LossyWalk walkLossyStub(const LossyStub& stub, double f_MHz);


/// The inputs the lossy walk cannot take, each a sentence for the user ("--w1 must be above
/// 0 mm"); empty when all are physical. The frequency is the caller's to check.
std::vector<std::string> lossyStubErrors(const LossyStub& stub);

/// The validity warnings of the model for both end widths at f, each once, in order.
std::vector<std::string> lossyStubWarnings(const LossyStub& stub, double f_MHz);

/// True when neither the dielectric nor the conductor loses anything.
bool isLossless(const LineSubstrate& substrate);

}  // namespace strav
