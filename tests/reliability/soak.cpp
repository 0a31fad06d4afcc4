#include "soak.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "base/fault.h"
#include "calc/stub_state.h"
#include "control/settings_file.h"

namespace strav::soak {
namespace {

/// The section count typed last; no other part of the script types it.
constexpr const char* kEndMark = "-7";

/// Builds the script key by key.
class ScriptWriter {
 public:
  explicit ScriptWriter(std::uint32_t seed) : random_(seed) {}

  std::size_t keys() const { return keys_; }
  const std::string& text() const { return text_; }

  void key(std::string_view token) {
    text_ += token;
    ++keys_;
  }
  void typed(std::string_view characters) {
    for (const char c : characters) key(c == '<' ? "<lt>" : std::string_view(&c, 1));
  }

  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T, std::size_t N>
  const T& pick(const T (&choices)[N]) {
    return choices[below(static_cast<int>(N))];
  }

  std::string digits(int most) {
    std::string out;
    for (int i = below(most) + 1; i > 0; --i) out += static_cast<char>('0' + below(10));
    return out;
  }

 private:
  std::mt19937 random_;
  std::string text_;
  std::size_t keys_ = 0;
};

/// A real as a user might type it, valid or not.
std::string realText(ScriptWriter& w) {
  static const char* const kExtremes[] = {"1e38",  "3.4e38",  "3.5e38", "1e39",   "-1e38",
                                          "1e-38", "1.4e-45", "1e-46",  "-1e-40", "0",
                                          "-0",    "",        "   ",    ".5",     "-.25"};
  static const char* const kMalformed[] = {"abc", "1.2.3", "--5", "1e5e", "+", "1 2", "e5", "."};
  const int kind = w.below(100);
  if (kind < 10) return w.pick(kExtremes);
  if (kind < 15) return w.pick(kMalformed);
  std::string text;
  if (w.chance(20)) text += w.chance(50) ? "-" : "+";
  text += w.digits(4);
  if (w.chance(60)) text += "." + w.digits(3);
  if (kind < 30) {
    text += w.pick({"e", "E", "d", "D"});
    if (w.chance(50)) text += w.chance(50) ? "-" : "+";
    text += std::to_string(w.below(12));
  }
  if (w.chance(10)) text = " " + text + " ";
  return text;
}

/// A section count: mostly small, now and then out of the edit's range or of the 16-bit one.
std::string countText(ScriptWriter& w) {
  static const char* const kOdd[] = {"0", "-3", "2.5", "40000", "-32768", "", "x", "200"};
  if (w.chance(15)) return w.pick(kOdd);
  return std::to_string(w.below(64) + 1);
}

/// Editing keys dropped into a typed line.
void editingNoise(ScriptWriter& w) {
  static const char* const kEditing[] = {"<Left>", "<Right>", "<Home>",   "<End>",     "<Bksp>",
                                         "<Del>",  "<Ins>",   "<C-Left>", "<C-Right>", "<C-End>",
                                         "<Tab>",  "<Up>",    "<F3>",     "<PgDn>"};
  for (int i = w.below(4); i > 0; --i) w.key(w.pick(kEditing));
}

/// One answer to a prompt: the text with editing keys among it, or erased and typed again.
void answer(ScriptWriter& w, const std::string& text) {
  if (w.chance(20)) {
    w.typed(realText(w));
    editingNoise(w);
    w.key(w.chance(50) ? "<Esc>" : "<C-End>");
    if (w.chance(50)) w.key("<Home>");
  }
  const std::size_t cut = text.empty() ? 0 : static_cast<std::size_t>(w.below(int(text.size())));
  w.typed(text.substr(0, cut));
  if (w.chance(30)) editingNoise(w);
  w.key("<End>");
  w.typed(text.substr(cut));
  w.key("<Enter>");
  // Often a plain number follows: a line that was refused is then answered, so the prompt lets go;
  // after an accepted one these keys do nothing but a recompute.
  if (w.chance(60)) {
    w.key("<Esc>");
    w.typed("." + std::string(1, "034567890"[w.below(9)]));
    w.key("<Enter>");
  }
}

void fieldEdit(ScriptWriter& w) {
  static const char* const kFields[] = {"e", "E", "h", "t", "1", "2", "l", "n", "f"};
  const std::string field = w.pick(kFields);
  w.key(field);
  answer(w, field == "n" ? countText(w) : realText(w));
}

void terminationChoice(ScriptWriter& w) {
  w.key("o");
  // Keys the wait passes over.
  static const char* const kIgnored[] = {"C", "L", "X", "<F7>", "<Esc>", "A", "q", "<Up>"};
  for (int i = w.below(3); i > 0; --i) w.key(w.pick(kIgnored));
  const int choice = w.below(4);
  if (choice == 3) {
    w.key(" ");
    return;
  }
  w.key(std::string_view("clx").substr(choice, 1));
  answer(w, realText(w));
}

void helpPages(ScriptWriter& w) {
  w.key(w.chance(50) ? "<F1>" : ";");
  for (int i = w.below(6); i > 0; --i) w.key(w.pick({"<PgDn>", " ", "x", "<Enter>"}));
  w.key("<Esc>");
}

void command(ScriptWriter& w) {
  static const char* const kCommands[] = {"<Tab>", "<Enter>", "<Right>", "<Left>", "<Up>", "<Down>",
                                          "<Del>", "c",       "M",       "K",      "H",    "P",
                                          "S",     "<F2>",    "<lt>",    "<C-i>",  "<C-m>"};
  w.key(w.pick(kCommands));
}

void blankScreen(ScriptWriter& w) {
  w.key(w.chance(50) ? "<C-u>" : "<A-y>");
  w.key(w.pick({"x", "<Enter>", " ", "<Right>"}));
}

/// A key that is no command: letters and signs (never "A", the exit), or extended keys.
void strayKey(ScriptWriter& w) {
  static const char kCharacters[] =
      "bdgijkmpqrsuvwxyzBDFGIJLNOQRTUVWXYZ034567890+-.,:!?#*/()[]{}'\"";
  if (w.chance(70)) {
    w.typed(std::string(1, kCharacters[w.below(sizeof kCharacters - 1)]));
  } else {
    w.key(w.pick({"<Home>", "<End>", "<PgUp>", "<PgDn>", "<Ins>", "<C-Left>", "<C-Right>",
                  "<C-End>", "<F3>", "<F9>", "<F12>", "<A-q>", "<Esc>", "<Bksp>"}));
  }
}

// --- The state as --state writes it: one flat JSON object of numbers and strings.

using JsonFields = std::map<std::string, std::string>;

std::string readJsonString(const std::string& json, std::size_t& at) {
  std::string out;
  for (++at; at < json.size() && json[at] != '"'; ++at) {
    if (json[at] != '\\') {
      out += json[at];
      continue;
    }
    const char escaped = json[++at];
    if (escaped == 'u') {
      out += static_cast<char>(std::strtol(json.substr(at + 1, 4).c_str(), nullptr, 16));
      at += 4;
    } else {
      out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
    }
  }
  ++at;
  return out;
}

JsonFields readJsonObject(const std::string& json) {
  JsonFields fields;
  std::size_t at = json.find('{');
  while (at != std::string::npos && at < json.size()) {
    at = json.find('"', at);
    if (at == std::string::npos) break;
    const std::string name = readJsonString(json, at);
    at = json.find(':', at) + 1;
    while (json[at] == ' ') ++at;
    if (json[at] == '"') {
      fields[name] = readJsonString(json, at);
    } else {
      const std::size_t end = json.find_first_of(",}", at);
      fields[name] = json.substr(at, end - at);
      at = end;
    }
  }
  return fields;
}

/// Equal to within the rounding of the file's 7 significant digits.
bool sameToSevenDigits(float saved, float read) {
  const double a = saved, b = read;
  return std::fabs(a - b) <= std::fabs(a) * 6e-7 + 1e-44;
}

}  // namespace

std::string keyScript(std::size_t keys, std::uint32_t seed) {
  ScriptWriter w(seed);
  while (w.keys() < keys) {
    const int action = w.below(100);
    if (action < 30) {
      fieldEdit(w);
    } else if (action < 40) {
      terminationChoice(w);
    } else if (action < 75) {
      command(w);
    } else if (action < 78) {
      helpPages(w);
    } else if (action < 80) {
      blankScreen(w);
    } else {
      strayKey(w);
    }
  }
  // Out of any page, wait or prompt (an empty line is a valid 0); then a section count that the
  // n edit refuses but keeps as typed, the mark that the run came this far; then the exit.
  for (int i = 0; i < 2; ++i) w.key("<Esc> <Esc><Enter>");
  w.typed(std::string("n") + kEndMark);
  w.key("<Enter>");
  w.key("<F7>");
  return w.text();
}

namespace {

struct RealField {
  const char* name;
  float StubState::*field;
};
constexpr RealField kReals[] = {{"Er", &StubState::Er}, {"h", &StubState::h},   {"t", &StubState::t},
                                {"w1", &StubState::w1}, {"w2", &StubState::w2}, {"l", &StubState::l},
                                {"f", &StubState::f},   {"C2", &StubState::C2}, {"X2", &StubState::X2},
                                {"L2", &StubState::L2}};

/// The inputs of a --state output; "" or what is missing.
std::string inputsOfState(const JsonFields& fields, StubState& state) {
  for (const RealField& r : kReals) {
    const auto found = fields.find(r.name);
    if (found == fields.end() || found->second == "null") return std::string("no ") + r.name;
    state.*r.field = std::strtof(found->second.c_str(), nullptr);
  }
  if (!fields.count("n") || !fields.count("terminationKind")) return "no n or kind in the state";
  state.n = static_cast<std::int16_t>(std::atoi(fields.at("n").c_str()));
  setTerminationKindText(state, fields.at("terminationKind"));
  return "";
}

}  // namespace

std::string checkSaved(const std::string& stateJson, const std::string& settings) {
  const JsonFields fields = readJsonObject(stateJson);
  StubState state;
  if (std::string missing = inputsOfState(fields, state); !missing.empty()) return missing;
  if (!fields.count("enteredN") || fields.at("enteredN") != kEndMark)
    return "the run did not reach the end of its keys";

  if (settings != settingsLine(state))
    return "saved \"" + settings + "\", the state's line is \"" + settingsLine(state) + "\"";
  StubState read;
  try {
    readSettingsText(settings, read);
  } catch (const Fault& fault) {
    return std::string("the saved file faults: ") + fault.what();
  }
  for (const RealField& r : kReals) {
    if (!sameToSevenDigits(state.*r.field, read.*r.field))
      return std::string(r.name) + " reads back as " + std::to_string(read.*r.field);
  }
  std::string kind = terminationKindText(state);
  std::replace(kind.begin(), kind.end(), '"', '\'');
  if (read.n != state.n || terminationKindText(read) != kind) return "n or the kind reads back changed";
  return "";
}

std::string checkRestart(const std::string& savedStateJson, const std::string& nextStateJson,
                         const std::string& saved, const std::optional<std::string>& backup) {
  StubState before, after;
  if (std::string missing = inputsOfState(readJsonObject(savedStateJson), before); !missing.empty())
    return "the saving run's state: " + missing;
  if (std::string missing = inputsOfState(readJsonObject(nextStateJson), after); !missing.empty())
    return "the next run's state: " + missing;
  // The inputs the file keeps; of the termination, the value of its kind (the start converts
  // the other two from it).
  std::vector<const char*> changed;
  for (const RealField& r : kReals) {
    const std::string_view name = r.name;
    const bool termination = name == "C2" || name == "X2" || name == "L2";
    const std::string kind = terminationKindText(before);
    if (termination && !(kind == "c" && name == "C2") && !(kind == "l" && name == "L2") &&
        !(kind == "x" && name == "X2"))
      continue;
    if (!sameToSevenDigits(before.*r.field, after.*r.field)) changed.push_back(r.name);
  }
  if (before.n != after.n) changed.push_back("n");
  // The file writes a quote inside the kind as an apostrophe.
  std::string kind = terminationKindText(before);
  std::replace(kind.begin(), kind.end(), '"', '\'');
  if (kind != terminationKindText(after)) changed.push_back("the kind");
  if (changed.empty()) return "";
  // A file the next start could not use must survive as the backup of its first save.
  if (backup && *backup == saved) return "";
  std::string names;
  for (const char* name : changed) names += (names.empty() ? "" : ", ") + std::string(name);
  return "the next start did not give back the saved " + names + " (\"" + saved +
         "\"), and strav1.dat.bak " + (backup ? "holds other bytes" : "was not made");
}

}  // namespace strav::soak
