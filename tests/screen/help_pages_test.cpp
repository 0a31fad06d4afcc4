#include "screen/help_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/headless/headless_frontend.h"
#include "tests/console/test_keys.h"
#include "screen/help_texts.h"
#include "screen/strip_picture.h"

namespace strav {
namespace {

const Key kF1 = Key::extended(scan::kF1);
const Key kF7 = Key::extended(scan::kF7);
const Key kPageDown = Key::extended(scan::kPageDown);
const Key kEscape = Key::character(code::kEscape);
const Key kSpace = Key::character(code::kSpace);
const Key kEnter = Key::character(code::kEnter);

const std::string kPage1Heading = "    ****   Information of STRAV  program   ****";
const std::string kPage2Heading =
    "    For tapered microstrips the length of the line is divided to n sections";
const std::string kPage3Closing =
    "                                        (esc. out   spacebar back)";

/// A front-end that also notes the background colour each time the program waits for a key.
class WatchingFrontend : public HeadlessFrontend {
 public:
  using HeadlessFrontend::HeadlessFrontend;
  std::optional<RunEnd> deliverKeys(KeyQueue& queue, KeyWait wait) override {
    if (console != nullptr && wait == KeyWait::kNewPress) {
      backgroundWhileWaiting.push_back(console->page().palette[0]);
    }
    return HeadlessFrontend::deliverKeys(queue, wait);
  }
  const Console* console = nullptr;
  std::vector<Rgb6> backgroundWhileWaiting;
};

/// A console in the main screen's steady state: text window rows 1 to 28, colour 7.
class HelpScreenTest : public ::testing::Test {
 protected:
  HelpScreenTest() {
    frontend.console = &console;
    console.setScreenMode();
    console.setTextWindow(1, 28);
    console.setColour(7);
  }

  std::string row(int r) const {
    std::string text;
    for (int c = 1; c <= kTextColumns; ++c)
      text += static_cast<char>(console.page().cell(r, c).character);
    return text;
  }
  static std::string padded(std::string text) {
    text.resize(kTextColumns, ' ');
    return text;
  }
  void press(std::initializer_list<Key> keys) {
    for (const Key& key : keys) frontend.type(key);
  }
  /// Shows the help with the given keys typed; the keys used up without a leave key stop it
  /// with the page still on the screen. Returns whether the user left the pages.
  bool runHelp(std::initializer_list<Key> keys) {
    press(keys);
    const std::optional<RunEnd> end = showHelpPages(console);
    EXPECT_TRUE(!end || *end == RunEnd::kInputEnded);
    return !end;
  }

  WatchingFrontend frontend;
  Console console{frontend};
};

TEST_F(HelpScreenTest, PagesShowTheirTextsFromRowTwo) {
  console.positionCursor(20, 10);
  console.printText("left from the main screen");
  for (int page = 1; page <= kHelpPageCount; ++page) {
    SCOPED_TRACE(page);
    std::vector<Key> turns(static_cast<std::size_t>(page - 1), kSpace);
    for (const Key& key : turns) frontend.type(key);
    ASSERT_FALSE(runHelp({}));
    const auto texts = helpPageTexts(page);
    EXPECT_EQ(row(1), padded(""));
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_LT(texts[i].size(), 80u) << "a text that fills its row";
      EXPECT_EQ(row(kHelpFirstRow + static_cast<int>(i)), padded(std::string(texts[i])));
      if (!texts[i].empty()) {
        EXPECT_EQ(console.page().cell(kHelpFirstRow + static_cast<int>(i), 1).attribute, 7);
      }
    }
    for (int r = kHelpFirstRow + static_cast<int>(texts.size()); r <= kTextRows; ++r) {
      EXPECT_EQ(row(r), padded("")) << r;
    }
  }
  ASSERT_FALSE(runHelp({kSpace, kPageDown, kSpace}));
  EXPECT_EQ(row(2), padded(kPage1Heading));  // page 3 turns back to page 1
}

TEST_F(HelpScreenTest, PageTextsAreTheProgramsOwn) {
  ASSERT_FALSE(runHelp({}));
  EXPECT_EQ(row(2), padded(kPage1Heading));
  EXPECT_EQ(row(6),
            padded("    This program is for calculating open, short or reactively terminated "));
  EXPECT_EQ(row(24), padded("     "));
  EXPECT_EQ(row(25), padded("            \x15 to black the screen      ( any other key back )"));
  EXPECT_EQ(row(27), padded("                                          (esc out  space bar more)"));
  EXPECT_EQ(helpPageTexts(2).back(),
            "                                                (esc. out     spacebar more)");
  EXPECT_EQ(helpPageTexts(2)[19], "         0.05 < w/h < 20");
  EXPECT_EQ(helpPageTexts(3).back(), kPage3Closing);
  EXPECT_EQ(kHelpFirstRow + static_cast<int>(helpPageTexts(3).size()) - 1, 26);
}

TEST_F(HelpScreenTest, PagingKeysTurnLeaveOrAreIgnored) {
  struct Case {
    std::string name;
    Key key;
    enum { kLeaves, kTurns, kIgnored } effect;
  };
  const Case cases[] = {
      {"F7", kF7, Case::kLeaves},
      {"Esc", kEscape, Case::kLeaves},
      {"letter A", Key::character('A'), Case::kLeaves},
      {"Page Down", kPageDown, Case::kTurns},
      {"space", kSpace, Case::kTurns},
      {"letter Q", Key::character('Q'), Case::kTurns},
      {"Enter", kEnter, Case::kIgnored},
      {"F1", kF1, Case::kIgnored},
      {"letter a", Key::character('a'), Case::kIgnored},
      {"extended key ending in a space", Key::extended(code::kSpace), Case::kIgnored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.setScreenMode();
    console.setTextWindow(1, 28);
    const bool left = runHelp({c.key});
    EXPECT_EQ(left, c.effect == Case::kLeaves);
    const std::string shown = row(2);
    if (c.effect == Case::kLeaves) {
      EXPECT_EQ(shown, padded(""));  // no picture drawn yet: leaving clears the whole page
    } else if (c.effect == Case::kTurns) {
      EXPECT_EQ(shown, padded(kPage2Heading));
    } else {
      EXPECT_EQ(shown, padded(kPage1Heading));
    }
  }
}

TEST_F(HelpScreenTest, LeavingFromAnyPageEndsTheHelp) {
  EXPECT_TRUE(runHelp({kSpace, kF1, kPageDown, kEscape}));
  EXPECT_TRUE(runHelp({kSpace, kF7}));
  EXPECT_TRUE(runHelp({kSpace, kSpace, kSpace, kSpace, Key::character('A')}));
}

TEST_F(HelpScreenTest, LeavingAfterAPictureClearsOnlyThePictureField) {
  drawStripPicture(console, 1, 3, 8, 10);
  ASSERT_TRUE(runHelp({kEscape}));
  EXPECT_EQ(row(2), padded(kPage1Heading));
  for (int y = strip_field::kTop; y <= strip_field::kBottom; ++y) {
    for (int x = strip_field::kLeft; x <= strip_field::kRight; ++x) {
      ASSERT_EQ(console.page().pixel(x, y), 0) << x << "," << y;
    }
  }
}

TEST_F(HelpScreenTest, KeyLegendTagsTheInputFieldsInColourThree) {
  struct Tag {
    int row, column;
    std::string text;
  };
  const Tag tags[] = {
      {5, 3, "<e>"},  {6, 3, "<h>"},  {7, 3, "<t>"},   {9, 3, "<1>"},
      {10, 3, "<2>"}, {11, 3, "<l>"}, {13, 3, "<o>"},  {14, 3, "<o>"},
      {15, 3, "<o>"}, {9, 29, "<f>"}, {11, 29, "<n>"}, {13, 55, "<c> toggles Cf on/off"},
  };
  console.setColour(7);
  showKeyLegend(console);
  EXPECT_EQ(console.colour(), 7);
  for (const Tag& tag : tags) {
    EXPECT_EQ(row(tag.row).substr(static_cast<std::size_t>(tag.column - 1), tag.text.size()),
              tag.text)
        << tag.row << "," << tag.column;
    EXPECT_EQ(console.page().cell(tag.row, tag.column).attribute, 3);
  }
  EXPECT_EQ(row(13), padded("  <o>" + std::string(49, ' ') + "<c> toggles Cf on/off"));

  const Page once = console.page();
  showKeyLegend(console);
  EXPECT_TRUE(console.page().pixels == once.pixels);
  EXPECT_TRUE(console.page().cells == once.cells);
}

TEST_F(HelpScreenTest, BlankingIsBlackUntilAKeyThatStaysQueued) {
  console.setPaletteEntry(0, 2621440);
  console.printText("some text");
  drawStripPicture(console, 1, 3, 8, 10);
  press({kF7});
  EXPECT_EQ(blankScreen(console), std::nullopt);

  ASSERT_EQ(frontend.backgroundWhileWaiting.size(), 1u);
  EXPECT_EQ(frontend.backgroundWhileWaiting[0], (Rgb6{0, 0, 0}));
  EXPECT_EQ(console.page().palette[0], (Rgb6{0, 0, 40}));
  for (std::uint8_t pixel : console.page().pixels) ASSERT_EQ(pixel, 0);
  EXPECT_EQ(console.pollKey(), kF7);
}

}  // namespace
}  // namespace strav
