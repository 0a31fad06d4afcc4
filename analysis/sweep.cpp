#include "analysis/sweep.h"

#include <cmath>
#include <stdexcept>

#include "base/fault.h"
#include "base/number_text.h"
#include "calc/evaluation_pass.h"
#include "analysis/parallel_for.h"
#include "analysis/real_text.h"

namespace strav {
namespace {

std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

float frequencyFromText(std::string_view typed, std::string_view whole) {
  const std::string_view text = withoutBlanks(typed);
  const auto number = wholeNumber(text);
  if (!number)
    throw std::invalid_argument("--sweep " + std::string(whole) + ": \"" + std::string(text) +
                                "\" is not a frequency in MHz");
  try {
    return singleFromNumber(*number);
  } catch (const Fault&) {
    throw std::invalid_argument("--sweep " + std::string(whole) + ": \"" + std::string(text) +
                                "\" is beyond the single-precision range");
  }
}

int countFromText(std::string_view typed, std::string_view whole) {
  const std::string_view text = withoutBlanks(typed);
  int count = 0;
  bool digits = !text.empty();
  for (const char c : text) {
    if (c < '0' || c > '9') {
      digits = false;
      break;
    }
    count = count * 10 + (c - '0');
    if (count > kMaxSweepPoints) break;
  }
  if (!digits)
    throw std::invalid_argument("--sweep " + std::string(whole) + ": \"" + std::string(text) +
                                "\" is not a number of points");
  return count;
}

}  // namespace

SweepRange parseSweepRange(std::string_view text, bool logarithmic) {
  const auto firstColon = text.find(':');
  const auto secondColon =
      firstColon == std::string_view::npos ? firstColon : text.find(':', firstColon + 1);
  if (secondColon == std::string_view::npos || text.find(':', secondColon + 1) != text.npos)
    throw std::invalid_argument("--sweep " + std::string(text) + ": expected F1:F2:N");
  SweepRange range;
  range.first = frequencyFromText(text.substr(0, firstColon), text);
  range.last = frequencyFromText(text.substr(firstColon + 1, secondColon - firstColon - 1), text);
  range.count = countFromText(text.substr(secondColon + 1), text);
  range.logarithmic = logarithmic;
  return range;
}

std::vector<float> sweepFrequencies(const SweepRange& range) {
  if (range.count < 1 || range.count > kMaxSweepPoints)
    throw std::invalid_argument("a sweep has 1 to " + std::to_string(kMaxSweepPoints) + " points");
  if (range.first < 0 || range.last < 0)
    throw std::invalid_argument("a sweep's frequencies must not be negative");
  if (range.logarithmic && (range.first == 0 || range.last == 0))
    throw std::invalid_argument("a logarithmic sweep needs frequencies above 0");
  if (range.count > 1 && range.first == range.last)
    throw std::invalid_argument("a sweep of more than 1 point needs F1 and F2 to differ");

  const double first = range.first;
  const double last = range.last;
  std::vector<float> frequencies;
  frequencies.reserve(static_cast<std::size_t>(range.count));
  for (int i = 0; i < range.count; ++i) {
    double f = first;
    if (i > 0 && i == range.count - 1) {
      f = last;  // the end is the typed value, not the end of a rounded walk
    } else if (i > 0) {
      const double share = static_cast<double>(i) / (range.count - 1);
      f = range.logarithmic ? first * std::pow(last / first, share)
                            : first + (last - first) * share;
    }
    frequencies.push_back(static_cast<float>(f));
    if (i > 0 && frequencies[i] == frequencies[i - 1])
      throw std::invalid_argument(
          "the sweep's steps are too fine: neighbouring frequencies are equal in single precision");
  }
  return frequencies;
}

namespace {

/// One row: `inputs` with f set to it, in reactance mode, one pass from the termination conversion
/// on, on a copy of its own (rows share nothing, so any thread may compute any row).
SweepPoint sweepRow(const StubState& inputs, float f) {
  PassObserver quiet;
  SweepPoint row;
  row.f = f;
  StubState s = inputs;
  s.f = f;
  s.mode = OperatingMode::kReactance;
  try {
    runEvaluationPass(s, EvaluationStart::atTermination, quiet);
    row.X1 = s.X1;
    row.C1 = s.C1;
    row.L1 = s.L1;
  } catch (const Fault& fault) {
    row.fault = fault.what();
  }
  return row;
}

}  // namespace

std::vector<SweepPoint> runSweep(const StubState& inputs, const std::vector<float>& frequencies,
                                 int jobs) {
  // Each row lands in its own place: the table is the same whatever thread computed which row.
  std::vector<SweepPoint> rows(frequencies.size());
  parallelFor(frequencies.size(), jobs,
              [&](std::size_t i) { rows[i] = sweepRow(inputs, frequencies[i]); });
  return rows;
}

namespace {

bool anyFault(const std::vector<SweepPoint>& rows) {
  for (const SweepPoint& row : rows)
    if (!row.ok()) return true;
  return false;
}

/// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

bool anyLossy(const std::vector<SweepPoint>& rows) {
  for (const SweepPoint& row : rows)
    if (row.Z1) return true;
  return false;
}


}  // namespace

std::string sweepCsv(const std::vector<SweepPoint>& rows) {
  const bool faultColumn = anyFault(rows);
  const bool lossy = anyLossy(rows);
  std::string out = "f_MHz,X1_ohm,C1_pF,L1_nH";
  if (lossy) out += ",R1_ohm";
  out += faultColumn ? ",fault\n" : "\n";
  for (const SweepPoint& row : rows) {
    out += realText(row.f);
    if (row.ok())
      out += "," + realText(row.X1) + "," + realText(row.C1) + "," + realText(row.L1);
    else
      out += ",,,";
    if (lossy) out += "," + (row.ok() && row.Z1 ? realText(row.Z1->real()) : std::string());
    if (faultColumn) out += "," + csvField(row.fault);
    out += "\n";
  }
  return out;
}

std::string sweepJson(const std::vector<SweepPoint>& rows) {
  const bool lossy = anyLossy(rows);
  std::string out = "[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SweepPoint& row = rows[i];
    out += i == 0 ? "\n  " : ",\n  ";
    out += "{\"f_MHz\": " + realText(row.f);
    if (row.ok()) {
      out += ", \"X1_ohm\": " + realText(row.X1) + ", \"C1_pF\": " + realText(row.C1) +
             ", \"L1_nH\": " + realText(row.L1);
      if (lossy) out += ", \"R1_ohm\": " + (row.Z1 ? realText(row.Z1->real()) : "null");
    } else {
      out += ", \"X1_ohm\": null, \"C1_pF\": null, \"L1_nH\": null";
      if (lossy) out += ", \"R1_ohm\": null";
      out += ", \"fault\": " + jsonString(row.fault);
    }
    if (lossy) out += ", \"warnings\": " + jsonStringList(row.warnings);
    out += "}";
  }
  out += rows.empty() ? "]\n" : "\n]\n";
  return out;
}

}  // namespace strav
