/*
 * Splits the package index into entries in one pass, copying each name so that the entries do not
 * depend on the text's lifetime.
 */
#include "update/PackageIndex.h"

namespace hall::update {

std::vector<PackageIndexEntry> ReadPackageIndex(std::string_view text) {
    std::vector<PackageIndexEntry> entries;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        // Without a '|' find gives npos, and the whole line is the name.
        entries.push_back({lineNumber, std::string(line.substr(0, line.find('|')))});
    }
    return entries;
}

}  // namespace hall::update
