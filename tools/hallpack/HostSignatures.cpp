/*
 * Signs text and checks the detached signatures of a host folder. The key readers turn what the
 * user supplied into the form the signing and checking calls take; Verify expects the raw key, not
 * its base64 form. Checking goes from versions.json to the lists it announces and then to the
 * other signatures in the version folders, adding up faults rather than stopping at the first.
 */
#include "hallpack/HostSignatures.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <set>

#include "core/ContentSignature.h"
#include "hallpack/ContentTree.h"
#include "hallpack/StaticService.h"

namespace hall::pack {

namespace fs = std::filesystem;

namespace {

bool IsVersionFolder(const fs::directory_entry& entry) {
    std::string name = entry.path().filename().string();
    return entry.is_directory() && !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

// One file and its signature: a fault when the signature is missing (and `required`) or wrong.
int CheckFile(const fs::path& file, const std::string& key, bool required) {
    fs::path sig = HostSignatures::SignatureOf(file);
    std::error_code ec;
    // The signature is looked for before the file, so with required false an unsigned file is no
    // fault, but a signature whose file is gone still is one.
    if (!fs::is_regular_file(sig, ec)) {
        if (!required) return 0;
        std::cout << file.string() << ": not signed (" << sig.string() << " missing)\n";
        return 1;
    }
    if (!fs::is_regular_file(file, ec)) {
        std::cout << sig.string() << ": signs " << file.string() << ", which is missing\n";
        return 1;
    }
    std::string error;
    if (!ContentSignature::Verify(key, ReadFileText(file), ReadFileText(sig), error)) {
        std::cout << file.string() << ": " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

fs::path HostSignatures::SignatureOf(const fs::path& file) {
    fs::path sig = file;
    // += appends to the name itself, giving "mainflist.txt.sig"; / would make a path below the
    // file.
    sig += kSuffix;
    return sig;
}

std::string HostSignatures::ReadPrivateKey(const fs::path& path) {
    std::string pem = ReadFileText(path);
    try {
        // A trial signature over empty text shows that the key can sign before the caller relies
        // on it; the result is thrown away.
        ContentSignature::Sign(pem, "");
    } catch (const std::exception& e) {
        throw ContentError(path.string() + ": " + e.what() + " (hallpack keygen makes one)");
    }
    return pem;
}

std::string HostSignatures::SignatureText(const std::string& privatePem, const std::string& text) {
    return ContentSignature::Sign(privatePem, text) + "\n";
}

std::string HostSignatures::ReadPublicKey(const std::string& key) {
    std::error_code ec;
    std::string text = fs::is_regular_file(key, ec) ? ReadFileText(key) : key;
    std::string raw, error;
    if (!ContentSignature::ReadPublicKey(text, raw, error)) throw ContentError(key + ": " + error);
    return raw;
}

int HostSignatures::Verify(const fs::path& root, const std::string& key) {
    int faults = CheckFile(root / "versions.json", key, true);
    fs::path document = root / StaticService::kPath;
    if (fs::exists(document)) faults += CheckFile(document, key, true);
    // Holds paths such as root/12/mainflist.txt for an entry "mainflist" whose "ver" is 12. The
    // walk over the folders skips them, so their faults are not counted twice.
    std::set<fs::path> announced;
    nlohmann::json versions = nlohmann::json::parse(ReadFileText(root / "versions.json"), nullptr, false);
    if (versions.is_object())
        for (auto& [list, entry] : versions.items())
            if (entry.is_object() && entry.contains("ver") && entry["ver"].is_number_integer())
                announced.insert(root / std::to_string(entry["ver"].get<long long>()) / (list + ".txt"));
    for (const fs::path& list : announced)
        faults += CheckFile(list, key, true);
    // Older version folders: a signature found there must still match its file.
    for (auto& entry : fs::directory_iterator(root)) {
        if (!IsVersionFolder(entry)) continue;
        for (auto& file : fs::directory_iterator(entry.path())) {
            fs::path path = file.path();
            if (path.extension() != kSuffix) continue;
            fs::path signedFile = path;
            // Drops only the last extension, so "mainflist.txt.sig" becomes "mainflist.txt",
            // spelled like the announced paths because both start from root.
            signedFile.replace_extension();
            if (!announced.contains(signedFile)) faults += CheckFile(signedFile, key, true);
        }
    }
    return faults;
}

}  // namespace hall::pack
