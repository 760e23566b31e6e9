// An arbitrary ".rs" archive: opened, its entries checked, and extracted in steps into a
// folder of its own. Whatever it holds, every file written must be a plain file inside that
// folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ContentConfig.h"
#include "update/ArchiveExtractor.h"

namespace fs = std::filesystem;
using namespace hall::update;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // On a memory file system where there is one: every input writes and removes files.
    static const fs::path root =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("hall-fuzz-archive-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(root, ec);
    const fs::path folder = root / "out";
    fs::create_directories(folder);
    const std::string archive = (root / "input.rs").string();
    {
        std::ofstream out(archive, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ArchiveLimits limits;
    limits.maxTotalBytes = 64 << 20;
    limits.freeSpace = [](const std::string&) -> std::optional<uint64_t> { return uint64_t{1} << 32; };
    try {
        ArchiveExtraction extraction(archive, folder.string() + "/", hall::content::kArchivePassword, limits);
        int steps = 0;
        while (!extraction.Step([&] { return ++steps % 4 != 0; })) {
        }
    } catch (const ArchiveError&) {
    }
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (item.is_symlink()) __builtin_trap();
    }
    for (const auto& item : fs::directory_iterator(root))
        if (item.path() != folder && item.path() != archive) __builtin_trap();  // written beside the folder
    fs::remove_all(root, ec);
    return 0;
}
