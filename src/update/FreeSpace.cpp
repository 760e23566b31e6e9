/*
 * Estimates the bytes an update or unpack will write and compares them with what the file system
 * has available. Both estimates add up all sizes and then count the largest file once more, for
 * the temporary copy that exists beside the file it replaces. Fits takes such a total and refuses
 * only when the free space is known and too small.
 */
#include "update/FreeSpace.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "core/GameDebug.h"
#include "update/FlistLoader.h"
#include "update/ListTrust.h"

namespace hall::update {

namespace {

// A function-local static, empty until a test sets it; Of uses it only when it holds a function.
FreeSpace::Query& TestQuery() {
    static FreeSpace::Query query;
    return query;
}

}  // namespace

std::optional<uint64_t> FreeSpace::Of(const std::string& folder) {
    if (TestQuery()) return TestQuery()(folder);
    std::error_code ec;
    const std::filesystem::space_info info = std::filesystem::space(folder, ec);
    if (ec) return std::nullopt;
    return info.available;
}

void FreeSpace::SetQueryForTests(Query query) {
    TestQuery() = std::move(query);
}

bool FreeSpace::Fits(const std::string& what, uint64_t needed, const std::string& folder) {
    std::optional<uint64_t> free = Of(folder);
    if (!free) {
        GameDebug::LogWarning(what + ": the free space of " + folder + " is unknown", "Normal");
        return true;
    }
    if (needed <= *free) return true;
    GameDebug::LogError(what + " needs " + std::to_string(needed) + " bytes, " + std::to_string(*free) +
                            " bytes are free in " + folder,
                        "Normal");
    return false;
}

uint64_t FreeSpace::NeededBy(const std::vector<std::shared_ptr<FlistLoader>>& loaders) {
    uint64_t total = 0;
    uint64_t largest = 0;
    for (const auto& loader : loaders) {
        for (double size : loader->ramList) {
            // Negative sizes count as 0, because converting them to an unsigned type is undefined.
            uint64_t bytes = size > 0 ? static_cast<uint64_t>(size) : 0;
            total += bytes;
            largest = std::max(largest, bytes);
        }
        std::error_code ec;
        auto listSize =
            std::filesystem::file_size(ListTrust::PendingPath(loader->name, loader->dataPath), ec);
        // A pending list whose size cannot be read adds nothing.
        if (!ec) total += listSize;
    }
    // Files of 10 and 30 bytes with a 5-byte list need 45 + 30 = 75.
    return total + largest;
}

uint64_t FreeSpace::NeededByIndex(std::string_view index) {
    uint64_t total = index.size();  // the index itself
    uint64_t largest = 0;
    while (!index.empty()) {
        size_t end = index.find('\n');
        std::string_view line = index.substr(0, end);
        index.remove_prefix(end == std::string_view::npos ? index.size() : end + 1);
        size_t bar = line.rfind('|');
        // Lines with fewer than two bars are skipped. In "a|b|12" the last bar precedes the size,
        // 12.
        if (bar == std::string::npos || line.find('|') == bar) continue;
        uint64_t size = 0;
        const char* begin = line.data() + bar + 1;
        auto [stop, ec] = std::from_chars(begin, line.data() + line.size(), size);
        // Skips a size that is missing or too large for 64 bits.
        if (ec != std::errc() || stop == begin) continue;
        total += size;
        largest = std::max(largest, size);
    }
    return total + largest;
}

}  // namespace hall::update
