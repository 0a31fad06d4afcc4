/*
 * Connects the names a user types for a stub's inputs with the slots of StubSpec they move. A name
 * is looked up once to get its slot, and from then on the slot selects the model range, reads the
 * nominal value and writes the sampled one. Units stay tied to the name, because several
 * termination names share one slot.
 */
#include "analysis/tolerance/tolerance_inputs.h"

namespace strav {
namespace {

struct NamedInput {
  std::string_view name;
  ToleranceInput input;
  std::string_view unit;
};

// C, L and X map to the same slot and differ only in unit, so a slot cannot be turned back into
// its name or unit.
constexpr NamedInput kNames[] = {
    {"Er", ToleranceInput::Er, ""},           {"h", ToleranceInput::h, "mm"},
    {"t", ToleranceInput::t, "um"},           {"w1", ToleranceInput::w1, "mm"},
    {"w2", ToleranceInput::w2, "mm"},         {"l", ToleranceInput::l, "mm"},
    {"f", ToleranceInput::f, "MHz"},          {"C", ToleranceInput::termination, "pF"},
    {"L", ToleranceInput::termination, "nH"}, {"X", ToleranceInput::termination, "ohm"},
};

}  // namespace

// The match is exact and case matters: "l" finds the slot l, while "L" finds the termination.
std::optional<ToleranceInput> toleranceInputNamed(std::string_view name) {
  for (const NamedInput& named : kNames)
    if (named.name == name) return named.input;
  return std::nullopt;
}

// An empty result is ambiguous: Er has no unit, and an unknown name gives the same.
std::string toleranceUnit(std::string_view name) {
  for (const NamedInput& named : kNames)
    if (named.name == name) return std::string(named.unit);
  return "";
}

// Both widths share one range. The termination gives null, so test the result before building a
// string from it.
const char* rangeName(ToleranceInput input) {
  switch (input) {
    case ToleranceInput::Er:
      return "Er";
    case ToleranceInput::h:
      return "h_mm";
    case ToleranceInput::t:
      return "t_um";
    case ToleranceInput::w1:
    case ToleranceInput::w2:
      return "w_mm";
    case ToleranceInput::l:
      return "l_mm";
    case ToleranceInput::f:
      return "f_MHz";
    case ToleranceInput::termination:
      return nullptr;
  }
  return nullptr;
}

// Reads the double fields, never the singles. The termination's value comes back in the unit of
// whatever kind the stub's end has; the kind is not checked here.
double inputValue(const StubSpec& stub, ToleranceInput input) {
  switch (input) {
    case ToleranceInput::Er:
      return stub.substrate.Er;
    case ToleranceInput::h:
      return stub.substrate.h_mm;
    case ToleranceInput::t:
      return stub.substrate.t_um;
    case ToleranceInput::w1:
      return stub.w1_mm;
    case ToleranceInput::w2:
      return stub.w2_mm;
    case ToleranceInput::l:
      return stub.l_mm;
    case ToleranceInput::f:
      return stub.f_MHz;
    case ToleranceInput::termination:
      return stub.end.value;
  }
  return 0;
}

// Writes a value to both places a stub may hold it: the optional singles and the double fields. A
// new slot needs a case in both switches, or a stub with singles would carry two different values
// for one input. The termination's kind stays as it is; only its value changes.
void setInputValue(StubSpec& stub, ToleranceInput input, double value) {
  // The singles typed for the screen's model follow the sampled value, rounded once.
  if (stub.singles) {
    StubSingles& singles = *stub.singles;
    const float single = static_cast<float>(value);
    switch (input) {
      case ToleranceInput::Er:
        singles.Er = single;
        break;
      case ToleranceInput::h:
        singles.h_mm = single;
        break;
      case ToleranceInput::t:
        singles.t_um = single;
        break;
      case ToleranceInput::w1:
        singles.w1_mm = single;
        break;
      case ToleranceInput::w2:
        singles.w2_mm = single;
        // Mirrors the rule for the doubles below: with one section, w1 must follow w2 here as
        // well.
        if (stub.n == 1) singles.w1_mm = single;
        break;
      case ToleranceInput::l:
        singles.l_mm = single;
        break;
      case ToleranceInput::f:
        singles.f_MHz = single;
        break;
      case ToleranceInput::termination:
        singles.endValue = single;
        break;
    }
  }
  switch (input) {
    case ToleranceInput::Er:
      stub.substrate.Er = value;
      return;
    case ToleranceInput::h:
      stub.substrate.h_mm = value;
      return;
    case ToleranceInput::t:
      stub.substrate.t_um = value;
      return;
    case ToleranceInput::w1:
      stub.w1_mm = value;
      return;
    case ToleranceInput::w2:
      stub.w2_mm = value;
      if (stub.n == 1) stub.w1_mm = value;  // the one width of one section, w1 alike
      return;
    case ToleranceInput::l:
      stub.l_mm = value;
      return;
    case ToleranceInput::f:
      stub.f_MHz = value;
      return;
    case ToleranceInput::termination:
      stub.end.value = value;
      return;
  }
}

}  // namespace strav
