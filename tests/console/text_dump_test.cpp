#include "console/text_dump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace strav {
namespace {

void put(Page& page, int row, int column, std::uint8_t code) {
  page.cells[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))].character = code;
}

std::vector<std::string> linesOf(const std::string& dump) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TextDump, UntouchedPageIsThirtyLinesOfEightySpaces) {
  const std::string line(kTextColumns, ' ');
  std::string expected;
  for (int row = 0; row < kTextRows; ++row) expected += line + "\n";
  EXPECT_EQ(textDump(Page{}), expected);
}

TEST(TextDump, CellsShowTheirCharactersInUtf8InPlace) {
  Page page;
  put(page, 1, 1, 'A');
  put(page, 1, 80, 'Z');
  put(page, 2, 3, 21);            // section sign, two bytes
  put(page, 2, 4, 176);           // light shade, three bytes
  put(page, 2, 5, 0);             // shows as a space
  put(page, 30, 80, 1);           // smiley on the last cell
  page.cells[5].graphics = true;  // drawing over a cell does not change its character
  page.cells[5].character = 'g';

  const auto lines = linesOf(textDump(page));
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[0], "A    g" + std::string(73, ' ') + "Z");
  EXPECT_EQ(lines[1], "  \u00A7\u2591 " + std::string(75, ' '));
  EXPECT_EQ(lines[29], std::string(79, ' ') + "\u263A");
}

}  // namespace
}  // namespace strav
