// strav1.dat on disk: read whole at start-up (up to its limit), replaced whole at each save.

#include "control/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/fault.h"
#include "base/write_all.h"
#include "control/start_check.h"

namespace strav {
namespace {

using Identity = SettingsFile::Identity;

[[noreturn]] void raiseFileFailure(int errorNumber) {
  const std::string text = fileFailureText(errorNumber);
  throw Fault(text);
}

/// Closes a descriptor when it goes out of scope, unless it was closed on purpose before.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  /// Closes now and reports the error number of a failed close (0 when it succeeded).
  int closeNow() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

long long nanoseconds(const timespec& t) {
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

Identity identityOf(const struct stat& status) {
  return {static_cast<unsigned long long>(status.st_dev),
          static_cast<unsigned long long>(status.st_ino), static_cast<long long>(status.st_size),
          nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

/// The bytes of the settings file, and which file they came from (set as soon as it is known, so
/// a fault while reading still says what stood there).
std::string readSettingsBytes(std::optional<Identity>* identity = nullptr) {
  // Not blocking on open: a named pipe in the file's place would otherwise wait for a writer
  // for ever. Only a plain file is read; a pipe or a device (/dev/zero) could hang the start or
  // never end.
  FileDescriptor file(::open(kSettingsFileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    if (errno == ENOENT) raiseFault(fault_text::kFileNotFound);
    raiseFileFailure(errno);
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) raiseFileFailure(errno);
  if (!S_ISREG(status.st_mode)) raiseFault(fault_text::kPathFileAccess);
  if (identity != nullptr) *identity = identityOf(status);
  // More than the format can hold is damage, whatever it says (a sparse gigabyte is read no
  // further than this).
  if (static_cast<unsigned long long>(status.st_size) > kSettingsFileLimit)
    raiseFault(fault_text::kPathFileAccess);
  std::string bytes;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      raiseFileFailure(errno);
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() > kSettingsFileLimit) raiseFault(fault_text::kPathFileAccess);
  }
  return bytes;
}

/// Whether values read cleanly from `bytes` start without a fault.
bool startsCleanly(const std::string& bytes) {
  try {
    StubState s;
    return readSettingsText(bytes, s) && !faultAtStart(s);
  } catch (const Fault&) {
    return false;
  }
}

/// Makes the renames themselves durable; a failure here leaves a complete file either way.
void syncCurrentFolder() {
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  ::fsync(folder);
  ::close(folder);
}

/// The saves of every copy of the program in this folder take turns: each holds a lock on the
/// folder from its first look at strav1.dat to its last rename. A copy that is killed drops its
/// lock with it, so while the lock is held every temporary file of ours is a dead copy's.
class FolderLock {
 public:
  FolderLock() : folder_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (folder_.get() < 0) return;  // the save itself will say what is wrong with the folder
    // A copy holds the lock for milliseconds; one that holds it for seconds is stopped.
    constexpr int kTries = 100;
    constexpr long kPauseNs = 50'000'000;
    for (int i = 0; i < kTries; ++i) {
      if (::flock(folder_.get(), LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) return;  // no locks here: save without
      const timespec pause{0, kPauseNs};
      ::nanosleep(&pause, nullptr);
    }
    raiseFault(fault_text::kPathFileAccess);
  }
  /// Whether the lock is held (a file system without locks gives none).
  bool held() const { return held_; }

 private:
  FileDescriptor folder_;
  bool held_ = false;
};

/// Whether `name` is one of our temporary names: the prefix and six letters or digits.
bool isTemporaryName(const char* name) {
  const std::size_t prefix = std::strlen(kSettingsTemporaryPrefix);
  if (std::strncmp(name, kSettingsTemporaryPrefix, prefix) != 0) return false;
  if (std::strlen(name) != prefix + 6) return false;
  for (const char* c = name + prefix; *c != '\0'; ++c) {
    const bool alnum = (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

/// Removes the temporary files that copies killed in the middle of a save left behind. Only
/// under the folder lock: then no running copy has one.
void removeStaleTemporaries(const FolderLock& lock) {
  if (!lock.held()) return;
  DIR* folder = ::opendir(".");
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    if (!isTemporaryName(entry->d_name)) continue;
    struct stat status {};
    if (::lstat(entry->d_name, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == ::geteuid())
      ::unlink(entry->d_name);
  }
  ::closedir(folder);
}

/// A new temporary file beside strav1.dat, open for writing.
struct Temporary {
  std::string name;
  int fd = -1;
};

Temporary createTemporary() {
  Temporary temporary{std::string(kSettingsTemporaryPrefix) + "XXXXXX"};
  temporary.fd = ::mkstemp(temporary.name.data());
  if (temporary.fd < 0) raiseFileFailure(errno);
  return temporary;
}

/// The permission bits of the new file: the old one's without setuid, setgid and sticky, or
/// those a new file gets; readable and writable by its owner either way.
mode_t newFileMode(const struct stat* old) {
  if (old != nullptr) return (old->st_mode & 0777) | 0600;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return (0666 & ~mask) | 0600;
}

/// Writes `bytes` into a new temporary file with `mode`, complete on disk; its name, or a fault
/// with the file removed.
std::string writeTemporary(const std::string& bytes, mode_t mode) {
  Temporary temporary = createTemporary();
  FileDescriptor file(temporary.fd);
  int failure = ::fchmod(file.get(), mode) == 0 ? 0 : errno;
  if (failure == 0) failure = writeAll(file.get(), bytes);
  if (failure == 0 && ::fsync(file.get()) != 0) failure = errno;
  const int closeFailure = file.closeNow();
  if (failure == 0) failure = closeFailure;
  if (failure != 0) {
    ::unlink(temporary.name.c_str());
    raiseFileFailure(failure);
  }
  return temporary.name;
}

/// A second name for strav1.dat as it stands (a hard link, or a copy where the file system has
/// none); the name, or the error number.
int secondName(std::string& name) {
  {
    Temporary reserved = createTemporary();
    ::close(reserved.fd);
    ::unlink(reserved.name.c_str());
    name = reserved.name;
  }
  if (::link(kSettingsFileName, name.c_str()) == 0) return 0;
  FileDescriptor original(::open(kSettingsFileName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (original.get() < 0) return errno;
  struct stat status {};
  if (::fstat(original.get(), &status) != 0) return errno;
  FileDescriptor copy(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (copy.get() < 0) return errno;
  int failure = ::fchmod(copy.get(), status.st_mode & 0777) == 0 ? 0 : errno;
  char chunk[65536];
  while (failure == 0) {
    const ssize_t got = ::read(original.get(), chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno != EINTR) failure = errno;
      continue;
    }
    failure = writeAll(copy.get(), std::string(chunk, static_cast<std::size_t>(got)));
  }
  if (failure == 0 && ::fsync(copy.get()) != 0) failure = errno;
  const int closeFailure = copy.closeNow();
  if (failure == 0) failure = closeFailure;
  if (failure != 0) ::unlink(name.c_str());
  return failure;
}

/// Keeps strav1.dat as it stands as the backup, strav1.dat itself left in place; a fault when it
/// cannot be kept.
void keepAsBackup() {
  std::string name;
  int failure = secondName(name);
  if (failure == 0 && std::rename(name.c_str(), kSettingsBackupName) != 0) failure = errno;
  // A backup that already is this very file (an earlier save was broken off after making it)
  // takes the rename as done and leaves the second name standing.
  ::unlink(name.c_str());
  if (failure != 0) raiseFileFailure(failure);
}

/// Refuses a line that would not start: the next start would set it aside for the defaults.
void requireStartsCleanly(const std::string& line) {
  if (!startsCleanly(line)) raiseFault(fault_text::kValuesFaultAtStart);
}

}  // namespace

std::string fileFailureText(int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return fault_text::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return fault_text::kDiskFull;
    case EISDIR:
    case ENOTDIR:
    case ENOENT:
    case ENAMETOOLONG:
    case ELOOP:
    case EBUSY:
    default:
      // Whatever else went wrong (an I/O error, no descriptor left) is shown as the system's
      // own general file message, never as a text of the operating system.
      return fault_text::kPathFileAccess;
  }
}

void loadSettings(StubState& s) {
  readSettingsText(readSettingsBytes(), s);
}

void saveSettings(const StubState& s) {
  SettingsFile().save(s);
}

void SettingsFile::load(StubState& s) {
  read_.reset();
  keep_ = false;
  try {
    const std::string bytes = readSettingsBytes(&read_);
    keep_ = !readSettingsText(bytes, s) || faultAtStart(s).has_value();
  } catch (const Fault&) {
    // Only a plain file has bytes to keep.
    keep_ = read_.has_value();
    throw;
  }
}

void SettingsFile::save(const StubState& s) {
  const std::string line = settingsLine(s);
  requireStartsCleanly(line);

  const FolderLock lock;
  removeStaleTemporaries(lock);

  struct stat old {};
  const bool present = ::lstat(kSettingsFileName, &old) == 0;
  const bool plainFile = present && S_ISREG(old.st_mode);
  if (present && S_ISLNK(old.st_mode)) raiseFault(fault_text::kSettingsFileIsLink);
  // A file the user made read-only stays untouched, although the rename could replace it, and
  // for the superuser too: the mode is the user's way of keeping it.
  if (plainFile && ((old.st_mode & 0222) == 0 || ::access(kSettingsFileName, W_OK) != 0))
    raiseFileFailure(EACCES);

  // The file read at the start is judged as it was then; any other is judged as it stands.
  bool keep = false;
  if (plainFile) {
    if (read_ && *read_ == identityOf(old)) {
      keep = keep_;
    } else {
      try {
        keep = !startsCleanly(readSettingsBytes());
      } catch (const Fault&) {
        keep = true;
      }
    }
  }

  const std::string temporary = writeTemporary(line, newFileMode(plainFile ? &old : nullptr));
  try {
    if (keep) keepAsBackup();
  } catch (const Fault&) {
    ::unlink(temporary.c_str());
    throw;
  }
  if (std::rename(temporary.c_str(), kSettingsFileName) != 0) {
    const int failure = errno;
    ::unlink(temporary.c_str());
    raiseFileFailure(failure);
  }
  syncCurrentFolder();

  struct stat written {};
  if (::lstat(kSettingsFileName, &written) == 0) read_ = identityOf(written);
  keep_ = false;
}

}  // namespace strav
