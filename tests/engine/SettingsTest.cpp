/*
 * Checks a key-value store kept in an SQLite file, mostly by writing through one Settings object
 * and reading through a second one on the same path. The first object sits in a block of its own,
 * so it is destroyed before the file is opened again. Two tests put an unusable file in place
 * first and expect the store to report it through OpenError and still take values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "support/TempDir.h"

using namespace hall::engine;
namespace fs = std::filesystem;

namespace {

TEST(SettingsTest, ValuesSurviveReopenWithTheirKinds) {
    hall::testing::TempDir dir("hall-settings");
    fs::path file = dir / "prefs.sqlite";
    {
        Settings s(file.string());
        s.SetString("Version", "1.2.3");
        s.SetInt("ResourceType", 2);
        s.SetFloat("Volume", 0.25f);
        s.SetString("Empty", "");
        s.SetString("Gone", "x");
        // Deleting a key differs from storing an empty string: after the reopen "Empty" is still a
        // key and "Gone" is not.
        s.DeleteKey("Gone");
    }
    Settings s(file.string());
    EXPECT_EQ(s.GetString("Version"), "1.2.3");
    EXPECT_EQ(s.GetInt("ResourceType"), 2);
    EXPECT_FLOAT_EQ(s.GetFloat("Volume"), 0.25f);
    EXPECT_TRUE(s.HasKey("Empty"));
    EXPECT_FALSE(s.HasKey("Gone"));
    // A key read as another kind than it was written gives the default.
    EXPECT_EQ(s.GetInt("Version", -7), -7);
    EXPECT_EQ(s.GetString("ResourceType", "d"), "d");
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("Version"));
}

TEST(SettingsTest, DamagedFileIsKeptAsideAndReplacedByAnEmptyStore) {
    PlatformLog::SetEchoToStderr(false);
    hall::testing::TempDir temp("hall-settings");
    fs::path dir = temp.path();
    fs::path file = dir / "prefs.sqlite";
    {
        // The block closes the stream, so all 4096 bytes are on disk before Settings opens the
        // file.
        std::ofstream out(file, std::ios::binary);
        out << std::string(4096, 'x');  // not a database
    }
    LogCapture log;
    Settings s(file.string());
    // OpenError describes the trouble met while opening; it does not mean that the store is
    // unusable, as the write and read below show.
    EXPECT_FALSE(s.OpenError().empty());
    EXPECT_TRUE(log.Contains("is not usable"));
    s.SetString("Version", "1");
    EXPECT_EQ(s.GetString("Version"), "1");
    int aside = 0;
    for (auto& entry : fs::directory_iterator(dir)) {
        // A result of 0 means the name starts with this prefix, so the new prefs.sqlite is not
        // counted.
        if (entry.path().filename().string().find("prefs.sqlite.damaged-") == 0) {
            ++aside;
            EXPECT_EQ(fs::file_size(entry.path()), 4096u);  // the bad file is kept whole
        }
    }
    EXPECT_EQ(aside, 1);
}

TEST(SettingsTest, ForeignDatabaseIsNotTakenOver) {
    PlatformLog::SetEchoToStderr(false);
    hall::testing::TempDir dir("hall-settings");
    fs::path file = dir / "prefs.sqlite";
    {
        // Creates a valid database with the settings table, so that the DROP TABLE below has
        // something to drop.
        Settings s(file.string());
        s.SetString("k", "v");
    }
    // Someone else's table of the same name with another shape.
    std::string cmd =
        "sqlite3 '" + file.string() + "' 'DROP TABLE settings; CREATE TABLE settings(a);' 2>/dev/null";
    // A nonzero status, for instance because the sqlite3 tool is not installed, skips the test,
    // since the foreign table was then not set up.
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "sqlite3 command line not available";
    Settings s(file.string());
    EXPECT_FALSE(s.OpenError().empty());
    // The store starts without the old key, yet it takes and returns a new value.
    EXPECT_FALSE(s.HasKey("k"));
    s.SetString("k", "w");
    EXPECT_EQ(s.GetString("k"), "w");
}

}  // namespace
