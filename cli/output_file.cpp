#include "cli/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace strav {
namespace {

/// Writes every byte, or returns the error number that stopped it.
int writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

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

/// The mode of the new file: the old one's permission bits (never setuid, setgid or sticky),
/// always readable and writable by its owner; for a new file what creating it would give.
mode_t modeOfReplacement(const struct stat* old) {
  if (old != nullptr) return (old->st_mode & 0777) | 0600;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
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
  std::string name = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
  if (name.size() > 200) name.resize(200);  // room for the suffix within a name's limit
  std::string temporary = folder + "/" + name + ".XXXXXX";

  QuietWhileReplacing quiet;
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return errno;
  int failure = ::fchmod(fd, modeOfReplacement(exists ? &old : nullptr)) == 0 ? 0 : errno;
  // Root replacing another user's file hands the new one to that user, as a write in place would.
  if (failure == 0 && exists && ::geteuid() == 0 && old.st_uid != 0 &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0)
    failure = errno;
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

}  // namespace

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
