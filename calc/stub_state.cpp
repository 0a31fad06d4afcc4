#include "calc/stub_state.h"

namespace strav {

const char* terminationKindLetter(TerminationKind kind) {
  switch (kind) {
    case TerminationKind::kC:
      return "c";
    case TerminationKind::kL:
      return "l";
    case TerminationKind::kX:
      return "x";
    case TerminationKind::kNone:
      break;
  }
  return "";
}

TerminationKind terminationKindFromText(const std::string& text) {
  if (text == "c") return TerminationKind::kC;
  if (text == "l") return TerminationKind::kL;
  if (text == "x") return TerminationKind::kX;
  return TerminationKind::kNone;
}

std::string terminationKindText(const StubInputs& inputs) {
  if (inputs.terminationKind == TerminationKind::kNone) return inputs.terminationKindRead;
  return terminationKindLetter(inputs.terminationKind);
}

void setTerminationKindText(StubInputs& inputs, const std::string& text) {
  inputs.terminationKind = terminationKindFromText(text);
  inputs.terminationKindRead = inputs.terminationKind == TerminationKind::kNone ? text : "";
}

}  // namespace strav
