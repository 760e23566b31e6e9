// The container format: what it keeps, and every kind of damage it must refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetNames.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/Checksum.h"

namespace hall::engine {
namespace {

// Writes small bundles in memory, reads them back and damages them to see every fault refused with
// its own message. Samples come from WriteBundle and go to ReadBundleToc or
// AssetBundle::LoadFromMemory. The helpers rely on the header's layout: the table's size at byte
// 16, its checksum at byte 24, both little-endian, and the table right after the header. Damage to
// the table's content goes through PatchToc, because a stale checksum would be reported first and
// hide the fault under test. Further tests pin down the checksum function and the name rules.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Tests that patch raw bytes depend on these lengths: the 9-character bundle name and the
// 8-character entry names decide where the table's fields lie, and the empty last payload leaves
// the file's final bytes to ui/b.txt.
std::vector<uint8_t> SampleBundle() {
    return WriteBundle("ui/sample", {{"ui/a.txt", AssetType::TextAsset, Bytes("alpha")},
                                     {"ui/b.txt", AssetType::TextAsset, Bytes("beta and more")},
                                     {"ui/empty.txt", AssetType::TextAsset, {}}});
}

// Lowest byte first, whatever the machine's own order: 0x0102 is stored as 02 01 and six zero
// bytes.
void Put64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Changes bytes of the table and makes its checksum fit again, so that later checks are reached.
void PatchToc(std::vector<uint8_t>& b, const std::function<void(uint8_t* toc, size_t size)>& patch) {
    uint64_t tocSize = 0;
    for (int i = 0; i < 8; ++i)
        tocSize |= static_cast<uint64_t>(b[16 + i]) << (8 * i);
    patch(b.data() + BundleFormat::kHeaderSize, tocSize);
    Put64(b, 24, Checksum64(b.data() + BundleFormat::kHeaderSize, tocSize));
}

// Changes the first match only, so turning ui/a.txt into ui/b.txt leaves the real ui/b.txt in
// place and gives a duplicate.
void ReplaceInToc(std::vector<uint8_t>& b, const std::string& from, const std::string& to) {
    // An equal length keeps the stored name length and the position of all later fields valid; the
    // changed name is then the only fault.
    ASSERT_EQ(from.size(), to.size());
    PatchToc(b, [&](uint8_t* toc, size_t size) {
        for (size_t i = 0; i + from.size() <= size; ++i)
            if (std::memcmp(toc + i, from.data(), from.size()) == 0) {
                std::memcpy(toc + i, to.data(), to.size());
                return;
            }
        // FAIL returns from the lambda alone. PatchToc still rewrites the checksum, and the test
        // is already marked as failed.
        FAIL() << from << " not in the table";
    });
}

TEST(ChecksumTest, MatchesTheReferenceValuesOfXxh64) {
    EXPECT_EQ(Checksum64("", 0), 0xEF46DB3751D8E999ULL);
    EXPECT_EQ(Checksum64("abc", 3), 0x44BC2CF5AD770999ULL);
    // Long inputs take the four-lane path; a single changed byte anywhere changes the sum.
    std::string text(1000, 'x');
    uint64_t whole = Checksum64(text.data(), text.size());
    // XXH64 reads 32-byte stripes, so 31 and 32 lie on both sides of the first boundary. 1000
    // bytes are 31 stripes (992 bytes) and a tail of 8, which holds offset 999.
    for (size_t at : {0u, 31u, 32u, 500u, 999u}) {
        std::string changed = text;
        changed[at] = 'y';
        EXPECT_NE(Checksum64(changed.data(), changed.size()), whole) << at;
    }
}

TEST(BundleFormatTest, KeepsNamesTypesAndPayloadsInOrder) {
    std::vector<uint8_t> bytes = SampleBundle();
    BundleToc toc;
    std::string error;
    ASSERT_TRUE(ReadBundleToc(bytes, toc, error)) << error;
    EXPECT_EQ(toc.bundleName, "ui/sample");
    EXPECT_EQ(toc.version, BundleFormat::kVersion);
    ASSERT_EQ(toc.entries.size(), 3u);
    EXPECT_EQ(toc.entries[1].name, "ui/b.txt");
    EXPECT_EQ(toc.entries[1].type, AssetType::TextAsset);
    // An entry's offset counts from payloadStart, not from the start of the file.
    std::string payload(
        reinterpret_cast<const char*>(bytes.data() + toc.payloadStart + toc.entries[1].offset),
        toc.entries[1].size);
    EXPECT_EQ(payload, "beta and more");
    EXPECT_EQ(toc.entries[2].size, 0u);
}

TEST(BundleFormatTest, FindsEntriesByNameWithoutRegardToCase) {
    // Names of every length up to past two words, so that whole words and the last bytes of
    // a name are both folded; bytes beyond ASCII are kept as they are.
    std::vector<BundleSourceEntry> entries;
    // Grows by one letter per round ("b", "bc", "bcd" and so on), so each name is a prefix of the
    // next and a lookup that ignored the length would find the wrong entry.
    std::string name;
    for (int length = 1; length <= 19; ++length) {
        name += static_cast<char>('a' + length);
        entries.push_back({name, AssetType::TextAsset, Bytes(name)});
    }
    entries.push_back({"ui/\xC3\xA9t\xC3\xA9.txt", AssetType::TextAsset, {}});
    std::vector<uint8_t> bytes = WriteBundle("b", entries);
    BundleToc toc;
    std::string error;
    ASSERT_TRUE(ReadBundleToc(bytes, toc, error)) << error;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string upper = entries[i].name;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        EXPECT_EQ(FindTocEntry(toc, entries[i].name), static_cast<int>(i)) << entries[i].name;
        EXPECT_EQ(FindTocEntry(toc, upper), static_cast<int>(i)) << upper;
    }
    // 0xC3 with the lower-case bit 0x20 set is 0xE3. Folding that bit without checking for A-Z
    // would make this name match the stored one.
    EXPECT_EQ(FindTocEntry(toc, "ui/\xE3\xA9t\xE3\xA9.txt"), -1) << "only A-Z fold";
    // As long as the stored "bcd" and different only in its last letter.
    EXPECT_EQ(FindTocEntry(toc, "bce"), -1);
    EXPECT_EQ(FindTocEntry(toc, ""), -1);
}

TEST(BundleFormatTest, WriterRefusesNamesThatCouldLeaveTheFolder) {
    for (const char* name : {"../x", "a/../../x", "/etc/passwd", "C:/x", "a\\b", ""}) {
        EXPECT_THROW(WriteBundle("b", {{name, AssetType::TextAsset, {}}}), std::invalid_argument) << name;
    }
    // Names that differ only in case count as duplicates, since lookup could not tell them apart.
    EXPECT_THROW(WriteBundle("b", {{"a.txt", AssetType::TextAsset, {}}, {"A.TXT", AssetType::TextAsset, {}}}),
                 std::invalid_argument);
}

TEST(BundleFormatTest, SafeNamesAreRelativeWithoutParentParts) {
    // A part is refused only when it is exactly two dots; "..a" and "..." pass. In "ui/pane/.."
    // the slash is byte 7 and the dots are bytes 8 and 9, so the separator and the dots fall into
    // different 8-byte words.
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"login/scene/load", true},
                 {"a..b/c", true},
                 {"..a", true},
                 {".", true},
                 {"..", false},
                 {"a/..", false},
                 {"../a", false},
                 {"/a", false},
                 {"c:a", false},
                 {"a\\..", false},
                 {"", false},
                 {"a/b/", true},
                 {"a/../b", false},
                 {"a/.../b", true},
                 {"a/..b/c..", true},
                 {"ui/a\\b.txt", false},
                 // Names longer than a word, the fault in a later word or across two.
                 {"ui/panels/settings/audio_volume_slider", true},
                 {"ui/panels/settings/../../../../x", false},
                 {"ui/pane/..", false},
                 {"ui/panels/settings\\audio", false},
                 {"ui/pane/settings.tpl", true},
                 {"ui/pane/...", true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeAssetName(c.name), c.safe) << c.name;
    // The explicit lengths carry the NUL into the view; built from a plain C string, it would end
    // at "ui/a". The NUL is byte 4 here and byte 11 in the next name, thus in the first and in the
    // second word.
    EXPECT_FALSE(IsSafeAssetName(std::string_view("ui/a\0b.txt", 10)));
    EXPECT_FALSE(IsSafeAssetName(std::string_view("ui/panels/a\0b.txt", 17)));
    // The stem drops the folder and everything from the first dot on, so both extensions go.
    EXPECT_EQ(AssetStem("ui/Chip.tpl.json"), "Chip");
    EXPECT_EQ(AssetStem("plain"), "plain");
}

TEST(BundleFormatTest, RefusesDamagedBundlesWithAReason) {
    // The patched table offsets add up from the sample: 2 + 9 bytes for the bundle's name and its
    // length, 2 + 8 for the first entry's, then one type byte at 21 and the 8-byte payload offset
    // at 22. Setting its highest byte, 29, to 1 makes the offset 2^56. The entry count at header
    // byte 12 is not covered by the table's checksum, so 200 entries are noticed only when the
    // table runs out.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
        bool atFirstLoad = false;  // the shell opens it and refuses the damaged payload when loaded
    } cases[] = {
        {"bad magic", [](auto& b) { b[0] = 'X'; }, "bad magic"},
        {"wrong version", [](auto& b) { b[8] = 7; }, "unsupported bundle version 7"},
        {"short header", [](auto& b) { b.resize(20); }, "truncated header"},
        {"empty file", [](auto& b) { b.clear(); }, "truncated header"},
        {"cut in the table", [](auto& b) { b.resize(BundleFormat::kHeaderSize + 10); },
         "truncated table of contents"},
        {"table byte changed", [](auto& b) { b[BundleFormat::kHeaderSize + 3] ^= 1; },
         "table of contents checksum"},
        {"payload cut", [](auto& b) { b.pop_back(); }, "truncated payload"},
        {"bytes appended", [](auto& b) { b.push_back(0); }, "unexpected bytes after the payload"},
        {"payload byte changed", [](auto& b) { b[b.size() - 3] ^= 0x40; },
         "checksum mismatch in asset 'ui/b.txt'", true},
        {"entry count too large", [](auto& b) { b[12] = 200; }, "truncated table of contents"},
        {"parent part in a name", [](auto& b) { ReplaceInToc(b, "ui/a.txt", "../a.txt"); },
         "refused asset name"},
        {"absolute name", [](auto& b) { ReplaceInToc(b, "ui/a.txt", "/i/a.txt"); }, "refused asset name"},
        {"unknown type", [](auto& b) { PatchToc(b, [](uint8_t* toc, size_t) { toc[2 + 9 + 2 + 8] = 77; }); },
         "unknown type 77"},
        {"name used twice", [](auto& b) { ReplaceInToc(b, "ui/a.txt", "ui/b.txt"); }, "appears twice"},
        {"name used twice in another case", [](auto& b) { ReplaceInToc(b, "ui/a.txt", "UI/B.Txt"); },
         "appears twice"},
        {"payload outside",
         [](auto& b) { PatchToc(b, [](uint8_t* toc, size_t) { toc[2 + 9 + 2 + 8 + 1 + 7] = 1; }); },
         "lies outside the payload"},
    };
    Engine engine;
    for (const Case& c : cases) {
        // A fresh copy for each case, so that damage does not add up.
        std::vector<uint8_t> bytes = SampleBundle();
        c.damage(bytes);
        BundleToc toc;
        std::string error;
        EXPECT_FALSE(ReadBundleToc(bytes, toc, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        std::string loadError;
        AssetBundle* opened = AssetBundle::LoadFromMemory(bytes, "ui/sample", loadError);
        // ReadBundleToc refuses this case as well, but LoadFromMemory opens the bundle and leaves
        // the payload's checksum to LoadAsset.
        if (c.atFirstLoad) {
            ASSERT_NE(opened, nullptr) << c.what << ": " << loadError;
            LogCapture log;
            EXPECT_EQ(opened->LoadAsset("ui/b.txt"), nullptr) << c.what;
            // A failed load must not leave anything behind that a second call would return.
            EXPECT_EQ(opened->LoadAsset("ui/b.txt"), nullptr) << c.what << ", loaded again";
            EXPECT_TRUE(
                log.Contains(std::string("bundle ui/sample: asset ui/b.txt cannot be loaded: ") + c.reason));
            EXPECT_EQ(opened->LoadedAssetCount(), 0u) << c.what;
            EXPECT_NE(opened->LoadAsset("ui/a.txt"), nullptr) << "an undamaged payload of it";
            std::string checkError;
            // Checks the payloads without loading them as assets and reports the same text that
            // LoadAsset logs.
            EXPECT_FALSE(opened->CheckPayloads(checkError)) << c.what;
            EXPECT_EQ(checkError,
                      std::string("bundle ui/sample: asset ui/b.txt cannot be loaded: ") + c.reason);
            // Without this the bundle would still be listed when the check after the loop expects
            // no loaded bundle.
            opened->Unload(true);
            continue;
        }
        EXPECT_EQ(opened, nullptr) << c.what;
        EXPECT_NE(loadError.find("bundle ui/sample"), std::string::npos) << loadError;
    }
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

}  // namespace
}  // namespace hall::engine
