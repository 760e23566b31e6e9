#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hall {
class FlistLoader;
}

namespace hall::update {

// The free space of the data directory's file system, checked before an update or an unpack
// writes anything, so that a full disk fails the flow before it starts instead of half-way.
struct FreeSpace {
    using Query = std::function<std::optional<uint64_t>(const std::string& folder)>;

    // Bytes available to the process in `folder`'s file system; nothing when it cannot be asked.
    static std::optional<uint64_t> Of(const std::string& folder);
    // Replaces the query (tests); an empty one restores std::filesystem::space.
    static void SetQueryForTests(Query query);

    // Whether `needed` bytes fit in `folder`; otherwise logs what `what` needs and what is free.
    // A file system that cannot be asked is not held against the flow.
    static bool Fits(const std::string& what, uint64_t needed, const std::string& folder);

    // What the loaders' file phase writes: every listed file's size, one temporary copy of the
    // largest beside the file it replaces, and each pending list copied over its current one.
    static uint64_t NeededBy(const std::vector<std::shared_ptr<FlistLoader>>& loaders);
    // What an unpack writes for the package index ("path|md5|size" lines): every file, one
    // temporary copy of the largest, and the index itself.
    static uint64_t NeededByIndex(std::string_view index);
};

}  // namespace hall::update
