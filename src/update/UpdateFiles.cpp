#include "update/UpdateFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace hall::update {

namespace fs = std::filesystem;

bool IsContainedPath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos)
        return false;
    // "C:x" names a drive on the platforms that have them.
    if (relative.size() >= 2 && relative[1] == ':') return false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string TemporaryNameOf(const std::string& path) {
    return path + ".hsnew";
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

namespace {

bool MakeFolderOf(const std::string& path, std::string& error) {
    std::string folder = FolderOf(path);
    if (folder.empty()) return true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::error_code isFolder;
    if (ec && !fs::is_directory(folder, isFolder)) {
        error = "cannot create " + folder + ": " + ec.message();
        return false;
    }
    return true;
}

bool WriteAll(int fd, const char* data, size_t size, std::string& error) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool RenameInto(const std::string& from, const std::string& to, std::string& error) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        error = "cannot rename " + from + " to " + to + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool WriteFile(const std::string& path, std::string_view bytes, std::string& error) {
    if (!MakeFolderOf(path, error)) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string why;
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), why);
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        error = "cannot write " + path + ": " + why;
        ::unlink(path.c_str());
    }
    return ok;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    std::string temp = TemporaryNameOf(path);
    if (!WriteFile(temp, bytes, error)) return false;
    if (!RenameInto(temp, path, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool CopyFileAtomically(const std::string& from, const std::string& to, std::string& error) {
    if (!MakeFolderOf(to, error)) return false;
    std::string temp = TemporaryNameOf(to);
    std::error_code ec;
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + from + " to " + temp + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    if (!RenameInto(temp, to, error)) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace hall::update
