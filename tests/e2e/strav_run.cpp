#include "strav_run.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "console/utf8.h"

extern char** environ;

namespace strav::e2e {
namespace {

// A run that takes longer than this is a hung program.
constexpr auto kRunTimeLimit = std::chrono::seconds(30);

std::vector<std::string> environmentWithoutDisplay() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
    env.push_back(entry);
  }
  return env;
}

/// Splits the UTF-8 text of one screen row into its characters.
std::vector<std::string> characters(const std::string& line) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t start = i;
    if (!decodeUtf8(line, i)) ++i;  // a byte that is not UTF-8 stands for itself
    out.push_back(line.substr(start, i - start));
  }
  return out;
}

}  // namespace

StravFolder::StravFolder() {
  std::random_device random;
  root_ = std::filesystem::temp_directory_path() /
          ("strav_e2e_" + std::to_string(::getpid()) + "_" + std::to_string(random()));
  std::filesystem::create_directories(work());
  std::filesystem::create_directories(out());
}

StravFolder::~StravFolder() {
  std::error_code ignored;
  // A test may leave a folder without write permission behind; give it back first.
  std::filesystem::permissions(work(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

RunResult StravFolder::run(const std::vector<std::string>& args) const {
  const std::string outPath = (root_ / "stdout").string();
  const std::string errPath = (root_ / "stderr").string();
  std::vector<std::string> argStrings = launcher_;
  argStrings.push_back(STRAV_BINARY);
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings = environmentWithoutDisplay();
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string workPath = work().string();

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || ::chdir(workPath.c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }

  RunResult result;
  const auto deadline = std::chrono::steady_clock::now() + kRunTimeLimit;
  int wstatus = 0;
  for (;;) {
    const pid_t done = ::waitpid(child, &wstatus, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &wstatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

bool StravFolder::runAsNobody() {
  constexpr uid_t kNobody = 65534;
  constexpr const char* kSetpriv = "/usr/bin/setpriv";
  if (::geteuid() != 0 || ::access(kSetpriv, X_OK) != 0) return false;
  for (const std::filesystem::path& folder : {work(), out()}) {
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) return false;
  }
  launcher_ = {kSetpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  return true;
}

RunResult StravFolder::headless(const std::string& keys, std::vector<std::string> extraArgs) const {
  std::vector<std::string> args = {"--headless", "--keys", keys, "--screen",
                                   (out() / "screen.txt").string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::filesystem::remove(out() / "screen.txt");
  return run(args);
}

std::string StravFolder::readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void StravFolder::writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string screenRow(const std::string& screen, int row) {
  std::istringstream in(screen);
  std::string line;
  for (int r = 1; r <= row; ++r)
    if (!std::getline(in, line)) return {};
  return line;
}

std::string cells(const std::string& screen, int row, int column, int count) {
  const auto chars = characters(screenRow(screen, row));
  std::string out;
  for (int c = column; c < column + count && c <= static_cast<int>(chars.size()); ++c)
    out += chars[static_cast<std::size_t>(c - 1)];
  return out;
}

std::string pngPixels(const std::filesystem::path& path) {
  const std::string bytes = StravFolder::readFile(path);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::string pixels(PNG_IMAGE_SIZE(image), '\0');
  if (image.width != 640 || image.height != 480 ||
      !png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    return {};
  return pixels;
}

std::string pixelAt(const std::string& pixels, int x, int y) {
  return pixels.substr(static_cast<std::size_t>((y * 640 + x) * 3), 3);
}

std::string rgb(int red, int green, int blue) {
  return {static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue)};
}

::testing::AssertionResult shows(const std::string& screen, const std::vector<At>& expected) {
  bool allShown = true;
  auto result = ::testing::AssertionFailure();
  for (const At& at : expected) {
    const int count = static_cast<int>(characters(at.text).size());
    const std::string found = cells(screen, at.row, at.column, count);
    if (found == at.text) continue;
    allShown = false;
    result << "\n(" << at.row << "," << at.column << "): expected \"" << at.text << "\", found \""
           << found << "\"\n  row " << at.row << ": \"" << screenRow(screen, at.row) << "\"";
  }
  if (allShown) return ::testing::AssertionSuccess();
  return result << "\nscreen:\n" << screen;
}

}  // namespace strav::e2e
