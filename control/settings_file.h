#pragma once
// strav1.dat: the twelve values that travel from one run to the next (Er h t w1 w2 n l f C2 X2 L2
// and the termination kind), as one comma-separated line ended by CR LF. The writer is strict, the
// reader lenient; both keep the file in the current working directory under its bare name.

#include <string>
#include <string_view>

#include "calc/stub_state.h"

namespace strav {

inline constexpr const char* kSettingsFileName = "strav1.dat";

/// Reads strav1.dat from the current folder into `s`. Faults: "File not found" when it is missing,
/// "Input past end of file" when it ends before the twelfth item, "Overflow" for a number beyond
/// its field's range; the items read before a fault keep their new values.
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

/// Replaces strav1.dat in the current folder with settingsLine(s): the line goes to a temporary
/// file beside it, which is renamed over the old one only once it is complete on disk. On failure
/// the old file is left as it was, the temporary file is removed, and the fault's message is the
/// reason: "Permission denied", "Disk full" or, for every other failure, "Path/File access error".
void saveSettings(const StubState& s);

inline constexpr const char* kSettingsBackupName = "strav1.dat.bak";

/// strav1.dat over one run: read at the start, replaced at each save. A file that could not be
/// read (the read faulted, or a number item was damaged) still holds the user's numbers: before
/// the first save of the run over it, it is kept as strav1.dat.bak (replacing an older backup).
class SettingsFile {
 public:
  /// As loadSettings; notes whether the file there could not be read.
  void load(StubState& s);
  /// As saveSettings, the unreadable file moved to the backup first when it is the first save
  /// over it. A backup that cannot be made fails the save (the file is left as it was).
  void save(const StubState& s);

 private:
  bool keepBeforeSave_ = false;
};

/// The fault message for a failed file operation with the system error `errorNumber`: always one
/// of the system's own texts.
std::string fileFailureText(int errorNumber);

}  // namespace strav
