// An archive extracted an entry at a time, as the unpack spreads it over frames.
#include <gtest/gtest.h>

#include "UpdateTestSupport.h"
#include "core/ContentConfig.h"
#include "hallpack/ArchiveWriter.h"
#include "update/ArchiveExtractor.h"

namespace hall::test {
namespace {

// Extracts small archives through ArchiveExtractor and inspects the output folder between steps.
// The constructor opens and checks the whole archive but writes nothing; each ExtractNext then
// handles one entry in archive order until Done. A bad entry name therefore surfaces as an
// exception from the constructor, before any file exists.
TEST(ArchiveExtractor, EachStepWritesTheNextEntryAndNothingBefore) {
    TempDir temp;
    std::string archive = (temp / "lua.rs").string();
    pack::WriteArchive(archive,
                       {{"a/", "", false}, {"a/b.lua", "return 'b'", false}, {"c.lua", "return 'c'", false}},
                       content::kArchivePassword);
    fs::create_directories(temp / "out");
    std::string folder = (temp / "out").string() + "/";
    update::ArchiveExtractor extractor(archive, folder, content::kArchivePassword);
    EXPECT_TRUE(fs::is_empty(temp / "out"));
    // The first entry is the folder "a/", so this step creates a directory only and its file waits
    // for the next one.
    extractor.ExtractNext();
    EXPECT_TRUE(fs::is_directory(temp / "out/a"));
    EXPECT_FALSE(fs::exists(temp / "out/a/b.lua"));
    extractor.ExtractNext();
    EXPECT_EQ(ReadText(temp / "out/a/b.lua"), "return 'b'");
    EXPECT_FALSE(fs::exists(temp / "out/c.lua"));
    EXPECT_FALSE(extractor.Done());
    extractor.ExtractNext();
    EXPECT_EQ(ReadText(temp / "out/c.lua"), "return 'c'");
    EXPECT_TRUE(extractor.Done());
    extractor.ExtractNext();  // nothing left: nothing happens
    EXPECT_FALSE(fs::exists(temp / "out/a/b.lua.hsnew"));
}

TEST(ArchiveExtractor, AHostileEntryAnywhereFailsBeforeTheFirstStep) {
    TempDir temp;
    std::string archive = (temp / "lua.rs").string();
    // The harmless entry stands first, so it would already be on disk if names were checked only
    // as each entry is reached.
    pack::WriteArchive(archive, {{"good.lua", "x", false}, {"../escaped.lua", "x", false}},
                       content::kArchivePassword);
    EXPECT_THROW(update::ArchiveExtractor(archive, (temp / "out").string() + "/", content::kArchivePassword),
                 update::ArchiveError);
    EXPECT_FALSE(fs::exists(temp / "out/good.lua"));
    // From the out folder, "../escaped.lua" would resolve to this path.
    EXPECT_FALSE(fs::exists(temp / "escaped.lua"));
}

}  // namespace
}  // namespace hall::test
