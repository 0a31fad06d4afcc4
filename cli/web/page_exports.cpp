#include "cli/web/page_exports.h"

#include <emscripten.h>

#include <cstdlib>
#include <optional>

#include "analysis/json_writer.h"
#include "base/fault.h"
#include "calc/stub_state.h"
#include "control/settings_store.h"
#include "control/settings_file.h"
#include "control/start_check.h"
#include "screen/screen_map.h"

namespace strav::web {

PageRun& currentRun() {
  static PageRun run;
  return run;
}

std::string settingsFileProblem(std::string_view bytes) {
  if (bytes.size() > kSettingsFileLimit) {
    return "it is " + std::to_string(bytes.size()) + " bytes; a settings file is at most " +
           std::to_string(kSettingsFileLimit);
  }
  StubState scratch;
  try {
    if (!readSettingsText(bytes, scratch)) return "a number in it is damaged";
  } catch (const Fault& fault) {
    return fault.what();
  }
  if (const std::optional<std::string> fault = faultAtStart(scratch))
    return "its values fault at the start (" + *fault + ")";
  return {};
}

char fieldKeyAt(int row, int column) {
  namespace map = screen_map;
  struct Field {
    const map::FieldPrint& print;
    char key;
  };
  // The keys of the dispatch table: each edit's letter; the three termination rows choose the
  // kind again; the extension's row and its on/off flag switch fringing.
  static const Field kFields[] = {
      {map::kErField, 'e'}, {map::kHField, 'h'}, {map::kTField, 't'}, {map::kW1Field, '1'},
      {map::kW2Field, '2'}, {map::kLField, 'l'}, {map::kNField, 'n'}, {map::kFField, 'f'},
      {map::kC2Field, 'o'}, {map::kL2Field, 'o'}, {map::kX2Field, 'o'}, {map::kCfField, 'c'},
  };
  for (const Field& field : kFields) {
    const int width = static_cast<int>(field.print.numberTemplate.size());
    if (row == field.print.row && column >= field.print.column &&
        column < field.print.column + width)
      return field.key;
  }
  const map::Position flag = map::kFringingFlag;
  const int flagWidth = static_cast<int>(map::kFringingOffText.size());
  if (row == flag.row && column >= flag.column && column < flag.column + flagWidth) return 'c';
  return 0;
}

std::string collapsedSpaces(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string calcOptions(const StubState& s) {
  std::string options;
  auto add = [&options](std::string_view name, const std::string& value) {
    options.append(name).append("\n").append(value).append("\n");
  };
  add("--Er", realText(s.Er));
  add("--h", realText(s.h));
  add("--t", realText(s.t));
  add("--w1", realText(s.w1));
  add("--w2", realText(s.w2));
  add("--n", std::to_string(s.n));
  add("--l", realText(s.l));
  add("--f", realText(s.f));
  // The termination as it was entered: the pass converts it at each frequency from there.
  switch (s.terminationKind) {
    case TerminationKind::kC:
      add("--C", realText(s.enteredC));
      break;
    case TerminationKind::kL:
      add("--L", realText(s.enteredL));
      break;
    case TerminationKind::kX:
      add("--X", realText(s.enteredX));
      break;
    case TerminationKind::kNone:
      break;
  }
  if (s.fringingOn) options += "--fringing\n";
  return options;
}

}  // namespace strav::web

namespace {
std::string& answer() {
  static std::string text;
  return text;
}
}  // namespace

// The inputs as F7 would write them now (empty before the first start).
extern "C" EMSCRIPTEN_KEEPALIVE const char* strav_web_settings_line() {
  const strav::web::PageRun& run = strav::web::currentRun();
  answer() = run.state ? strav::settingsLine(*run.state) : std::string();
  return answer().c_str();
}

// Saves the inputs as F7 does, without ending the run: empty when they were kept, else the
// reason ("Disk full"); "ended" when no run is going on.
extern "C" EMSCRIPTEN_KEEPALIVE const char* strav_web_save_now() {
  const strav::web::PageRun run = strav::web::currentRun();
  if (!run.settings || !run.state) {
    answer() = "ended";
  } else {
    try {
      run.settings->save(*run.state);
      answer().clear();
    } catch (const strav::Fault& fault) {
      answer() = fault.what();
    }
  }
  return answer().c_str();
}

// Why `size` bytes at `bytes` cannot serve as strav1.dat, or empty when they can.
extern "C" EMSCRIPTEN_KEEPALIVE const char* strav_web_settings_problem(const char* bytes, int size) {
  answer() = strav::web::settingsFileProblem(std::string_view(bytes, static_cast<std::size_t>(size)));
  return answer().c_str();
}

// The largest settings file the page stores, in bytes.
extern "C" EMSCRIPTEN_KEEPALIVE int strav_web_settings_limit() {
  return static_cast<int>(strav::kSettingsFileLimit);
}

// The key that edits the main screen's field over the cell (row, column), or 0.
extern "C" EMSCRIPTEN_KEEPALIVE int strav_web_field_key(int row, int column) {
  return strav::web::fieldKeyAt(row, column);
}

// The inputs as `strav calc` options, one a line (empty before the first start).
extern "C" EMSCRIPTEN_KEEPALIVE const char* strav_web_calc_options() {
  const strav::web::PageRun& run = strav::web::currentRun();
  answer() = run.state ? strav::web::calcOptions(*run.state) : std::string();
  return answer().c_str();
}
