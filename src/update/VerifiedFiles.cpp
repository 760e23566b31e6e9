/*
 * Remembers the MD5 of files that were already checked, so that an unchanged copy need not be read
 * again. The constructor loads the record file into a map keyed by relative path. A caller takes a
 * file's identity with IdentityOf and asks Md5If; if that gives null, it hashes the file and
 * stores the result with Record. Changes stay in memory until Save writes the whole map back.
 */
#include "update/VerifiedFiles.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <memory>

#include "update/UpdateFiles.h"

namespace hall::update {

namespace {

// A record must begin with exactly this text or it is ignored as a whole. If the line format
// changes, this must change too, or old lines would be read by the new rules.
constexpr std::string_view kHeader = "hallshell verified files 1\n";

FileIdentity FromStat(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<int64_t>(st.st_size);
    // Seconds and nanoseconds are folded into one number, so 5 s and 7 ns become 5000000007 and
    // two times compare in one step.
    id.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    id.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return id;
}

struct DigestCloser {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Digest = std::unique_ptr<EVP_MD_CTX, DigestCloser>;

Digest NewMd5() {
    Digest d(EVP_MD_CTX_new());
    // A context that could not be set up is dropped, so callers need only test for null.
    if (d && EVP_DigestInit_ex(d.get(), EVP_md5(), nullptr) != 1) d.reset();
    return d;
}

std::string Hex(EVP_MD_CTX* d) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Finishing ends the digest, so a context can go through here only once. An empty string means
    // failure.
    if (EVP_DigestFinal_ex(d, digest, &size) != 1) return {};
    static const char kDigits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0xaf becomes 'a', then 'f'.
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return out;
}

// Takes one number and the single space after it off the front of text: "12 34 a.lua" gives 12 and
// leaves "34 a.lua". A number at the very end fails, since a field must always follow; the end
// test also has to come before *end is read. On failure text is not shortened.
template <class T>
bool Number(std::string_view& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end == text.data() + text.size() || *end != ' ') return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
    return true;
}

}  // namespace

bool VerifiedFiles::IdentityOf(const std::string& path, FileIdentity& identity) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes with the identity of its
    // target.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    identity = FromStat(st);
    return true;
}

bool VerifiedFiles::IdentityOf(int fd, FileIdentity& identity) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    identity = FromStat(st);
    return true;
}

std::string VerifiedFiles::Md5Of(std::string_view bytes) {
    Digest d = NewMd5();
    if (!d || EVP_DigestUpdate(d.get(), bytes.data(), bytes.size()) != 1) return {};
    return Hex(d.get());
}

std::string VerifiedFiles::Md5OfFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    Digest d = NewMd5();
    char buffer[1 << 16];
    bool ok = d != nullptr;
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any data arrives; that is no error, so it is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the file. A negative count is a failure, and the digest of the
            // part read so far must not be returned.
            ok = n == 0;
            break;
        }
        ok = EVP_DigestUpdate(d.get(), buffer, static_cast<size_t>(n)) == 1;
    }
    ::close(fd);
    return ok ? Hex(d.get()) : std::string();
}

VerifiedFiles::VerifiedFiles(std::string recordPath) : m_recordPath(std::move(recordPath)) {
    int fd = ::open(m_recordPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A partly read record is thrown away; the empty text then fails the header test and
            // the map stays empty.
            if (n < 0) text.clear();
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!text.starts_with(kHeader)) return;
    // One line a file: md5 device inode size modified changed path. A damaged line is
    // skipped; its file is read again when it is next checked.
    std::string_view rest = std::string_view(text).substr(kHeader.size());
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        if (end == std::string_view::npos) break;  // a torn last line
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        Entry entry;
        entry.md5 = std::string(line.substr(0, space));
        line.remove_prefix(space + 1);
        FileIdentity& id = entry.identity;
        // The fields are read in the order Save writes them. What remains is the path, which may
        // itself contain spaces.
        if (!Number(line, id.device) || !Number(line, id.inode) || !Number(line, id.size) ||
            !Number(line, id.modifiedNs) || !Number(line, id.changedNs) || line.empty())
            continue;
        // If a path occurs twice, the later line wins. m_changed stays false, so loading alone
        // never makes Save write.
        m_entries[std::string(line)] = std::move(entry);
    }
}

const std::string* VerifiedFiles::Md5If(const std::string& relative, const FileIdentity& identity) const {
    auto it = m_entries.find(relative);
    if (it == m_entries.end() || !(it->second.identity == identity)) return nullptr;
    // The pointer leads into the map's entry: a later Record for the same path changes the text
    // behind it.
    return &it->second.md5;
}

void VerifiedFiles::Record(const std::string& relative, const std::string& md5,
                           const FileIdentity& identity) {
    // A path with a line break cannot be stored on one line; it is just read again next time.
    if (relative.find('\n') != std::string::npos) return;
    Entry& entry = m_entries[relative];
    entry.md5 = md5;
    entry.identity = identity;
    m_changed = true;
}

bool VerifiedFiles::Save(std::string& error) {
    if (!m_changed) return true;
    std::string text(kHeader);
    text.reserve(m_entries.size() * 120);
    for (const auto& [path, entry] : m_entries) {
        const FileIdentity& id = entry.identity;
        text += entry.md5;
        for (const std::string& n :
             {std::to_string(id.device), std::to_string(id.inode), std::to_string(id.size),
              std::to_string(id.modifiedNs), std::to_string(id.changedNs)}) {
            text += ' ';
            text += n;
        }
        text += ' ';
        text += path;
        text += '\n';
    }
    if (!WriteFileAtomically(m_recordPath, text, error)) return false;
    // Cleared only after a successful write, so a failed Save is tried again by the next call.
    m_changed = false;
    return true;
}

}  // namespace hall::update
