/*
 * Builds a package under the content folder, runs the unpacker frame by frame, and compares the
 * data directory, the log and the reports with what went in. The fixture gathers index lines while
 * files are added and writes them out as files.txt when a run starts, so adding comes first. A run
 * ends when resourcesReady goes up or when the last report carries index -1.
 */
#include <sys/mount.h>

#include "UpdateTestSupport.h"
#include "core/ScriptScramble.h"
#include "core/Singletons.h"
#include "hallpack/ArchiveWriter.h"
#include "update/ResourceUnpacker.h"

namespace hall::test {
namespace {

// One call of unpackResouce, kept in arrival order. Index -1 marks a failure, with the name
// CHECK_STORAGE and a count of 0.
struct Report {
    std::string name;
    int count;
    int index;
};

class UnpackerTest : public UpdateTest {
  public:
    UnpackerTest() {
        unpacker = ComponentSingleton<ResourceUnpacker>::Instance();
        unpacker->unpackResouce.Add([this](std::string n, int c, int i) { reports.push_back({n, c, i}); });
    }
    fs::path Content() const { return temp / "content/android"; }
    void AddFile(const std::string& path, const std::string& bytes) {
        WriteText(Content() / path, bytes);
        index += path + "|00000000000000000000000000000000|" + std::to_string(bytes.size()) + "\n";
    }
    // The index line says size 0 whatever the archive holds, and the extraction test still expects
    // success: archives are not held to that field.
    void AddArchive(const std::string& path, const std::vector<pack::ArchiveEntry>& entries,
                    const std::string& password = content::kArchivePassword) {
        fs::create_directories((Content() / path).parent_path());
        pack::WriteArchive((Content() / path).string(), entries, password);
        index += path + "|x|0\n";
    }
    void WriteIndex() { WriteText(Content() / "files.txt", index); }
    // Looks at the last report alone, so a failure left from an earlier run still counts. Tests
    // that run again clear the reports first.
    bool Failed() const { return !reports.empty() && reports.back().index == -1; }
    // True means the unpack ended, well or badly; callers must still look at Failed or
    // resourcesReady. The counter is not reset here, so a run after a success would end its wait
    // at once.
    bool Run() {
        WriteIndex();
        unpacker->CheckExtractResource();
        return RunUntil([this] { return resourcesReady > 0 || Failed(); });
    }

    ResourceUnpacker* unpacker = nullptr;
    std::vector<Report> reports;
    std::string index;
};

// An index beside a lua folder marks the data directory as complete. The hand-over then happens
// inside the call, without a single frame being run.
TEST_F(UnpackerTest, CompleteDataDirectoryHandsOverAtOnce) {
    fs::create_directories(temp / "data/lua");
    WriteText(temp / "data/files.txt", "lua/x.lua\n");
    unpacker->CheckExtractResource();
    EXPECT_EQ(resourcesReady, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "UNPACKING");
    EXPECT_EQ(reports[0].count, 1);
    EXPECT_EQ(reports[0].index, 0);
    EXPECT_TRUE(fs::exists(temp / "data/files.txt"));
}

TEST_F(UnpackerTest, NoReportButTheFirstRunsInsideTheCaller) {
    AddFile("res/a.bundle", "bundle bytes");
    // The index still lists the file, so the first copy fails; the caller gets control back before
    // that failure is reported.
    fs::remove(Content() / "res/a.bundle");  // fails at once
    WriteIndex();
    unpacker->CheckExtractResource();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].index, 0);
    ASSERT_TRUE(RunUntil([this] { return Failed(); }));
    EXPECT_EQ(reports.back().name, "CHECK_STORAGE");
}

TEST_F(UnpackerTest, CopiesTheIndexAndExtractsArchivesInPlace) {
    fs::create_directories(temp / "data/tidewater2/old");  // the previous generation
    AddFile("res/a.bundle", "bundle bytes");
    AddArchive("lua/lua.rs", {{"a/", "", false}, {"a/b.lua", "print('b')", false}});
    index += "files.txt|x|0\n";
    AddFile("lua/Main.lua", "main");
    ASSERT_TRUE(Run());
    EXPECT_EQ(resourcesReady, 1);
    EXPECT_EQ(ReadText(temp / "data/lua/a/b.lua"), "print('b')");
    EXPECT_TRUE(fs::is_directory(temp / "data/lua/a"));
    EXPECT_FALSE(fs::exists(temp / "data/lua/lua.rs"));
    EXPECT_EQ(ReadText(temp / "data/res/a.bundle"), "bundle bytes");
    EXPECT_EQ(ReadText(temp / "data/files.txt"), index);
    EXPECT_FALSE(fs::exists(temp / "data/tidewater2"));
    // The "files.txt" line is counted, not copied over the index.
    ASSERT_EQ(reports.size(), 5u);
    // Five reports are the opening one plus one for each index line: res/a.bundle 0, lua/lua.rs 1,
    // files.txt 2, lua/Main.lua 3.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(reports[i + 1].count, 4);
        EXPECT_EQ(reports[i + 1].index, i);
    }
    EXPECT_TRUE(log.Contains("4 / 4"));
}

TEST_F(UnpackerTest, FailureLeavesNoIndexAndTheRetryStartsAgain) {
    for (int i = 0; i < 40; ++i)
        AddFile("res/f" + std::to_string(i), "bytes " + std::to_string(i));
    // f9 is the tenth line, so f0 to f8 are done when the copy fails and the log shows 9 / 40.
    fs::remove(Content() / "res/f9");
    ASSERT_TRUE(Run());
    ASSERT_TRUE(Failed());
    EXPECT_EQ(reports.back().name, "CHECK_STORAGE");
    EXPECT_EQ(reports.back().count, 0);
    // An index left here could make the next start take a half-filled directory for a complete
    // one.
    EXPECT_FALSE(fs::exists(temp / "data/files.txt"));
    EXPECT_TRUE(log.Contains("9 / 40"));
    EXPECT_EQ(resourcesReady, 0);

    WriteText(Content() / "res/f9", "bytes 9");
    reports.clear();
    ASSERT_TRUE(Run());
    EXPECT_EQ(resourcesReady, 1);
    EXPECT_EQ(ReadText(temp / "data/res/f39"), "bytes 39");
}

TEST_F(UnpackerTest, HostileArchivesFailAndWriteNothingOfThemselves) {
    struct Case {
        const char* what;
        pack::ArchiveEntry entry;
    } cases[] = {
        {"a parent part", {"../../escaped.txt", "x", false}},
        {"an absolute path", {(temp / "absolute.txt").string(), "x", false}},
        {"a drive letter", {"C:escaped.txt", "x", false}},
        {"a backslash", {"a\\..\\..\\escaped.txt", "x", false}},
        {"a symbolic link", {"link", "/etc/passwd", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        index.clear();
        reports.clear();
        // The good entry comes first and must be absent too: one refused entry refuses the whole
        // archive.
        AddArchive("lua/lua.rs", {{"good.txt", "good", false}, c.entry});
        ASSERT_TRUE(Run());
        EXPECT_TRUE(Failed());
        EXPECT_FALSE(fs::exists(temp / "data/files.txt"));
        EXPECT_FALSE(fs::exists(temp / "data/lua/good.txt"));
        EXPECT_FALSE(fs::exists(temp / "data/lua/link"));
        EXPECT_FALSE(fs::exists(temp / "escaped.txt"));
        EXPECT_FALSE(fs::exists(temp / "absolute.txt"));
        // With its backslashes read as separators, a\..\..\escaped.txt would lead from data/lua/a
        // back up to data and land here.
        EXPECT_FALSE(fs::exists(temp / "data/escaped.txt"));
    }
    EXPECT_EQ(resourcesReady, 0);
}

TEST_F(UnpackerTest, BadPackagesAreUnpackFailures) {
    struct Case {
        const char* what;
        std::function<void(UnpackerTest&)> make;
    } cases[] = {
        {"a wrong archive password",
         [](UnpackerTest& t) {
             t.AddArchive("lua/lua.rs", {{"a.lua", "a", false}}, "other");
         }},
        {"an archive that is no archive", [](UnpackerTest& t) { t.AddFile("lua/lua.rs", "not a zip"); }},
        {"an index line outside the data directory",
         [](UnpackerTest& t) { t.index = "../outside.txt|x|1\n"; }},
        {"an index line whose folder is past the path limit",
         [](UnpackerTest& t) {
             t.AddFile("res/a", "a");
             // "res" plus 2100 times "/." is 4203 characters, past Linux's limit of 4096 for a
             // path, though it still names the folder of the real file res/a.
             std::string deep = "res";
             for (int i = 0; i < 2100; ++i)
                 deep += "/.";
             t.index += deep + "/a|x|1\n";
         }},
        {"a missing index",
         [](UnpackerTest& t) {
             t.AddFile("a.txt", "a");
             t.index.clear();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Content());
        index.clear();
        reports.clear();
        c.make(*this);
        // Run would write the empty member out as an empty files.txt, which is not the same as a
        // missing one, so this case starts the unpacker directly.
        if (index.empty()) {
            unpacker->CheckExtractResource();
            ASSERT_TRUE(RunUntil([this] { return resourcesReady > 0 || Failed(); }));
        } else {
            ASSERT_TRUE(Run());
        }
        EXPECT_TRUE(Failed());
        EXPECT_FALSE(fs::exists(temp / "data/files.txt"));
        EXPECT_FALSE(fs::exists(temp / "outside.txt"));
    }
    EXPECT_EQ(resourcesReady, 0);
}

TEST_F(UnpackerTest, EmptyIndexLinesAreSkippedAndErrorsNameTheirLine) {
    // An empty line failed the unpack as a path outside the data directory, with no name.
    AddFile("res/a", "a");
    AddFile("res/b", "b");
    index = "\n" + index + "\r\n\n";
    ASSERT_TRUE(Run());
    EXPECT_EQ(resourcesReady, 1);
    EXPECT_EQ(ReadText(temp / "data/res/b"), "b");
    EXPECT_EQ(reports.back().count, 2);
    EXPECT_TRUE(log.Contains("2 / 2"));

    struct Case {
        const char* what;
        std::string index;
        const char* error;
    } cases[] = {
        {"a path outside", "res/a|x|1\r\n\r\n../outside.txt|x|1\r\n",
         "files.txt line 3 names a path outside the data directory: \"../outside.txt\""},
        {"a missing file", "\nres/a|x|1\nres/missing|x|1\n", "files.txt line 3: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        // The run above succeeded, and the old value would end the next wait at once. It also left
        // data/files.txt but no data/lua, and an unpack is still expected: the index alone does
        // not make the directory complete.
        resourcesReady = 0;
        index = c.index;
        ASSERT_TRUE(Run());
        EXPECT_TRUE(Failed());
        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_FALSE(fs::exists(temp / "data/files.txt"));
    }
}

TEST_F(UnpackerTest, AFullDiskIsAnUnpackFailure) {
    fs::path small = temp / "small";
    fs::create_directories(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    engine.application().persistentDataPath = small.string();
    AddFile("res/big", std::string(256 * 1024, 'x'));
    // Results go into locals and the assertions wait for the unmount, because a failing ASSERT
    // returns from the test and would leave the disk mounted.
    bool ran = Run();
    bool failed = Failed();
    bool index = fs::exists(small / "files.txt");
    ::umount2(small.c_str(), MNT_DETACH);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(index);
}

}  // namespace
}  // namespace hall::test

namespace hall::test {
namespace {

// The sample's own package: its archive opens with the shell's password and holds the
// version-list module as the unpack must leave it.
TEST_F(UnpackerTest, TheSamplePackageUnpacks) {
    ASSERT_EQ(pack::PackageCommand({(SourceDir() / "content/sample").string(), (temp / "content").string()}),
              0);
    // This local hides the fixture's index, which stays empty here. Run would write that over the
    // package's files.txt, so the unpacker is started directly.
    std::string index = ReadText(Content() / "files.txt");
    EXPECT_NE(index.find("lua/UpdateHelp.rs|"), std::string::npos);
    unpacker->CheckExtractResource();
    ASSERT_TRUE(RunUntil([this] { return resourcesReady > 0 || Failed(); }));
    ASSERT_EQ(resourcesReady, 1);
    EXPECT_EQ(
        ReadText(temp / "data/lua/UpdateHelp/FlistManager.lua"),
        ScriptScramble::Scramble(ReadText(SourceDir() / "content/sample/lua/UpdateHelp/FlistManager.lua")));
    EXPECT_TRUE(fs::exists(temp / "data/res/login/scene/load"));
    EXPECT_TRUE(fs::exists(temp / "data/mainflist.txt"));
}

}  // namespace
}  // namespace hall::test
