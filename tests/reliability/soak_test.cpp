// A short soak: thousands of random keys through the headless program, ending with F7. No crash,
// no hang, the saved file holds the state the run ended with, and the next start gives it back.

#include "soak.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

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
    const std::string saved = StravFolder::readFile(folder.work() / "strav1.dat");
    EXPECT_EQ(checkSaved(StravFolder::readFile(state), saved), "") << "seed " << seed;
    // The next start gives back what was saved (or keeps the file it cannot use).
    const auto next = folder.out() / "next.json";
    const e2e::RunResult restart =
        folder.run({"--headless", "--keys", "<F7>", "--state", next.string()});
    ASSERT_EQ(restart.status, 0) << "seed " << seed << ": " << restart.err;
    const auto backup = folder.work() / "strav1.dat.bak";
    EXPECT_EQ(checkRestart(StravFolder::readFile(state), StravFolder::readFile(next), saved,
                           std::filesystem::exists(backup)
                               ? std::optional<std::string>(StravFolder::readFile(backup))
                               : std::nullopt),
              "")
        << "seed " << seed;
  }
}

TEST(Soak, TheRestartCheckSeesInputsThatDidNotComeBack) {
  StravFolder folder;
  const auto saved = folder.out() / "saved.json", next = folder.out() / "next.json";
  ASSERT_EQ(folder.run({"--headless", "--keys", "l25<Enter>", "--state", saved.string()}).status, 0);
  ASSERT_EQ(folder.run({"--headless", "--keys", "l30<Enter>", "--state", next.string()}).status, 0);
  const std::string a = StravFolder::readFile(saved), b = StravFolder::readFile(next);
  EXPECT_EQ(checkRestart(a, a, "the file", std::nullopt), "");
  EXPECT_NE(checkRestart(a, b, "the file", std::nullopt).find("the saved l"), std::string::npos);
  EXPECT_NE(checkRestart(a, b, "the file", "other bytes").find("holds other bytes"),
            std::string::npos);
  // The start could not use the file, and kept it.
  EXPECT_EQ(checkRestart(a, b, "the file", "the file"), "");
}

}  // namespace
}  // namespace strav::soak
