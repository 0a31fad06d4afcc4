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
    add(walkedModelEntry(hjbgLineModel()));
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

std::string lineModelNames() {
  const std::vector<const LineModelEntry*>& all = lineModels();
  std::string names;
  for (std::size_t i = 0; i < all.size(); ++i)
    names += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + all[i]->name();
  return names;
}

const LineModelEntry* findLineModel(const std::string& name) {
  for (const LineModelEntry* entry : lineModels())
    if (entry->name() == name) return entry;
  return nullptr;
}

}  // namespace strav
