#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hall::update {

// An archive that cannot be extracted (unreadable, wrong password, hostile entry, too large,
// write error); the message says which and why.
class ArchiveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What an archive may ask for, checked from its central directory before anything is written.
// A packaged archive holds the scripts: far below every limit.
struct ArchiveLimits {
    size_t maxEntries = 20000;
    uint64_t maxTotalBytes = uint64_t{1} << 30;  // and never more than the free space
    // Uncompressed to compressed size of one entry; smaller entries than ratioFloorBytes are
    // not held to it (a short run of one byte compresses further, and harms nothing).
    uint64_t maxRatio = 100;
    uint64_t ratioFloorBytes = uint64_t{1} << 20;
    // The bytes free for the folder's file system; empty: std::filesystem::space. Tests
    // replace it.
    std::function<std::optional<uint64_t>(const std::string& folder)> freeSpace;
};

// Extracts a password ZIP archive (traditional encryption) into `folder` (ending in "/") in
// steps, so that a large archive does not freeze the frame. The constructor opens the archive
// and checks every entry before anything is written: a name that would land outside `folder`
// (a ".." part, an absolute path, a drive letter, a backslash), a symbolic link, more entries,
// bytes or compression than the limits allow, or more bytes than the file system has free
// fail the whole archive. Each file is written under a temporary name and renamed into place;
// one that inflates beyond the size it declared fails the archive. Raises ArchiveError.
class ArchiveExtraction {
  public:
    // `inPlace`: each entry is written at its own name directly instead of under a temporary
    // name renamed in (for a folder that is discarded whole unless the work completes).
    ArchiveExtraction(const std::string& archivePath, const std::string& folder, const std::string& password,
                      ArchiveLimits limits = {}, bool inPlace = false);
    ~ArchiveExtraction();
    ArchiveExtraction(const ArchiveExtraction&) = delete;
    ArchiveExtraction& operator=(const ArchiveExtraction&) = delete;

    // Writes until the archive is done (true) or `hasTime` says to stop (false: call again).
    // At least one piece is written per call.
    bool Step(const std::function<bool()>& hasTime);

    size_t EntryCount() const;
    uint64_t TotalBytes() const { return m_totalBytes; }

  private:
    struct State;
    std::unique_ptr<State> m_state;
    uint64_t m_totalBytes = 0;
};

// The whole archive in one call (tools and callers off the frame loop).
void ExtractArchive(const std::string& archivePath, const std::string& folder, const std::string& password,
                    ArchiveLimits limits = {});

}  // namespace hall::update
