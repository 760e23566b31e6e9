// Archive bombs: the limits an archive's central directory is checked against before anything
// is written, the entry that inflates beyond what it declared, and extraction in steps.
#include <random>

#include "UpdateTestSupport.h"
#include "core/Singletons.h"
#include "hallpack/ArchiveWriter.h"
#include "update/ArchiveExtractor.h"
#include "update/ResourceUnpacker.h"

namespace hall::test {
namespace {

// The generator is seeded, so the same size and seed give the same bytes again. A test can
// therefore rebuild the expected contents with a second call. Random bytes hardly deflate, which
// keeps the compression ratio out of the cases about byte counts.
std::string Incompressible(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random());
    return bytes;
}

// Unpack() drives the ResourceUnpacker until it reports an end, and the tests then read the
// outcome from failed, resourcesReady, the log and the data folder.
class ArchiveLimitsTest : public UpdateTest {
  public:
    ArchiveLimitsTest() {
        unpacker = ComponentSingleton<ResourceUnpacker>::Instance();
        // An i of -1 is the failure report. The flag latches, so a later report cannot hide a
        // failure, and a test that unpacks more than once has to clear it itself.
        unpacker->unpackResouce.Add([this](std::string, int, int i) { failed = failed || i == -1; });
    }
    fs::path Content() const { return temp / "content/android"; }
    // A package of one archive, "lua/lua.rs".
    void Package(const std::vector<pack::ArchiveEntry>& entries) {
        fs::create_directories(Content() / "lua");
        pack::WriteArchive((Content() / "lua/lua.rs").string(), entries, content::kArchivePassword);
        WriteText(Content() / "files.txt", "lua/lua.rs|x|0\n");
    }
    // True means that the unpack ended, not that it worked, so callers check failed or
    // resourcesReady afterwards.
    bool Unpack() {
        unpacker->CheckExtractResource();
        return RunUntil([this] { return resourcesReady > 0 || failed; });
    }

    ResourceUnpacker* unpacker = nullptr;
    bool failed = false;
};

// In each case a small good.txt comes before the entry that breaks the limit. Checking entries
// only as they are reached would already have written it.
TEST_F(ArchiveLimitsTest, ABombIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        std::function<void(update::ArchiveLimits&)> limit;
        std::vector<pack::ArchiveEntry> entries;
        const char* logged;
    } cases[] = {
        {"too many entries",
         [](update::ArchiveLimits& l) { l.maxEntries = 3; },
         {{"good.txt", "good"}, {"a", "a"}, {"b", "b"}, {"c", "c"}},
         "4 entries, more than the 3 an archive may hold"},
        {"too many bytes",
         [](update::ArchiveLimits& l) { l.maxTotalBytes = 5000; },
         {{"good.txt", "good"}, {"big", Incompressible(5000, 1)}},
         "the entries would write more than 5000 bytes"},
        {"more than the free space",
         [](update::ArchiveLimits& l) {
             // The two entries hold 4 + 3000 = 3004 bytes against 3000 free, so the archive is too
             // large by just the four bytes of "good".
             l.freeSpace = [](const std::string&) { return std::optional<uint64_t>(3000); };
         },
         {{"good.txt", "good"}, {"big", Incompressible(3000, 2)}},
         "needs 3004 bytes, 3000 are free in "},
        {"too much compression",
         [](update::ArchiveLimits& l) {
             // 200000 zeros deflate to a few hundred bytes, a ratio in the hundreds against the 50
             // allowed, and their size is far above the lowered floor of 1000 bytes.
             l.ratioFloorBytes = 1000;
             l.maxRatio = 50;
         },
         {{"good.txt", "good"}, {"zeros", std::string(200000, '\0')}},
         "the entry \"zeros\" would inflate "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        failed = false;
        log.Clear();
        fs::remove_all(temp / "data");
        // Back to the defaults before the case lowers its own limit. Otherwise the limits of
        // earlier cases would still apply and could refuse the archive with another message.
        unpacker->archiveLimits = {};
        c.limit(unpacker->archiveLimits);
        Package(c.entries);
        ASSERT_TRUE(Unpack());
        EXPECT_TRUE(failed);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(fs::exists(temp / "data/lua/good.txt"));
        // The index must stay away too, not only the entries.
        EXPECT_FALSE(fs::exists(temp / "data/files.txt"));
    }
    // resourcesReady is not reset between the cases, so one check after the loop covers them
    // together.
    EXPECT_EQ(resourcesReady, 0);
}

TEST_F(ArchiveLimitsTest, WithinTheLimitsTheSameArchiveUnpacks) {
    // Three entries against 4, and 4 + 5000 = 5004 bytes against 6000: close to the limits but
    // inside them. "a/" is a folder entry without bytes.
    unpacker->archiveLimits.maxEntries = 4;
    unpacker->archiveLimits.maxTotalBytes = 6000;
    Package({{"good.txt", "good"}, {"a/", ""}, {"a/big", Incompressible(5000, 1)}});
    ASSERT_TRUE(Unpack());
    ASSERT_EQ(resourcesReady, 1);
    EXPECT_EQ(ReadText(temp / "data/lua/a/big"), Incompressible(5000, 1));
    // The archive itself must not remain beside the files unpacked from it.
    EXPECT_FALSE(fs::exists(temp / "data/lua/lua.rs"));
}

// An entry whose central directory claims fewer bytes than its data holds.
TEST_F(ArchiveLimitsTest, AnEntryInflatingBeyondItsDeclaredSizeStopsThere) {
    // The folder has to exist even if nothing is extracted, because fs::is_empty throws on a
    // missing path.
    fs::create_directories(temp / "out");
    const std::string path = (temp / "lied.rs").string();
    pack::WriteArchive(path, {{"lied.txt", std::string(100000, 'x')}}, content::kArchivePassword);
    std::string bytes = ReadText(path);
    // These four bytes open a central directory header. The archive has a single entry, so the
    // first match is taken as its header.
    const size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // The size field starts 24 bytes into the header. 1000 is 0x3e8, so the bytes written are e8
    // 03 00 00. The data still inflates to 100000 bytes.
    for (int i = 0; i < 4; ++i)  // the uncompressed size, little-endian: now 1000
        bytes[central + 24 + i] = static_cast<char>((1000u >> (8 * i)) & 0xff);
    WriteText(path, bytes);
    try {
        update::ExtractArchive(path, (temp / "out").string() + "/", content::kArchivePassword);
        ADD_FAILURE() << "extracted";
    } catch (const update::ArchiveError& error) {
        EXPECT_NE(std::string(error.what()).find("\"lied.txt\" inflates beyond its declared 1000 bytes"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(fs::is_empty(temp / "out")) << "neither the file nor its temporary copy";
}

// An entry whose compression or encryption the reader does not know failed only when it was
// reached, after the entries before it were written.
TEST_F(ArchiveLimitsTest, AnEntryStoredInAnUnknownWayIsRefusedBeforeAnythingIsWritten) {
    // Offset 8 is the low byte of the general purpose flags, where 0x41 sets bit 0 (encrypted) and
    // bit 6 (strong encryption). Offset 10 is the low byte of the compression method, where 6
    // means imploded.
    struct Case {
        const char* what;
        size_t offset;  // in the second entry's central directory header
        uint8_t value;
    } cases[] = {
        {"strong encryption flag", 8, 0x41},
        {"imploded", 10, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(temp / "out");
        fs::create_directories(temp / "out");
        const std::string path = (temp / "odd.rs").string();
        pack::WriteArchive(path, {{"good.txt", "good"}, {"odd.txt", "odd"}}, content::kArchivePassword);
        std::string bytes = ReadText(path);
        // The inner search finds the header of good.txt, and the outer one starts a byte later and
        // so finds that of odd.txt. If there is no header at all, npos + 1 wraps to 0 and the
        // outer search fails as well, which the next line catches.
        const size_t central = bytes.find("PK\x01\x02", bytes.find("PK\x01\x02") + 1);
        ASSERT_NE(central, std::string::npos);
        bytes[central + c.offset] = static_cast<char>(c.value);
        WriteText(path, bytes);
        try {
            update::ExtractArchive(path, (temp / "out").string() + "/", content::kArchivePassword);
            ADD_FAILURE() << "extracted";
        } catch (const update::ArchiveError& error) {
            EXPECT_NE(std::string(error.what()).find("\"odd.txt\" is stored in a way that cannot be read"),
                      std::string::npos)
                << error.what();
        }
        // good.txt is readable and stands first, so an empty folder proves that the whole
        // directory was checked before the first write.
        EXPECT_TRUE(fs::is_empty(temp / "out"));
    }
}

// Extraction stops whenever the frame has no time left and goes on where it stopped.
TEST_F(ArchiveLimitsTest, StepsWriteTheSameFilesAsOneCall) {
    const std::string path = (temp / "steps.rs").string();
    // One large entry, a folder and 40 tiny files make 42 entries, so pauses can fall inside an
    // entry as well as between entries.
    std::vector<pack::ArchiveEntry> entries{{"one", Incompressible(300000, 3)}, {"d/", ""}};
    for (int i = 0; i < 40; ++i)
        entries.push_back({"d/" + std::to_string(i), std::to_string(i)});
    pack::WriteArchive(path, entries, content::kArchivePassword);
    fs::create_directories(temp / "out");
    update::ArchiveExtraction extraction(path, (temp / "out").string() + "/", content::kArchivePassword);
    EXPECT_EQ(extraction.EntryCount(), entries.size());
    int steps = 1;
    // The callback reports no time left whenever it is asked, so each call does as little as it
    // can. Step returns true once extraction is complete, and counting from 1 includes that last
    // call.
    while (!extraction.Step([] { return false; }))
        ++steps;
    EXPECT_GT(steps, 4);
    EXPECT_EQ(ReadText(temp / "out/one"), entries[0].bytes);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ReadText(temp / "out/d" / std::to_string(i)), std::to_string(i));
}

}  // namespace
}  // namespace hall::test
