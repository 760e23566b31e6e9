/*
 * Unpacks a ZIP archive with libzip in two phases: the constructor opens it, checks the entries
 * against the limits and the free space and records them, then Step copies them out in small
 * pieces. State carries the work between calls: `next` selects the current entry, while `file` and
 * `fd` are set as long as it is half written, so a later Step resumes in the middle of a file.
 * Failures found here are raised as ArchiveError once the unfinished file is closed and deleted;
 * entries completed earlier stay on disk.
 */
#include "update/ArchiveExtractor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "update/UpdateFiles.h"

namespace hall::update {

namespace {

// With 32 pieces per look, up to 2048 * 32 = 65536 bytes are written between two calls of hasTime.
constexpr size_t kChunk = 2048;
// Pieces written between two looks at the clock.
constexpr int kPiecesPerLook = 32;

struct ArchiveCloser {
    // zip_discard closes the archive without writing anything back to it.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

struct Entry {
    zip_uint64_t index;
    std::string name;
    uint64_t size;  // as the central directory declares it
};

// Unix archives keep the file mode in the upper 16 bits of the external attributes: 0xA1FF0000
// shifted down is 0xA1FF, and its type bits, 0xA000, are S_IFLNK.
bool IsSymbolicLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

std::optional<uint64_t> FreeSpaceOf(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::space_info info = std::filesystem::space(folder, ec);
    if (ec) return std::nullopt;
    // `available` is what an unprivileged process may use, which can be less than the free blocks.
    // A failed query gives nullopt, which the constructor turns into an error.
    return info.available;
}

}  // namespace

struct ArchiveExtraction::State {
    std::string archivePath;
    std::string folder;
    std::unique_ptr<zip_t, ArchiveCloser> archive;
    std::vector<Entry> entries;
    size_t next = 0;  // the entry being written or to start
    // The entry being written.
    std::unique_ptr<zip_file_t, EntryCloser> file;
    int fd = -1;
    std::string temp;
    uint64_t written = 0;
    bool inPlace = false;

    ~State() { Abandon(); }

    // Drops the entry being written. An fd of -1 means no output is open, so a second call does
    // nothing and a finished file is not unlinked. The entry is closed before the archive it
    // belongs to.
    void Abandon() {
        file.reset();
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
            ::unlink(temp.c_str());
        }
    }
    // Callers build the message before Abandon runs, so it can still use errno and the error text
    // of the open entry.
    [[noreturn]] void Fail(const std::string& why) {
        Abandon();
        throw ArchiveError(why);
    }

    // Makes the entry's folders and opens it; false for a directory entry (nothing to write).
    bool Open(const Entry& entry);
    // One piece of the open entry; true once it is complete and in place.
    bool WritePiece(const Entry& entry);
};

bool ArchiveExtraction::State::Open(const Entry& entry) {
    // For "a/b.lua" this makes the folder "a/" and goes on to the file; for "a/" the slash is the
    // last character, so only the folder is made and the result is false.
    size_t slash = entry.name.rfind('/');
    if (slash != std::string::npos) {
        std::error_code ec;
        std::string dir = folder + entry.name.substr(0, slash + 1);
        std::filesystem::create_directories(dir, ec);
        std::error_code isFolder;
        // An error counts only if the folder is not there afterwards.
        if (ec && !std::filesystem::is_directory(dir, isFolder))
            Fail("cannot create " + dir + ": " + ec.message());
    }
    if (slash == entry.name.size() - 1) return false;  // a directory entry
    file.reset(zip_fopen_index(archive.get(), entry.index, 0));
    if (!file) Fail(entry.name + ": " + zip_strerror(archive.get()));
    const std::string target = folder + entry.name;
    // A temporary name keeps a partial file from showing up under the target name. With inPlace
    // both names are equal and WritePiece skips the rename.
    temp = inPlace ? target : TemporaryNameOf(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot create " + temp + ": " + std::strerror(errno));
    written = 0;
    return true;
}

// The end of an entry shows only as a read of 0 bytes. With full reads, a 5000-byte entry takes
// pieces of 2048, 2048 and 904 bytes, then a fourth call that closes the file and renames it.
bool ArchiveExtraction::State::WritePiece(const Entry& entry) {
    char buffer[kChunk];
    zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) Fail(entry.name + ": " + zip_file_strerror(file.get()));
    if (n == 0) {
        file.reset();
        // close can report a write error that no write did, so it is checked before the rename.
        // Setting fd to -1 keeps Abandon from closing it twice, but also from unlinking, so the
        // error branch below unlinks by itself.
        const int closing = ::close(fd);
        fd = -1;
        std::string error;
        if (closing != 0) error = "cannot write " + temp + ": " + std::strerror(errno);
        if (error.empty() && !inPlace) RenameInto(temp, folder + entry.name, error);
        if (!error.empty()) {
            ::unlink(temp.c_str());
            throw ArchiveError(error);
        }
        return true;
    }
    written += static_cast<uint64_t>(n);
    // Tested before the bytes go out, so the file does not grow past the size that the total and
    // free space checks counted.
    if (written > entry.size)
        Fail(archivePath + ": the entry \"" + entry.name + "\" inflates beyond its declared " +
             std::to_string(entry.size) + " bytes");
    const char* at = buffer;
    size_t left = static_cast<size_t>(n);
    // write may take only part of the buffer or be interrupted by a signal; the loop carries on
    // from the first byte not yet taken.
    while (left > 0) {
        ssize_t w = ::write(fd, at, left);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) Fail("cannot write " + temp + ": " + std::strerror(errno));
        at += w;
        left -= static_cast<size_t>(w);
    }
    return false;
}

ArchiveExtraction::ArchiveExtraction(const std::string& archivePath, const std::string& folder,
                                     const std::string& password, ArchiveLimits limits, bool inPlace)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.archivePath = archivePath;
    s.folder = folder;
    s.inPlace = inPlace;
    int code = 0;
    s.archive.reset(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
    if (!s.archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ArchiveError("cannot open the archive " + archivePath + ": " + why);
    }
    zip_t* archive = s.archive.get();
    zip_set_default_password(archive, password.c_str());

    // Every entry is checked before the first byte is written, so a hostile archive leaves
    // nothing of itself behind.
    zip_int64_t count = zip_get_num_entries(archive, 0);
    // The negative test comes first because a count of -1 cast to unsigned would be a huge number.
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries)
        throw ArchiveError(archivePath + ": " + std::to_string(count) + " entries, more than the " +
                           std::to_string(limits.maxEntries) + " an archive may hold");
    for (zip_int64_t i = 0; i < count; ++i) {
        auto index = static_cast<zip_uint64_t>(i);
        // The name is taken as raw bytes, without libzip's conversion, and the string checked here
        // is the one Open later builds the path from.
        const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        if (!raw) throw ArchiveError(archivePath + ": entry " + std::to_string(i) + " has no name");
        std::string name = raw;
        if (!IsContainedPath(name))
            throw ArchiveError(archivePath + ": the entry \"" + name + "\" would land outside its folder");
        if (IsSymbolicLink(archive, index))
            throw ArchiveError(archivePath + ": the entry \"" + name + "\" is a symbolic link");
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            !(stat.valid & ZIP_STAT_COMP_SIZE))
            throw ArchiveError(archivePath + ": the entry \"" + name + "\" declares no size");
        // A method the library cannot read fails only when the entry is opened, after the
        // entries before it were written.
        if (((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0)) ||
            ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
             !zip_encryption_method_supported(stat.encryption_method, 0)))
            throw ArchiveError(archivePath + ": the entry \"" + name +
                               "\" is stored in a way that cannot be read (compression method " +
                               std::to_string(stat.comp_method) + ", encryption method " +
                               std::to_string(stat.encryption_method) + ")");
        const uint64_t size = stat.size;
        // The division is whole-numbered, so 100.9 counts as 100 and passes a limit of 100. An
        // entry of 1048576 bytes stored in 10000 gives 104 and is refused. The max avoids dividing
        // by a compressed size of 0.
        if (size >= limits.ratioFloorBytes && size / std::max<uint64_t>(stat.comp_size, 1) > limits.maxRatio)
            throw ArchiveError(archivePath + ": the entry \"" + name + "\" would inflate " +
                               std::to_string(stat.comp_size) + " bytes to " + std::to_string(size) +
                               ", more than " + std::to_string(limits.maxRatio) + " times");
        m_totalBytes += size;
        if (m_totalBytes > limits.maxTotalBytes)
            throw ArchiveError(archivePath + ": the entries would write more than " +
                               std::to_string(limits.maxTotalBytes) + " bytes");
        s.entries.push_back({index, std::move(name), size});
    }
    // Asked once, after the declared sizes are summed. Space used up by others later shows as a
    // write error in WritePiece.
    const std::optional<uint64_t> free = limits.freeSpace ? limits.freeSpace(folder) : FreeSpaceOf(folder);
    if (!free) throw ArchiveError(archivePath + ": the free space of " + folder + " cannot be read");
    if (m_totalBytes > *free)
        throw ArchiveError(archivePath + ": needs " + std::to_string(m_totalBytes) + " bytes, " +
                           std::to_string(*free) + " are free in " + folder);
}

ArchiveExtraction::~ArchiveExtraction() = default;

size_t ArchiveExtraction::EntryCount() const {
    return m_state->entries.size();
}

bool ArchiveExtraction::Step(const std::function<bool()>& hasTime) {
    State& s = *m_state;
    int pieces = 0;
    while (s.next < s.entries.size()) {
        const Entry& entry = s.entries[s.next];
        // A newly opened file gets its first piece in the same turn. A directory entry is done as
        // soon as Open returns false.
        if (!s.file && !s.Open(entry)) {
            ++s.next;
        } else if (s.WritePiece(entry)) {
            ++s.next;
        }
        // Directory entries count as turns too. The counter restarts with each call, so hasTime is
        // first asked after 32 turns; if the last entry ended on that very turn, the result is
        // true although time ran out.
        if (++pieces % kPiecesPerLook == 0 && !hasTime()) return s.next == s.entries.size();
    }
    return true;
}

void ExtractArchive(const std::string& archivePath, const std::string& folder, const std::string& password,
                    ArchiveLimits limits) {
    ArchiveExtraction extraction(archivePath, folder, password, std::move(limits));
    // hasTime always agrees, so a single Step runs to the end or throws.
    while (!extraction.Step([] { return true; })) {
    }
}

}  // namespace hall::update
