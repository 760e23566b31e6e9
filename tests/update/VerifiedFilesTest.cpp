// The record of verified files: what it keeps, when an entry stops counting, and that a
// damaged record only costs reads.
#include <gtest/gtest.h>

#include "UpdateTestSupport.h"
#include "update/VerifiedFiles.h"

namespace hall::test {
namespace {

using update::FileIdentity;
using update::VerifiedFiles;

// EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
// After a failure the caller still gets an id.
FileIdentity IdentityOf(const fs::path& path) {
    FileIdentity id;
    EXPECT_TRUE(VerifiedFiles::IdentityOf(path.string(), id)) << path;
    return id;
}

TEST(VerifiedFiles, AnEntryCountsOnlyWhileItsCopyIsTheRecordedOne) {
    TempDir temp;
    const std::string record = (temp / "mainflist.verified").string();
    WriteText(temp / "a.bin", "first copy");
    WriteText(temp / "b.bin", "b");
    {
        VerifiedFiles verified(record);
        verified.Record("a.bin", Util::md5("first copy"), IdentityOf(temp / "a.bin"));
        verified.Record("b.bin", Util::md5("b"), IdentityOf(temp / "b.bin"));
        std::string error;
        ASSERT_TRUE(verified.Save(error)) << error;
    }
    // The first object is gone by now, so these answers can come only from the saved file.
    VerifiedFiles loaded(record);
    const std::string* md5 = loaded.Md5If("a.bin", IdentityOf(temp / "a.bin"));
    ASSERT_NE(md5, nullptr);
    EXPECT_EQ(*md5, Util::md5("first copy"));
    // The path has to match as well: a.bin's identity under another name finds nothing.
    EXPECT_EQ(loaded.Md5If("c.bin", IdentityOf(temp / "a.bin")), nullptr);
    // Another copy of the same size in the same place (rewritten in place, or replaced by a
    // rename) is not the checked one. (Past one tick of a coarse file clock.)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Both texts are 10 bytes and the file is rewritten in place, so the size can't give the
    // change away.
    WriteText(temp / "a.bin", "other copy");
    EXPECT_EQ(loaded.Md5If("a.bin", IdentityOf(temp / "a.bin")), nullptr);
    // Again one byte, like the old b.bin. The new file is made while the old one still exists, so
    // the rename brings in a different inode.
    WriteText(temp / "b.new", "x");
    fs::rename(temp / "b.new", temp / "b.bin");
    EXPECT_EQ(loaded.Md5If("b.bin", IdentityOf(temp / "b.bin")), nullptr);
}

TEST(VerifiedFiles, ADamagedRecordKeepsOnlyItsWholeLines) {
    TempDir temp;
    WriteText(temp / "a.bin", "a");
    FileIdentity a = IdentityOf(temp / "a.bin");
    // One entry without its newline: digest, device, inode, size, the two times, then the path.
    // Each case adds the newline or leaves it off.
    auto line = [&](const std::string& path) {
        return "0cc175b9c0f1b6a831c399e269772661 " + std::to_string(a.device) + " " +
               std::to_string(a.inode) + " " + std::to_string(a.size) + " " + std::to_string(a.modifiedNs) +
               " " + std::to_string(a.changedNs) + " " + path;
    };
    const std::string header = "hallshell verified files 1\n";
    // "whole" and "torn last line" differ only in the final newline, so an entry without one must
    // not count, even if all its fields are there.
    struct Case {
        const char* what;
        std::string text;
        bool kept;
    } cases[] = {
        {"whole", header + line("a.bin") + "\n", true},
        {"after damaged lines", header + "garbage\n1 2 3\n" + line("a.bin") + "\n", true},
        {"torn last line", header + line("a.bin"), false},
        {"no header", line("a.bin") + "\n", false},
        {"a number cut short", header + "0cc175b9c0f1b6a831c399e269772661 1 2 x 4 5 a.bin\n", false},
        {"no path", header + line("") + "\n", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(temp / "record.txt", c.text);
        VerifiedFiles verified((temp / "record.txt").string());
        EXPECT_EQ(verified.Md5If("a.bin", a) != nullptr, c.kept);
    }
    // A record that doesn't exist behaves like an empty one.
    VerifiedFiles missing((temp / "none.txt").string());
    EXPECT_EQ(missing.Md5If("a.bin", a), nullptr);
}

TEST(VerifiedFiles, DigestsOfBytesAndFilesAgree) {
    TempDir temp;
    // The cast keeps the low byte of i * 7, so i = 37 gives 259 and is stored as 3. The data holds
    // zeros and bytes that aren't text.
    std::string big(300'000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    WriteText(temp / "big.bin", big);
    EXPECT_EQ(VerifiedFiles::Md5Of(big), Util::md5(big));
    EXPECT_EQ(VerifiedFiles::Md5OfFile((temp / "big.bin").string()), Util::md5(big));
    EXPECT_EQ(VerifiedFiles::Md5Of(""), "d41d8cd98f00b204e9800998ecf8427e");
    // An unreadable file gives an empty string, which differs from the digest of empty input
    // above, so the two can be told apart.
    EXPECT_EQ(VerifiedFiles::Md5OfFile((temp / "missing.bin").string()), "");
    EXPECT_EQ(VerifiedFiles::Md5OfFile(temp.path().string()), "");  // a folder reads as nothing
}

}  // namespace
}  // namespace hall::test
