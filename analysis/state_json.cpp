#include "analysis/state_json.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace strav {
namespace {

/// A real with 9 significant digits, enough to give the float back; null where JSON has no number.
std::string jsonReal(float value) {
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", double{value});
  return buffer;
}

/// A text as a JSON string literal.
std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      // Key texts can hold character 0 and scan codes; every byte outside plain ASCII is
      // written as its own code point so the object stays valid JSON whatever the bytes are.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

/// Writes the fields of one object, a comma before every one but the first.
class ObjectWriter {
 public:
  void real(const char* name, float value) { field(name, jsonReal(value)); }
  void integer(const char* name, std::int16_t value) { field(name, std::to_string(value)); }
  void text(const char* name, const std::string& value) { field(name, jsonString(value)); }
  std::string finish() { return text_ + "}"; }

 private:
  void field(const char* name, const std::string& value) {
    text_ += text_.size() > 1 ? ", \"" : "\"";
    text_ += name;
    text_ += "\": ";
    text_ += value;
  }
  std::string text_ = "{";
};

}  // namespace

std::string stubStateJson(const StubState& s) {
  ObjectWriter w;
  w.real("Er", s.Er);
  w.real("h", s.h);
  w.real("t", s.t);
  w.real("w1", s.w1);
  w.real("w2", s.w2);
  w.integer("n", s.n);
  w.real("l", s.l);
  w.real("f", s.f);
  w.real("C2", s.C2);
  w.real("X2", s.X2);
  w.real("L2", s.L2);
  w.text("terminationKind", terminationKindText(s));
  w.real("enteredC", s.enteredC);
  w.real("enteredL", s.enteredL);
  w.real("enteredX", s.enteredX);
  w.integer("mode", static_cast<std::int16_t>(s.mode));
  w.integer("fringingOn", s.fringingOn ? 1 : 0);
  w.real("tuningStep", s.tuningStep);
  w.text("lastKey", s.lastKey.text());
  w.integer("enteredN", s.enteredN);
  w.real("C1", s.C1);
  w.real("L1", s.L1);
  w.real("X1", s.X1);
  w.real("Zo", s.Zo);
  w.real("eeff", s.eeff);
  w.real("vf", s.vf);
  w.real("dl", s.dl);
  w.real("Cf", s.Cf);
  w.real("lOverLambda", s.lOverLambda);
  w.real("fSaved", s.fSaved);
  w.real("fPrev", s.fPrev);
  w.real("xPrev", s.xPrev);
  w.real("fNext", s.fNext);
  return w.finish();
}

}  // namespace strav
