/*
 * Makes a key pair and stores it as two new files. The command first looks for either file, then
 * generates the pair and writes the private half before the public one; if the second write fails,
 * the first file is taken away again. Both files go through one writer that refuses an existing
 * name and returns normally only after the data has been flushed with fsync.
 */
#include "hallpack/KeygenCommand.h"

#include "common/ToolArgs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "core/ContentSignature.h"
#include "hallpack/ContentTree.h"

namespace hall::pack {

namespace {

const char* kKeygenUsage =
    "usage: hallpack keygen OUT\n"
    "  makes an Ed25519 key pair for signed version lists: OUT, the private key (PEM, readable\n"
    "  by its owner only; keep it off the content host), and OUT.pub, the public key as the\n"
    "  base64 of its 32 bytes: the value of the shell's setting \"ContentPublicKey\".\n"
    "  hallpack publish --sign OUT signs with it; hallpack verify --key OUT.pub checks.\n"
    "  An existing OUT or OUT.pub is never replaced.\n"
    "  exit code: 0 written, 1 failed, 2 bad arguments, 3 refused (a file exists)\n";

// Created, never replaced: a lost private key cannot be made again.
void WriteNew(const std::string& path, const std::string& text, mode_t mode) {
    // O_EXCL lets open itself decide whether the name is free, so a file that appears after the
    // command's earlier check is still not overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) throw ContentError("cannot create " + path + ": " + std::strerror(errno));
    // The mode is set again: the process's umask may have taken bits away, never added them.
    bool ok = ::fchmod(fd, mode) == 0;
    size_t done = 0;
    // write may take fewer bytes than asked or be interrupted by a signal; the loop goes on from
    // done until all bytes are out.
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close may change errno, so the value for the message is kept first.
    int saved = errno;
    ::close(fd);
    if (!ok) throw ContentError("cannot write " + path + ": " + std::strerror(saved));
}

}  // namespace

int KeygenCommand(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    tools::ToolArgs parser("hallpack keygen");
    if (auto done = parser.Parse(args, paths, kKeygenUsage)) return *done;
    if (paths.size() != 1 || paths[0].empty()) return parser.Fail("needs OUT");
    const std::string& out = paths[0];
    std::string pub = out + ".pub";
    std::error_code ec;
    // Checking both names before generating gives exit code 3; a name taken later makes WriteNew
    // throw, which ends in exit code 1.
    for (const std::string& path : {out, pub})
        if (std::filesystem::exists(path, ec)) {
            std::cerr << "hallpack keygen: refused: " << path << " exists\n";
            return 3;
        }
    try {
        ContentSignature::KeyPair pair = ContentSignature::Generate();
        WriteNew(out, pair.privatePem, 0600);
        try {
            WriteNew(pub, pair.publicBase64 + "\n", 0644);
        } catch (const std::exception&) {
            // A private key without its public half could sign nothing anyone checks.
            std::filesystem::remove(out, ec);
            throw;
        }
        std::cerr << "hallpack keygen: private key " << out << ", public key " << pub << " ("
                  << pair.publicBase64 << ")\n";
    } catch (const std::exception& e) {
        std::cerr << "hallpack keygen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace hall::pack
