#pragma once
// strav1.dat: the twelve values that travel from one run to the next (Er h t w1 w2 n l f C2 X2 L2
// and the termination kind), as one comma-separated line ended by CR LF. The writer is strict, the
// reader lenient; both keep the file in the current working directory under its bare name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calc/stub_state.h"
#include "control/settings_store.h"

namespace strav {

inline constexpr const char* kSettingsFileName = "strav1.dat";

/// Reads strav1.dat from the current folder into `s`. Faults: "File not found" when it is missing,
/// "Input past end of file" when it ends before the twelfth item, "Overflow" for a number beyond
/// its field's range, "Path/File access error" for what is not a plain file or holds more than
/// kSettingsFileLimit bytes; the items read before a fault keep their new values.
void loadSettings(StubState& s);

/// Reads the twelve items from the bytes of a settings file into `s`, each stored as soon as it is
/// read. Faults as for loadSettings (except "File not found"). Returns false when a number item
/// was damaged (empty, not a number, or a number with more after it): its value is taken all the
/// same, as the reader takes it.
bool readSettingsText(std::string_view bytes, StubState& s);

/// The bytes saveSettings writes: the twelve items, commas between them, CR LF at the end.
std::string settingsLine(const StubState& s);

/// A real as the settings file writes it: 7 significant digits at most, no leading zero, no
/// needless point or zeros, the exponent form (1E-08, 1.5E+07) only where the plain one would need
/// more than 7 places on either side of the point.
std::string freeFormNumber(float value);

/// Replaces strav1.dat in the current folder with settingsLine(s), as SettingsFile::save does for a
/// run that read no file.
void saveSettings(const StubState& s);

inline constexpr const char* kSettingsBackupName = "strav1.dat.bak";

/// The most bytes a settings file may hold. The line the program writes is under 200 bytes (some
/// 440 with the longest kind a file can carry), and twelve items of the reader's longest, 255
/// characters, with their separators take some 3 KiB; 64 KiB leaves ample room for a file edited
/// by hand with blanks and line breaks between the items, while a start never reads more than a
/// moment's worth. The web page refuses larger uploads by the same figure. A larger file cannot
/// be read: it is kept as the backup like any other.
inline constexpr std::size_t kSettingsFileLimit = 64 * 1024;

/// The start of the name of the program's temporary files beside strav1.dat (six characters
/// follow): the line being written, and the link that makes the backup.
inline constexpr const char* kSettingsTemporaryPrefix = "strav1.dat.new-";

/// strav1.dat over one run: read at the start, replaced at each save.
///
/// A file whose values cannot start the program (the read faulted, a number item was damaged, the
/// file is larger than kSettingsFileLimit, or the values read fault in the first pass) still holds
/// the user's numbers: before the first save over it, it is kept as strav1.dat.bak (replacing an
/// older backup). What stands at the save is judged again when it is no longer the file read at
/// the start (another copy of the program saved meanwhile), so a file the program wrote never
/// takes the backup's place.
///
/// A save writes the line to a temporary file beside strav1.dat, which is renamed over it only
/// once it is complete on disk; the backup is made as a second name of the old file first, so
/// strav1.dat exists at every instant. Saves of copies running in the same folder take turns (a
/// lock on the folder), and the temporary files a copy that was killed left behind are removed.
/// The new file keeps the old one's permission bits, without setuid, setgid and sticky and always
/// readable and writable by its owner; a new file gets 0666 less the umask, owner's read and write
/// kept.
///
/// A save fails, the old file left as it was, when: strav1.dat is a symbolic link (its target
/// would stop receiving the settings: "strav1.dat is a link"); it is read-only, for every user
/// ("Permission denied"); the line would not start without a fault ("Values fault at start");
/// writing fails ("Permission denied", "Disk full", else "Path/File access error").
class SettingsFile final : public SettingsStore {
 public:
  /// As loadSettings; notes which file was read and whether its values can start.
  void load(StubState& s) override;
  /// Replaces strav1.dat with settingsLine(s), the file kept as the backup first when it is one
  /// whose values cannot start. A backup that cannot be made fails the save.
  void save(const StubState& s) override;

  /// Which file stands under a name, so a later look can tell whether it is still the same.
  struct Identity {
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const Identity&) const = default;
  };

 private:
  std::optional<Identity> read_;  ///< the file read at the start, or the one this run wrote
  bool keep_ = false;             ///< its values cannot start: kept before the first save over it
};

/// The fault message for a failed file operation with the system error `errorNumber`: always one
/// of the system's own texts.
std::string fileFailureText(int errorNumber);

}  // namespace strav
