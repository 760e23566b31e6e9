#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct zip;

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

// The same an entry at a time, so a caller can spread a large archive over several frames.
class ArchiveExtractor {
  public:
    // Opens the archive and checks every entry; raises ArchiveError. `inPlace`: each entry is
    // written at its name directly (for a folder that is discarded whole unless it completes).
    ArchiveExtractor(const std::string& archivePath, std::string folder, const std::string& password,
                     bool inPlace = false);
    ~ArchiveExtractor();
    ArchiveExtractor(const ArchiveExtractor&) = delete;
    ArchiveExtractor& operator=(const ArchiveExtractor&) = delete;

    bool Done() const { return m_next == m_entries.size(); }
    // Extracts the next entry; raises ArchiveError.
    void ExtractNext();

  private:
    struct Entry {
        unsigned long long index;
        std::string name;
    };
    struct Closer {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, Closer> m_archive;
    std::string m_folder;
    std::string m_lastFolder;  // made already
    bool m_inPlace;
    std::vector<Entry> m_entries;
    size_t m_next = 0;
};

}  // namespace hall::update
