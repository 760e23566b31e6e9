/*
 * Checks a host root against its own announcement and counts the faults. VerifyCommand reads
 * versions.json, runs VerifyList on each announced list, then VerifyStaticReply if there is a
 * static reply, then the signature check if a key was given. The two helpers here print faults as
 * they find them and return how many, and the sum decides between exit codes 0 and 1.
 */
#include "hallpack/VerifyCommand.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>

#include "common/ToolArgs.h"
#include "core/Util.h"
#include "hallpack/ContentTree.h"
#include "hallpack/HostSignatures.h"
#include "hallpack/StaticService.h"

namespace hall::pack {

namespace fs = std::filesystem;

namespace {

const char* kVerifyUsage =
    "usage: hallpack verify [--key PUB] HOST_ROOT\n"
    "  checks a host root that hallpack publish wrote: for every list HOST_ROOT/versions.json\n"
    "  announces, HOST_ROOT/N/<list>.txt exists at version N and every file it lists is in\n"
    "  HOST_ROOT/N/ with its listed MD5 and size, and a static service reply (publish\n"
    "  --static-service), where there is one, announces what versions.json does.\n"
    "  --key PUB (the public key file of hallpack keygen, or its base64 text) also checks the\n"
    "  signatures of publish --sign: versions.json, the static service reply, every announced\n"
    "  list, and every other signature in a version folder. Prints each fault; exit code 0\n"
    "  when there is none, 1 otherwise, 2 for bad arguments.\n";

// Faults of one announced list, each reported as it is found.
int VerifyList(const fs::path& root, const std::string& list, const nlohmann::json& entry) {
    auto fault = [&](const std::string& what) { std::cout << list << ": " << what << "\n"; };
    // The tests run left to right, so `ver` is read only once it is known to exist. Negative
    // numbers are refused because publish takes versions from 0 up.
    if (!entry.is_object() || !entry.contains("ver") || !entry["ver"].is_number_integer() ||
        entry["ver"].get<long long>() < 0) {
        fault("versions.json gives no version");
        return 1;
    }
    long long announced = entry["ver"].get<long long>();
    fs::path folder = root / std::to_string(announced);
    fs::path listFile = folder / (list + ".txt");
    // Without a readable list there is nothing to compare files with, so this check and the next
    // return one fault at once; later faults are added up.
    if (!fs::is_regular_file(listFile)) {
        fault("version " + std::to_string(announced) + " announced, " + listFile.string() + " missing");
        return 1;
    }
    long long version = -1;
    std::vector<PackFile> files;
    if (!ReadList(ReadFileText(listFile), version, files)) {
        fault(listFile.string() + " is not a version list");
        return 1;
    }
    int faults = 0;
    // A wrong version number in the list is counted but does not stop the check, as the listed
    // files can still be compared with the folder.
    if (version != announced) {
        fault(listFile.string() + " is version " + std::to_string(version) + ", versions.json announces " +
              std::to_string(announced));
        ++faults;
    }
    for (const PackFile& f : files) {
        fs::path path = folder / f.path;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            fault(path.string() + " missing");
            ++faults;
            continue;
        }
        // The size is compared first, as that needs no reading of the contents. A mismatch skips
        // the MD5, so one file adds at most one fault.
        auto size = fs::file_size(path, ec);
        if (ec || size != f.size) {
            fault(path.string() + " has " + std::to_string(size) + " bytes, listed " +
                  std::to_string(f.size));
            ++faults;
            continue;
        }
        std::string md5;
        // The text of an exception takes the place of the MD5, so it fails the comparison below
        // and is printed as the value found.
        try {
            md5 = Util::md5file(path.string());
        } catch (const std::exception& e) {
            md5 = e.what();
        }
        if (md5 != f.md5) {
            fault(path.string() + " has MD5 " + md5 + ", listed " + f.md5);
            ++faults;
        }
    }
    return faults;
}

// A static reply must announce what versions.json does, and only complete versions.
int VerifyStaticReply(const fs::path& root, const fs::path& document, const nlohmann::json& versions) {
    std::string text = ReadFileText(document);
    nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object()) {
        std::cout << document.string() << " is not an update service reply\n";
        return 1;
    }
    int faults = 0;
    if (!StaticService::Matches(text, versions)) {
        std::cout << document.string() << " announces other versions than versions.json"
                  << " (publish the version again with --force)\n";
        ++faults;
    }
    // Entries equal to those in versions.json were already checked by VerifyCommand. If
    // versions.json has `game` at 5 and the reply has it at 4, Matches fails for one fault and
    // VerifyList then checks folder 4 as well. contains has to come first, since operator[] on a
    // const object needs the key to exist.
    for (auto& [list, entry] : reply["data"].items())
        if (!versions.contains(list) || versions[list] != entry) faults += VerifyList(root, list, entry);
    return faults;
}

}  // namespace

int VerifyCommand(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    std::string keyArg;
    tools::ToolArgs parser("hallpack verify");
    parser.Text("--key", keyArg);
    if (auto done = parser.Parse(args, paths, kVerifyUsage)) return *done;
    if (paths.size() != 1) return parser.Fail("needs HOST_ROOT");
    const bool hasKey = !keyArg.empty();
    std::string key;
    if (hasKey) {
        // Read before the host root is looked at, so a bad key ends with 2 and is not taken for a
        // fault of the host.
        try {
            key = HostSignatures::ReadPublicKey(keyArg);
        } catch (const std::exception& e) {
            std::cerr << "hallpack verify: --key " << e.what() << "\n";
            return 2;
        }
    }
    fs::path root = paths[0];
    fs::path announcement = root / "versions.json";
    if (!fs::is_regular_file(announcement)) {
        std::cout << announcement.string() << " missing\n";
        return 1;
    }
    nlohmann::json versions = nlohmann::json::parse(ReadFileText(announcement), nullptr, false);
    // Text that does not parse gives a discarded value instead of an exception and fails this test
    // too. An empty object passes, with no list to check.
    if (!versions.is_object()) {
        std::cout << announcement.string() << " is not a version announcement\n";
        return 1;
    }
    int faults = 0;
    for (auto& [list, entry] : versions.items())
        faults += VerifyList(root, list, entry);
    fs::path document = root / StaticService::kPath;
    if (fs::exists(document)) faults += VerifyStaticReply(root, document, versions);
    if (hasKey) faults += HostSignatures::Verify(root, key);
    if (faults) {
        std::cerr << "hallpack verify: " << faults << " fault(s) in " << root.string() << "\n";
        return 1;
    }
    std::cerr << "hallpack verify: " << versions.size() << " announced list(s) complete"
              << (hasKey ? " and signed" : "") << " in " << root.string() << "\n";
    return 0;
}

}  // namespace hall::pack
