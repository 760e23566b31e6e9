/*
 * Runs Lua scripts against the registered platform classes and checks that calls and values cross
 * between Lua and C++ unchanged. Scripts find the bridge through CrossPlatformInterface, so a test
 * that wants to see the arguments installs a RecordingPlatform there first, and the others talk to
 * the desktop bridge. The chosen bridge and the iOS static field are shared by the whole process,
 * so the fixture's destructor resets both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameDebug.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/assets/Texture2D.h"
#include "lua/Binding.h"
#include "platform/CrossPlatform.h"
#include "platform/CrossPlatformInterface.h"
#include "platform/IosCrossPlatform.h"
#include "platform/Platform.h"

namespace hall {
namespace {

// A bridge that writes down what the scripts hand over.
class RecordingPlatform : public CrossPlatform {
  public:
    void OnLoginPhone(const std::string& phone, int32_t authCode, const std::string& password) override {
        calls.push_back("LoginPhone " + phone + " " + std::to_string(authCode) + " " + password);
    }
    void OnShared(int32_t channel, const std::vector<std::string>& args) override {
        std::string text = "Shared " + std::to_string(channel);
        for (const std::string& a : args)
            text += " " + a;
        calls.push_back(text);
    }
    // std::to_string prints six decimals, so a volume of 0.5 is recorded as "0.500000".
    void SetPlaySpeakVolume(float volume) override { calls.push_back("Volume " + std::to_string(volume)); }
    void OnAllowGuest(bool isAllow) override {
        calls.push_back(std::string("AllowGuest ") + (isAllow ? "1" : "0"));
    }
    void OnSetNativePlatformInfo(int32_t userID, int32_t kindID) override {
        calls.push_back("Info " + std::to_string(userID) + " " + std::to_string(kindID));
    }
    // Builds a record from text with four parts separated by @SPLITE@, read as user id, user name,
    // nickname and avatar. The index becomes the id, so index 12 gives 12, alice, Alice and 3.
    // Each call makes a new object, so a script's changes do not carry over to the next call.
    std::shared_ptr<AccountBean> GetAccountBeanByIndex(int32_t index) override {
        return std::make_shared<AccountBean>(std::to_string(index) + "@SPLITE@alice@SPLITE@Alice@SPLITE@3");
    }
    std::vector<std::string> calls;
};

class PlatformLuaTest : public ::testing::Test {
  protected:
    PlatformLuaTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        // The classes are registered before OpenBindings, so that the scripts find them in this
        // state.
        RegisterPlatform();
        lua.OpenBindings();
    }
    ~PlatformLuaTest() override {
        // Null removes a test's own bridge, so the next test does not reach it by mistake.
        CrossPlatformInterface::Instance().SetCrossPlatForm(nullptr);
        IosCrossPlatform::Auto().clear();
        engine::PlatformLog::SetEchoToStderr(true);
    }
    // Returns the first result as text, or "" when the script returns nothing. Scripts therefore
    // wrap numbers, flags and nil in tostring before returning them.
    std::string Run(const std::string& code) {
        auto results = lua.DoString(code);
        return results.empty() ? "" : results[0].AsString();
    }

    engine::Engine engine;
    engine::LogCapture log;
    // Declared last and so destroyed first, while the engine and the log capture still exist.
    lua::State lua;
};

// Uses both routes to the bridge, the static platform field and the Instance object's
// CrossPlatFormInstance. All five calls must end in the same recorder, in script order, with the
// Lua table turned into a list of strings.
TEST_F(PlatformLuaTest, ScriptsReachTheChosenBridgeThroughEveryPath) {
    auto recording = std::make_shared<RecordingPlatform>();
    CrossPlatformInterface::Instance().SetCrossPlatForm(recording);
    lua.DoString(R"(
        CrossPlatformInterface.platform:OnLoginPhone("138", 4321, "pw")
        CrossPlatformInterface.Instance.CrossPlatFormInstance:OnShared(2, {"title", "text", "url"})
        CrossPlatformInterface.platform:SetPlaySpeakVolume(0.5)
        CrossPlatformInterface.platform:OnAllowGuest(true)
        CrossPlatformInterface.platform:OnSetNativePlatformInfo(7, 9)
    )");
    EXPECT_EQ(recording->calls, (std::vector<std::string>{"LoginPhone 138 4321 pw", "Shared 2 title text url",
                                                          "Volume 0.500000", "AllowGuest 1", "Info 7 9"}));
    // Instance is read twice on purpose: two separate reads have to compare equal in Lua.
    EXPECT_EQ(Run("return tostring(CrossPlatformInterface.Instance == CrossPlatformInterface.Instance)"),
              "true");
}

TEST_F(PlatformLuaTest, DesktopAnswersCrossIntact) {
    // Bytes keep their zero bytes both ways; numbers, flags and rectangles arrive typed.
    EXPECT_EQ(Run("return CrossPlatformInterface.platform:GetIPAddressType('10.0.0.1', '8300')"),
              "10.0.0.1&&ipv4");
    // The doubled backslash lets Lua itself turn the escape into a zero byte. The desktop decoder
    // ends at that byte, so "abc" is left.
    EXPECT_EQ(Run("return CrossPlatformInterface.platform:OnDecodeGB18030('abc\\0xy')"), "abc");
    // The escapes 195 and 169 are the two UTF-8 bytes of one letter, so with the "h" the length is
    // 3. The type check shows that a byte list arrives as a Lua string and not as a table.
    EXPECT_EQ(Run("local b = CrossPlatformInterface.platform:OnEncodeGB18030('h\\195\\169') "
                  "return tostring(#b) .. type(b)"),
              "3string");
    EXPECT_EQ(Run("return tostring(#CrossPlatformInterface.platform:GetImageByteData(1))"), "64");
    EXPECT_EQ(Run("return type(CrossPlatformInterface.platform:OnCheckNetConnect())"), "boolean");
    EXPECT_EQ(Run("return tostring(CrossPlatformInterface.platform:GetAccountCount() + 1)"), "1");
    // A null shared pointer has to arrive as nil, so that scripts can test for a missing account.
    EXPECT_EQ(Run("return tostring(CrossPlatformInterface.platform:GetAccountBeanByIndex(0))"), "nil");
    EXPECT_EQ(Run("local r = CrossPlatformInterface.platform:GetSafeArea() "
                  "return r.x .. ',' .. r.y .. ',' .. r.width .. ',' .. r.height"),
              "0,0," + std::to_string(engine.screen().width) + "," + std::to_string(engine.screen().height));
    EXPECT_EQ(Run("return CrossPlatformInterface.platform:OnAchivePurchaseMakesUpList()"),
              CrossPlatform::kPurchaseMakesUpList);
}

TEST_F(PlatformLuaTest, TheCustImageReachesLuaAsATexture) {
    // Resources registers Texture2D in the shell's VM; this one holds the platform's classes.
    lua.Class<engine::Texture2D, engine::Object>("Texture2D")
        .Property("width", &engine::Texture2D::width)
        .Property("height", &engine::Texture2D::height);
    // The desktop's avatar bytes are not an image, so the texture keeps its 8 by 8 size.
    EXPECT_EQ(
        Run("local t = CrossPlatformInterface.platform:GetCustImage(3) return t.width .. 'x' .. t.height"),
        "8x8");
}

TEST_F(PlatformLuaTest, AccountRecordsAreReadableAndWritable) {
    // The desktop bridge returns no account, so the recorder supplies one to read from and write
    // to.
    CrossPlatformInterface::Instance().SetCrossPlatForm(std::make_shared<RecordingPlatform>());
    EXPECT_EQ(Run(R"(
        local bean = CrossPlatformInterface.platform:GetAccountBeanByIndex(12)
        local before = bean.mUserID .. "/" .. bean.mUserName .. "/" .. bean.mNickName .. "/" .. bean.mAvatar
        bean.mNickName = "Al"
        return before .. " " .. bean.mNickName
    )"),
              "12/alice/Alice/3 Al");
}

TEST_F(PlatformLuaTest, TheIosStaticFieldIsSharedWithTheShell) {
    // Both directions are checked: a write from Lua is seen in C++, and a write from C++ is seen
    // by the next read in Lua.
    lua.DoString("IosCrossPlatform.auto = 'token'");
    EXPECT_EQ(IosCrossPlatform::Auto(), "token");
    IosCrossPlatform::Auto() = "shell";
    EXPECT_EQ(Run("return IosCrossPlatform.auto"), "shell");
}

TEST_F(PlatformLuaTest, EveryOperationOfTheBridgeIsCallableWithItsDesktopArguments) {
    // Each call runs the desktop implementation; a misspelt name or an unconvertible
    // argument fails the script.
    GameDebug::SetIsDebug(false);
    // No bridge is set in this test, so the calls reach the desktop one. It is all one script, so
    // the first call that fails ends it and the remaining ones are not tried. An operation added
    // to the bridge needs a call here to be covered. The debug flag switched off above is not
    // restored, so tests that depend on it set it themselves.
    EXPECT_NO_THROW(lua.DoString(R"(
        local p = CrossPlatformInterface.platform
        p:OnSetReciverName("NativeObject") p:OnSetSpliteTag("@PKPK@") p:OnInitUnitedPlatform()
        p:OnAchivePlatformUDID() p:OnSetNativePlatformInfo(1, 2) p:OnAchivePlatformUMengKey()
        p:OnAchivePlatformSource() p:OnAchivePlatformDeviceType() p:OnAchivePlatformVersion()
        p:OnAchivePlatformFileDir() p:OnInitCmmmPay() p:OnInitEGamePay() p:OnApplicationExit()
        p:OnAllowGuest(false) p:OnLoginAccount("a", "b") p:OnLoginAcountByUserID(3) p:OnLoginGuest()
        p:OnThirdSdkLogin() p:OnLoginAuto(true) p:OnLoginQQ() p:OnLoginWX() p:OnFindPasswordPhoneAuth("1")
        p:OnLoginPhone("1", 2, "3") p:OnDeleteAccount("a") p:GetAccountCount() p:GetAccountBeanByIndex(0)
        p:OnRegisteAccount("a", "b") p:OnModifyPassword("n") p:OnBindPhoneAuth("1") p:OnBingPhone("c")
        p:OnBingEmail("e") p:OnFindPasswordSmsAuth("1") p:OnFindPasswordSms("1", 2, "n")
        p:OnFindPasswwordEmail("e") p:OnChangePassward("u", "o", "n") p:OnResetPasswardEmail("e")
        p:OnPurchaseMakesUpByIndex(1) p:OnPurchaseMakesUp() p:OnAchivePurchaseMakesUpList()
        p:GetImageByteData(1) p:OnDecodeGB18030("x") p:OnEncodeGB18030("x") p:OnSavePhotoToNaviteDevice("/p")
        p:OnUpZipFile("a", "b") p:OnCheckNetConnect() p:OnSpeakChatStart() p:OnSpeakChatStop()
        p:OnPlayChatSpeak("u") p:SetPlaySpeakVolume(1) p:OnChooseAvatarFromPhotoAlbum()
        p:OnChooseAvatarFromTakePhoto() p:OnImagePathWithUidAndMd5(1, "m") p:OnShowPortraitWebview("u")
        p:OnAchiveCurrentDeviceModel() p:OnPurchaseSurpport(1) p:OnPurchasePackage(1, 2, "m")
        p:OnInitShared("a", "b") p:OnShared(1, {"a", "b", "c"}) p:GetIPAddressType("h", "1")
        p:ChangedIconAddrs("a", "b") p:GetSafeArea() p:GetCustImage(1)
    )"));
}

}  // namespace
}  // namespace hall
