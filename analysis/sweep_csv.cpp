#include "analysis/sweep_csv.h"

#include <algorithm>
#include <cmath>

#include "analysis/json_writer.h"

namespace strav {
namespace {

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

}  // namespace

std::string sweepCsv(const Sweep& sweep) {
  const bool faultColumn =
      std::any_of(sweep.rows.begin(), sweep.rows.end(), [](const SweepRow& r) { return !r.ok(); });
  const auto number = [&sweep](double value) {
    return std::isfinite(value) ? realText(value, sweep.precision) : std::string();
  };
  std::string out = "f_MHz,X1_ohm,C1_pF,L1_nH";
  if (sweep.lossy) out += ",R1_ohm";
  out += faultColumn ? ",fault\n" : "\n";
  for (const SweepRow& row : sweep.rows) {
    out += number(row.f_MHz);
    if (row.ok())
      out += "," + number(row.view->X1_ohm) + "," + number(row.view->C1_pF) + "," +
             number(row.view->L1_nH);
    else
      out += ",,,";
    if (sweep.lossy) out += "," + (row.ok() ? number(row.view->R1_ohm) : std::string());
    if (faultColumn) out += "," + csvField(row.failure);
    out += "\n";
  }
  return out;
}

}  // namespace strav
