// The one parser of every command: the two spellings of a value, the mistakes it names, the
// ranges it checks and how it words them, and the numbers it reads.

#include "cli/option_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "analysis/stub_engine.h"

namespace strav {
namespace {

using Args = std::vector<std::string>;

std::string mistake(CommandId command, const Args& args) {
  try {
    parseOptions(command, args);
  } catch (const UsageError& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(OptionParser, TakesAValueAfterTheOptionOrAfterAnEqualsSign) {
  for (CommandId command : {CommandId::calc, CommandId::line, CommandId::synth}) {
    const ParsedOptions spaced = parseOptions(command, {"--f", "100", "--Er", " 2D0 "});
    const ParsedOptions joined = parseOptions(command, {"--f=100", "--Er= 2D0 "});
    EXPECT_EQ(spaced.real(OptionId::f, 0), 100);
    EXPECT_EQ(joined.real(OptionId::f, 0), 100);
    EXPECT_EQ(joined.real(OptionId::Er, 0), 2);
  }
  const ParsedOptions program =
      parseOptions(CommandId::program, {"--headless", "--keys=abc", "--state=-", "--keys", "x"});
  ASSERT_EQ(program.given().size(), 4u);
  EXPECT_EQ(program.given()[1].text, "abc");
  EXPECT_EQ(program.given()[3].text, "x");  // every part of a key script, in order
  EXPECT_EQ(*program.text(OptionId::stateFile), "-");
  // A value may begin with a minus sign or look like an option: it is the value all the same.
  EXPECT_EQ(parseOptions(CommandId::calc, {"--X", "-50"}).real(OptionId::X, 0), -50);
  EXPECT_EQ(
      *parseOptions(CommandId::program, {"--headless", "--keys", "--help"}).text(OptionId::keys),
      "--help");
}

TEST(OptionParser, NamesEachMistakeInOneLine) {
  struct Case {
    CommandId command;
    Args args;
    std::string message;
  };
  const Case cases[] = {
      {CommandId::calc, {"--bogus"}, "unknown option --bogus"},
      // What the user typed stays on the one line: a control character is written out.
      {CommandId::calc, {"--bo\ngus"}, "unknown option --bo\\x0agus"},
      {CommandId::calc, {"--f", "1\t"}, "--f: not a number: \"1\\x09\""},
      {CommandId::program, {"extra"}, "unknown option extra"},
      {CommandId::line, {"--w1", "3"}, "unknown option --w1"},  // calc's, not line's
      {CommandId::calc, {"--f"}, "--f needs a value"},
      {CommandId::calc, {"--fringing=1"}, "--fringing takes no value"},
      {CommandId::calc, {"--l", "1,5"}, "--l: not a number: \"1,5\""},
      {CommandId::calc, {"--rho", ""}, "--rho: not a number: \"\""},
      {CommandId::calc, {"--model", "h76"}, "--model h76: the line models are " + modelNames(", ")},
      {CommandId::calc, {"--sweep", "1:2"}, "--sweep 1:2: expected F1:F2:N"},
      {CommandId::calc, {"--sweep", "1:x:3"}, "--sweep 1:x:3: F2 is not a number: \"x\""},
      {CommandId::calc,
       {"--sweep", "1:2:2.5"},
       "--sweep 1:2:2.5: N is not a whole number: \"2.5\""},
      {CommandId::calc,
       {"--sweep", "5:5:3"},
       "--sweep 5:5:3: a sweep of more than 1 point needs F1 and F2 to differ"},
      {CommandId::calc, {"--ylim", "5:1"}, "--ylim 5:1: LOW must be below HIGH, both finite"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mistake(c.command, c.args), c.message) << c.args.front();
    EXPECT_EQ(c.message.find('\n'), std::string::npos);
  }
}

TEST(OptionParser, HelpAndVersionWinOverEveryOtherWord) {
  for (CommandId command :
       {CommandId::program, CommandId::calc, CommandId::line, CommandId::synth}) {
    EXPECT_TRUE(parseOptions(command, {"--bogus", "-h"}).helpAsked);
    EXPECT_TRUE(parseOptions(command, {"--help"}).helpAsked);
    EXPECT_TRUE(parseOptions(command, {"--f", "-5", "--version"}).versionAsked);
  }
  // As the value of another option it is that option's value.
  EXPECT_FALSE(parseOptions(CommandId::program, {"--headless", "--keys", "-h"}).helpAsked);
}

TEST(OptionParser, EveryModelKeepsThePhysicalRanges) {
  struct Case {
    Args args;
    std::string message;
  };
  const Case cases[] = {
      {{"--n", "0"}, "--n 0: the allowed range is 1 <= n <= 32767"},
      {{"--n", "-3"}, "--n -3: the allowed range is 1 <= n <= 32767"},
      {{"--n", "0.4"}, "--n 0.4: the allowed range is 1 <= n <= 32767"},  // rounds to 0
      {{"--w1", "0"}, "--w1 0: the allowed range is w1 > 0 mm"},
      {{"--w2", "-1"}, "--w2 -1: the allowed range is w2 > 0 mm"},
      {{"--t", "-5"}, "--t -5: the allowed range is t >= 0 um"},
      {{"--h", "0"}, "--h 0: the allowed range is h > 0 mm"},
      {{"--f", "-5"}, "--f -5: the allowed range is f > 0 MHz"},
      {{"--Er", "0.5"}, "--Er 0.5: the allowed range is Er >= 1"},
      {{"--sweep", "0:10:3"}, "--sweep 0:10:3: F1 0: the allowed range is F1 > 0 MHz"},
      {{"--solve-l", "--target-fres", "-1"},
       "--target-fres -1: the allowed range is target-fres > 0 MHz"},
      {{"--jobs", "0"}, "--jobs 0: the allowed range is 1 <= jobs <= 1024"},
      {{"--sweep", "1:2:3", "--z0", "0"}, "--z0 0: the allowed range is z0 > 0 ohm"},
  };
  for (const LineModelEntry* model : lineModels()) {
    for (const Case& c : cases) {
      Args args = c.args;
      args.insert(args.end(), {"--model", model->name()});
      EXPECT_EQ(mistake(CommandId::calc, args), c.message) << model->name();
    }
    EXPECT_EQ(mistake(CommandId::line, {"--model", model->name(), "--w", "0"}),
              "--w 0: the allowed range is w > 0 mm");
    EXPECT_EQ(mistake(CommandId::synth, {"--model", model->name(), "--Zo", "-50"}),
              "--Zo -50: the allowed range is Zo > 0 ohm");
  }
  // The screen's model holds singles: nothing beyond their range.
  EXPECT_EQ(mistake(CommandId::calc, {"--f", "1e39"}),
            "--f 1e39: the allowed range is 0 < f <= 3.4028235e+38 MHz");
  // The screen's model takes any length, as its arrows do; a value is checked against the
  // model named anywhere on the line.
  EXPECT_EQ(parseOptions(CommandId::calc, {"--l", "-3"}).real(OptionId::l, 0), -3);
  EXPECT_EQ(mistake(CommandId::calc, {"--l", "-3", "--model", "hjkj"}),
            "--l -3: the allowed range is l > 0 mm");
}

TEST(OptionParser, WholeNumbersRoundAsTheScreensEditDoes) {
  EXPECT_EQ(parseOptions(CommandId::calc, {"--n", "2.5"}).whole(OptionId::n, 0), 2);
  EXPECT_EQ(parseOptions(CommandId::calc, {"--n", "3.5"}).whole(OptionId::n, 0), 4);
  EXPECT_EQ(parseOptions(CommandId::calc, {"--n", "32767"}).whole(OptionId::n, 0), 32767);
}

TEST(NumberFromText, ReadsTheDoubleAndTheSingleOfTheTextEachStraightFromTheText) {
  // 1 + 2^-24 + 2^-90 lies just above the middle between the singles 1 and 1 + 2^-23: read as a
  // single it is 1 + 2^-23, while its nearest double, 1 + 2^-24 itself, would round to 1.
  const TypedNumber above =
      *numberFromText("1.0000000596046447753906250000000000000000000000000000000000008");
  EXPECT_EQ(above.value, 1.0 + 0x1p-24);
  EXPECT_EQ(above.single, 1.0f + 0x1p-23f);
  const std::pair<const char*, double> plain[] = {
      {"1.6", 1.6}, {" -144 ", -144}, {"12.5D1", 125}, {"1e-50", 1e-50}};
  for (const auto& [number, nearest] : plain) {
    EXPECT_EQ(numberFromText(number)->value, nearest) << number;
    EXPECT_EQ(numberFromText(number)->single, static_cast<float>(nearest)) << number;
  }
  EXPECT_FALSE(numberFromText("1mm"));
  EXPECT_TRUE(std::isinf(numberFromText("1e999")->value));
  EXPECT_TRUE(std::isinf(numberFromText("1e39")->single));
}

TEST(RangeText, LeavesOutTheEndsOfTheSingleRangeUnlessTheValueLiesBeyond) {
  constexpr double kMax = std::numeric_limits<float>::max();
  EXPECT_EQ(rangeText("h", "mm", {0, kMax, false, true}, 0), "h > 0 mm");
  EXPECT_EQ(rangeText("h", "mm", {0, kMax, false, true}, 1e39), "0 < h <= 3.4028235e+38 mm");
  EXPECT_EQ(rangeText("C", "pF", {-kMax, kMax, true, true}, 1e39), "C <= 3.4028235e+38 pF");
  EXPECT_EQ(rangeText("n", "", {1, 32767}, 0), "1 <= n <= 32767");
  EXPECT_TRUE(insideRange(1, {1, 2}));
  EXPECT_FALSE(insideRange(1, {1, 2, false, true}));
  EXPECT_FALSE(insideRange(std::numeric_limits<double>::infinity(), {0, HUGE_VAL}));
}

}  // namespace
}  // namespace strav
