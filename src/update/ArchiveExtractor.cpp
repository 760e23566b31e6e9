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

struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

void WriteEntry(zip_t* archive, zip_uint64_t index, const std::string& name, const std::string& target,
                bool inPlace) {
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, index, 0));
    if (!file) throw ArchiveError(name + ": " + zip_strerror(archive));
    std::string temp = inPlace ? target : TemporaryNameOf(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw ArchiveError("cannot create " + temp + ": " + std::strerror(errno));
    char buffer[kChunk];
    std::string error;
    for (;;) {
        zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            error = name + ": " + zip_file_strerror(file.get());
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
    if (error.empty() && !inPlace) RenameInto(temp, target, error);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        throw ArchiveError(error);
    }
}

}  // namespace

void ArchiveExtractor::Closer::operator()(zip* archive) const {
    zip_discard(archive);
}

ArchiveExtractor::ArchiveExtractor(const std::string& archivePath, std::string folder,
                                   const std::string& password, bool inPlace)
    : m_folder(std::move(folder)), m_inPlace(inPlace) {
    int code = 0;
    m_archive.reset(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
    if (!m_archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ArchiveError("cannot open the archive " + archivePath + ": " + why);
    }
    zip_set_default_password(m_archive.get(), password.c_str());

    // Every entry is checked before the first byte is written, so a hostile archive leaves
    // nothing of itself behind.
    zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(m_archive.get(), index, ZIP_FL_ENC_RAW);
        if (!raw) throw ArchiveError(archivePath + ": entry " + std::to_string(i) + " has no name");
        std::string name = raw;
        if (!IsContainedPath(name))
            throw ArchiveError(archivePath + ": the entry \"" + name + "\" would land outside its folder");
        if (IsSymbolicLink(m_archive.get(), index))
            throw ArchiveError(archivePath + ": the entry \"" + name + "\" is a symbolic link");
        m_entries.push_back({index, std::move(name)});
    }
}

ArchiveExtractor::~ArchiveExtractor() = default;

void ArchiveExtractor::ExtractNext() {
    if (Done()) return;
    const Entry& entry = m_entries[m_next++];
    size_t slash = entry.name.rfind('/');
    if (slash != std::string::npos) {
        std::string dir = m_folder + entry.name.substr(0, slash + 1);
        // Entries of one folder come together: it is made once.
        if (dir != m_lastFolder) {
            std::error_code ec, probe;
            std::filesystem::create_directories(dir, ec);
            if (ec && !std::filesystem::is_directory(dir, probe))
                throw ArchiveError("cannot create " + dir + ": " + ec.message());
            m_lastFolder = dir;
        }
    }
    if (slash == entry.name.size() - 1) return;  // a directory entry
    WriteEntry(m_archive.get(), entry.index, entry.name, m_folder + entry.name, m_inPlace);
}

void ExtractArchive(const std::string& archivePath, const std::string& folder, const std::string& password) {
    ArchiveExtractor extractor(archivePath, folder, password);
    while (!extractor.Done())
        extractor.ExtractNext();
}

}  // namespace hall::update
