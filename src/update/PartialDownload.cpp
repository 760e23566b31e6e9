#include "update/PartialDownload.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Util.h"
#include "update/UpdateFiles.h"

namespace hall::update {

namespace fs = std::filesystem;

namespace {

std::string SizeText(double size) {
    return std::to_string(static_cast<long long>(std::llround(size)));
}

}  // namespace

PartialDownload::PartialDownload(std::string filePath, std::string url, std::string md5, double size)
    : m_filePath(std::move(filePath)),
      m_temp(TemporaryNameOf(m_filePath)),
      m_sideFile(m_temp + ".resume"),
      m_url(std::move(url)),
      m_md5(std::move(md5)),
      m_size(size) {}

uint64_t PartialDownload::KeptBytes() {
    std::error_code ec;
    if (!fs::exists(m_sideFile, ec)) return 0;
    std::ifstream in(m_sideFile, std::ios::binary);
    std::string url, size, md5;
    std::getline(in, url);
    std::getline(in, size);
    std::getline(in, md5);
    // The URL may differ (the master host instead of the content network): the bytes are
    // the same file as long as the list's size and MD5 are.
    uintmax_t kept = fs::file_size(m_temp, ec);
    if (!Resumable() || size != SizeText(m_size) || md5 != m_md5 || ec || kept == 0 ||
        static_cast<double>(kept) >= m_size) {
        Discard();
        return 0;
    }
    return kept;
}

void PartialDownload::Discard() {
    // The side file first: a copy without one is never resumed.
    std::error_code ec;
    fs::remove(m_sideFile, ec);
    fs::remove(m_temp, ec);
}

bool PartialDownload::Append(std::string_view bytes, std::string& error) {
    int fd = ::open(m_temp.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + m_temp + ": " + std::strerror(errno);
        return false;
    }
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot write " + m_temp + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        error = "cannot write " + m_temp + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void PartialDownload::KeepBrokenOff(long status, uint64_t from, std::string_view body) {
    if (!Resumable() || body.empty()) return;
    std::string error;
    if (status == 206 && from > 0) {
        if (!Append(body, error)) Discard();
        return;
    }
    if (status != 200) return;
    // A whole answer (also one to a ranged request that the server did not honour).
    Discard();
    std::ostringstream side;
    side << m_url << '\n' << SizeText(m_size) << '\n' << m_md5 << '\n';
    if (!WriteFile(m_temp, body, error) || !WriteFileAtomically(m_sideFile, side.str(), error)) Discard();
}

bool PartialDownload::Complete(std::string_view rest, std::string& error) {
    std::error_code ec;
    // Whatever the outcome, this copy is not resumed again.
    fs::remove(m_sideFile, ec);
    bool ok = Append(rest, error);
    if (ok) {
        try {
            ok = Util::md5file(m_temp) == m_md5;
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) error = "the resumed copy of " + m_filePath + " does not have the listed MD5";
    }
    if (ok) ok = RenameInto(m_temp, m_filePath, error);
    if (!ok) Discard();
    return ok;
}

}  // namespace hall::update
