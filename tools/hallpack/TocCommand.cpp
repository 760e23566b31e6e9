/*
 * Reads each bundle file into memory, has the engine's ReadBundleToc parse it, and prints one line
 * per asset. Dependency manifests are also decoded, so that their entries can be listed beneath
 * them. The tables go to standard output and errors to standard error; one bad file makes the exit
 * code 1 but does not stop the rest.
 */
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "common/ToolArgs.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetDecoder.h"
#include "engine/assets/BundleFormat.h"
#include "hallpack/BundleCommand.h"

namespace hall::pack {

namespace {

const char* kTocUsage =
    "usage: hallpack toc FILE...\n"
    "  checks each bundle as the shell does and prints its table of contents: type, size,\n"
    "  checksum and name of every asset, and the entries of a dependency manifest\n";

bool PrintToc(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "hallpack toc: cannot read " << file << "\n";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::BundleToc toc;
    std::string error;
    if (!engine::ReadBundleToc(bytes, toc, error)) {
        std::cerr << "hallpack toc: " << file << ": " << error << "\n";
        return false;
    }
    std::cout << "bundle " << toc.bundleName << " (format version " << toc.version << ", "
              << toc.entries.size() << " asset(s), " << bytes.size() << " bytes)\n";
    for (const auto& e : toc.entries) {
        // Room for 16 hex digits and the closing zero; %016llx pads shorter values, so 0x2a prints
        // as fourteen zeros and 2a.
        char checksum[17];
        std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(e.checksum));
        std::string type(engine::AssetTypeName(e.type));
        type.resize(14, ' ');
        std::cout << "  " << type << " " << e.size << " bytes  " << checksum << "  " << e.name << "\n";
        if (e.type != engine::AssetType::AssetBundleManifest) continue;
        // Asset offsets count from payloadStart, not from the start of the file: with payloadStart
        // 100 and offset 20 the span begins at byte 120. It points into `bytes` and copies
        // nothing.
        std::span<const uint8_t> payload(bytes.data() + toc.payloadStart + e.offset, e.size);
        auto decoded = engine::DecodeAsset(e, payload, error, false);
        // `manifest` points to an object that `decoded` owns. An empty result and an object of
        // another type both end as null.
        auto* manifest =
            decoded.empty() ? nullptr : dynamic_cast<engine::AssetBundleManifest*>(decoded[0].get());
        if (!manifest) {
            std::cerr << "hallpack toc: " << file << ": manifest " << e.name << ": " << error << "\n";
            return false;
        }
        for (const auto& [name, deps] : manifest->entries()) {
            std::cout << "    " << name << " ->";
            for (const auto& d : deps)
                std::cout << " " << d;
            if (deps.empty()) std::cout << " (none)";
            std::cout << "\n";
        }
    }
    return true;
}

}  // namespace

int TocCommand(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    tools::ToolArgs parser("hallpack toc");
    if (auto done = parser.Parse(args, files, kTocUsage)) return *done;
    if (files.empty()) return parser.Fail("needs a FILE");
    bool ok = true;
    // PrintToc stands left of &&, so it runs even after an earlier file failed.
    for (const auto& file : files)
        ok = PrintToc(file) && ok;
    return ok ? 0 : 1;
}

}  // namespace hall::pack
