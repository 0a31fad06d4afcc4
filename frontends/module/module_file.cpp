#include "frontends/module/module_file.h"

#include <elf.h>

#include <cstring>

namespace strav {
namespace {

/// A plain structure read from `file` at `offset`; false when it does not lie wholly inside.
template <typename T>
bool readAt(std::string_view file, std::uint64_t offset, T& out) {
  if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, file.data() + offset, sizeof(T));
  return true;
}

/// Whether [offset, offset + size) lies inside a file of `length` bytes.
bool inside(std::uint64_t offset, std::uint64_t size, std::uint64_t length) {
  return offset <= length && size <= length - offset;
}

std::uint64_t aligned4(std::uint64_t n) {
  return (n + 3) & ~std::uint64_t{3};
}

ModuleFileCheck cutShort(std::uint64_t needed, std::size_t length) {
  return {ModuleFileVerdict::kCutShort, "cut short: " + std::to_string(length) + " bytes of at least " +
                                            std::to_string(needed)};
}

/// Whether the notes in [offset, offset + size) hold one of `owner` and `type` whose text is
/// `stamp`.
bool notesHoldStamp(std::string_view file, std::uint64_t offset, std::uint64_t size,
                    std::string_view stamp) {
  const std::uint64_t end = offset + size;
  while (offset < end) {
    Elf64_Nhdr note{};
    if (end - offset < sizeof note || !readAt(file, offset, note)) return false;
    const std::uint64_t name = offset + sizeof note;
    const std::uint64_t desc = name + aligned4(note.n_namesz);
    const std::uint64_t next = desc + aligned4(note.n_descsz);
    if (next > end || next <= offset) return false;  // a note past its section, or none at all
    const std::string_view ownerName(file.data() + name, note.n_namesz);
    const std::string_view text(file.data() + desc, note.n_descsz);
    if (note.n_type == kModuleStampType &&
        ownerName == std::string_view(kModuleStampOwner, sizeof kModuleStampOwner) &&
        text.size() == stamp.size() + 1 && text.substr(0, stamp.size()) == stamp &&
        text.back() == '\0')
      return true;
    offset = next;
  }
  return false;
}

}  // namespace

std::uint16_t elfMachine(std::string_view file) {
  Elf64_Ehdr header{};
  if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return 0;
  return header.e_machine;
}

ModuleFileCheck checkModuleFile(std::string_view file, std::uint16_t machine,
                                std::string_view stamp) {
  const std::uint64_t length = file.size();
  Elf64_Ehdr header{};
  if (!readAt(file, 0, header)) {
    if (length >= SELFMAG && std::memcmp(file.data(), ELFMAG, SELFMAG) == 0)
      return cutShort(sizeof header, file.size());
    return {ModuleFileVerdict::kNotAModule, "not a shared object"};
  }
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return {ModuleFileVerdict::kNotAModule, "not a shared object"};
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
      header.e_type != ET_DYN || header.e_machine != machine)
    return {ModuleFileVerdict::kNotAModule, "not a shared object for this machine"};
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
      (header.e_shnum != 0 && header.e_shentsize != sizeof(Elf64_Shdr)))
    return {ModuleFileVerdict::kNotAModule, "a shared object with damaged headers"};

  // Every segment the loader maps from the file must lie within it: a page past the end of a
  // mapped file is a bus error at the first touch.
  const std::uint64_t programHeaders = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  if (!inside(header.e_phoff, programHeaders, length))
    return cutShort(header.e_phoff + programHeaders, file.size());
  bool stamped = false;
  for (std::uint16_t i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    readAt(file, header.e_phoff + std::uint64_t{i} * sizeof segment, segment);
    if (segment.p_offset > UINT64_MAX - segment.p_filesz)
      return {ModuleFileVerdict::kNotAModule, "a shared object with damaged headers"};
    if (!inside(segment.p_offset, segment.p_filesz, length))
      return cutShort(segment.p_offset + segment.p_filesz, file.size());
    if (segment.p_type == PT_NOTE &&
        notesHoldStamp(file, segment.p_offset, segment.p_filesz, stamp))
      stamped = true;
  }
  // The section headers, at the end of the file, show a cut that spared the segments.
  const std::uint64_t sectionHeaders = std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr);
  if (header.e_shnum != 0 && !inside(header.e_shoff, sectionHeaders, length))
    return cutShort(header.e_shoff + sectionHeaders, file.size());
  if (!stamped)
    return {ModuleFileVerdict::kOtherBuild, "it carries no stamp of this build"};
  return {ModuleFileVerdict::kUsable, ""};
}

}  // namespace strav
