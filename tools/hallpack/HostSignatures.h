#pragma once

#include <filesystem>
#include <string>

namespace hall::pack {

// Detached signatures of a host root: FILE.sig beside a version list, versions.json and the
// static service reply holds the base64 of the Ed25519 signature over FILE's exact bytes.
struct HostSignatures {
    static constexpr const char* kSuffix = ".sig";

    static std::filesystem::path SignatureOf(const std::filesystem::path& file);
    // The PEM private key of `path` (hallpack keygen); throws ContentError when it is not one.
    static std::string ReadPrivateKey(const std::filesystem::path& path);
    // The text of FILE.sig for the bytes `text`.
    static std::string SignatureText(const std::string& privatePem, const std::string& text);
    // The raw public key of `key`: a file holding its base64 form (hallpack keygen's OUT.pub) or
    // the base64 form itself. Throws ContentError.
    static std::string ReadPublicKey(const std::string& key);
    // Checks the signatures of `root` (versions.json, the static service reply where there is
    // one, the lists versions.json announces, and every other signature of a version folder);
    // prints one line per fault and returns their number.
    static int Verify(const std::filesystem::path& root, const std::string& rawPublicKey);
};

}  // namespace hall::pack
