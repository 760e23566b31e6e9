/*
 * Runs the desktop bridge, and for returned values the iOS one as well, through tables of calls
 * and checks the text, log line or texture that comes back. A table row holds a lambda that calls
 * one operation on a CrossPlatform reference, so one test body serves all rows of its table. The
 * fixture mutes the stderr echo, turns debug on and owns the capture that the log checks read. The
 * avatar tests add an engine, because GetCustImage makes a texture only while one is running. The
 * interface test swaps the process-wide bridge and has to reset it with null before it ends.
 */
#include "platform/CrossPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "core/GameDebug.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine_assets/TestPng.h"
#include "platform/AndroidCrossPlatform.h"
#include "platform/CrossPlatformInterface.h"
#include "platform/IosCrossPlatform.h"

namespace hall {
namespace {

using engine::LogType;

// gtest builds a new fixture object for each test, so every test gets its own capture, and that
// capture already exists when SetUp runs.
class CrossPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PlatformLog::SetEchoToStderr(false);
        // The flag is static state that an earlier test in the same process may have left off, so
        // it is set before each test.
        GameDebug::SetIsDebug(true);
    }
    // Only the echo is put back; the debug flag stays on after the test.
    void TearDown() override { engine::PlatformLog::SetEchoToStderr(true); }
    engine::LogCapture log;
};

// The lambda turns whatever the operation returns into text, so strings, counts, flags and
// pointers are compared in one way: a count of zero becomes "0" and a missing bean becomes "none".
struct ResultCase {
    const char* name;
    std::function<std::string(CrossPlatform&)> call;
    std::string result;
};

class DesktopResultTest : public CrossPlatformTest, public ::testing::WithParamInterface<ResultCase> {};

// The decode rows show the rules for bytes. Input ends at the first zero, so {a, b, c, 0, x, y}
// gives "abc", and without a zero all of it is used. In the broken UTF-8 row 0xC3 needs a
// continuation byte but is followed by 'b': that one byte becomes the replacement character EF BF
// BD, 'b' is kept, and the complete sequence E4 B8 AD passes through unchanged.
TEST_P(DesktopResultTest, AnswersTheBuiltInResult) {
    CrossPlatform desktop;
    IosCrossPlatform ios;
    EXPECT_EQ(GetParam().call(desktop), GetParam().result);
    // Calling the same lambda on the iOS object makes a row fail here if an iOS override starts to
    // give a different answer.
    EXPECT_EQ(GetParam().call(ios), GetParam().result) << "iOS keeps the desktop answer";
}

// Gives the words used in the table's result column; std::to_string on a bool would give "1" or
// "0".
std::string Text(bool value) {
    return value ? "true" : "false";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Operations, DesktopResultTest, ::testing::Values(
    ResultCase{"UDID", [](CrossPlatform& p) { return p.OnAchivePlatformUDID(); }, "7C3F1B9D42E6A0F8B5D7C2E4A9F6B1D3"},
    ResultCase{"UMengKey", [](CrossPlatform& p) { return p.OnAchivePlatformUMengKey(); }, "a1f9e2d83c7b40e6f5a2b1c8"},
    ResultCase{"Source", [](CrossPlatform& p) { return p.OnAchivePlatformSource(); }, "y_cyl"},
    ResultCase{"DeviceType", [](CrossPlatform& p) { return p.OnAchivePlatformDeviceType(); }, "ios"},
    ResultCase{"Version", [](CrossPlatform& p) { return p.OnAchivePlatformVersion(); }, "1.0.0"},
    ResultCase{"AccountCount", [](CrossPlatform& p) { return std::to_string(p.GetAccountCount()); }, "0"},
    ResultCase{"AccountBean", [](CrossPlatform& p) { return std::string(p.GetAccountBeanByIndex(0) ? "bean" : "none"); }, "none"},
    ResultCase{"PurchaseList", [](CrossPlatform& p) { return p.OnAchivePurchaseMakesUpList(); }, "@9898@2015-05-14 10:53:30@9898@2015-05-14 10:01:45"},
    ResultCase{"CheckNetConnect", [](CrossPlatform& p) { return Text(p.OnCheckNetConnect()); }, "true"},
    ResultCase{"SpeakChatStart", [](CrossPlatform& p) { return Text(p.OnSpeakChatStart()); }, "true"},
    ResultCase{"ImagePath", [](CrossPlatform& p) { return p.OnImagePathWithUidAndMd5(1, "m"); }, ""},
    ResultCase{"DeviceModel", [](CrossPlatform& p) { return p.OnAchiveCurrentDeviceModel(); }, ""},
    ResultCase{"PurchaseSurpport", [](CrossPlatform& p) { return Text(p.OnPurchaseSurpport(3)); }, "true"},
    ResultCase{"IPAddressType", [](CrossPlatform& p) { return p.GetIPAddressType("10.0.0.1", "8300"); }, "10.0.0.1&&ipv4"},
    ResultCase{"DecodeStopsAtZero", [](CrossPlatform& p) { return p.OnDecodeGB18030({'a', 'b', 'c', 0, 'x', 'y'}); }, "abc"},
    ResultCase{"DecodeWithoutZero", [](CrossPlatform& p) { return p.OnDecodeGB18030({'a', 'b'}); }, "ab"},
    ResultCase{"DecodeReplacesBrokenUtf8", [](CrossPlatform& p) { return p.OnDecodeGB18030({'a', 0xC3, 'b', 0xE4, 0xB8, 0xAD}); }, "a\xEF\xBF\xBD" "b\xE4\xB8\xAD"},
    ResultCase{"Encode", [](CrossPlatform& p) { auto b = p.OnEncodeGB18030("h\xC3\xA9"); return std::string(b.begin(), b.end()); }, "h\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct LogCase {
    const char* name;
    std::function<void(CrossPlatform&)> call;
    std::string line;  // empty: writes nothing
    // Compared only when a line is expected, so the rows with an empty line carry LogType::Log
    // merely to fill the field.
    LogType type;
};

class DesktopLogTest : public CrossPlatformTest, public ::testing::WithParamInterface<LogCase> {};

// Covers both kinds of row: exactly one line of the given type, or none. The LoginPhone row passes
// the code 918273 and a password, and expects a line that ends with the phone number and
// asterisks. A change that adds a second line to an operation fails here even if the first line
// stays the same.
TEST_P(DesktopLogTest, WritesItsLineOrNothing) {
    CrossPlatform desktop;
    GetParam().call(desktop);
    auto lines = log.Lines();
    if (GetParam().line.empty()) {
        // The streamed text is evaluated only when the expectation fails, which means the list has
        // an element, so front() is not called on an empty list.
        EXPECT_TRUE(lines.empty()) << lines.front().text;
        return;
    }
    // Must be an ASSERT: the checks below read lines[0], which does not exist if nothing was
    // logged.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, GetParam().type);
    // Whatever precedes the separator is left unchecked. Having the separator in the match pins
    // the start of the message, so extra words in front of the expected text would fail.
    EXPECT_TRUE(lines[0].text.ends_with(":  " + GetParam().line)) << lines[0].text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Operations, DesktopLogTest, ::testing::Values(
    LogCase{"ApplicationExit", [](CrossPlatform& p) { p.OnApplicationExit(); }, "OnApplicationExit", LogType::Log},
    LogCase{"ThirdSdkLogin", [](CrossPlatform& p) { p.OnThirdSdkLogin(); }, "CrossPlatform  OnThirdSdkLogin", LogType::Error},
    LogCase{"LoginPhoneMasksTheCode", [](CrossPlatform& p) { p.OnLoginPhone("555", 918273, "pw"); }, "OnLoginPhone............555...******", LogType::Error},
    LogCase{"ChangePasswardLogsTheUserOnly", [](CrossPlatform& p) { p.OnChangePassward("ann", "old", "new"); }, "OnChangePassward  username:ann", LogType::Log},
    LogCase{"AccountBean", [](CrossPlatform& p) { p.GetAccountBeanByIndex(1); }, "Return Null AccountBean", LogType::Error},
    LogCase{"ImageBytes", [](CrossPlatform& p) { p.GetImageByteData(1); }, "Byte Lenth64", LogType::Error},
    LogCase{"SavePhoto", [](CrossPlatform& p) { p.OnSavePhotoToNaviteDevice("/a.png"); }, "OnSavePhotoToNaviteDevice  photoFilePath:/a.png", LogType::Log},
    LogCase{"UpZip", [](CrossPlatform& p) { p.OnUpZipFile("a.zip", "/out/"); }, "OnUpZipFile  inZipFile:a.zip   folderPath:/out/", LogType::Log},
    LogCase{"SpeakChatStart", [](CrossPlatform& p) { p.OnSpeakChatStart(); }, "OnSpeakChatStart", LogType::Log},
    LogCase{"SpeakChatStop", [](CrossPlatform& p) { p.OnSpeakChatStop(); }, "OnSpeakChatStop", LogType::Log},
    LogCase{"PlayChatSpeak", [](CrossPlatform& p) { p.OnPlayChatSpeak("u"); }, "OnPlayChatSpeak", LogType::Log},
    LogCase{"Volume", [](CrossPlatform& p) { p.SetPlaySpeakVolume(0.3f); }, "SetPlaySpeakVolume", LogType::Log},
    LogCase{"PhotoAlbum", [](CrossPlatform& p) { p.OnChooseAvatarFromPhotoAlbum(); }, "OnSavePhotoToPhone", LogType::Log},
    LogCase{"TakePhoto", [](CrossPlatform& p) { p.OnChooseAvatarFromTakePhoto(); }, "OnSavePhotoToPhone", LogType::Log},
    LogCase{"LoginAccount", [](CrossPlatform& p) { p.OnLoginAccount("ann", "pw"); }, "", LogType::Log},
    LogCase{"RegisteAccount", [](CrossPlatform& p) { p.OnRegisteAccount("ann", "pw"); }, "", LogType::Log},
    LogCase{"FindPasswordSms", [](CrossPlatform& p) { p.OnFindPasswordSms("555", 1, "pw"); }, "", LogType::Log},
    LogCase{"Shared", [](CrossPlatform& p) { p.OnShared(1, {}); }, "", LogType::Log},
    LogCase{"InitShared", [](CrossPlatform& p) { p.OnInitShared("a", "b"); }, "", LogType::Log},
    LogCase{"IconAddrs", [](CrossPlatform& p) { p.ChangedIconAddrs("a", "b"); }, "", LogType::Log}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(CrossPlatformTest, ThePlaceholderImageIsSixtyFourDigits) {
    CrossPlatform desktop;
    // The bytes are ASCII digits and not image data, which is why the DesktopPlaceholder row of
    // the avatar table expects the 8 by 8 texture.
    auto bytes = desktop.GetImageByteData(9);
    ASSERT_EQ(bytes.size(), 64u);
    for (uint8_t b : bytes)
        EXPECT_TRUE(b >= '0' && b <= '9');
}

TEST_F(CrossPlatformTest, TheDesktopFileDirExistsAndEndsWithASlash) {
    CrossPlatform desktop;
    std::string dir = desktop.OnAchivePlatformFileDir();
    // Callers can append a file name directly because the slash is part of the result.
    ASSERT_TRUE(dir.ends_with("/"));
    // is_directory is false for a missing path too, so this one check covers both existence and
    // kind.
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST_F(CrossPlatformTest, TheSafeAreaIsTheWholeScreen) {
    CrossPlatform desktop;
    // No engine runs in this fixture, so the expected size comes from a default-constructed
    // Screen.
    engine::Screen screen;
    EXPECT_EQ(desktop.GetSafeArea(),
              (engine::Rect{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)}));
}

TEST_F(CrossPlatformTest, TheIosAutoFieldIsReadAndWritten) {
    // Auto() returns a reference to a static string that outlives the test. The check relies on
    // the field being empty on entry, and the clear() at the end keeps that true for a repeated
    // run.
    EXPECT_EQ(IosCrossPlatform::Auto(), "");
    IosCrossPlatform::Auto() = "x";
    EXPECT_EQ(IosCrossPlatform::Auto(), "x");
    IosCrossPlatform::Auto().clear();
}

TEST_F(CrossPlatformTest, TheInterfaceHoldsTheDesktopBridgeHere) {
    // The interface is a singleton, so whatever is set on it here is seen by later tests in the
    // process.
    CrossPlatformInterface& one = CrossPlatformInterface::Instance();
    EXPECT_EQ(&one, &CrossPlatformInterface::Instance());
    auto bridge = one.CrossPlatFormInstance();
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge, CrossPlatformInterface::platform());
    // With the ASSERT above ruling out a null bridge, a failed cast means that the object is not
    // of that derived class.
    EXPECT_EQ(dynamic_cast<AndroidCrossPlatform*>(bridge.get()), nullptr);
    EXPECT_EQ(dynamic_cast<IosCrossPlatform*>(bridge.get()), nullptr);

    // This local pointer keeps the iOS bridge alive to the end of the test, so another bridge
    // cannot be created at the same address and make the inequality check below misleading.
    auto replacement = std::make_shared<IosCrossPlatform>();
    one.SetCrossPlatForm(replacement);
    EXPECT_EQ(CrossPlatformInterface::platform(), replacement);
    // Passing null drops the replacement, which also leaves no iOS bridge behind for the next
    // test.
    one.SetCrossPlatForm(nullptr);
    EXPECT_NE(CrossPlatformInterface::platform(), replacement);
    EXPECT_EQ(dynamic_cast<IosCrossPlatform*>(CrossPlatformInterface::platform().get()), nullptr);
}

// A bridge whose native layer answers the given avatar bytes (the desktop's without them).
class AvatarBridge : public CrossPlatform {
  public:
    explicit AvatarBridge(std::optional<std::string> bytes) : m_bytes(std::move(bytes)) {}
    // GetCustImage fetches its bytes through this virtual method, so overriding it is enough to
    // feed it any image.
    std::vector<uint8_t> GetImageByteData(int32_t userID) override {
        askedFor = userID;
        // No value and an empty string are different cases: without a value the desktop's digits
        // are returned, while an empty string gives a vector of zero bytes.
        if (!m_bytes) return CrossPlatform::GetImageByteData(userID);
        return std::vector<uint8_t>(m_bytes->begin(), m_bytes->end());
    }
    int32_t askedFor = 0;

  private:
    std::optional<std::string> m_bytes;
};

struct CustImageCase {
    const char* name;
    std::optional<std::string> bytes;
    int width;
    int height;
    // The four channel bytes of the first pixel, in the order in which MakePng takes them.
    std::vector<uint8_t> firstPixel;
};

class CustImageTest : public CrossPlatformTest, public ::testing::WithParamInterface<CustImageCase> {
  protected:
    // Has to exist before GetCustImage is called. As a member of the derived class it is built
    // after the log capture and destroyed before it.
    engine::Engine engine;
};

// Follows one avatar from id to texture: the bridge is asked for the bytes of user 42, and a
// decodable PNG sets the texture's size and pixels. Bytes that are no image, or no bytes at all,
// leave it 8 by 8 with zeroed pixels instead of giving a null pointer.
TEST_P(CustImageTest, LoadsTheAvatarBytesOrStaysEightByEight) {
    AvatarBridge bridge(GetParam().bytes);
    engine::Texture2D* texture = bridge.GetCustImage(42);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(bridge.askedFor, 42);
    // Nothing in the test owns the texture, so looking it up by id proves that it is still
    // registered.
    EXPECT_EQ(engine::Object::Resolve(texture->Id()), texture) << "the asset store keeps it alive";
    EXPECT_EQ(texture->width(), GetParam().width);
    EXPECT_EQ(texture->height(), GetParam().height);
    // Four bytes per pixel: 5 x 3 gives 60 bytes and 8 x 8 gives 256. It is an ASSERT because the
    // next check reads the first four bytes.
    ASSERT_EQ(texture->pixels().size(), static_cast<size_t>(GetParam().width) * GetParam().height * 4);
    EXPECT_EQ(std::vector<uint8_t>(texture->pixels().begin(), texture->pixels().begin() + 4),
              GetParam().firstPixel);

    auto lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    // Only the last line is checked, since the desktop's GetImageByteData writes a line of its own
    // before it.
    EXPECT_EQ(lines.back().type, LogType::Error);
    // The logged size is the number of pixels, not bytes: 15 for the 5 by 3 image and 64 for the 8
    // by 8 one.
    std::string size = std::to_string(GetParam().width * GetParam().height);
    EXPECT_TRUE(lines.back().text.ends_with(":  Texture Size : " + size)) << lines.back().text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Answers, CustImageTest, ::testing::Values(
    CustImageCase{"Png", testing::MakePng(5, 3, 10, 20, 30, 40), 5, 3, {10, 20, 30, 40}},
    CustImageCase{"DesktopPlaceholder", std::nullopt, 8, 8, {0, 0, 0, 0}},
    CustImageCase{"Empty", std::string(), 8, 8, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(CrossPlatformTest, WithoutAnEngineNoCustImageIsMade) {
    CrossPlatform desktop;
    EXPECT_EQ(desktop.GetCustImage(1), nullptr);
    auto lines = log.Lines();
    // A single line also shows that the avatar bytes were not requested, because the desktop's
    // GetImageByteData would have logged a second one.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, LogType::Error);
    EXPECT_TRUE(lines[0].text.ends_with(":  GetCustImage: no engine is running")) << lines[0].text;
}

}  // namespace
}  // namespace hall
