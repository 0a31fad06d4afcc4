#include "control/app.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontends/headless/headless_frontend.h"
#include "memory_settings.h"
#include "tests/console/test_keys.h"

namespace strav {
namespace {

class AppTest : public ::testing::Test {
 protected:
  /// Runs the program on the keys with the store `settings`; `outcome` and `s` hold the whole of
  /// it afterwards.
  int run(const std::vector<Key>& keys) {
    for (const Key& key : keys) frontend.type(key);
    s = StubState();
    outcome = runStrav(console, settings, s);
    return outcome.status;
  }
  int run(const std::string& keys) {
    frontend.typeText(keys);
    return run(std::vector<Key>{});
  }

  static Key f7() { return Key::extended(scan::kF7); }
  static std::vector<Key> typed(const std::vector<Key>& keys, const std::string& line) {
    return keys + lineKeys(line);
  }
  std::string promptLine(int count) const { return cellText(console, 3, 26, count); }

  HeadlessFrontend frontend;
  Console console{frontend};
  MemorySettings settings = MemorySettings::holding(MemorySettings::defaultStored());
  StubState s;
  RunOutcome outcome;
};

const std::string kF7 = std::string("\0A", 2);
/// A termination that overflows at every conversion: the smallest capacitance there is.
const std::string kOverflowingTermination =
    "2.2,.8,35,1.5,2.5,4,20,433,1.401298E-45,0,0,\"c\"\r\n";

void expectDefaultInputs(const StubState& s) {
  EXPECT_EQ(s.Er, 4.5f);
  EXPECT_EQ(s.h, 1.6f);
  EXPECT_EQ(s.t, 30.0f);
  EXPECT_EQ(s.w1, 1.0f);
  EXPECT_EQ(s.w2, 3.0f);
  EXPECT_EQ(s.n, 8);
  EXPECT_EQ(s.l, 10.0f);
  EXPECT_EQ(s.f, 144.0f);
}

TEST_F(AppTest, StartsUpRedrawsAndSavesAtTheExit) {
  StubState stored = MemorySettings::defaultStored();
  stored.h = 2.5f;
  settings = MemorySettings::holding(stored);
  EXPECT_EQ(run({f7()}), 0);
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(settings.loads, 1);
  EXPECT_EQ(settings.saves, 1);
  EXPECT_EQ(cellText(console, 6, 4, 22), "   h  :      2.50 mm  ");
  EXPECT_EQ(settings.saved.h, 2.5f);
  EXPECT_EQ(settings.saved.tuningStep, 1.0f);
}

TEST_F(AppTest, TheStoredKindGetsItsEnteredValueBack) {
  struct Case {
    const char* kind;
    float enteredC, enteredL, enteredX;
  };
  const Case cases[] = {
      {"c", 5, 0, 0}, {"l", 0, 6, 0}, {"x", 0, 0, 7}, {"", 0, 0, 0}, {"C", 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind '") + c.kind + "'");
    StubState stored = MemorySettings::defaultStored();
    stored.C2 = 5, stored.L2 = 6, stored.X2 = 7;
    setTerminationKindText(stored, c.kind);
    settings = MemorySettings::holding(stored);
    EXPECT_EQ(run({f7()}), 0);
    EXPECT_EQ(settings.saved.enteredC, c.enteredC);
    EXPECT_EQ(settings.saved.enteredL, c.enteredL);
    EXPECT_EQ(settings.saved.enteredX, c.enteredX);
  }
}

TEST_F(AppTest, AnUnreadableFileGivesTheDefaultsAndKeepsWhatWasRead) {
  // Eleven items and no kind: the end of the file before the twelfth is a fault.
  settings.bytes = "4.5,2.5,30,1,3,8,10,144,5,0,0\r\n";
  EXPECT_EQ(run({f7()}), 0);
  expectDefaultInputs(settings.saved);
  EXPECT_EQ(settings.saved.C2, 5.0f);
  EXPECT_EQ(settings.saved.enteredC, 0.0f);  // a failed read gives nothing back
  EXPECT_EQ(promptLine(22), std::string(22, ' '));  // nothing shown
}

TEST_F(AppTest, AFaultGivesBackTheRecordAsItStoodBeforeItsCommand) {
  // h edited, step x10, fringing on, termination x = 7, resonance mode, then a width of 0: its
  // pass faults, and the record before the w1 edit comes back.
  const std::string keys = "h5\rHcox7\r\t10\r";
  EXPECT_EQ(run(keys), 0);
  // The message stands until the next key.
  EXPECT_EQ(promptLine(21), "Illegal function call");
  EXPECT_EQ(cellColour(console, 3, 26), 14);
  EXPECT_EQ(console.colour(), 7);
  EXPECT_EQ(cellText(console, 9, 4, 22), "   w1 :      1.00 mm  ");

  EXPECT_EQ(run(keys + kF7), 0);
  const StubState& saved = settings.saved;
  EXPECT_EQ(saved.h, 5.0f);
  EXPECT_EQ(saved.w1, 1.0f);
  EXPECT_EQ(saved.Er, 4.5f);
  EXPECT_EQ(saved.tuningStep, 10.0f);
  EXPECT_TRUE(saved.fringingOn);
  EXPECT_EQ(saved.mode, OperatingMode::kResonance);
  EXPECT_EQ(terminationKindText(saved), "x");
  EXPECT_EQ(saved.enteredX, 7.0f);
  EXPECT_EQ(promptLine(21), std::string(21, ' ')) << "the F7 cleared the message";
}

TEST_F(AppTest, EveryLaterFaultGivesBackAgain) {
  EXPECT_EQ(run("h-1\rt-5\rl3\r" + kF7), 0);
  EXPECT_EQ(settings.saved.h, 1.6f);
  EXPECT_EQ(settings.saved.t, 30.0f);
  EXPECT_EQ(settings.saved.l, 3.0f);
  EXPECT_EQ(promptLine(22), std::string(22, ' '));
}

TEST_F(AppTest, ARecordThatFaultsAgainGivesTheDefaultsAndTheMessage) {
  // The stored termination overflows at every conversion. At the start the file's values give way
  // to the defaults, whose redraw faults too: the message. Step x10, fringing and Er edited (no
  // conversion), then an f edit: its conversion faults, the record before it faults again, and so
  // do the defaults.
  settings.bytes = kOverflowingTermination;
  EXPECT_EQ(run("Hce3.3\r"), 0);
  EXPECT_EQ(cellText(console, 5, 4, 18), "   Er :      3.30 ");
  EXPECT_EQ(run("Hce3.3\rf200\r"), 0);
  EXPECT_EQ(promptLine(8), "Overflow");
  EXPECT_EQ(cellColour(console, 3, 26), 14);
  EXPECT_EQ(cellText(console, 5, 4, 18), "   Er :      4.50 ");
  EXPECT_EQ(cellText(console, 9, 30, 21), "   f  :    144.00 MHz");
  EXPECT_EQ(run("Hce3.3\rf200\r" + kF7), 0);
  expectDefaultInputs(settings.saved);
  EXPECT_TRUE(settings.saved.fringingOn);
  EXPECT_EQ(settings.saved.tuningStep, 10.0f);
}

TEST_F(AppTest, AFaultWhileRecoveringIsShownUntilTheNextKey) {
  settings.bytes = kOverflowingTermination;
  EXPECT_EQ(run(""), 0);  // the keys used up at once
  EXPECT_EQ(promptLine(8), "Overflow");
  EXPECT_EQ(cellColour(console, 3, 26), 14);
  EXPECT_EQ(console.colour(), 7);
  EXPECT_EQ(cellText(console, 5, 4, 18), "   Er :      4.50 ");
  // The loop goes on after the message: the next key clears it, and a later F7 saves the step
  // the "H" set.
  EXPECT_EQ(run("H"), 0);
  EXPECT_EQ(promptLine(8), std::string(8, ' '));
  EXPECT_EQ(run("H" + kF7), 0);
  EXPECT_EQ(settings.saved.tuningStep, 10.0f);
}

TEST_F(AppTest, ASettingsFileThatCannotBeWrittenKeepsTheInputs) {
  settings.failingSaves = {{1, "Permission denied"}};
  // Then the keys are used up: the user's values are lost, and the run says so.
  EXPECT_EQ(run(typed({keyOf('h')}, "5") + std::vector<Key>{f7()}), 1);
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.unsavedReason, "strav1.dat was not saved: Permission denied");
  EXPECT_EQ(settings.saves, 1);
  EXPECT_EQ(promptLine(17), "Permission denied");
  EXPECT_EQ(cellColour(console, 3, 26), 14);
  EXPECT_EQ(console.colour(), 7);

  settings = MemorySettings::holding(MemorySettings::defaultStored());
  settings.failingSaves = {{1, "Disk full"}};
  EXPECT_EQ(run(typed({keyOf('h')}, "5") + std::vector<Key>{f7(), f7()}), 0);
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(settings.saves, 2);
  EXPECT_EQ(settings.saved.h, 5.0f);
  EXPECT_EQ(outcome.unsavedReason, "");
}

TEST_F(AppTest, EndsOfTheRunFromOutsideTheKeys) {
  struct Case {
    const char* name;
    RunEnd scriptEnd;  ///< what comes once the keys are used up, again at every read after it
    bool saveFails;
    std::vector<Key> keys;
    int status;
    int saves;
    float savedStep = 10.0f;
    std::string unsavedReason = "";
  };
  const std::string lost = "strav1.dat was not saved: Permission denied";
  const Case cases[] = {
      {"keys used up", RunEnd::kInputEnded, false, {keyOf('H')}, 0, 0},
      // The kind chosen but its value not typed yet: the termination on file stays as it was.
      {"window closed at the termination value",
       RunEnd::kCloseRequested,
       false,
       {keyOf('o'), keyOf('l')},
       0,
       1,
       1.0f},
      {"window closed", RunEnd::kCloseRequested, false, {keyOf('H')}, 0, 1},
      // The first close is refused with the reason shown; the second, while the reason stands,
      // ends the run without saving.
      {"window closed twice, file not writable",
       RunEnd::kCloseRequested,
       true,
       {},
       1,
       1,
       10.0f,
       lost},
      // A close at a prompt that cannot save goes on from the main screen drawn afresh.
      {"window closed twice at a prompt, file not writable",
       RunEnd::kCloseRequested,
       true,
       {keyOf('h'), keyOf('5')},
       1,
       1,
       10.0f,
       lost},
      {"stop signal", RunEnd::kStopSignalled, false, {keyOf('H')}, 0, 1},
      {"stop signal at the termination value",
       RunEnd::kStopSignalled,
       false,
       {keyOf('o'), keyOf('x')},
       0,
       1,
       1.0f},
      {"stop signal, file not writable",
       RunEnd::kStopSignalled,
       true,
       {},
       1,
       1,
       10.0f,
       lost},
      {"Ctrl+C at a prompt",
       RunEnd::kInputEnded,
       false,
       {keyOf('h'), Key::character(code::kCtrlC), keyOf(' ')},
       0,
       0},
      {"Ctrl+C after an exit that could not save",
       RunEnd::kInputEnded,
       true,
       {f7(), keyOf('h'), Key::character(code::kCtrlC), keyOf(' ')},
       0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StubState stored = MemorySettings::defaultStored();
    setTerminationKindText(stored, "c");
    settings = MemorySettings::holding(stored);
    if (c.saveFails) settings.failingSaves = {{1, "Permission denied"}};
    frontend.endScriptWith(c.scriptEnd);
    EXPECT_EQ(run(c.keys), c.status);
    EXPECT_EQ(settings.saves, c.saves);
    EXPECT_EQ(outcome.saved, c.saves > 0 && !c.saveFails);
    EXPECT_EQ(outcome.unsavedReason, c.unsavedReason);
    if (c.scriptEnd != RunEnd::kInputEnded && !c.saveFails) {
      EXPECT_EQ(settings.saved.tuningStep, c.savedStep);
      EXPECT_EQ(terminationKindText(settings.saved), "c");
    }
    if (c.name == std::string("window closed twice at a prompt, file not writable")) {
      EXPECT_EQ(promptLine(17), "Permission denied");
      EXPECT_EQ(cellText(console, 6, 4, 22), "   h  :      1.60 mm  ") << "drawn afresh";
    }
  }
}

/// Closes the window each time the keys are used up; after a close, the next batch of keys is
/// typed, as by a user who reads the refusal and goes on.
class ClosingFrontend final : public HeadlessFrontend {
 public:
  ClosingFrontend() { endScriptWith(RunEnd::kCloseRequested); }
  std::vector<std::vector<Key>> batches;
  std::optional<RunEnd> deliverKeys(KeyQueue& queue, KeyWait wait) override {
    const std::optional<RunEnd> end = HeadlessFrontend::deliverKeys(queue, wait);
    if (end && !batches.empty()) {
      for (const Key& key : batches.front()) type(key);
      batches.erase(batches.begin());
    }
    return end;
  }
};

TEST_F(AppTest, AClosedWindowWhoseSaveFailsStaysOpenWithTheReason) {
  settings.failingSaves = {{1, "Permission denied"}, {2, "Disk full"}};
  // The first close is refused with its reason at (3,26); an edit then covers the reason, so the
  // next close tries to save again; that one is refused too, and a close while its reason stands
  // ends the run without saving.
  ClosingFrontend window;
  window.type(keyOf('H'));
  window.batches = {typed({keyOf('l')}, "33"), {}};
  Console windowConsole(window);
  StubState record;
  const RunOutcome result = runStrav(windowConsole, settings, record);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.unsavedReason, "strav1.dat was not saved: Disk full");
  EXPECT_EQ(settings.saves, 2);
  EXPECT_EQ(cellText(windowConsole, 3, 26, 9), "Disk full");
  EXPECT_EQ(cellColour(windowConsole, 3, 26), 14);
  EXPECT_EQ(record.l, 33.0f) << "the edit typed after the refused close was taken";
}

}  // namespace
}  // namespace strav
