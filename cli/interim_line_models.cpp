// The models by name with their input ranges, for the option parser, until the stub engines
// behind analysis/stub_engine.h provide lineModels() themselves (this file goes then).

#include <limits>

#include "analysis/stub_engine.h"

namespace strav {
namespace {

constexpr double kSingleMax = std::numeric_limits<float>::max();

class InterimModel final : public LineModelEntry {
 public:
  InterimModel(std::string name, std::string description, bool lossy)
      : name_(std::move(name)), description_(std::move(description)), lossy_(lossy) {}
  const std::string& name() const override { return name_; }
  const std::string& description() const override { return description_; }
  InputRange range(const std::string& input) const override {
    if (input == "Er") return {1, kSingleMax};
    if (input == "n") return {1, 32767};
    if (input == "t_um" || input == "tand" || input == "rho_ohm_m" || input == "rough_um")
      return {0, kSingleMax};
    // The screen's model takes any length, as the screen's arrows do.
    if (input == "l_mm" && !lossy_) return {-kSingleMax, kSingleMax};
    return {0, kSingleMax, false, true};  // h, w, l, f
  }
  bool lossy() const override { return lossy_; }
  Outcome<UniformLine> line(const Substrate&, double, double) const override {
    return Failure{"not available"};
  }
  std::unique_ptr<StubEngine> engine(const StubSpec&) const override { return nullptr; }

 private:
  std::string name_, description_;
  bool lossy_;
};

}  // namespace

const std::vector<const LineModelEntry*>& lineModels() {
  static const InterimModel h75("h75",
                                "the screen's quasi-static lossless model (Hammerstad 1975), "
                                "every result bit\nfor bit the screen's",
                                false);
  static const InterimModel hjkj("hjkj",
                                 "Hammerstad-Jensen with Kirschning-Jansen dispersion and "
                                 "losses; each section\na lossy line, walked in complex "
                                 "arithmetic",
                                 true);
  static const std::vector<const LineModelEntry*> models = {&h75, &hjkj};
  return models;
}

const LineModelEntry* findLineModel(const std::string& name) {
  for (const LineModelEntry* model : lineModels())
    if (model->name() == name) return model;
  return nullptr;
}

}  // namespace strav
