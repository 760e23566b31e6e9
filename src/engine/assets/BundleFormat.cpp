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
        if (m_size - m_pos < static_cast<size_t>(bytes)) return false;
        v = 0;
        std::memcpy(&v, m_data + m_pos, static_cast<size_t>(bytes));
        m_pos += bytes;
        return true;
    }
    bool GetText(std::string& text) {
        uint64_t length;
        if (!Get(length, 2) || m_size - m_pos < length) return false;
        text.assign(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return true;
    }
    bool AtEnd() const { return m_pos == m_size; }

  private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool CaseLess(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = Fold(a[i]), y = Fold(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

uint64_t FoldedHash(std::string_view text) {
    uint64_t h = 1469598103934665603ULL;
    for (char ch : text)
        h = (h ^ static_cast<uint8_t>(Fold(ch))) * 1099511628211ULL;
    return h;
}

}  // namespace

std::vector<uint8_t> WriteBundle(const std::string& bundleName,
                                 const std::vector<BundleSourceEntry>& entries) {
    std::vector<uint8_t> toc;
    PutText(toc, bundleName);
    std::set<std::string> seen;
    uint64_t offset = 0;
    for (const auto& entry : entries) {
        if (!IsSafeAssetName(entry.name))
            throw std::invalid_argument("refused asset name '" + entry.name + "'");
        if (!seen.insert(ToLower(entry.name)).second)
            throw std::invalid_argument("asset name '" + entry.name + "' appears twice");
        if (!IsEntryType(static_cast<uint8_t>(entry.type)))
            throw std::invalid_argument("asset '" + entry.name + "' has no storable type");
        PutText(toc, entry.name);
        toc.push_back(static_cast<uint8_t>(entry.type));
        Put64(toc, offset);
        Put64(toc, entry.payload.size());
        Put64(toc, Checksum64(entry.payload.data(), entry.payload.size()));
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

bool ReadBundleToc(std::span<const uint8_t> bytes, BundleToc& toc, std::string& error) {
    toc = {};
    if (bytes.size() < BundleFormat::kHeaderSize) {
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
    if (!reader.GetText(toc.bundleName)) {
        error = "truncated table of contents";
        return false;
    }
    // Each entry takes at least 27 bytes: a count beyond that is damage, not a reason to allocate.
    if (count > tocSize / 27) {
        error = "truncated table of contents";
        return false;
    }
    toc.entries.reserve(count);
    const uint8_t* payload = bytes.data() + toc.payloadStart;
    for (uint64_t i = 0; i < count; ++i) {
        BundleTocEntry entry;
        uint64_t type;
        if (!reader.GetText(entry.name) || !reader.Get(type, 1) || !reader.Get(entry.offset, 8) ||
            !reader.Get(entry.size, 8) || !reader.Get(entry.checksum, 8)) {
            error = "truncated table of contents";
            return false;
        }
        if (!IsSafeAssetName(entry.name)) {
            error = "refused asset name '" + entry.name + "'";
            return false;
        }
        if (!IsEntryType(static_cast<uint8_t>(type))) {
            error = "asset '" + entry.name + "' has an unknown type " + std::to_string(type);
            return false;
        }
        entry.type = static_cast<AssetType>(type);
        if (entry.offset > payloadSize || entry.size > payloadSize - entry.offset) {
            error = "asset '" + entry.name + "' lies outside the payload";
            return false;
        }
        if (Checksum64(payload + entry.offset, entry.size) != entry.checksum) {
            error = "checksum mismatch in asset '" + entry.name + "'";
            return false;
        }
        toc.entries.push_back(std::move(entry));
    }
    if (!reader.AtEnd()) {
        error = "unexpected bytes in the table of contents";
        return false;
    }
    // Names match without regard to case, so two that differ only in case are one name twice.
    // Sorting hashes of the folded names keeps this cheap for bundles of many assets.
    std::vector<std::pair<uint64_t, size_t>> hashes;
    hashes.reserve(toc.entries.size());
    for (size_t i = 0; i < toc.entries.size(); ++i)
        hashes.emplace_back(FoldedHash(toc.entries[i].name), i);
    std::sort(hashes.begin(), hashes.end());
    for (size_t i = 1; i < hashes.size(); ++i) {
        if (hashes[i].first != hashes[i - 1].first) continue;
        for (size_t j = i; j-- > 0 && hashes[j].first == hashes[i].first;) {
            const std::string& a = toc.entries[hashes[i].second].name;
            const std::string& b = toc.entries[hashes[j].second].name;
            if (!CaseLess(a, b) && !CaseLess(b, a)) {
                error = "asset name '" + a + "' appears twice";
                return false;
            }
        }
    }
    return true;
}

}  // namespace hall::engine
