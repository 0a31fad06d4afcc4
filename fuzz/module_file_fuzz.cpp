// Any bytes as the file of a front-end module, before the program maps any of it: the check
// never reads outside the file, and calls usable only a 64-bit ELF shared object of this machine
// whose every segment lies within the file and which carries the stamp asked for.

#include <elf.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontends/module/module_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const strav::ModuleFileCheck check = strav::checkModuleFile(file, EM_X86_64, "0123456789abcdef");
  if (check.verdict == strav::ModuleFileVerdict::kUsable) {
    if (size < sizeof(Elf64_Ehdr) || strav::elfMachine(file) != EM_X86_64) __builtin_trap();
    if (file.find("0123456789abcdef") == std::string_view::npos) __builtin_trap();
  } else if (check.detail.empty()) {
    __builtin_trap();
  }
  return 0;
}
