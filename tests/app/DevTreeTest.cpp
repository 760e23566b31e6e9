// The parts of the development loop below the process: the watcher's settling and the
// bundles a source tree is run with.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DevTree.h"
#include "hallpack/BundleBuilder.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using hall::app::DevBundleSource;
using hall::app::DevTreeWatcher;

namespace {

// Missing parent folders are made first, since opening a stream does not create them. The unnamed
// stream closes at the end of the statement, so the text is in the file before the next line runs.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DevTreeWatcherTest, ABurstOfWritesIsOneChangeOnceItSettles) {
    hall::testing::TempDir temp("hall-devtree-watch");
    Write(temp / "lua/Main.lua", "-- 1");
    Write(temp / "notes.txt", "outside the watched folders");
    // With a settling time of 0 and the same t in every Poll, the test needs no sleeping: a change
    // counts as settled at the first Poll that finds nothing new since the Poll before it.
    DevTreeWatcher watcher(temp.path(), std::chrono::milliseconds(0));
    auto t = DevTreeWatcher::Clock::now();
    EXPECT_FALSE(watcher.Poll(t));

    Write(temp / "lua/Main.lua", "-- 2");
    Write(temp / "bundles/a.bundle.json", "{}");
    EXPECT_FALSE(watcher.Poll(t)) << "still moving";
    // This text also differs in length from "-- 2", so the two writes can be told apart even if
    // they get the same file time.
    Write(temp / "lua/Main.lua", "-- 3 longer");
    EXPECT_FALSE(watcher.Poll(t)) << "still moving";
    auto changed = watcher.Poll(t);
    ASSERT_TRUE(changed);
    // Paths are relative to the watched root and sorted, and lua/Main.lua is listed once although
    // it was written twice.
    EXPECT_EQ(*changed, (std::vector<std::string>{"bundles/a.bundle.json", "lua/Main.lua"}));
    EXPECT_FALSE(watcher.Poll(t)) << "reported once";

    Write(temp / "notes.txt", "changed");
    EXPECT_FALSE(watcher.Poll(t));
    EXPECT_FALSE(watcher.Poll(t)) << "files outside lua/, bundles/ and files/ are not watched";

    fs::remove(temp / "bundles/a.bundle.json");
    EXPECT_FALSE(watcher.Poll(t));
    changed = watcher.Poll(t);
    ASSERT_TRUE(changed);
    EXPECT_EQ(*changed, (std::vector<std::string>{"bundles/a.bundle.json"})) << "a removal is a change";
}

TEST(DevBundleSourceTest, BuildsWhatHallpackWritesAndReportsABrokenSourceUntilInvalidated) {
    const char* source = std::getenv("HALL_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "run through ctest";
    hall::testing::TempDir temp("hall-devtree-bundles");
    fs::path tree = temp / "tree";
    fs::copy(fs::path(source) / "content/sample", tree, fs::copy_options::recursive);
    // These files, written outside the tree, are what the in-memory bundles are compared with byte
    // for byte.
    auto built = hall::pack::BuildBundles(tree / "bundles", temp / "res");
    ASSERT_FALSE(built.empty());

    DevBundleSource bundles(tree);
    std::string error;
    for (const auto& b : built) {
        SCOPED_TRACE(b.name);
        auto bytes = bundles.Read(b.name, error);
        ASSERT_TRUE(bytes) << error;
        EXPECT_EQ(*bytes, Bytes(b.file));
        // The manifest is read under the bundle's name plus ".dep", and that name exists only for
        // bundles built with a manifest file.
        EXPECT_EQ(bundles.Has(b.name + ".dep"), !b.manifestFile.empty());
        if (!b.manifestFile.empty()) {
            EXPECT_EQ(*bundles.Read(b.name + ".dep", error), Bytes(b.manifestFile));
        }
    }
    EXPECT_FALSE(bundles.Read("no/such", error));
    EXPECT_NE(error.find("describes it"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(tree / "res")) << "nothing is written into the tree";

    // Built once: a broken source shows only after Invalidate, and so does its fix.
    fs::path login = tree / "bundles/login/scene/login.bundle.json";
    // The good text is read before Write truncates the file, so that it can be put back below.
    std::ifstream in(login);
    std::stringstream good;
    good << in.rdbuf();
    Write(login, "{");
    EXPECT_TRUE(bundles.Read(built.front().name, error));
    bundles.Invalidate();
    // The error must name the file that does not parse, whichever bundle was asked for.
    EXPECT_FALSE(bundles.Read(built.front().name, error));
    EXPECT_NE(error.find("login.bundle.json"), std::string::npos) << error;
    Write(login, good.str());
    bundles.Invalidate();
    EXPECT_TRUE(bundles.Read(built.front().name, error)) << error;
}

}  // namespace
