#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetType.h"

namespace hall::engine {

// The bundle container (docs/bundles.md): a header with magic and version, a table of contents
// (asset name, type, offset, size, checksum) with its own checksum, then the payloads. The
// shell reads it and hallpack writes it through these two functions only.
struct BundleFormat {
    static constexpr char kMagic[8] = {'H', 'A', 'L', 'L', 'B', 'N', 'D', 'L'};
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kHeaderSize = 40;
};

struct BundleSourceEntry {
    std::string name;
    AssetType type = AssetType::TextAsset;
    std::vector<uint8_t> payload;
};

struct BundleTocEntry {
    // Points into the bytes the table was read from (or, for an entry made by hand, into the
    // caller's string): valid while they are.
    std::string_view name;
    AssetType type = AssetType::TextAsset;
    uint64_t offset = 0;  // from the start of the payload area
    uint64_t size = 0;
    uint64_t checksum = 0;
};

struct BundleToc {
    std::string bundleName;
    uint32_t version = 0;
    uint64_t payloadStart = 0;  // from the start of the bundle
    std::vector<BundleTocEntry> entries;
    // The names' index for FindTocEntry: an open-addressing table of (high half of the hash of
    // the case-folded name, entry index + 1), 0 marking a free slot; the low bits of the hash
    // pick the slot; its size a power of two above the count. Eight bytes a slot.
    std::vector<std::pair<uint32_t, uint32_t>> byName;
};

// Builds a bundle; raises std::invalid_argument for a refused or repeated asset name.
std::vector<uint8_t> WriteBundle(const std::string& bundleName,
                                 const std::vector<BundleSourceEntry>& entries);

// How much of a bundle ReadBundleToc checks: all of it, or all but the payloads' checksums
// (the shell checks a payload when it first loads it, so opening costs about a read).
enum class BundleCheck { Whole, TableOnly };

// Checks a bundle (magic, version, table and, for Whole, every payload's checksum) and reads its
// table. False with a reason in `error` for any damage; nothing in `toc` is meaningful then. The
// entries' names point into `bytes`: keep them alive (and unmoved) while `toc` is used.
bool ReadBundleToc(std::span<const uint8_t> bytes, BundleToc& toc, std::string& error,
                   BundleCheck check = BundleCheck::Whole);

// Whether `payload` (the entry's bytes) matches the entry's checksum; false with a reason.
bool CheckTocPayload(const BundleTocEntry& entry, std::span<const uint8_t> payload, std::string& error);

// The entry named `name` (case ignored), or -1.
int FindTocEntry(const BundleToc& toc, std::string_view name);

}  // namespace hall::engine
