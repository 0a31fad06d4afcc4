#pragma once
// Runs build/strav as a user would, in a fresh empty folder of its own, and hands back what it
// printed, its exit status and the files it wrote. The program's standard input is /dev/null and
// no display is reachable, so only --headless (or an error) can come of a run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace strav::e2e {

struct RunResult {
  int status = -1;  ///< exit status; -1 when the program was killed (crash or time-out)
  std::string out;  ///< standard output
  std::string err;  ///< standard error
};

/// A temporary folder: `work/` is the program's current folder, `out/` holds its outputs.
class StravFolder {
 public:
  StravFolder();
  ~StravFolder();
  StravFolder(const StravFolder&) = delete;
  StravFolder& operator=(const StravFolder&) = delete;

  std::filesystem::path work() const { return root_ / "work"; }
  std::filesystem::path out() const { return root_ / "out"; }

  /// build/strav with `args`, in work().
  RunResult run(const std::vector<std::string>& args) const;

  /// Runs the program through `launcher` from now on (prlimit, setpriv, ...): its words come
  /// before the program's path.
  void runThrough(std::vector<std::string> launcher) { launcher_ = std::move(launcher); }

  /// Runs the program as the unprivileged user nobody from now on (through setpriv), with work()
  /// and out() given to that user: for what the superuser's rights would hide. False, with the
  /// runs unchanged, when this process cannot switch users (it is not the superuser).
  bool runAsNobody();

  /// A headless run with the key script `keys` and `extraArgs`; the text screen goes to
  /// out()/screen.txt.
  RunResult headless(const std::string& keys, std::vector<std::string> extraArgs = {}) const;

  /// The text screen of the last headless() run.
  std::string screen() const { return readFile(out() / "screen.txt"); }

  static std::string readFile(const std::filesystem::path& path);
  static void writeFile(const std::filesystem::path& path, const std::string& bytes);

 private:
  std::filesystem::path root_;
  std::vector<std::string> launcher_;  ///< put before the program's path, when set
};

/// The pixels of a PNG file as 8-bit RGB, row by row (empty when it is no 640x480 PNG).
std::string pngPixels(const std::filesystem::path& path);
/// The RGB colour of pixel (x, y) of `pixels` from pngPixels.
std::string pixelAt(const std::string& pixels, int x, int y);
/// An RGB colour as pixelAt gives it.
std::string rgb(int red, int green, int blue);

/// Text expected on the screen from (row, column), both counted from 1.
struct At {
  int row = 1;
  int column = 1;
  std::string text;  ///< UTF-8, one character a cell
};

/// Whether `screen` shows each text at its place; a failure names the place and shows the row.
::testing::AssertionResult shows(const std::string& screen, const std::vector<At>& expected);

/// `count` cells of the text screen from (row, column), both counted from 1, as UTF-8.
std::string cells(const std::string& screen, int row, int column, int count);
/// Row `row` (from 1) of the text screen, 80 cells, as UTF-8.
std::string screenRow(const std::string& screen, int row);

}  // namespace strav::e2e
