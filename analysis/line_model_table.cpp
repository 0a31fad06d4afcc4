// The model table: every line model by its --model name. A new model is its own files and one
// line here.

#include <memory>

#include "analysis/h75_stub_engine.h"
#include "analysis/line_models/field_line_model.h"
#include "analysis/line_models/hjkj_line_model.h"
#include "analysis/stub_engine.h"
#include "analysis/walked_stub_engine.h"

namespace strav {
namespace {

struct ModelTable {
  std::vector<std::unique_ptr<LineModelEntry>> owned;
  std::vector<const LineModelEntry*> entries;

  ModelTable() {
    entries.push_back(&h75ModelEntry());  // the default: the screen's model
    add(walkedModelEntry(hjkjLineModel()));
    add(walkedModelEntry(fieldLineModel()));
  }
  void add(std::unique_ptr<LineModelEntry> entry) {
    entries.push_back(entry.get());
    owned.push_back(std::move(entry));
  }
};

const ModelTable& table() {
  static const ModelTable models;
  return models;
}

}  // namespace

const std::vector<const LineModelEntry*>& lineModels() { return table().entries; }

const LineModelEntry* findLineModel(const std::string& name) {
  for (const LineModelEntry* entry : lineModels())
    if (entry->name() == name) return entry;
  return nullptr;
}

bool insideRanges(const UniformLineModel& model, const StubSpec& spec) {
  const Substrate& s = spec.substrate;
  bool inside = model.range("Er").holds(s.Er) && model.range("h_mm").holds(s.h_mm) &&
                model.range("t_um").holds(s.t_um) && model.range("w_mm").holds(spec.w1_mm) &&
                model.range("w_mm").holds(spec.w2_mm) && model.range("l_mm").holds(spec.l_mm) &&
                model.range("n").holds(spec.n) && model.range("f_MHz").holds(spec.f_MHz);
  if (model.lossy())
    inside = inside && model.range("tand").holds(s.tand) &&
             model.range("rho_ohm_m").holds(s.rho_ohm_m) &&
             model.range("rough_um").holds(s.rough_um);
  return inside;
}

}  // namespace strav
