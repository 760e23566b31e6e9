#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hall::update {

// Which copy of a file a path holds: a copy the shell writes is always a new inode renamed
// into place, and the change time cannot be set by a writer, so a copy whose identity is
// unchanged still holds the bytes it had when it was checked. Size and modification time
// alone would not tell: both survive a copy or restore of the folder (cp -a, tar) and the
// modification time of two writes in one clock tick is the same.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The files of one version list that the shell verified, each with the MD5 it had and the
// identity of the copy that had it, kept in a record file of the data directory. It lets the
// file phase decide "already in place" or "outdated" without reading a file again. Only a
// cache: an entry counts only while the path's identity is the recorded one, so a record that
// is missing, damaged or older than the files (a killed update) costs a read, never a wrong
// answer.
class VerifiedFiles {
  public:
    // Loads the record at `recordPath` (nothing when it is missing or unreadable).
    explicit VerifiedFiles(std::string recordPath);

    // The identity of the file at `path`; false when it is not a regular file.
    static bool IdentityOf(const std::string& path, FileIdentity& identity);
    // The same for an open file.
    static bool IdentityOf(int fd, FileIdentity& identity);
    // The lower-case hex MD5 of `bytes`.
    static std::string Md5Of(std::string_view bytes);
    // The MD5 of the file at `path` read with plain reads; "" when it cannot be read.
    static std::string Md5OfFile(const std::string& path);

    // The MD5 recorded for `relative` if the copy at the path is still `identity`, else null.
    const std::string* Md5If(const std::string& relative, const FileIdentity& identity) const;
    void Record(const std::string& relative, const std::string& md5, const FileIdentity& identity);

    // Writes the record when it changed (under a temporary name, renamed into place).
    bool Save(std::string& error);

  private:
    struct Entry {
        std::string md5;
        FileIdentity identity;
    };
    std::string m_recordPath;
    std::unordered_map<std::string, Entry> m_entries;
    bool m_changed = false;
};

}  // namespace hall::update
