// The command line of the program: what it refuses, and how it says so.

#include <gtest/gtest.h>

#include "strav_run.h"

namespace strav::e2e {
namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(CommandLine, MistakesSayInOneLineWhatIsWrongAndEndWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the line names
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--headless", "--keys"}, "--keys needs a value"},
      {{"--screen", "x.txt"}, "need --headless"},
      {{"--headless", "--window"}, "--window cannot be combined"},
      {{"--terminal", "--window"}, "--window cannot be combined"},
      {{"--headless", "extra"}, "unknown option extra"},
  };
  StravFolder folder;
  for (const Case& c : cases) {
    const RunResult run = folder.run(c.args);
    EXPECT_EQ(run.status, 2) << c.args.front();
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_TRUE(run.err.starts_with("strav: ")) << run.err;
    EXPECT_TRUE(contains(run.err, c.named)) << run.err;
    EXPECT_TRUE(contains(run.err, "strav --help")) << run.err;
    EXPECT_FALSE(contains(run.err, "usage:")) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.work()));
  EXPECT_FALSE(std::filesystem::exists(folder.work() / "x.txt"));
}

TEST(CommandLine, HelpGoesToStandardOutput) {
  StravFolder folder;
  for (const char* help : {"--help", "-h"}) {
    const RunResult run = folder.run({help});
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_TRUE(contains(run.out, "--headless")) << run.out;
    EXPECT_TRUE(contains(run.out, "<lt>")) << help;
    // Every command takes both, whatever else the line holds.
    for (const char* command : {"calc", "line", "synth", "match", "fit"}) {
      const RunResult own = folder.run({command, "--f", "-5", help});
      EXPECT_EQ(own.status, 0) << command << " " << help;
      EXPECT_TRUE(own.out.starts_with(std::string("usage: strav ") + command)) << own.out;
      EXPECT_TRUE(own.err.empty()) << own.err;
    }
  }
}

TEST(CommandLine, VersionIsOneLine) {
  StravFolder folder;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, std::vector<std::string>{"calc", "--version"},
        std::vector<std::string>{"line", "--version"},
        std::vector<std::string>{"synth", "--version"},
        std::vector<std::string>{"match", "--version"}, std::vector<std::string>{"fit", "--version"},
        std::vector<std::string>{"--headless", "--version"}}) {
    const RunResult run = folder.run(args);
    EXPECT_EQ(run.status, 0) << args.front();
    EXPECT_EQ(run.out, "strav 0.5.0\n");
    EXPECT_TRUE(run.err.empty()) << run.err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.work()));
}

TEST(CommandLine, EveryOptionValueMayFollowAnEqualsSign) {
  StravFolder folder;
  const RunResult joined = folder.run({"--headless", "--keys=l12.5<Enter><F7>", "--screen=-"});
  EXPECT_EQ(joined.status, 0) << joined.err;
  EXPECT_TRUE(contains(joined.out, "12.50 mm")) << joined.out;
  const RunResult calc = folder.run({"calc", "--f=100", "--model=hjkj"});
  EXPECT_EQ(calc.status, 0) << calc.err;
  EXPECT_TRUE(contains(calc.out, "\"model\": \"hjkj\"") && contains(calc.out, "\"f_MHz\": 100,"))
      << calc.out;
  // A flag takes none.
  const RunResult flag = folder.run({"--headless=yes"});
  EXPECT_EQ(flag.status, 2);
  EXPECT_TRUE(contains(flag.err, "--headless takes no value")) << flag.err;
}

TEST(CommandLine, EveryCommandSaysAMistakeInOneLineOfTheSameShape) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {{"calc", "--w1", "0"}, "strav calc: --w1 0: the allowed range is w1 > 0 mm"},
      {{"calc", "--Er", "0.5", "--model", "hjkj"}, "strav calc: --Er 0.5: the allowed range is Er >= 1"},
      {{"line", "--h", "-1"}, "strav line: --h -1: the allowed range is h > 0 mm"},
      {{"synth", "--Zo", "50", "--deg", "0"}, "strav synth: --deg 0: the allowed range is deg > 0"},
      {{"calc", "--bogus"}, "strav calc: unknown option --bogus"},
      {{"line", "--w"}, "strav line: --w needs a value"},
      {{"match", "--load", "25", "--f", "0"}, "strav match: --f 0: the allowed range is f > 0 MHz"},
      {{"fit", "--s1p", "x.s1p", "--n", "0"}, "strav fit: --n 0: the allowed range is 1 <= n <= 32767"},
  };
  StravFolder folder;
  for (const Case& c : cases) {
    const RunResult run = folder.run(c.args);
    EXPECT_EQ(run.status, 2) << c.line;
    const std::string command = c.line.substr(0, c.line.find(':'));
    EXPECT_EQ(run.err, c.line + " (" + command + " --help lists the options)\n");
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST(CommandLine, WithNoDisplayAndNoTerminalTheMessageNamesTheOptions) {
  StravFolder folder;
  const RunResult run = folder.run({});
  EXPECT_EQ(run.status, 2);
  for (const char* option : {"--window", "--terminal", "--headless"})
    EXPECT_TRUE(contains(run.err, option)) << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder.work() / "strav1.dat"));
}

TEST(CommandLine, BadKeyScriptIsRefusedBeforeTheRunStarts) {
  StravFolder folder;
  StravFolder::writeFile(folder.out() / "keys.txt", "l5<Enter><Bogus>");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--headless", "--keys", "l5<Entr>"}, "key script, character 3: unknown key token <Entr>"},
      {{"--headless", "--keys", "a<"}, "key script, character 2: \"<\" opens no key token"},
      {{"--headless", "--keys-file", (folder.out() / "keys.txt").string()},
       "key script, character 10: unknown key token <Bogus>"},
      {{"--headless", "--keys-file", (folder.out() / "missing.txt").string()},
       "missing.txt: No such file or directory"},
  };
  for (const Case& c : cases) {
    const RunResult run = folder.run(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_TRUE(contains(run.err, c.message)) << run.err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.work()));
}

TEST(CommandLine, OutputThatCannotBeWrittenIsReportedWithStatusOne) {
  StravFolder folder;
  const std::string good = (folder.out() / "state.json").string();
  const RunResult run =
      folder.run({"--headless", "--screen", "/nonexistent-folder/screen.txt", "--state", good});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(run.err, "/nonexistent-folder/screen.txt: No such file or directory"))
      << run.err;
  EXPECT_TRUE(std::filesystem::exists(good));  // the other outputs are written all the same
}

TEST(CommandLine, KeyScriptPartsRunInTheOrderGiven) {
  StravFolder folder;
  // A key file may be written in lines: its line ends type nothing.
  StravFolder::writeFile(folder.out() / "keys.txt", "l\n5<Enter>\r\n");
  const RunResult run = folder.run({"--headless", "--keys", "e2<Enter>", "--keys-file",
                                    (folder.out() / "keys.txt").string(), "--keys", "<F7>"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string line = StravFolder::readFile(folder.work() / "strav1.dat");
  EXPECT_EQ(line.rfind("2,1.6,30,1,3,8,5,144,", 0), 0u) << line;
}

}  // namespace
}  // namespace strav::e2e
