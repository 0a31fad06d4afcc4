#include "cli/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "base/write_all.h"

namespace strav {
namespace {

/// While a temporary file stands, the signals that would end the process wait, so that it is
/// renamed or removed before they act. A file size limit gives EFBIG (reported like a full disk)
/// instead of SIGXFSZ killing the process half-way.
class QuietWhileReplacing {
 public:
  QuietWhileReplacing() {
    sigset_t held;
    sigfillset(&held);
    // Faults of the process itself cannot wait.
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGXFSZ})
      sigdelset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &before_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &fileSizeBefore_);
  }
  QuietWhileReplacing(const QuietWhileReplacing&) = delete;
  QuietWhileReplacing& operator=(const QuietWhileReplacing&) = delete;
  ~QuietWhileReplacing() {
    sigaction(SIGXFSZ, &fileSizeBefore_, nullptr);
    sigprocmask(SIG_SETMASK, &before_, nullptr);
  }

 private:
  sigset_t before_{};
  struct sigaction fileSizeBefore_ {};
};

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

/// The name a chain of symbolic links ends at (a link whose target does not exist yet included);
/// `path` itself when it is no link. 0, or ELOOP for a chain that does not end.
int followLinks(const std::string& path, std::string& file) {
  file = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return 0;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(file.c_str(), target, sizeof target);
    if (length < 0) return errno;
    if (length == 0 || static_cast<std::size_t>(length) >= sizeof target) return ENAMETOOLONG;
    const std::string link(target, static_cast<std::size_t>(length));
    file = link.front() == '/' ? link : folderOf(file) + "/" + link;
  }
  return ELOOP;
}

/// Creates a new file beside `file` under a name of its own (FILE.XXXXXX), open for writing;
/// -1 with errno set when it cannot. Created with 0666 so that the umask applies to it as to
/// any new file.
int createTemporaryBeside(const std::string& file, std::string& temporary) {
  const std::size_t slash = file.rfind('/');
  std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.size() > 200) name.resize(200);  // room for the suffix within a name's limit
  const std::string stem = (slash == std::string::npos ? "" : file.substr(0, slash + 1)) + name;
  static std::mt19937_64 random{std::random_device{}() ^
                                static_cast<std::uint64_t>(::getpid()) << 32};
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = stem + ".";
    for (int i = 0; i < 6; ++i) temporary += kLetters[random() % (sizeof kLetters - 1)];
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

/// Replaces the regular file `file` (or creates it) through a temporary file beside it; 0 or
/// the error number. A read-only file is kept, for root too: its mode is how its owner keeps it.
int replaceFile(const std::string& file, const std::string& bytes) {
  struct stat old {};
  const bool exists = ::stat(file.c_str(), &old) == 0;
  if (exists) {
    if (::access(file.c_str(), W_OK) != 0) return errno;
    if ((old.st_mode & 0222) == 0) return EACCES;
  }
  const std::string folder = folderOf(file);
  std::string temporary;

  QuietWhileReplacing quiet;
  const int fd = createTemporaryBeside(file, temporary);
  if (fd < 0) return errno;
  int failure = 0;
  if (exists) {
    // The old file's permission bits (never setuid, setgid or sticky), always readable and
    // writable by its owner; root replacing another user's file hands the new one to that user,
    // as a write in place would.
    if (::fchmod(fd, (old.st_mode & 0777) | 0600) != 0) failure = errno;
    if (failure == 0 && ::geteuid() == 0 && old.st_uid != 0 &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
      failure = errno;
  }
  if (failure == 0) failure = writeAll(fd, bytes);
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temporary.c_str(), file.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    return failure;
  }
  // The rename itself made durable; the file is complete either way.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return 0;
}

/// A pipe, a device or a socket: written as it stands.
int writeDirectly(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  int failure = writeAll(fd, bytes);
  if (::close(fd) != 0 && failure == 0) failure = errno;
  return failure;
}

bool writeStandardOutput(const std::string& bytes, const char* prefix) {
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
                  std::fflush(stdout) == 0;
  if (!ok) std::fprintf(stderr, "%s: standard output: %s\n", prefix, std::strerror(errno));
  return ok;
}

/// Whether `status` is the regular file standard output goes to (/dev/stdout, say): written
/// through standard output, in order with what else goes there.
bool isStandardOutput(const struct stat& status) {
  struct stat out {};
  return S_ISREG(status.st_mode) && ::fstat(STDOUT_FILENO, &out) == 0 &&
         out.st_dev == status.st_dev && out.st_ino == status.st_ino;
}

/// What a path names, for telling whether two paths name one file: standard output, an existing
/// file by its device and number, or the path made absolute and plain. "" for a pipe or a device
/// other than standard output, which may take several outputs.
std::string fileIdentity(const std::string& path) {
  struct stat out {};
  const bool outKnown = ::fstat(STDOUT_FILENO, &out) == 0;
  if (path == "-") return "standard output";
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (outKnown && out.st_dev == status.st_dev && out.st_ino == status.st_ino)
      return "standard output";
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return "";
    return "file " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  }
  // Nothing stands there yet (or a link to nothing): where the write would create it.
  std::string file;
  if (followLinks(path, file) != 0) file = path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  const std::filesystem::path plain = std::filesystem::weakly_canonical(absolute, error);
  return "path " + (error ? absolute : plain).lexically_normal().string();
}

}  // namespace

std::string outputPathsMistake(const std::vector<NamedOutput>& outputs) {
  std::vector<std::string> identities;
  for (const NamedOutput& output : outputs) identities.push_back(fileIdentity(output.path));
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (identities[i].empty()) continue;
    for (std::size_t j = 0; j < i; ++j) {
      if (identities[j] != identities[i]) continue;
      const std::string where =
          identities[i] == "standard output" ? "standard output" : outputs[i].path;
      return outputs[j].option + " and " + outputs[i].option + " both write " + where +
             ": give each its own file";
    }
  }
  for (const char* settings : {"strav1.dat", "strav1.dat.bak"}) {
    const std::string kept = fileIdentity(settings);
    for (std::size_t i = 0; i < outputs.size(); ++i)
      if (!identities[i].empty() && identities[i] == kept)
        return outputs[i].option + " " + outputs[i].path + " is the settings file" +
               (std::string(settings) == "strav1.dat" ? "" : "'s backup") +
               ": give the output another name";
  }
  return "";
}

bool writeOutputFile(const std::string& path, const std::string& bytes, const char* prefix) {
  if (path == "-") return writeStandardOutput(bytes, prefix);
  int failure = 0;
  struct stat status {};
  const bool stands = ::stat(path.c_str(), &status) == 0;
  if (stands && isStandardOutput(status)) return writeStandardOutput(bytes, prefix);
  if (stands && !S_ISREG(status.st_mode)) {
    failure = S_ISDIR(status.st_mode) ? EISDIR : writeDirectly(path, bytes);
  } else {
    std::string file;
    failure = followLinks(path, file);
    if (failure == 0) failure = replaceFile(file, bytes);
  }
  if (failure != 0) {
    std::fprintf(stderr, "%s: %s: %s\n", prefix, path.c_str(), std::strerror(failure));
    return false;
  }
  return true;
}

}  // namespace strav
