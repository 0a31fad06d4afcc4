// strav1.dat on disk: read whole at start-up, replaced whole at exit.

#include "control/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/fault.h"

namespace strav {
namespace {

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

std::string readWholeFile(const char* name) {
  // Not blocking on open: a named pipe in the file's place would otherwise wait for a writer
  // for ever. Only a plain file is read; a pipe or a device (/dev/zero) could hang the start or
  // never end.
  FileDescriptor file(::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    if (errno == ENOENT) raiseFault(fault_text::kFileNotFound);
    raiseFileFailure(errno);
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) raiseFileFailure(errno);
  if (!S_ISREG(status.st_mode)) raiseFault(fault_text::kPathFileAccess);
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
  }
  return bytes;
}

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

/// The mode the new file gets: the old file's, or what a newly created file would get.
mode_t modeForNewFile() {
  struct stat old {};
  if (::stat(kSettingsFileName, &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

/// Makes the rename itself durable; a failure here leaves a complete file either way.
void syncCurrentFolder() {
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  ::fsync(folder);
  ::close(folder);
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
  readSettingsText(readWholeFile(kSettingsFileName), s);
}

namespace {

/// Replaces strav1.dat with the settings line of `s`; with `backupName`, the file there is moved
/// to that name (replacing what is there) once the new line is complete on disk, just before it
/// takes the file's place.
void replaceSettings(const StubState& s, const char* backupName) {
  const std::string line = settingsLine(s);

  // A file the user made read-only stays untouched, although the rename could replace it.
  if (::access(kSettingsFileName, F_OK) == 0 && ::access(kSettingsFileName, W_OK) != 0) {
    raiseFileFailure(errno);
  }

  const mode_t mode = modeForNewFile();
  std::string temporaryName = std::string(kSettingsFileName) + ".XXXXXX";
  FileDescriptor temporary(::mkstemp(temporaryName.data()));
  if (temporary.get() < 0) raiseFileFailure(errno);

  int failure = ::fchmod(temporary.get(), mode) == 0 ? 0 : errno;
  if (failure == 0) failure = writeAll(temporary.get(), line);
  if (failure == 0 && ::fsync(temporary.get()) != 0) failure = errno;
  const int closeFailure = temporary.closeNow();
  if (failure == 0) failure = closeFailure;
  // The old file is gone already (removed by hand since the start): nothing to keep.
  if (failure == 0 && backupName != nullptr && std::rename(kSettingsFileName, backupName) != 0 &&
      errno != ENOENT)
    failure = errno;
  if (failure == 0 && std::rename(temporaryName.c_str(), kSettingsFileName) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporaryName.c_str());
    raiseFileFailure(failure);
  }
  syncCurrentFolder();
}

/// Whether a plain file stands under the settings file's name (one whose bytes can be kept).
bool settingsFileStands() {
  struct stat status {};
  return ::lstat(kSettingsFileName, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

void saveSettings(const StubState& s) {
  replaceSettings(s, nullptr);
}

void SettingsFile::load(StubState& s) {
  keepBeforeSave_ = false;
  try {
    keepBeforeSave_ = !readSettingsText(readWholeFile(kSettingsFileName), s);
  } catch (const Fault&) {
    keepBeforeSave_ = settingsFileStands();
    throw;
  }
}

void SettingsFile::save(const StubState& s) {
  replaceSettings(s, keepBeforeSave_ ? kSettingsBackupName : nullptr);
  keepBeforeSave_ = false;
}

}  // namespace strav
