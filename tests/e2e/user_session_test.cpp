// Tasks of an RF designer at the keyboard, end to end: the terminal front-end in a pseudo-terminal
// as a terminal emulator drives it, and the resonance of a capacitively loaded stub.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "strav_run.h"

namespace strav::e2e {
namespace {

using namespace std::chrono_literals;

// build/strav --terminal in a pseudo-terminal of 80x30 cells with the terminal type `term`, in
// `folder`'s work folder. Each text of `typed` is written in one piece, as a terminal sends one
// key; the output is read and dropped meanwhile. Returns the exit status, or -1 when the program
// had not ended `patience` after the last key (it is then killed).
int terminalSession(const StravFolder& folder, const std::string& term,
                    const std::vector<std::string>& typed,
                    std::chrono::milliseconds patience = 5000ms) {
  winsize size{};
  size.ws_row = 30;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return -2;
  if (child == 0) {
    if (chdir(folder.work().c_str()) != 0) _exit(126);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("TERM", term.c_str(), 1);
    execl(STRAV_BINARY, STRAV_BINARY, "--terminal", static_cast<char*>(nullptr));
    _exit(127);
  }
  char buffer[4096];
  std::string shown;  // everything the program sent, escape sequences included
  const auto drain = [&](std::chrono::milliseconds during) {
    const auto until = std::chrono::steady_clock::now() + during;
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got <= 0) return;
      shown.append(buffer, static_cast<std::size_t>(got));
    }
  };
  // Keys typed before the program has set up the terminal could be lost: wait for the legend of
  // the first screen.
  for (int i = 0; i < 200 && shown.find("QIRVO") == std::string::npos; ++i) drain(50ms);
  for (const std::string& key : typed) {
    if (write(master, key.data(), key.size()) != static_cast<ssize_t>(key.size())) break;
    drain(250ms);
  }
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(child, &status, WNOHANG) == child) {
      close(master);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    drain(50ms);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  close(master);
  return -1;
}

std::string settingsLine(const StravFolder& folder) {
  const auto path = folder.work() / "strav1.dat";
  return std::filesystem::exists(path) ? StravFolder::readFile(path) : std::string();
}

// "screen-256color" (also what tmux and screen sessions use) puts the keypad in application mode
// but has no entry for the keypad's Enter, so curses hands its sequence Esc O M over as characters.
constexpr const char* kTerminalWithoutKeypadEnter = "screen-256color";
constexpr const char* kF7 = "\x1b[18~";
constexpr const char* kKeypadEnter = "\x1bOM";

TEST(TerminalSession, TypedLengthIsSavedOnF7) {
  StravFolder folder;
  const int status =
      terminalSession(folder, kTerminalWithoutKeypadEnter, {"l", "1", "2", "\r", kF7});
  ASSERT_EQ(status, 0);
  EXPECT_EQ(settingsLine(folder), "4.5,1.6,30,1,3,8,12,144,0,0,0,\"\"\r\n");
}

// Keypad Enter at a prompt is typed into the line as "M" ("l / mm :? 12M", then "Redo from
// start"), and on the main screen it steps the length up as the Right arrow does. Numbers are
// often typed on the keypad, so its Enter has to end the line.
TEST(TerminalSession, DISABLED_KeypadEnterEndsTheLineAsEnterDoes) {
  StravFolder folder;
  const int status =
      terminalSession(folder, kTerminalWithoutKeypadEnter, {"l", "1", "2", kKeypadEnter, kF7});
  ASSERT_EQ(status, 0) << "the prompt did not end, so F7 never reached the command loop";
  EXPECT_EQ(settingsLine(folder), "4.5,1.6,30,1,3,8,12,144,0,0,0,\"\"\r\n");
}

TEST(TerminalSession, DISABLED_KeypadEnterOnTheMainScreenRecomputesWithoutChangingTheLength) {
  StravFolder folder;
  const int status = terminalSession(folder, kTerminalWithoutKeypadEnter, {kKeypadEnter, kF7});
  ASSERT_EQ(status, 0);
  EXPECT_EQ(settingsLine(folder), "4.5,1.6,30,1,3,8,10,144,0,0,0,\"\"\r\n");
}

// The resonance frequency row of a finished search: "*      #######.## MHz" at (22,4).
double shownResonance(const std::string& screen) {
  const std::string row = cells(screen, 22, 4, 21);
  EXPECT_EQ(row.substr(0, 1), "*") << row;
  return std::atof(row.substr(1).c_str());
}

// A 31 mm, 50 ohm strip on 1.6 mm FR4 loaded at end 2 with 5 pF: X1, with the capacitor's
// reactance taken at each frequency, crosses zero upwards between 651.3 and 651.4 MHz (the
// batch sweep shows it). Resonance mode walks every trial frequency with the capacitor's
// reactance at the working frequency f instead, so the frequency it reports moves with f:
// 383.92 MHz at f = 1296, 761.97 MHz at f = 500.
TEST(Resonance, DISABLED_CapacitorLoadedStubResonatesWhereItsReactanceCrossesZero) {
  for (const char* f : {"1296", "500", "651"}) {
    StravFolder folder;
    StravFolder::writeFile(folder.work() / "strav1.dat",
                           std::string("4.4,1.6,35,3,3,1,31,") + f + ",5,0,0,\"c\"\r\n");
    ASSERT_EQ(folder.headless("<Tab>").status, 0) << f;
    EXPECT_NEAR(shownResonance(folder.screen()), 651.35, 3.0) << "working frequency " << f;
  }
}

// The reactance X1 of reactance mode at (24,4): "X1 :########.# ohm".
double shownReactance(const std::string& screen) {
  const std::string row = cells(screen, 24, 7, 18);
  EXPECT_EQ(row.substr(0, 4), "X1 :") << row;
  return std::atof(row.substr(4).c_str());
}

// A reactance termination is the same at every frequency, so reactance mode at the frequency that
// resonance mode reports has to show X1 near 0. With +10 ohm at the end of the default 10 mm strip
// (n = 1) the secant runs to negative trial frequencies and converges at -315.56 MHz, which is
// shown as a resonance at 315.56 MHz; there X1 is about +20 ohm.
TEST(Resonance, DISABLED_ReportedResonanceOfAReactanceLoadedStubHasZeroReactance) {
  StravFolder search;
  ASSERT_EQ(search.headless("n1<Enter>ox10<Enter><Tab>").status, 0);
  const double fres = shownResonance(search.screen());
  StravFolder check;
  ASSERT_EQ(check.headless("n1<Enter>ox10<Enter>f" + std::to_string(fres) + "<Enter>").status, 0);
  EXPECT_NEAR(shownReactance(check.screen()), 0.0, 0.5) << "at the reported " << fres << " MHz";
}

// A search whose secant meets the same reactance twice divides by zero: with a shorted end (X 0
// ohm) at the second walk, and for an open 31 mm stub of 32767 sections near its resonance. The
// fault puts Er, h, t, w1, w2, n, l and f back to their defaults without a word, and F7 then writes
// those defaults over the user's saved design.
TEST(Resonance, DISABLED_AFailedSearchKeepsTheDesign) {
  struct Case {
    std::string settings;
    std::string keys;
  };
  const Case cases[] = {
      {"4.4,1.6,35,3,3,1,31,1296,0,0,0,\"x\"\r\n", "<Tab><F7>"},
      {"4.4,1.6,35,3,3,32767,31,1296,0,0,0,\"c\"\r\n", "c<Tab><F7>"},
  };
  for (const Case& c : cases) {
    StravFolder folder;
    StravFolder::writeFile(folder.work() / "strav1.dat", c.settings);
    ASSERT_EQ(folder.headless(c.keys).status, 0) << c.settings;
    const std::string saved = settingsLine(folder);
    const std::string inputs = c.settings.substr(0, c.settings.find(",1296,") + 6);
    EXPECT_EQ(saved.substr(0, inputs.size()), inputs) << saved;
  }
}

// Asked for a front-end that cannot be had, the program says so and ends. Today --window with no
// display runs on SDL's invisible offscreen driver until it is killed (printing only SDL's
// complaint about XDG_RUNTIME_DIR), and --terminal with standard input and output that are no
// terminal shows nothing and polls the ended input at full CPU until it is killed.
TEST(FrontEndChoice, DISABLED_AFrontEndThatCannotBeHadIsRefused) {
  for (const char* option : {"--window", "--terminal"}) {
    StravFolder folder;
    const RunResult run = folder.run({option});
    EXPECT_NE(run.status, -1) << option << ": still running at the time limit";
    EXPECT_NE(run.status, 0) << option;
    EXPECT_FALSE(run.err.empty()) << option;
    EXPECT_FALSE(std::filesystem::exists(folder.work() / "strav1.dat")) << option;
  }
}

}  // namespace
}  // namespace strav::e2e
