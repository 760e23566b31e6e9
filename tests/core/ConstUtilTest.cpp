/*
 * Checks the small helpers that convert, format and hash values, the paths chosen for each
 * platform, and the bookkeeping of file lists and their versions. Const keeps its state in static
 * members and also writes to the engine's settings, so the fixture resets it before and after each
 * test. The data path points to a temporary directory, where Touch creates the files that the
 * hashing and the list discovery read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Const.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "support/TempDir.h"

using namespace hall;
namespace fs = std::filesystem;

namespace {

class ConstUtilTest : public ::testing::Test {
  public:
    // The members are already initialised when the body runs, so the engine and the directory
    // exist here. The path has to be set before a test calls helpers that look at the disk.
    ConstUtilTest() {
        Const::ResetForTests();
        engine.application().persistentDataPath = dir.string();
    }
    ~ConstUtilTest() override { Const::ResetForTests(); }
    void Touch(const std::string& name, const std::string& text = "x") { std::ofstream(dir / name) << text; }
    hall::testing::TempDir temp{"hall-const"};
    fs::path dir = temp.path();
    engine::Engine engine;
};

TEST_F(ConstUtilTest, ByteConvertAndUid) {
    struct Case {
        double size;
        const char* text;
    };
    // The unit changes just above a boundary, not on it: 1024 is still shown in bytes and 1048576
    // still in KB, while 1048577 becomes 1.00MB. 1023.5 is rounded for display, and 1500 / 1024 =
    // 1.4648 gives 1.46KB.
    for (auto& c : std::vector<Case>{{0, "0B"},
                                     {1023.5, "1,024B"},
                                     {1024, "1,024B"},
                                     {1500, "1.46KB"},
                                     {1048576, "1,024.00KB"},
                                     {1048577, "1.00MB"},
                                     {5.5 * 1048576, "5.50MB"},
                                     {2147483648.0, ""}})
        EXPECT_EQ(Util::ByteConvert(c.size), c.text) << c.size;
    // The result is the part after the last underscore, or the whole text when there is none.
    EXPECT_EQ(Util::Uid("room_12_345"), "345");
    EXPECT_EQ(Util::Uid("345"), "345");
    EXPECT_EQ(Util::Uid("a_"), "");
}

TEST_F(ConstUtilTest, ConversionsAndHashes) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text is not rounded: "1.5"
    // is refused, as is a number beyond the int range.
    EXPECT_EQ(Util::Int(2.5), 2);
    EXPECT_EQ(Util::Int(3.5), 4);
    EXPECT_EQ(Util::Int("-17"), -17);
    EXPECT_THROW(Util::Int("1.5"), std::invalid_argument);
    EXPECT_THROW(Util::Int(3e10), std::out_of_range);
    // This is 2^53 + 1, which a double cannot represent. Parsing by way of floating point would
    // give a neighbouring number.
    EXPECT_EQ(Util::Long("9007199254740993"), 9007199254740993LL);
    EXPECT_FLOAT_EQ(Util::Float(1.005), 1.0f);   // 1.005 is 1.00499... in binary
    EXPECT_FLOAT_EQ(Util::Float(0.125), 0.12f);  // ties to even
    EXPECT_FLOAT_EQ(Util::Float("2.345678"), 2.35f);
    EXPECT_EQ(Util::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    Touch("f.bin", "abc");
    EXPECT_EQ(Util::md5file((dir / "f.bin").string()), "900150983cd24fb0d6963f7d28e17f72");
    // A try block is used because the start of the message is checked too, not just the type of
    // the exception.
    try {
        Util::md5file((dir / "missing").string());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("md5file() fail, error:", 0), 0u) << e.what();
    }
    for (int i = 0; i < 100; ++i) {
        // The upper bound is exclusive, so 3 to 5 gives 3 or 4. Equal bounds give that one value.
        int r = Util::Random(3, 5);
        EXPECT_TRUE(r == 3 || r == 4);
    }
    EXPECT_EQ(Util::Random(7, 7), 7);
}

TEST_F(ConstUtilTest, PathsOfTheDesktopBuild) {
    engine.application().streamingAssetsPath = "/pkg";
    EXPECT_EQ(Util::DataPath(), dir.string() + "/");
    EXPECT_EQ(Util::GetPlatformName(), "android");
    EXPECT_EQ(Util::AppContentPath(), "/pkg/android/");
    Const::isBranchDebug = true;
    EXPECT_EQ(Util::AppContentPath(), "/pkg/run/android/");
    // The debug flag from above is still set, yet the Android content path has no "run" part: the
    // flag changes the desktop path here and not this one.
    engine.application().platform = engine::Application::Platform::Android;
    engine.application().dataPath = "/base.apk";
    EXPECT_EQ(Util::DataPath(), dir.string() + "/tidewater3/");
    EXPECT_EQ(Util::AppContentPath(), "jar:file:///base.apk!/assets/android/");
    engine.application().platform = engine::Application::Platform::IPhone;
    EXPECT_EQ(Util::GetPlatformName(), "iphone");
}

TEST_F(ConstUtilTest, ChildListDiscovery) {
    auto& prefs = engine.settings();
    // No child lists on disk and no stored value: stays absent.
    Const::InitFlistFile();
    EXPECT_FALSE(prefs.HasKey("ChildFlists"));
    EXPECT_FALSE(Const::GetChildFlists());
    EXPECT_FALSE(Const::isChildGame);

    // One of these five counts as a child list. The main and login lists and the "Last" copy are
    // left out, and notes.txt does not have the ending of a list.
    for (auto* f : {"mainflist.txt", "loginflist.txt", "Lastmainflist.txt", "childaflist.txt", "notes.txt"})
        Touch(f);
    Const::InitFlistFile();
    EXPECT_EQ(Const::flistFiles, std::vector<std::string>{"childaflist"});
    EXPECT_EQ(prefs.GetString("ChildFlists"), "childaflist");  // rebuilt from the disk

    // A stored value with as many parts as lists on disk is kept as it is.
    Touch("childbflist.txt");
    // The disk now has two child lists and "a_b" splits at the underscore into two parts, so the
    // stored value stays, although its names differ from those of the files. Just the numbers are
    // compared.
    prefs.SetString("ChildFlists", "a_b");
    Const::InitFlistFile();
    EXPECT_EQ(prefs.GetString("ChildFlists"), "a_b");
    auto lists = Const::GetChildFlists();
    ASSERT_TRUE(lists);
    EXPECT_EQ(*lists, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Const::isChildGame);
    EXPECT_TRUE(Const::isHasFlist("b"));
    EXPECT_FALSE(Const::isHasFlist("c"));
    // A new name is appended to the stored value with an underscore, which turns "a_b" into
    // "a_b_c".
    Const::SetChildFlist("c");
    EXPECT_EQ(prefs.GetString("ChildFlists"), "a_b_c");
    Const::ClearChildFlists();
    EXPECT_FALSE(prefs.HasKey("ChildFlists"));
}

// The lists are set out of order on purpose: the string puts login first, then main, then the
// child list, so 5, 13 and 3 give "5.13.3". The second value for the main list replaces 12 and
// adds no further part.
TEST_F(ConstUtilTest, VersionString) {
    Const::SetVersion("childaflist", 3);
    Const::SetVersion("mainflist", 12);
    Const::SetVersion("loginflist", 5);
    Const::SetVersion("mainflist", 13);  // keeps its place
    EXPECT_EQ(Const::UpdateVesion(), "5.13.3");
    // The call also updates the static member and the stored setting, so the three must agree.
    EXPECT_EQ(Const::version, "5.13.3");
    EXPECT_EQ(engine.settings().GetString("Version"), "5.13.3");
    // Missing login or main lists are left out rather than failing.
    Const::verDic = {{"childaflist", 4}};
    EXPECT_EQ(Const::UpdateVesion(), "4");
    Const::verDic.clear();
    EXPECT_EQ(Const::UpdateVesion(), "");
}

}  // namespace
