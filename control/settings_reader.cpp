// The lenient side of strav1.dat: the reader at start-up. Items may stand on one line or on
// several, with blanks around them; damaged numbers read as 0; only a file that ends before an item
// has begun, or a number too large for its field, is a fault.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/fault.h"
#include "base/number_text.h"
#include "control/settings_file.h"

namespace strav {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kQuote = '"';
constexpr std::size_t kMaxItemLength = 255;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

/// Walks the bytes of the file one item at a time.
class ItemReader {
 public:
  explicit ItemReader(std::string_view bytes) : bytes_(bytes) {}

  float readReal() {
    const auto number = scanNumberItem();
    return number ? singleFromNumber(*number) : 0.0f;
  }

  std::int16_t readInteger() {
    const auto number = scanNumberItem();
    return number ? integerFromNumber(*number) : std::int16_t{0};
  }

  /// Whether some number item held anything but a number.
  bool damaged() const { return damaged_; }

  std::string readText() {
    beginItem();
    std::string text;
    if (peek() == kQuote) {
      ++at_;
      while (!atEnd() && peek() != kQuote && text.size() < kMaxItemLength) text += bytes_[at_++];
      if (peek() == kQuote) ++at_;
    } else {
      while (!atEnd() && peek() != ',' && peek() != kCarriageReturn && peek() != kLineFeed &&
             text.size() < kMaxItemLength) {
        text += bytes_[at_++];
      }
      while (!text.empty() && isBlank(text.back())) text.pop_back();
    }
    endItem();
    return text;
  }

 private:
  bool atEnd() const { return at_ >= bytes_.size(); }

  /// The number at the start of the next item; the item is damaged when it holds something else
  /// (nothing at all, other characters, or more after the number).
  std::optional<NumberText> scanNumberItem() {
    const std::string item = nextNumberItem();
    auto number = scanNumber(item);
    if (!number || number->length != item.size()) damaged_ = true;
    return number;
  }
  char peek() const { return atEnd() ? '\0' : bytes_[at_]; }

  /// Skips the blanks (and lone line feeds, which end nothing) before an item; the file ending
  /// here, before the item has begun, is a fault.
  void beginItem() {
    while (!atEnd() && (isBlank(peek()) || peek() == kLineFeed)) ++at_;
    if (atEnd()) raiseFault(fault_text::kInputPastEnd);
  }

  /// A number runs to a comma, a blank or a carriage return; a line feed inside it is passed over,
  /// so the next line's digits join it.
  std::string nextNumberItem() {
    beginItem();
    std::string text;
    while (!atEnd() && text.size() < kMaxItemLength) {
      const char c = peek();
      if (c == ',' || c == kCarriageReturn || isBlank(c)) break;
      ++at_;
      if (c != kLineFeed) text += c;
    }
    endItem();
    return text;
  }

  /// After an item: blanks, then one comma or one carriage return with its line feed.
  void endItem() {
    while (!atEnd() && isBlank(peek())) ++at_;
    if (peek() == ',') {
      ++at_;
    } else if (peek() == kCarriageReturn) {
      ++at_;
      if (peek() == kLineFeed) ++at_;
    }
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  bool damaged_ = false;
};

}  // namespace

bool readSettingsText(std::string_view bytes, StubState& s) {
  ItemReader reader(bytes);
  s.Er = reader.readReal();
  s.h = reader.readReal();
  s.t = reader.readReal();
  s.w1 = reader.readReal();
  s.w2 = reader.readReal();
  s.n = reader.readInteger();
  s.l = reader.readReal();
  s.f = reader.readReal();
  s.C2 = reader.readReal();
  s.X2 = reader.readReal();
  s.L2 = reader.readReal();
  setTerminationKindText(s, reader.readText());
  // Whatever follows the twelfth item is ignored.
  return !reader.damaged();
}

}  // namespace strav
