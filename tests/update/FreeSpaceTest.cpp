// The free-space check before an update's files are fetched and before a first-run unpack.
#include <sys/mount.h>

#include "UpdateTestSupport.h"
#include "core/Singletons.h"
#include "update/FreeSpace.h"
#include "update/ResourceUnpacker.h"
#include "update/ResourceUpdater.h"
#include "update/VersionChecker.h"

namespace hall::test {
namespace {

// The constructor only prepares the source tree. Server and package wait for Begin(), because one
// test first mounts a file system on the data folder and another needs neither of them.
class FreeSpaceTest : public UpdateTest {
  protected:
    FreeSpaceTest() : src(temp / "src") {
        src.Lists({"loginflist=files/login/", "mainflist="});
        src.Set("files/login/a.txt", "login a v1");
        src.Set("files/main/b.txt", "main b v1");
    }
    void Begin() {
        StartServer();
        InstallPackage(src, 1);
        checker = ComponentSingleton<VersionChecker>::Instance();
        ComponentSingleton<ResourceUpdater>::Instance()->updateResourceDelegate.Add(
            [this](int, float, int i, float) { failed = failed || i == -1; });
    }
    // Only failed is cleared here. Once an update has finished, updatesFinished stays above 0 and
    // the wait condition holds at once, so a check that is meant to fail has to come before the
    // one that succeeds.
    bool CheckAndWait() {
        failed = false;
        checker->Check();
        return RunUntil([this] { return reloads > 0 || updatesFinished > 0 || failed; });
    }
    // Reports `bytes` free and records what was asked about.
    void FreeBytes(uint64_t bytes) {
        // Replaces the real query, so a test can set the free space to the byte. The folder is
        // recorded to show that the right file system was asked about.
        update::FreeSpace::SetQueryForTests([this, bytes](const std::string& folder) {
            asked.push_back(folder);
            return std::optional<uint64_t>(bytes);
        });
    }

    SourceTree src;
    VersionChecker* checker = nullptr;
    bool failed = false;
    std::vector<std::string> asked;
};

TEST_F(FreeSpaceTest, AnUpdateThatDoesNotFitFailsBeforeWritingAndTheRetryChecksAgain) {
    Begin();
    const std::string big(300 * 1024, 'b');
    const std::string login = "login a v2 and more";
    src.Set("files/main/b.txt", big);
    src.Set("files/login/a.txt", login);
    PublishVersion(src, 2);
    // Both files, a temporary copy of the larger, and both pending lists.
    uint64_t lists =
        fs::file_size(temp / "host/2/mainflist.txt") + fs::file_size(temp / "host/2/loginflist.txt");
    // The larger file is 300 * 1024 = 307200 bytes and the login file 19, so this is 2 * 307200 +
    // 19 = 614419 bytes plus the two lists.
    uint64_t needed = 2 * big.size() + login.size() + lists;
    struct Case {
        uint64_t free;
        bool fits;
    };
    // One byte short fails and the exact amount passes, so the limit is inclusive. The second pass
    // uses the same checker, which shows that a failed check does not block the retry.
    for (Case c : {Case{needed - 1, false}, Case{needed, true}}) {
        SCOPED_TRACE(c.free);
        FreeBytes(c.free);
        server->ClearLog();
        ASSERT_TRUE(CheckAndWait());
        // A few more frames give a wrongly started download the chance to show up in the request
        // log before it is read.
        RunFrames(3);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), Data());
        if (c.fits) {
            EXPECT_EQ(updatesFinished, 1);
            // Compared inside EXPECT_TRUE so that a mismatch does not print 300 KB of text.
            EXPECT_TRUE(ReadText(temp / "data/files/main/b.txt") == big);
            continue;
        }
        EXPECT_TRUE(failed);
        EXPECT_TRUE(log.Contains("the update needs " + std::to_string(needed) + " bytes, " +
                                 std::to_string(c.free) + " bytes are free in " + Data()));
        EXPECT_TRUE(FileRequests(false).empty());
        EXPECT_TRUE(FileRequests(true).empty());
        EXPECT_EQ(ReadText(temp / "data/files/main/b.txt"), "main b v1");
        EXPECT_FALSE(fs::exists(temp / "data/files/main/b.txt.hsnew"));
        // A refused update must not record a version either.
        EXPECT_EQ(engine.settings().GetString("Version", ""), "");
    }
}

TEST_F(FreeSpaceTest, OnASmallFileSystemOnlyWhatFitsIsFetched) {
    // Mounted before Begin(), so that the package is installed inside the 1 MiB file system and
    // not hidden beneath it.
    if (::mount("tmpfs", (temp / "data").c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP()
            << "no tmpfs can be mounted here (needs mount rights); the free-space seam covers the check";
    Begin();
    src.Set("files/main/b.txt", std::string(2 * 1024 * 1024, 'x'));
    PublishVersion(src, 2);
    // Results are kept in variables and checked only after the unmount. A failed ASSERT returns
    // from the test at once and would leave the tmpfs mounted.
    bool tooBig = CheckAndWait();
    RunFrames(3);
    // Copied now because the next CheckAndWait() clears failed.
    bool tooBigFailed = failed;
    size_t tooBigRequests = FileRequests(false).size() + FileRequests(true).size();
    std::string b = ReadText(temp / "data/files/main/b.txt");

    // Even with a temporary copy this takes about 200 KiB, well within the 1 MiB.
    src.Set("files/main/b.txt", std::string(100 * 1024, 'y'));
    PublishVersion(src, 3);
    bool fits = CheckAndWait();
    int finished = updatesFinished;
    std::string after = ReadText(temp / "data/files/main/b.txt");
    // The facade and the engine objects are torn down while their data folder still exists.
    // MNT_DETACH then takes the mount away even if something still holds a file in it open.
    if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
    engine.DestroyAllObjects(true);
    ::umount2((temp / "data").c_str(), MNT_DETACH);
    ASSERT_TRUE(tooBig);
    EXPECT_TRUE(tooBigFailed);
    EXPECT_EQ(tooBigRequests, 0u);
    EXPECT_EQ(b, "main b v1");
    EXPECT_TRUE(log.Contains("the update needs "));
    ASSERT_TRUE(fits);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(after == std::string(100 * 1024, 'y'));
}

TEST_F(FreeSpaceTest, AnUnpackThatDoesNotFitCopiesNothing) {
    auto* unpacker = ComponentSingleton<ResourceUnpacker>::Instance();
    bool unpackFailed = false;
    unpacker->unpackResouce.Add([&](std::string, int, int i) { unpackFailed = unpackFailed || i == -1; });
    const std::string bytes(10000, 'z');
    WriteText(temp / "content/android/res/one", bytes);
    WriteText(temp / "content/android/res/two", "two");
    // Each line is path, MD5 and size. The two lines come to 47 + 43 = 90 bytes.
    std::string index = "res/one|" + Util::md5(bytes) + "|10000\nres/two|" + Util::md5("two") + "|3\n";
    WriteText(temp / "content/android/files.txt", index);
    // Both files, a temporary copy of the larger, and the index.
    uint64_t needed = 10000 + 3 + 10000 + index.size();
    // With the index of 90 bytes, needed is 20093, so the passes report 20092 and 20093 bytes
    // free. The failing pass has to be first, because resourcesReady is not reset and would end a
    // later wait at once.
    for (uint64_t free : {needed - 1, needed}) {
        SCOPED_TRACE(free);
        FreeBytes(free);
        unpackFailed = false;
        unpacker->CheckExtractResource();
        ASSERT_TRUE(RunUntil([&] { return resourcesReady > 0 || unpackFailed; }));
        if (free < needed) {
            EXPECT_TRUE(log.Contains("the unpack needs " + std::to_string(needed) + " bytes, " +
                                     std::to_string(free) + " bytes are free"));
            EXPECT_FALSE(fs::exists(temp / "data/res/one"));
            EXPECT_FALSE(fs::exists(temp / "data/files.txt"));
        } else {
            EXPECT_EQ(resourcesReady, 1);
            EXPECT_EQ(ReadText(temp / "data/res/one"), bytes);
        }
    }
}

}  // namespace
}  // namespace hall::test
