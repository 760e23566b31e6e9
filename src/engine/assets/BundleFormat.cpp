/*
 * Writes and reads the bundle container: a fixed header, a table of contents, then the payloads
 * end to end. WriteBundle throws on input it cannot store, while ReadBundleToc returns false with
 * a reason. Entry names in a BundleToc are views into the bytes it was read from, so those bytes
 * must outlive it. Reading also fills the hash table that FindTocEntry searches, so both must
 * agree on hash, tag and probing order.
 */
#include "engine/assets/BundleFormat.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>

#include "engine/assets/AssetNames.h"
#include "engine/assets/Checksum.h"

namespace hall::engine {

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    for (int i = 0; i < 2; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutText(std::vector<uint8_t>& out, const std::string& text) {
    // The length is stored in two bytes, so a longer text has no valid form. The message quotes
    // only the first 64 bytes.
    if (text.size() > 0xFFFF)
        throw std::invalid_argument("name longer than 65535 bytes: " + text.substr(0, 64));
    Put16(out, static_cast<uint16_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Bounds-checked little-endian reads over one region.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    // Little-endian, as are the platforms we run on: a copy is the read.
    bool Get(uint64_t& v, int bytes) {
        // `m_pos` does not pass `m_size`, so the subtraction cannot wrap, whereas adding a large
        // length to `m_pos` could.
        if (m_size - m_pos < static_cast<size_t>(bytes)) return false;
        // The copy fills only the low bytes; without the reset a two-byte read would leave six
        // bytes undefined.
        v = 0;
        std::memcpy(&v, m_data + m_pos, static_cast<size_t>(bytes));
        m_pos += bytes;
        return true;
    }
    // The text stays where it is: `text` points into the region.
    bool GetText(std::string_view& text) {
        uint64_t length;
        // A failure here can leave the position after the length, so the reader is not to be used
        // further once a read has failed.
        if (!Get(length, 2) || m_size - m_pos < length) return false;
        text = std::string_view(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return true;
    }
    bool AtEnd() const { return m_pos == m_size; }

  private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Eight bytes at once with 'A'..'Z' made lower case (other bytes, UTF-8 ones included, stay).
uint64_t FoldWord(uint64_t x) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kHigh = 0x8080808080808080ULL;
    // Without their top bits the bytes reach at most 0x7F + 0x3F = 0xBE in the sums below, so no
    // carry spills into a neighbour. 'A' gives 0x41 + 0x3F = 0x80, 'Z' gives 0x5A + 0x25 = 0x7F
    // and '[' gives 0x80.
    uint64_t low = x & kLow7;
    uint64_t atLeastA = low + 0x3F3F3F3F3F3F3F3FULL;  // high bit set where the byte is >= 'A'
    uint64_t aboveZ = low + 0x2525252525252525ULL;    // high bit set where the byte is > 'Z'
    // `~x` leaves out bytes of 0x80 and above, which could look like letters once masked: 0xC3
    // becomes 0x43, a 'C'.
    uint64_t upper = atLeastA & ~aboveZ & ~x & kHigh;
    // 0x80 moved down by two is 0x20, the bit between the cases: 0x41 becomes 0x61.
    return x | (upper >> 2);
}

// A multiplication carries changes only towards higher bits; the shift brings them back down to
// the bits that choose a slot.
uint64_t MixWord(uint64_t h, uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 29);
}

// A hash of the case-folded name, a word at a time: names are looked up and checked for
// repeats by it (equal hashes are then compared in full).
uint64_t FoldedHash(std::string_view text) {
    // Starting from the length separates names that differ only in trailing zero bytes, as the
    // last word is padded with zeros.
    uint64_t h = MixWord(0xC2B2AE3D27D4EB4FULL, text.size());
    const char* p = text.data();
    size_t left = text.size();
    for (; left >= 8; p += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = MixWord(h, FoldWord(word));
    }
    if (left > 0) {
        // The last bytes are put together in a register: a partial copy through memory would
        // stall the load that follows it. A name of a word or more has them at the top of its
        // last eight bytes.
        uint64_t word = 0;
        if (text.size() >= 8) {
            // For a name of 10 bytes `left` is 2: this reads bytes 2 to 9, and the shift by 48
            // leaves bytes 8 and 9 at the bottom, the same layout that the loop for short names
            // builds.
            std::memcpy(&word, p + left - 8, 8);
            word >>= 8 * (8 - left);
        } else {
            for (size_t i = 0; i < left; ++i)
                word |= static_cast<uint64_t>(static_cast<uint8_t>(p[i])) << (8 * i);
        }
        h = MixWord(h, FoldWord(word));
    }
    h ^= h >> 32;
    h *= 0xFF51AFD7ED558CCDULL;
    return h ^ (h >> 33);
}

}  // namespace

// The table is built first because the header holds its size and checksum. Offsets count from the
// start of the payload area, so they do not depend on the table's length.
std::vector<uint8_t> WriteBundle(const std::string& bundleName,
                                 const std::vector<BundleSourceEntry>& entries) {
    std::vector<uint8_t> toc;
    PutText(toc, bundleName);
    std::set<std::string> seen;
    uint64_t offset = 0;
    for (const auto& entry : entries) {
        if (!IsSafeAssetName(entry.name))
            throw std::invalid_argument("refused asset name '" + entry.name + "'");
        // Compared in lower case, as the reader refuses names that differ only in case.
        if (!seen.insert(ToLower(entry.name)).second)
            throw std::invalid_argument("asset name '" + entry.name + "' appears twice");
        if (!IsEntryType(static_cast<uint8_t>(entry.type)))
            throw std::invalid_argument("asset '" + entry.name + "' has no storable type");
        PutText(toc, entry.name);
        toc.push_back(static_cast<uint8_t>(entry.type));
        Put64(toc, offset);
        Put64(toc, entry.payload.size());
        Put64(toc, Checksum64(entry.payload.data(), entry.payload.size()));
        // Payloads of 10 and 5 bytes get offsets 0 and 10, and the final 15 is the payload size in
        // the header. The loop at the end must append them in this same order.
        offset += entry.payload.size();
    }
    std::vector<uint8_t> out(BundleFormat::kMagic, BundleFormat::kMagic + 8);
    Put32(out, BundleFormat::kVersion);
    Put32(out, static_cast<uint32_t>(entries.size()));
    Put64(out, toc.size());
    Put64(out, Checksum64(toc.data(), toc.size()));
    Put64(out, offset);
    out.insert(out.end(), toc.begin(), toc.end());
    out.reserve(out.size() + offset);
    for (const auto& entry : entries)
        out.insert(out.end(), entry.payload.begin(), entry.payload.end());
    return out;
}

bool CheckTocPayload(const BundleTocEntry& entry, std::span<const uint8_t> payload, std::string& error) {
    if (Checksum64(payload.data(), payload.size()) == entry.checksum) return true;
    error = "checksum mismatch in asset '" + std::string(entry.name) + "'";
    return false;
}

// Sizes and the table's checksum are settled before an entry is parsed. On failure `toc` may be
// partly filled and must not be used.
bool ReadBundleToc(std::span<const uint8_t> bytes, BundleToc& toc, std::string& error, BundleCheck check) {
    toc = {};
    if (bytes.size() < BundleFormat::kHeaderSize) {
        // Input too short for a header is called "not a bundle" only if its first eight bytes are
        // there and differ.
        error = bytes.size() >= 8 && std::memcmp(bytes.data(), BundleFormat::kMagic, 8) != 0
                    ? "not a bundle (bad magic)"
                    : "truncated header";
        return false;
    }
    if (std::memcmp(bytes.data(), BundleFormat::kMagic, 8) != 0) {
        error = "not a bundle (bad magic)";
        return false;
    }
    Reader header(bytes.data() + 8, BundleFormat::kHeaderSize - 8);
    uint64_t version, count, tocSize, tocChecksum, payloadSize;
    // The results go unchecked because the size test above already covers the whole header.
    header.Get(version, 4);
    header.Get(count, 4);
    header.Get(tocSize, 8);
    header.Get(tocChecksum, 8);
    header.Get(payloadSize, 8);
    if (version != BundleFormat::kVersion) {
        error = "unsupported bundle version " + std::to_string(version) + " (this shell reads version " +
                std::to_string(BundleFormat::kVersion) + ")";
        return false;
    }
    size_t rest = bytes.size() - BundleFormat::kHeaderSize;
    // Has to come before the payload test, where `rest - tocSize` would otherwise wrap.
    if (tocSize > rest) {
        error = "truncated table of contents";
        return false;
    }
    const uint8_t* tocBytes = bytes.data() + BundleFormat::kHeaderSize;
    if (Checksum64(tocBytes, tocSize) != tocChecksum) {
        error = "table of contents checksum mismatch";
        return false;
    }
    if (payloadSize != rest - tocSize) {
        error = payloadSize > rest - tocSize ? "truncated payload" : "unexpected bytes after the payload";
        return false;
    }
    toc.version = static_cast<uint32_t>(version);
    toc.payloadStart = BundleFormat::kHeaderSize + tocSize;
    Reader reader(tocBytes, tocSize);
    std::string_view bundleName;
    if (!reader.GetText(bundleName)) {
        error = "truncated table of contents";
        return false;
    }
    toc.bundleName = bundleName;
    // Each entry takes at least 27 bytes: a count beyond that is damage, not a reason to allocate.
    if (count > tocSize / 27) {
        error = "truncated table of contents";
        return false;
    }
    // The 27 bytes are 2 for the name's length, 1 for the type and 3 times 8 for the numbers.
    // Reserving the full count also means that adding entries does not move earlier ones.
    toc.entries.reserve(count);
    // Names match without regard to case, so two that differ only in case are one name twice.
    // The table of the folded names' hashes finds repeats as the entries are read and then
    // serves lookups by name.
    size_t slots = 2;
    // A power of two lets `mask` replace a division, and at least twice the count keeps half the
    // slots free, so probing meets an empty one and ends. Five entries get 16 slots.
    while (slots < 2 * count)
        slots <<= 1;
    // A zero in the second field marks a free slot. With no entries the table stays empty, which
    // FindTocEntry tests for.
    if (count > 0) toc.byName.assign(slots, {0, 0});
    const size_t mask = slots - 1;
    const uint8_t* payload = bytes.data() + toc.payloadStart;
    for (uint64_t i = 0; i < count; ++i) {
        BundleTocEntry& entry = toc.entries.emplace_back();
        uint64_t type;
        if (!reader.GetText(entry.name) || !reader.Get(type, 1) || !reader.Get(entry.offset, 8) ||
            !reader.Get(entry.size, 8) || !reader.Get(entry.checksum, 8)) {
            error = "truncated table of contents";
            return false;
        }
        if (!IsSafeAssetName(entry.name)) {
            error = "refused asset name '" + std::string(entry.name) + "'";
            return false;
        }
        if (!IsEntryType(static_cast<uint8_t>(type))) {
            error = "asset '" + std::string(entry.name) + "' has an unknown type " + std::to_string(type);
            return false;
        }
        entry.type = static_cast<AssetType>(type);
        // Written as a subtraction because offset plus size could overflow. In a payload of 100
        // bytes, offset 90 with size 11 is refused since only 10 remain.
        if (entry.offset > payloadSize || entry.size > payloadSize - entry.offset) {
            error = "asset '" + std::string(entry.name) + "' lies outside the payload";
            return false;
        }
        // Under another setting the payload's checksum is not compared here, and damage stays
        // unnoticed until CheckTocPayload is called for the entry.
        if (check == BundleCheck::Whole &&
            !CheckTocPayload(entry, std::span<const uint8_t>(payload + entry.offset, entry.size), error))
            return false;
        const uint64_t hash = FoldedHash(entry.name);
        // The low bits of the hash choose the slot and the high 32 serve as a tag, which spares
        // most full name comparisons while probing.
        const uint32_t tag = static_cast<uint32_t>(hash >> 32);
        size_t slot = hash & mask;
        for (; toc.byName[slot].second != 0; slot = (slot + 1) & mask) {
            if (toc.byName[slot].first == tag &&
                EqualIgnoringCase(entry.name, toc.entries[toc.byName[slot].second - 1].name)) {
                error = "asset name '" + std::string(entry.name) + "' appears twice";
                return false;
            }
        }
        // Stored as index plus one, since 0 means free: entry 0 is kept as 1.
        toc.byName[slot] = {tag, static_cast<uint32_t>(i + 1)};
    }
    if (!reader.AtEnd()) {
        error = "unexpected bytes in the table of contents";
        return false;
    }
    return true;
}

// Returns an index into `toc.entries`, or -1. Case is ignored, as it was when the table was
// filled.
int FindTocEntry(const BundleToc& toc, std::string_view name) {
    if (toc.byName.empty()) return -1;
    const uint64_t hash = FoldedHash(name);
    const uint32_t tag = static_cast<uint32_t>(hash >> 32);
    const size_t mask = toc.byName.size() - 1;
    // Stopping at the first free slot is enough: slots are not emptied once filled, so an entry
    // with this hash would have been put there at the latest.
    for (size_t slot = hash & mask; toc.byName[slot].second != 0; slot = (slot + 1) & mask) {
        const uint32_t index = toc.byName[slot].second - 1;
        if (toc.byName[slot].first == tag && EqualIgnoringCase(toc.entries[index].name, name))
            return static_cast<int>(index);
    }
    return -1;
}

}  // namespace hall::engine
