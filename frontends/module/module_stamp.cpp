// The stamp a module carries in its file: an ELF note that the program reads before it maps any
// of the module's code (frontends/module/module_file.h), so a module of another build is refused
// without running a line of it.

#include <cstdint>

namespace {

constexpr char kStamp[] = STRAV_FRONTEND_ABI;

struct StampNote {
  std::uint32_t nameSize;
  std::uint32_t textSize;
  std::uint32_t type;
  char name[8];                             // "STRAV" and its NUL, padded to 4
  char text[(sizeof kStamp + 3) / 4 * 4];  // the stamp and its NUL, padded to 4
};

// A section named .note.* is a note (SHT_NOTE): the linker lists it in a PT_NOTE segment.
[[gnu::used, gnu::section(".note.strav.stamp"), gnu::aligned(4)]] const StampNote kStampNote = {
    6, sizeof kStamp, 1, "STRAV", STRAV_FRONTEND_ABI};

}  // namespace
