#include "console/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

#include "console/console.h"
#include "frontends/headless/headless_frontend.h"
#include "tests/console/test_keys.h"

namespace strav {
namespace {

struct RealCase {
  const char* numberTemplate;
  float value;
  const char* printed;
};

void expectReals(std::initializer_list<RealCase> cases) {
  for (const RealCase& c : cases) {
    EXPECT_EQ(formatNumber(c.numberTemplate, c.value), c.printed)
        << "template \"" << c.numberTemplate << "\", value " << c.value;
  }
}

TEST(FormatNumber, TemplatesOfTheMainScreen) {
  expectReals({
      {"   Er :   ####.## ", 4.5f, "   Er :      4.50 "},
      {"   Er :   ####.## ", -0.5f, "   Er :     -0.50 "},
      {"###.##", -0.5f, " -0.50"},
      {"   t  :      #### um    ", 30.0f, "   t  :        30 um    "},
      {"   n  :      #### ", 8.0f, "   n  :         8 "},
      {"   l/lambda :###.####", 0.25f, "   l/lambda :  0.2500"},
      {"   l/lambda :###.####", 0.0f, "   l/lambda :  0.0000"},
      {"X1 :########.# ohm", -2.25f, "X1 :      -2.3 ohm"},
      {"###.##", 0.125f, "  0.13"},
      {"###.##", -0.001f, " -0.00"},
  });
}

TEST(FormatNumber, RoundsHalfUpOnTheExactBinaryValue) {
  expectReals({
      {"###.##", 0.145f, "  0.14"},  // held as 0.14499999582...
      {"###.##", 0.001f, "  0.00"},
      {"###.##", 2.675f, "  2.67"},  // held as 2.67499995...
      {"###.##", 1.005f, "  1.00"},  // held as 1.00499999...
      {"###.#", 0.25f, "  0.3"},     // an exact tie goes away from zero
      {"###.#", -0.25f, " -0.3"},
      {"###.##", 999.996f, "%1000.00"},  // the carry adds an integer digit
      {"###.##", 999.995f, "999.99"},    // held as 999.99499...
      {"####", 0.6f, "   1"},
      {"####", 0.0001f, "   0"},
      {"####", 2.5f, "   3"},
      {"###.##", -0.0f, "  0.00"},
      {"###.##", FLT_TRUE_MIN, "  0.00"},
  });
}

TEST(FormatNumber, ZeroBeforeThePointOnlyWhenThereIsRoomForIt) {
  expectReals({
      {"#.##", -0.5f, "-.50"},
      {"#.##", 0.5f, "0.50"},
      {".##", 0.5f, ".50"},
      {".##", -0.5f, "%-.50"},
      {"#", -0.4f, "-"},
  });
}

TEST(FormatNumber, ValuesTooWideForTheField) {
  expectReals({
      {"###.##", 999.99f, "999.99"},  // fills the field exactly
      {"###.##", -99.5f, "-99.50"},
      {"###.##", 1000.0f, "%1000.00"},
      {"###.##", -100.0f, "%-100.00"},
      {"   w1 :###.## mm", 1234.5f, "   w1 :%1234.50 mm"},
      {"###.##", 1234567.0f, "%1234567.00"},  // four places more: still in full
      {"###.##", 12345678.0f, "% 12.35E+06"},
      {"###.##", -1234567.0f, "%-12.35E+05"},
      {"###.##", 99996000.0f, "% 10.00E+07"},  // the rounding carries into the exponent
      {"###.##", FLT_MAX, "% 34.03E+37"},
      {".##", 123456.0f, "% .12E+06"},
      {"##", 1234567.0f, "% 1E+06"},
      {"C2 :#######.## pF", 1.0e30f, "C2 :% 100000.00E+25 pF"},
  });
}

TEST(FormatNumber, LiteralTextAroundTheField) {
  expectReals({
      {"*      #######.## MHz", 1234.5f, "*         1234.50 MHz"},
      {"a.b: ##.# mm.", 5.0f, "a.b:  5.0 mm."},
      {"no field", 5.0f, "no field"},
  });
}

TEST(FormatNumber, IntegersWithTheirExactDigits) {
  struct IntegerCase {
    const char* numberTemplate;
    std::int16_t value;
    const char* printed;
  };
  const IntegerCase cases[] = {
      {"   n  :      #### ", 8, "   n  :         8 "},
      {"####", 0, "   0"},
      {"####", -999, "-999"},
      {"####", 32767, "%32767"},
      {"####", -32768, "%-32768"},
      {"##", 32767, "%32767"},
      {"#", -32768, "%-3E+04"},
      {"###.##", 12, " 12.00"},
      {"#.#", 32767, "%32767.0"},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(formatNumber(c.numberTemplate, c.value), c.printed)
        << "template \"" << c.numberTemplate << "\", value " << c.value;
  }
}

TEST(PrintFormatted, PrintsAtTheCursorAndEndsTheLine) {
  HeadlessFrontend frontend;
  Console console(frontend);
  console.setScreenMode();
  console.setColour(7);
  console.positionCursor(5, 4);
  printFormatted(console, "   Er :   ####.## ", 4.5f);
  std::string row;
  for (int column = 4; column < 4 + 18; ++column)
    row += char(console.page().cell(5, column).character);
  EXPECT_EQ(row, "   Er :      4.50 ");
  EXPECT_EQ(console.page().cell(5, 14).attribute, 7);
  EXPECT_EQ(console.cursorRow(), 6);
  EXPECT_EQ(console.cursorColumn(), 1);

  printFormatted(console, "####", std::int16_t{-12});
  EXPECT_EQ(char(console.page().cell(6, 2).character), '-');
  EXPECT_EQ(console.cursorRow(), 7);
}

}  // namespace
}  // namespace strav
