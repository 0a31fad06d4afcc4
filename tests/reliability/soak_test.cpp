// A short soak: thousands of random keys through the headless program, ending with F7. No crash,
// no hang, and the saved file holds the state the run ended with.

#include "soak.h"

#include <gtest/gtest.h>

#include "tests/e2e/strav_run.h"

namespace strav::soak {
namespace {

using e2e::StravFolder;

TEST(Soak, RandomKeysEndInASavedFileThatReadsBack) {
  for (std::uint32_t seed : {11u, 12u}) {
    StravFolder folder;
    const auto keys = folder.out() / "keys.txt";
    const auto state = folder.out() / "state.json";
    StravFolder::writeFile(keys, keyScript(5000, seed));
    const e2e::RunResult run =
        folder.run({"--headless", "--keys-file", keys.string(), "--state", state.string()});
    ASSERT_EQ(run.status, 0) << "seed " << seed << ": " << run.err;
    EXPECT_EQ(checkSaved(StravFolder::readFile(state),
                         StravFolder::readFile(folder.work() / "strav1.dat")),
              "")
        << "seed " << seed;
  }
}

}  // namespace
}  // namespace strav::soak
