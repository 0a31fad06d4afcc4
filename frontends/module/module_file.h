#pragma once
// What a front-end module's file says of itself before any of its code is mapped: an ELF shared
// object for this machine, whole (every part its headers name lies within the file, so that the
// loader maps no page past its end), carrying the stamp of the build it came from in a note
// (owner "STRAV", type 1, the text of STRAV_FRONTEND_ABI).

#include <cstdint>
#include <string>
#include <string_view>

namespace strav {

inline constexpr char kModuleStampOwner[] = "STRAV";
inline constexpr std::uint32_t kModuleStampType = 1;

enum class ModuleFileVerdict {
  kUsable,        ///< whole, for this machine, with the stamp asked for
  kNotAModule,    ///< not a 64-bit little-endian ELF shared object for this machine
  kCutShort,      ///< its headers name bytes beyond its end (a copy cut off, a full disk)
  kOtherBuild,    ///< whole, but without the stamp asked for
};

struct ModuleFileCheck {
  ModuleFileVerdict verdict = ModuleFileVerdict::kNotAModule;
  std::string detail;  ///< for the user: what is wrong, e.g. "cut short at 4096 of 52736 bytes"
};

/// Judges a module's whole file. `machine` is the ELF machine number the program runs on.
ModuleFileCheck checkModuleFile(std::string_view file, std::uint16_t machine,
                                std::string_view stamp);

/// The ELF machine number of an ELF file's header (0 when it is none): the program's own, read
/// from its file, is the one its modules must have.
std::uint16_t elfMachine(std::string_view file);

}  // namespace strav
