#include "control/app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontends/headless/headless_frontend.h"
#include "recording_services.h"
#include "tests/console/test_keys.h"

namespace strav {
namespace {

using Calls = std::vector<std::string>;

class AppTest : public ::testing::Test {
 protected:
  /// Runs the program on the keys and returns its status; `outcome` holds the whole of it.
  int run(const std::vector<Key>& keys) {
    for (const Key& key : keys) frontend.type(key);
    StubState s;
    outcome = runStrav(console, services, s);
    return outcome.status;
  }

  static Key f7() { return Key::extended(scan::kF7); }
  static std::vector<Key> typed(const std::vector<Key>& keys, const std::string& line) {
    return keys + lineKeys(line);
  }

  HeadlessFrontend frontend;
  Console console{frontend};
  RecordingServices services;
  RunOutcome outcome;
};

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
  services.stored.h = 2.5f;
  EXPECT_EQ(run({f7()}), 0);
  EXPECT_EQ(services.calls, (Calls{"load", "redraw", "save"}));
  EXPECT_EQ(services.saved.h, 2.5f);
  EXPECT_EQ(services.saved.tuningStep, 1.0f);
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
    RecordingServices fresh;
    services = fresh;
    services.stored.C2 = 5, services.stored.L2 = 6, services.stored.X2 = 7;
    setTerminationKindText(services.stored, c.kind);
    EXPECT_EQ(run({f7()}), 0);
    EXPECT_EQ(services.saved.enteredC, c.enteredC);
    EXPECT_EQ(services.saved.enteredL, c.enteredL);
    EXPECT_EQ(services.saved.enteredX, c.enteredX);
  }
}

TEST_F(AppTest, AnUnreadableFileGivesTheDefaultsAndKeepsWhatWasRead) {
  services.stored.h = 2.5f;
  services.stored.C2 = 5;
  setTerminationKindText(services.stored, "c");
  services.faults.insert({"load", {1, "Input past end of file"}});
  EXPECT_EQ(run({f7()}), 0);
  EXPECT_EQ(services.calls, (Calls{"load", "redraw", "save"}));
  expectDefaultInputs(services.saved);
  EXPECT_EQ(services.saved.C2, 5.0f);
  EXPECT_EQ(terminationKindText(services.saved), "c");
  EXPECT_EQ(services.saved.enteredC, 0.0f);  // a failed read gives nothing back
  EXPECT_EQ(cellText(console, 3, 26, 22), std::string(22, ' '));  // nothing shown
}

TEST_F(AppTest, AFaultGivesBackTheRecordAsItStoodBeforeItsCommand) {
  // h edited (pass 1), step x10, fringing on (pass 2), termination x = 7, resonance mode, then
  // Enter: the third pass overflows, and the record before the Enter comes back.
  services.faults.insert({"recompute", {3, "Overflow"}});
  const std::vector<Key> keys = typed({keyOf('h')}, "5") +
                                std::vector<Key>{keyOf('H'), keyOf('c')} +
                                typed({keyOf('o'), keyOf('x')}, "7") +
                                std::vector<Key>{Key::character(code::kTab), keyOf('\r')};
  EXPECT_EQ(run(keys), 0);
  EXPECT_EQ(services.calls, (Calls{"load", "redraw", "recompute", "recompute", "convert", "search",
                                   "recompute", "redraw"}));
  // The message stands until the next key.
  EXPECT_EQ(cellText(console, 3, 26, 8), "Overflow");
  EXPECT_EQ(cellColour(console, 3, 26), 14);
  EXPECT_EQ(console.colour(), 7);

  services = RecordingServices();
  services.faults.insert({"recompute", {3, "Overflow"}});
  EXPECT_EQ(run(keys + std::vector<Key>{f7()}), 0);
  const StubState& s = services.saved;
  EXPECT_EQ(s.h, 5.0f);
  EXPECT_EQ(s.Er, 4.5f);
  EXPECT_EQ(s.tuningStep, 10.0f);
  EXPECT_TRUE(s.fringingOn);
  EXPECT_EQ(s.mode, OperatingMode::kResonance);
  EXPECT_EQ(terminationKindText(s), "x");
  EXPECT_EQ(s.enteredX, 7.0f);
  EXPECT_EQ(cellText(console, 3, 26, 8), "        ") << "the F7 cleared the message";
}

TEST_F(AppTest, ARecordThatFaultsAgainGivesTheDefaults) {
  // The pass after the h edit faults, and so does the redraw of the record before it: the
  // eight defaults, the rest kept, and the message.
  services.faults.insert({"recompute", {1, "Division by zero"}});
  services.faults.insert({"redraw", {2, "Division by zero"}});
  EXPECT_EQ(run(typed({keyOf('h')}, "5")), 0);
  EXPECT_EQ(services.calls, (Calls{"load", "redraw", "recompute", "redraw", "redraw"}));
  EXPECT_EQ(cellText(console, 3, 26, 16), "Division by zero");

  services = RecordingServices();
  services.faults.insert({"recompute", {2, "Division by zero"}});
  services.faults.insert({"redraw", {2, "Division by zero"}});
  services.stored.h = 2.5f;
  EXPECT_EQ(run(typed({keyOf('H'), keyOf('c'), keyOf('h')}, "5") + std::vector<Key>{f7()}), 0);
  expectDefaultInputs(services.saved);
  EXPECT_TRUE(services.saved.fringingOn);
  EXPECT_EQ(services.saved.tuningStep, 10.0f);
}

TEST_F(AppTest, EveryLaterFaultRecoversAgain) {
  services.faults.insert({"recompute", {1, "Division by zero"}});
  services.faults.insert({"recompute", {2, "Illegal function call"}});
  const std::vector<Key> keys = typed({keyOf('h')}, "5") + typed({keyOf('t')}, "9") +
                                typed({keyOf('l')}, "3") + std::vector<Key>{f7()};
  EXPECT_EQ(run(keys), 0);
  EXPECT_EQ(services.calls, (Calls{"load", "redraw", "recompute", "redraw", "recompute", "redraw",
                                   "recompute", "save"}));
  EXPECT_EQ(services.saved.h, 1.6f);
  EXPECT_EQ(services.saved.t, 30.0f);
  EXPECT_EQ(services.saved.l, 3.0f);
}

TEST_F(AppTest, AFaultWhileRecoveringIsShownAndTheLoopWaits) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::pair<int, std::string>>> faults;
    std::vector<Key> keys;
    std::string message;
    int redraws;
  };
  const Case cases[] = {
      {"a pass, the record before it, then the defaults",
       {{"recompute", {1, "Division by zero"}},
        {"redraw", {2, "Division by zero"}},
        {"redraw", {3, "Overflow"}}},
       {keyOf('\r')},
       "Overflow",
       3},
      {"the start-up redraw, then the recovery's",
       {{"redraw", {1, "Division by zero"}}, {"redraw", {2, "Illegal function call"}}},
       {},
       "Illegal function call",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services = RecordingServices();
    for (const auto& fault : c.faults) services.faults.insert(fault);
    EXPECT_EQ(run(c.keys), 0);  // the keys used up
    EXPECT_EQ(cellText(console, 3, 26, static_cast<int>(c.message.size())), c.message);
    EXPECT_EQ(cellColour(console, 3, 26), 14);
    EXPECT_EQ(console.colour(), 7);
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "redraw"), c.redraws);
  }
  // The loop went on after the message: the next key cleared it, and a later F7 saves the step
  // the "H" set.
  services = RecordingServices();
  services.faults.insert({"redraw", {1, "Overflow"}});
  services.faults.insert({"redraw", {2, "Overflow"}});
  EXPECT_EQ(run({keyOf('H')}), 0);
  EXPECT_EQ(cellText(console, 3, 26, 8), "        ");
  services = RecordingServices();
  services.faults.insert({"redraw", {1, "Overflow"}});
  services.faults.insert({"redraw", {2, "Overflow"}});
  EXPECT_EQ(run({keyOf('H'), f7()}), 0);
  EXPECT_EQ(services.saved.tuningStep, 10.0f);
}

TEST_F(AppTest, ASettingsFileThatCannotBeWrittenKeepsTheInputs) {
  services.faults.insert({"save", {1, "Permission denied"}});
  // Then the keys are used up: the user's values are lost, and the run says so.
  EXPECT_EQ(run(typed({keyOf('h')}, "5") + std::vector<Key>{f7()}), 1);
  EXPECT_EQ(outcome.unsavedReason, "strav1.dat was not saved: Permission denied");
  EXPECT_EQ(services.calls, (Calls{"load", "redraw", "recompute", "save"}));
  EXPECT_EQ(cellText(console, 3, 26, 17), "Permission denied");
  EXPECT_EQ(cellColour(console, 3, 26), 14);
  EXPECT_EQ(console.colour(), 7);

  services = RecordingServices();
  services.faults.insert({"save", {1, "Disk full"}});
  EXPECT_EQ(run(typed({keyOf('h')}, "5") + std::vector<Key>{f7(), f7()}), 0);
  EXPECT_EQ(services.calls, (Calls{"load", "redraw", "recompute", "save", "save"}));
  EXPECT_EQ(services.saved.h, 5.0f);
  EXPECT_EQ(outcome.unsavedReason, "");
}

TEST_F(AppTest, EndsOfTheRunFromOutsideTheKeys) {
  struct Case {
    const char* name;
    RunEnd scriptEnd;  ///< what comes once the keys are used up, again at every read after it
    bool saveFails;
    std::vector<Key> keys;
    int status;
    Calls calls;
    float savedStep = 10.0f;
    std::string unsavedReason = "";
  };
  const std::string lost = "strav1.dat was not saved: Permission denied";
  const Case cases[] = {
      {"keys used up", RunEnd::kInputEnded, false, {keyOf('H')}, 0, {"load", "redraw"}},
      // The kind chosen but its value not typed yet: the termination on file stays as it was.
      {"window closed at the termination value",
       RunEnd::kCloseRequested,
       false,
       {keyOf('o'), keyOf('l')},
       0,
       {"load", "redraw", "save"},
       1.0f},
      {"window closed",
       RunEnd::kCloseRequested,
       false,
       {keyOf('H')},
       0,
       {"load", "redraw", "save"}},
      // The first close is refused with the reason shown; the second, while the reason stands,
      // ends the run without saving.
      {"window closed twice, file not writable",
       RunEnd::kCloseRequested,
       true,
       {},
       1,
       {"load", "redraw", "save"},
       10.0f,
       lost},
      // A close at a prompt that cannot save goes on from the main screen drawn afresh.
      {"window closed twice at a prompt, file not writable",
       RunEnd::kCloseRequested,
       true,
       {keyOf('h'), keyOf('5')},
       1,
       {"load", "redraw", "save", "redraw"},
       10.0f,
       lost},
      {"stop signal", RunEnd::kStopSignalled, false, {keyOf('H')}, 0, {"load", "redraw", "save"}},
      {"stop signal at the termination value",
       RunEnd::kStopSignalled,
       false,
       {keyOf('o'), keyOf('x')},
       0,
       {"load", "redraw", "save"},
       1.0f},
      {"stop signal, file not writable",
       RunEnd::kStopSignalled,
       true,
       {},
       1,
       {"load", "redraw", "save"},
       10.0f,
       lost},
      {"Ctrl+C at a prompt",
       RunEnd::kInputEnded,
       false,
       {keyOf('h'), Key::character(code::kCtrlC), keyOf(' ')},
       0,
       {"load", "redraw"}},
      {"Ctrl+C after an exit that could not save",
       RunEnd::kInputEnded,
       true,
       {f7(), keyOf('h'), Key::character(code::kCtrlC), keyOf(' ')},
       0,
       {"load", "redraw", "save"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services = RecordingServices();
    setTerminationKindText(services.stored, "c");
    if (c.saveFails) services.faults.insert({"save", {1, "Permission denied"}});
    frontend.endScriptWith(c.scriptEnd);
    EXPECT_EQ(run(c.keys), c.status);
    EXPECT_EQ(services.calls, c.calls);
    EXPECT_EQ(outcome.unsavedReason, c.unsavedReason);
    if (c.scriptEnd != RunEnd::kInputEnded && !c.saveFails) {
      EXPECT_EQ(services.saved.tuningStep, c.savedStep);
      EXPECT_EQ(terminationKindText(services.saved), "c");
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
  services.faults.insert({"save", {1, "Permission denied"}});
  services.faults.insert({"save", {2, "Disk full"}});
  // The first close is refused with its reason at (3,26); an edit then covers the reason, so the
  // next close tries to save again; that one is refused too, and a close while its reason stands
  // ends the run without saving.
  ClosingFrontend window;
  window.type(keyOf('H'));
  window.batches = {typed({keyOf('l')}, "33"), {}};
  Console windowConsole(window);
  StubState s;
  const RunOutcome result = runStrav(windowConsole, services, s);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.unsavedReason, "strav1.dat was not saved: Disk full");
  EXPECT_EQ(services.calls, (Calls{"load", "redraw", "save", "recompute", "save"}));
  EXPECT_EQ(cellText(windowConsole, 3, 26, 9), "Disk full");
  EXPECT_EQ(cellColour(windowConsole, 3, 26), 14);
  EXPECT_EQ(s.l, 33.0f) << "the edit typed after the refused close was taken";
}

}  // namespace
}  // namespace strav
