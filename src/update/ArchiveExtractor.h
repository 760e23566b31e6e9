#pragma once

#include <stdexcept>
#include <string>

namespace hall::update {

// An archive that cannot be extracted (unreadable, wrong password, hostile entry, write
// error); the message says which and why.
class ArchiveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Extracts a password ZIP archive (traditional encryption) into `folder` (ending in "/"),
// copying each entry's data in 2048-byte chunks. Every entry name is checked before anything
// is written: one that would land outside `folder` (a ".." part, an absolute path, a drive
// letter, a backslash) or a symbolic link fails the whole archive. Each file is written
// under a temporary name and renamed into place. Raises ArchiveError.
void ExtractArchive(const std::string& archivePath, const std::string& folder, const std::string& password);

}  // namespace hall::update
