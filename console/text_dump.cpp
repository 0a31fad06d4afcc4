#include "console/text_dump.h"

#include "console/cp437.h"

namespace strav {
namespace {

void appendUtf8(std::string& out, char32_t c) {
  auto byte = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
  const auto v = static_cast<unsigned>(c);
  if (v < 0x80) {
    byte(v);
  } else if (v < 0x800) {
    byte(0xC0 | (v >> 6));
    byte(0x80 | (v & 0x3F));
  } else if (v < 0x10000) {
    byte(0xE0 | (v >> 12));
    byte(0x80 | ((v >> 6) & 0x3F));
    byte(0x80 | (v & 0x3F));
  } else {
    byte(0xF0 | (v >> 18));
    byte(0x80 | ((v >> 12) & 0x3F));
    byte(0x80 | ((v >> 6) & 0x3F));
    byte(0x80 | (v & 0x3F));
  }
}

}  // namespace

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
