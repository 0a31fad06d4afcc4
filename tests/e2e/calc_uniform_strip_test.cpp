// The batch calculation of a strip of constant width (n = 1) typed as a user would: the width
// once, as --w1.

#include <gtest/gtest.h>

#include <string>

#include "strav_run.h"

namespace strav::e2e {
namespace {

// The text of the JSON member `name` of `json` up to the next comma.
std::string member(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\": ";
  const auto at = json.find(key);
  if (at == std::string::npos) return "(no " + name + ")";
  const auto from = at + key.size();
  return json.substr(from, json.find_first_of(",}", from) - from);
}

// On the screen, n = 1 makes w2 equal to w1, and the single section is walked at w2. The batch
// calculation given the width once, as --w1, must compute the same 2 mm strip (Zo 62.1 ohm), not
// one at the default w2 of 3 mm (Zo 49.8 ohm).
TEST(CalcUniformStrip, OneSectionWithOnlyW1IsTheStripTheScreenComputes) {
  StravFolder folder;
  const RunResult screen =
      folder.headless("n1<Enter>12<Enter>", {"--state", (folder.out() / "state.json").string()});
  ASSERT_EQ(screen.status, 0) << screen.err;
  const std::string state = StravFolder::readFile(folder.out() / "state.json");
  ASSERT_EQ(member(state, "w2"), "2");

  const RunResult calc = folder.run({"calc", "--n", "1", "--w1", "2"});
  ASSERT_EQ(calc.status, 0) << calc.err;
  EXPECT_EQ(member(calc.out, "Zo_ohm"), member(state, "Zo"));
  EXPECT_EQ(member(calc.out, "X1_ohm"), member(state, "X1"));
  EXPECT_EQ(member(calc.out, "w2_mm"), "2");
  // The record of the batch calculation is the screen's.
  const RunResult record = folder.run({"calc", "--n", "1", "--w1", "2", "--state"});
  ASSERT_EQ(record.status, 0) << record.err;
  EXPECT_EQ(member(record.out, "Zo"), member(state, "Zo"));
  EXPECT_EQ(member(record.out, "w2"), "2");

  // A width given for end 2 as well is taken as given.
  const RunResult both = folder.run({"calc", "--n", "1", "--w1", "2", "--w2", "5"});
  ASSERT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(member(both.out, "w2_mm"), "5");
}

}  // namespace
}  // namespace strav::e2e
