/*
 * Turns results already computed into the JSON text of the batch commands; the one quantity worked
 * out here is a length from an electrical angle. The result builders open a ResultJson at the
 * precision of the engine or model, write the header and the inputs, add the quantities found, and
 * close it with finish(). ResultJson gathers reasons and the names of non-finite numbers along the
 * way, so "reason" can only be written at the end. sweepJson nests a separate ResultJson for each
 * row, and faultJson, which has no numbers to check, uses the plain JsonObject.
 */
#include "analysis/batch_json.h"

#include <algorithm>
#include <cmath>

#include "analysis/json_writer.h"
#include "base/version.h"

namespace strav {
namespace {

/// One object of the vocabulary: numbers at a precision, and the names of those that were not
/// finite, said in a closing "reason" instead of a number JSON has not.
class ResultJson {
 public:
  explicit ResultJson(Precision precision) : precision_(precision) {}

  void header(const std::string& model) {
    json_.text("version", kStravVersion);
    json_.text("model", model);
  }
  /// A number of the model (at its precision).
  void number(const char* name, double value) { real(name, value, precision_); }
  /// A number computed in double whatever the model.
  void full(const char* name, double value) { real(name, value, Precision::full); }
  // An empty optional gives null with no reason, while a value that is not finite gives null and
  // is named in the "reason".
  void optionalNumber(const char* name, const std::optional<double>& value) {
    if (value)
      number(name, *value);
    else
      json_.add(name, "null");
  }
  void null(const char* name) { json_.add(name, "null"); }
  void integer(const char* name, long long value) { json_.integer(name, value); }
  void boolean(const char* name, bool value) { json_.boolean(name, value); }
  void text(const char* name, const std::string& value) { json_.text(name, value); }
  void texts(const char* name, const std::vector<std::string>& values) {
    json_.add(name, jsonStringList(values));
  }
  void raw(const char* name, const std::string& json) { json_.add(name, json); }
  // Held until finish(), where the reasons given here come before the sentence on non-finite
  // numbers.
  void reason(const std::string& why) { reasons_.push_back(why); }

  // Call it once, after the last member: it adds a sentence to reasons_ and clears neither list,
  // so a second call would repeat that sentence. With the reason "no root" given and X1_ohm and
  // L1_nH recorded, the member reads "no root; X1_ohm, L1_nH are not a finite number here". With
  // both lists empty there is no "reason".
  std::string finish() {
    if (!notFinite_.empty()) {
      std::string names;
      for (const std::string& name : notFinite_) names += (names.empty() ? "" : ", ") + name;
      reasons_.push_back(names + (notFinite_.size() == 1 ? " is" : " are") +
                         " not a finite number here");
    }
    if (!reasons_.empty()) {
      std::string all;
      for (const std::string& r : reasons_) all += (all.empty() ? "" : "; ") + r;
      json_.text("reason", all);
    }
    return json_.finish();
  }

 private:
  // The test is made at the precision to be written: 1e39 is finite as a double but beyond the
  // largest float, about 3.4e38, so it becomes null at single precision and stays a number at
  // full. The key is written either way, so a reader finds it whatever the value.
  void real(const char* name, double value, Precision precision) {
    if (!std::isfinite(value) ||
        (precision == Precision::single && !std::isfinite(static_cast<float>(value)))) {
      notFinite_.emplace_back(name);
      json_.add(name, "null");
      return;
    }
    json_.real(name, value, precision);
  }

  Precision precision_;
  JsonObject json_;
  std::vector<std::string> notFinite_;
  std::vector<std::string> reasons_;
};

const char* terminationName(EndKind kind) {
  switch (kind) {
    case EndKind::capacitance:
      return "C";
    case EndKind::inductance:
      return "L";
    case EndKind::reactance:
      return "X";
    case EndKind::shorted:
      break;
  }
  return "short";
}

// Not for a shorted end, which would get the reactance key from the default; stubMembers leaves
// the value out in that case.
const char* terminationKey(EndKind kind) {
  switch (kind) {
    case EndKind::capacitance:
      return "C2_pF";
    case EndKind::inductance:
      return "L2_nH";
    default:
      return "X2_ohm";
  }
}

// The three loss inputs appear only when the caller says so: the stub objects follow the model,
// while lineJson and synthJson pass true for any model.
void substrateMembers(ResultJson& out, const Substrate& s, bool lossy) {
  out.number("Er", s.Er);
  out.number("h_mm", s.h_mm);
  out.number("t_um", s.t_um);
  if (lossy) {
    out.full("tand", s.tand);
    out.full("rho_ohm_m", s.rho_ohm_m);
    out.full("rough_um", s.rough_um);
  }
}

/// "version", "model" and the stub's inputs.
void stubMembers(ResultJson& out, const StubEngine& engine, const StubSpec& s) {
  out.header(engine.modelName());
  substrateMembers(out, s.substrate, engine.model().lossy());
  out.number("w1_mm", s.w1_mm);
  out.number("w2_mm", s.w2_mm);
  out.integer("n", s.n);
  out.number("l_mm", s.l_mm);
  out.number("f_MHz", s.f_MHz);
  out.text("termination", terminationName(s.end.kind));
  if (s.end.kind != EndKind::shorted) out.number(terminationKey(s.end.kind), s.end.value);
  out.boolean("fringing", s.fringing);
}

/// X1, C1, L1 (and R1 where the model has loss).
void endOneMembers(ResultJson& out, const EndOneView& view, bool lossy) {
  out.number("X1_ohm", view.X1_ohm);
  out.number("C1_pF", view.C1_pF);
  out.number("L1_nH", view.L1_nH);
  if (lossy) out.number("R1_ohm", view.R1_ohm);
}

// Keeps the order of first appearance. With {a} in `all`, adding {b, a, b} gives {a, b}, since a
// word just added is found by the next search.
void addOnce(std::vector<std::string>& all, const std::vector<std::string>& more) {
  for (const std::string& w : more)
    if (std::find(all.begin(), all.end(), w) == all.end()) all.push_back(w);
}

/// A uniform line: the model's own values at its precision, the derived ones in double.
void lineMembers(ResultJson& out, const UniformLine& line) {
  out.number("Zo_ohm", line.Zo_ohm);
  out.number("eeff", line.eeff);
  out.number("vf", line.vf);
  out.full("lambda_g_mm", line.lambda_g_mm);
  out.number("dl_mm", line.dl_mm);
  out.full("alpha_c_dB_m", line.alpha_c_dB_m);
  out.full("alpha_d_dB_m", line.alpha_d_dB_m);
  // The field solver's own estimate of its discretisation error; the closed forms have none.
  if (line.Zo_static_error) out.full("Zo_static_error", *line.Zo_static_error);
  if (line.eeff_static_error) out.full("eeff_static_error", *line.eeff_static_error);
}

}  // namespace

// Drops the first and last characters of the finished object, which must be its braces: {"n": 3}
// would leave "n": 3. A "reason" raised by an input that is not finite stays among the members.
std::string stubInputMembers(const StubEngine& engine) {
  ResultJson out(engine.precision());
  stubMembers(out, engine, engine.stub());
  const std::string object = out.finish();
  return object.substr(1, object.size() - 2);
}

// `resonance` has three states: absent, and no resonance key is written; a result, and its
// quantities follow; a failure, and "fres_MHz" is null with the failure's text in "reason". The
// values at f are written in all three.
std::string calcJson(const StubEngine& engine, const EndOneView& atF,
                     const std::optional<Outcome<SeriesResonanceView>>& resonance) {
  ResultJson out(engine.precision());
  const bool lossy = engine.model().lossy();
  stubMembers(out, engine, engine.stub());
  endOneMembers(out, atF, lossy);
  // The line of the section at end 1, as the screen shows Zo for one section.
  out.number("Zo_ohm", atF.Zo_ohm);
  out.number("eeff", atF.eeff);
  out.number("vf", atF.vf);
  out.number("dl_mm", atF.dl_mm);
  // A copy, so that the resonance's warnings can join those at f without repeating any the two
  // share.
  std::vector<std::string> warnings = atF.warnings;
  if (resonance) {
    if (resonance->ok()) {
      const SeriesResonanceView& r = **resonance;
      out.number("fres_MHz", r.fres_MHz);
      out.optionalNumber("Q", r.Q);
      if (lossy) out.number("R1_fres_ohm", r.R1_at_fres_ohm);
      // The open end's radiation alone, where the model radiates (it is in Q as well).
      if (r.Q_radiation) out.full("Q_radiation", *r.Q_radiation);
      out.optionalNumber("dX1_df_ohm_MHz", r.dX1_df_ohm_per_MHz);
      out.boolean("converged", r.converged);
      out.integer("evaluations", r.evaluations);
      addOnce(warnings, r.warnings);
    } else {
      out.null("fres_MHz");
      out.reason(resonance->reason());
    }
  }
  out.texts("warnings", warnings);
  return out.finish();
}

// Needs only the model's name, not an engine, so a fault can be reported when no engine is at
// hand.
std::string faultJson(const std::string& model, const std::string& reason) {
  JsonObject json;
  json.text("version", kStravVersion);
  json.text("model", model);
  json.text("fault", reason);
  return json.finish();
}

std::string sweepJson(const StubEngine& engine, const Sweep& sweep) {
  ResultJson out(engine.precision());
  stubMembers(out, engine, engine.stub());
  std::string rows = "[";
  for (std::size_t i = 0; i < sweep.rows.size(); ++i) {
    const SweepRow& row = sweep.rows[i];
    // Each row has its own ResultJson, so a number that is not finite is explained in the "reason"
    // of its row and not in that of the whole object.
    ResultJson r(sweep.precision);
    r.number("f_MHz", row.f_MHz);
    if (row.ok()) {
      endOneMembers(r, *row.view, sweep.lossy);
      r.texts("warnings", row.view->warnings);
    } else {
      // The keys of endOneMembers, as nulls, so that a failed row has the same quantities as its
      // neighbours. Keep the two lists in step when adding a quantity.
      r.null("X1_ohm");
      r.null("C1_pF");
      r.null("L1_nH");
      if (sweep.lossy) r.null("R1_ohm");
      r.text("fault", row.failure);
    }
    // The separator goes before the row, so no comma trails the last one: two rows give "[", two
    // indented lines and "]" on a line of its own, and no rows give "[]".
    rows += (i == 0 ? "\n  " : ",\n  ") + r.finish();
  }
  rows += sweep.rows.empty() ? "]" : "\n]";
  out.raw("rows", rows);
  return out.finish();
}

std::string solveJson(const StubEngine& engine, const LengthTarget& target,
                      const LengthSolution& solution) {
  ResultJson out(engine.precision());
  const bool lossy = engine.model().lossy();
  // The stub of the solution, not engine.stub(): the inputs shown must be those at the length
  // found.
  stubMembers(out, engine, solution.stub);
  out.text("goal", goalKey(target.goal));
  // For the resonance goal the target is the frequency held in the solution's stub; for the other
  // goals it is the requested value passed through storedAs at the engine's precision, so it
  // compares with "reached" on equal terms.
  out.number("target", target.goal == LengthGoal::kResonance ? solution.stub.f_MHz
                                                             : storedAs(engine.precision(),
                                                                        target.value));
  out.number("reached", solution.reached);
  endOneMembers(out, solution.atF, lossy);
  std::vector<std::string> warnings = solution.atF.warnings;
  if (solution.resonance) {
    out.optionalNumber("Q", solution.resonance->Q);
    addOnce(warnings, solution.resonance->warnings);
  }
  out.integer("steps", solution.steps);
  out.texts("warnings", warnings);
  return out.finish();
}

std::string lineJson(const UniformLineModel& model, const Substrate& substrate, double w_mm,
                     double f_MHz, const UniformLine& line) {
  ResultJson out(model.precision());
  out.header(model.name());
  substrateMembers(out, substrate, true);
  out.number("f_MHz", f_MHz);
  out.number("w_mm", w_mm);
  lineMembers(out, line);
  out.texts("warnings", line.warnings);
  return out.finish();
}

std::string synthJson(const UniformLineModel& model, const Substrate& substrate, double f_MHz,
                      double Zo_target_ohm, const WidthSynthesis& found,
                      std::optional<double> deg) {
  ResultJson out(model.precision());
  out.header(model.name());
  substrateMembers(out, substrate, true);
  out.number("f_MHz", f_MHz);
  out.number("Zo_target_ohm", Zo_target_ohm);
  out.number("w_mm", found.w_mm);
  if (deg) {
    out.number("deg", *deg);
    // The fraction of a turn times the guided wavelength: 90 degrees with lambda_g_mm at 200 gives
    // 90 / 360 * 200 = 50 mm. Written in double, as lambda_g_mm is.
    out.full("l_mm", *deg / 360.0 * found.line.lambda_g_mm);
  }
  lineMembers(out, found.line);
  out.integer("steps", found.steps);
  out.texts("warnings", found.line.warnings);
  return out.finish();
}

}  // namespace strav
