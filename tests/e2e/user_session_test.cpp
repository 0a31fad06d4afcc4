// Tasks of an RF designer at the keyboard, end to end: the terminal front-end in a pseudo-terminal
// as a terminal emulator drives it, and the choice of front-end.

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

// Keypad Enter of a terminal whose description lacks it (Esc O M) ends a line as Enter does;
// read as Alt+O and "M" it would type "M" at a prompt and step the length up on the main screen.
// Numbers are often typed on the keypad.
TEST(TerminalSession, KeypadEnterEndsTheLineAsEnterDoes) {
  StravFolder folder;
  const int status =
      terminalSession(folder, kTerminalWithoutKeypadEnter, {"l", "1", "2", kKeypadEnter, kF7});
  ASSERT_EQ(status, 0) << "the prompt did not end, so F7 never reached the command loop";
  EXPECT_EQ(settingsLine(folder), "4.5,1.6,30,1,3,8,12,144,0,0,0,\"\"\r\n");
}

TEST(TerminalSession, KeypadEnterOnTheMainScreenRecomputesWithoutChangingTheLength) {
  StravFolder folder;
  const int status = terminalSession(folder, kTerminalWithoutKeypadEnter, {kKeypadEnter, kF7});
  ASSERT_EQ(status, 0);
  EXPECT_EQ(settingsLine(folder), "4.5,1.6,30,1,3,8,10,144,0,0,0,\"\"\r\n");
}

// Asked for a front-end that cannot be had, the program says so and ends: --window with no
// display would otherwise run on SDL's invisible offscreen driver, and --terminal with standard
// input and output that are no terminal would poll the ended input.
TEST(FrontEndChoice, AFrontEndThatCannotBeHadIsRefused) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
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
