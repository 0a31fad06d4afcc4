#include "control/app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recording_services.h"
#include "console/console.h"
#include "script_frontend.h"

namespace strav {
namespace {

using Calls = std::vector<std::string>;

class AppTest : public ::testing::Test {
 protected:
  /// Runs the program on the keys and returns its status.
  int run(const std::vector<KeyText>& keys) {
    for (const KeyText& key : keys) frontend.type(key);
    return runStrav(console, services);
  }

  static KeyText f7() { return extendedKey(scan::kF7); }
  static std::vector<KeyText> typed(std::vector<KeyText> keys, const std::string& line) {
    for (char c : line) keys.push_back(KeyText(1, c));
    keys.push_back(characterKey(code::kEnter));
    return keys;
  }

  ScriptFrontend frontend;
  Console console{frontend};
  RecordingServices services;
};

std::vector<KeyText> operator+(std::vector<KeyText> a, const std::vector<KeyText>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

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

TEST_F(AppTest, AFaultResetsOnlyTheEightInputs) {
  // h edited (pass 1), step x10, fringing on (pass 2), termination x = 7, resonance mode, then
  // Enter: the third pass overflows.
  services.faults.insert({"recompute", {3, "Overflow"}});
  const std::vector<KeyText> keys = typed({"h"}, "5") + std::vector<KeyText>{"H", "c"} +
                                    typed({"o", "x"}, "7") +
                                    std::vector<KeyText>{characterKey(code::kTab), "\r", f7()};
  EXPECT_EQ(run(keys), 0);
  EXPECT_EQ(services.calls, (Calls{"load", "redraw", "recompute", "recompute", "convert", "search",
                                   "recompute", "redraw", "save"}));
  const StubState& s = services.saved;
  expectDefaultInputs(s);
  EXPECT_EQ(s.tuningStep, 10.0f);
  EXPECT_TRUE(s.fringingOn);
  EXPECT_EQ(s.mode, OperatingMode::kResonance);
  EXPECT_EQ(terminationKindText(s), "x");
  EXPECT_EQ(s.enteredX, 7.0f);
  EXPECT_EQ(cellText(console, 3, 26, 8), "        ");  // the recovery shows nothing
}

TEST_F(AppTest, EveryLaterFaultRecoversAgain) {
  services.faults.insert({"recompute", {1, "Division by zero"}});
  services.faults.insert({"recompute", {2, "Illegal function call"}});
  const std::vector<KeyText> keys =
      typed({"h"}, "5") + typed({"t"}, "9") + typed({"l"}, "3") + std::vector<KeyText>{f7()};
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
    std::vector<KeyText> keys;
    std::string message;
  };
  const Case cases[] = {
      {"a pass, then the recovery's redraw",
       {{"recompute", {1, "Division by zero"}}, {"redraw", {2, "Overflow"}}},
       {"\r", "H"},
       "Overflow"},
      {"the start-up redraw, then the recovery's",
       {{"redraw", {1, "Division by zero"}}, {"redraw", {2, "Illegal function call"}}},
       {"H"},
       "Illegal function call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services = RecordingServices();
    for (const auto& fault : c.faults) services.faults.insert(fault);
    EXPECT_EQ(run(c.keys), 0);  // the keys used up
    EXPECT_EQ(cellText(console, 3, 26, static_cast<int>(c.message.size())), c.message);
    EXPECT_EQ(cellColour(console, 3, 26), 14);
    EXPECT_EQ(console.colour(), 7);
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "redraw"), 2);
  }
  // The loop went on after the message: a later F7 saves the step the "H" set.
  services = RecordingServices();
  services.faults.insert({"redraw", {1, "Overflow"}});
  services.faults.insert({"redraw", {2, "Overflow"}});
  EXPECT_EQ(run({"H", f7()}), 0);
  EXPECT_EQ(services.saved.tuningStep, 10.0f);
}

TEST_F(AppTest, ASettingsFileThatCannotBeWrittenKeepsTheInputs) {
  services.faults.insert({"save", {1, "Permission denied"}});
  EXPECT_EQ(run(typed({"h"}, "5") + std::vector<KeyText>{f7()}), 0);  // then the keys are used up
  EXPECT_EQ(services.calls, (Calls{"load", "redraw", "recompute", "save"}));
  EXPECT_EQ(cellText(console, 3, 26, 17), "Permission denied");
  EXPECT_EQ(cellColour(console, 3, 26), 14);
  EXPECT_EQ(console.colour(), 7);

  services = RecordingServices();
  services.faults.insert({"save", {1, "Disk full"}});
  EXPECT_EQ(run(typed({"h"}, "5") + std::vector<KeyText>{f7(), f7()}), 0);
  EXPECT_EQ(services.calls, (Calls{"load", "redraw", "recompute", "save", "save"}));
  EXPECT_EQ(services.saved.h, 5.0f);
}

TEST_F(AppTest, EndsOfTheRunFromOutsideTheKeys) {
  struct Case {
    const char* name;
    bool exitRequest;
    bool saveFails;
    std::vector<KeyText> keys;
    int status;
    Calls calls;
    float savedStep = 10.0f;
  };
  const Case cases[] = {
      {"keys used up", false, false, {"H"}, 0, {"load", "redraw"}},
      // The kind chosen but its value not typed yet: the termination on file stays as it was.
      {"window closed at the termination value",
       true,
       false,
       {"o", "l"},
       0,
       {"load", "redraw", "save"},
       1.0f},
      {"window closed", true, false, {"H"}, 0, {"load", "redraw", "save"}},
      {"window closed, file not writable", true, true, {}, 0, {"load", "redraw", "save"}},
      {"Ctrl+C at a prompt",
       false,
       false,
       {"h", characterKey(code::kCtrlC), " "},
       0,
       {"load", "redraw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services = RecordingServices();
    setTerminationKindText(services.stored, "c");
    if (c.saveFails) services.faults.insert({"save", {1, "Permission denied"}});
    frontend.endsWithExitRequest = c.exitRequest;
    EXPECT_EQ(run(c.keys), c.status);
    EXPECT_EQ(services.calls, c.calls);
    if (c.exitRequest && !c.saveFails) {
      EXPECT_EQ(services.saved.tuningStep, c.savedStep);
      EXPECT_EQ(terminationKindText(services.saved), "c");
    }
  }
}

}  // namespace
}  // namespace strav
