#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace hall::pack {

class ArchiveWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One entry of a ".rs" archive. `symbolicLink` marks the entry as a link whose target is
// `bytes` (only tests of the shell's refusal write such entries).
struct ArchiveEntry {
    std::string name;
    std::string bytes;
    bool symbolicLink = false;
};

// Writes a ZIP archive whose entries are encrypted with the traditional password scheme and
// `password` (the shell's archive password by default), replacing `path`.
void WriteArchive(const std::string& path, const std::vector<ArchiveEntry>& entries,
                  const std::string& password);

}  // namespace hall::pack
