#include "console/text_dump.h"

#include "console/cp437.h"
#include "console/utf8.h"

namespace strav {
std::string textDump(const Page& page) {
  std::string out;
  out.reserve(kTextRows * (kTextColumns * 3 + 1));
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column)
      appendUtf8(out, cp437ToUnicode(page.cell(row, column).character));
    out.push_back('\n');
  }
  return out;
}

}  // namespace strav
