#include "update/ArchiveExtractor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "update/UpdateFiles.h"

namespace hall::update {

namespace {

constexpr size_t kChunk = 2048;

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

struct Entry {
    zip_uint64_t index;
    std::string name;
};

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

void WriteEntry(zip_t* archive, const Entry& entry, const std::string& target) {
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, entry.index, 0));
    if (!file) throw ArchiveError(entry.name + ": " + zip_strerror(archive));
    std::string temp = TemporaryNameOf(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw ArchiveError("cannot create " + temp + ": " + std::strerror(errno));
    char buffer[kChunk];
    std::string error;
    for (;;) {
        zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            error = entry.name + ": " + zip_file_strerror(file.get());
            break;
        }
        if (n == 0) break;
        const char* at = buffer;
        size_t left = static_cast<size_t>(n);
        while (left > 0 && error.empty()) {
            ssize_t w = ::write(fd, at, left);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0)
                error = "cannot write " + temp + ": " + std::strerror(errno);
            else {
                at += w;
                left -= static_cast<size_t>(w);
            }
        }
        if (!error.empty()) break;
    }
    if (::close(fd) != 0 && error.empty()) error = "cannot write " + temp + ": " + std::strerror(errno);
    if (error.empty()) RenameInto(temp, target, error);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        throw ArchiveError(error);
    }
}

}  // namespace

void ExtractArchive(const std::string& archivePath, const std::string& folder, const std::string& password) {
    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ArchiveError("cannot open the archive " + archivePath + ": " + why);
    }
    zip_set_default_password(archive.get(), password.c_str());

    // Every entry is checked before the first byte is written, so a hostile archive leaves
    // nothing of itself behind.
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW);
        if (!raw) throw ArchiveError(archivePath + ": entry " + std::to_string(i) + " has no name");
        std::string name = raw;
        if (!IsContainedPath(name))
            throw ArchiveError(archivePath + ": the entry \"" + name + "\" would land outside its folder");
        if (IsSymbolicLink(archive.get(), index))
            throw ArchiveError(archivePath + ": the entry \"" + name + "\" is a symbolic link");
        entries.push_back({index, std::move(name)});
    }

    namespace fs = std::filesystem;
    for (const Entry& entry : entries) {
        size_t slash = entry.name.rfind('/');
        if (slash != std::string::npos) {
            std::error_code ec;
            std::string dir = folder + entry.name.substr(0, slash + 1);
            fs::create_directories(dir, ec);
            std::error_code isFolder;
            if (ec && !fs::is_directory(dir, isFolder))
                throw ArchiveError("cannot create " + dir + ": " + ec.message());
        }
        if (slash == entry.name.size() - 1) continue;  // a directory entry
        WriteEntry(archive.get(), entry, folder + entry.name);
    }
}

}  // namespace hall::update
