// The package index "files.txt" of the first-run unpack: its lines read and each name checked
// the way the unpack checks it before copying.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "update/PackageIndex.h"
#include "update/UpdateFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : hall::update::ReadPackageIndex(text)) {
        bool contained = hall::update::IsContainedPath(entry.fileName);
        // A name that stays inside never holds what would leave the folder.
        if (contained && (entry.fileName.empty() || entry.fileName.front() == '/' ||
                          entry.fileName.find('\0') != std::string::npos ||
                          entry.fileName.find('\\') != std::string::npos))
            __builtin_trap();
        if (contained) {
            std::string_view rest = entry.fileName;
            for (size_t cut; !rest.empty();
                 rest = cut == std::string_view::npos ? "" : rest.substr(cut + 1)) {
                cut = rest.find('/');
                if (rest.substr(0, cut) == "..") __builtin_trap();
            }
        }
    }
    return 0;
}
