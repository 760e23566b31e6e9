// The kept copies of an update and their restore, on a data directory of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Log.h"
#include "support/TempDir.h"
#include "update/UpdateFiles.h"
#include "update/VersionFallback.h"

namespace hall::test {
namespace {

namespace fs = std::filesystem;
using update::VersionFallback;

class VersionFallbackTest : public ::testing::Test {
  protected:
    VersionFallbackTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        VersionFallback::ResetForTests();
        Put("a.txt", "a1");
        Put("dir/b.txt", "b1");
        Put("mainflist.txt", "list 1");
    }
    ~VersionFallbackTest() override {
        VersionFallback::ResetForTests();
        engine::PlatformLog::SetEchoToStderr(true);
    }
    std::string Data() const { return temp.path().string() + "/"; }
    void Put(const std::string& relative, const std::string& text) const {
        fs::create_directories((temp.path() / relative).parent_path());
        std::ofstream(temp.path() / relative, std::ios::binary) << text;
    }
    std::string Get(const std::string& relative) const {
        std::ifstream in(temp.path() / relative, std::ios::binary);
        if (!in) return "(none)";
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // An update replacing each path as the updater does: kept, then the new bytes in place.
    void Update(const std::vector<std::pair<std::string, std::string>>& files, int version) {
        for (auto& [path, text] : files) {
            std::string error;
            ASSERT_TRUE(VersionFallback::KeepReplaced(Data(), path, error)) << error;
            ASSERT_TRUE(update::WriteFileAtomically(Data() + path, text, error)) << error;
        }
        VersionFallback::Installed(Data(), {{"mainflist", version}});
    }
    // A new process's start.
    void Start() {
        VersionFallback::ResetForTests();
        ASSERT_TRUE(VersionFallback::AtStart(Data()));
    }
    bool Kept() const { return fs::exists(temp.path() / ".previous/files"); }

    hall::testing::TempDir temp{"hall-fallback-unit"};
};

TEST_F(VersionFallbackTest, AnUpdateOverAVersionOnTrialRestoresTheLastGoodVersion) {
    Update({{"a.txt", "a2"}, {"new/c.txt", "c2"}, {"mainflist.txt", "list 2"}}, 2);
    // Version 2 fails once; version 3 arrives before it failed twice.
    Start();
    Update({{"a.txt", "a3"}, {"dir/b.txt", "b3"}, {"new/c.txt", "c3"}, {"mainflist.txt", "list 3"}}, 3);
    EXPECT_EQ(Get("a.txt"), "a3");
    for (int i = 0; i < VersionFallback::kFailedStartsBeforeRestore; ++i) {
        Start();
        EXPECT_EQ(Get("mainflist.txt"), "list 3");
    }
    Start();
    // Version 1 whole: neither version 2's copies nor the file version 2 added.
    EXPECT_EQ(Get("a.txt"), "a1");
    EXPECT_EQ(Get("dir/b.txt"), "b1");
    EXPECT_EQ(Get("mainflist.txt"), "list 1");
    EXPECT_FALSE(fs::exists(temp.path() / "new/c.txt"));
    EXPECT_FALSE(Kept());
    EXPECT_TRUE(VersionFallback::IsFailedVersion(Data(), "mainflist", 3));
    EXPECT_FALSE(VersionFallback::IsFailedVersion(Data(), "mainflist", 4));
    EXPECT_FALSE(VersionFallback::IsFailedVersion(Data(), "loginflist", 3));
    // Later starts change nothing.
    Start();
    Start();
    EXPECT_EQ(Get("a.txt"), "a1");
}

TEST_F(VersionFallbackTest, OnlyAStartWithoutErrorsBeforeTheLoginSceneIsGood) {
    Update({{"a.txt", "a2"}, {"mainflist.txt", "list 2"}}, 2);
    // The run that installed it started its scripts before the update: not judged.
    VersionFallback::OnLoginSceneOpen(0);
    EXPECT_TRUE(Kept());
    Start();
    VersionFallback::OnLoginSceneOpen(1);
    EXPECT_TRUE(Kept());
    Start();
    VersionFallback::OnLoginSceneOpen(0);
    EXPECT_FALSE(Kept());
    // Good: no later start restores anything.
    for (int i = 0; i < 3; ++i)
        Start();
    EXPECT_EQ(Get("a.txt"), "a2");
    EXPECT_FALSE(VersionFallback::IsFailedVersion(Data(), "mainflist", 2));
}

TEST_F(VersionFallbackTest, AnInterruptedRestoreIsFinishedAtTheNextStart) {
    Update({{"a.txt", "a2"}, {"dir/b.txt", "b2"}, {"new/c.txt", "c2"}, {"mainflist.txt", "list 2"}}, 2);
    Start();
    // As a kill leaves it after one file went back: the state names the restore.
    std::string state = Get(".previous/state");
    size_t at = state.find("phase trial");
    ASSERT_NE(at, std::string::npos) << state;
    state.replace(at, 11, "phase restoring");
    Put(".previous/state", state);
    fs::rename(temp.path() / ".previous/files/a.txt", temp.path() / "a.txt");
    Start();
    EXPECT_EQ(Get("a.txt"), "a1");
    EXPECT_EQ(Get("dir/b.txt"), "b1");
    EXPECT_EQ(Get("mainflist.txt"), "list 1");
    EXPECT_FALSE(fs::exists(temp.path() / "new/c.txt"));
    EXPECT_TRUE(VersionFallback::IsFailedVersion(Data(), "mainflist", 2));
}

}  // namespace
}  // namespace hall::test
