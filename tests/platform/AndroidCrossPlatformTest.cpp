#include "platform/AndroidCrossPlatform.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/GameDebug.h"
#include "engine/Log.h"
#include "platform/RecordingJavaBridge.h"

namespace hall {
namespace {

using test::RecordingJavaBridge;
using Args = std::vector<JavaValue>;
using S = std::string;

class AndroidCrossPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PlatformLog::SetEchoToStderr(false);
        GameDebug::SetIsDebug(true);
    }
    void TearDown() override { engine::PlatformLog::SetEchoToStderr(true); }

    std::shared_ptr<RecordingJavaBridge> bridge = std::make_shared<RecordingJavaBridge>();
    AndroidCrossPlatform platform{bridge};
    engine::LogCapture log;
};

struct CallCase {
    const char* name;
    std::function<void(CrossPlatform&)> call;
    std::string method;
    Args args;
    JavaType result;
};

class AndroidCallTest : public AndroidCrossPlatformTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(AndroidCallTest, CallsThePlatformMethodWithItsArguments) {
    const CallCase& c = GetParam();
    c.call(platform);
    ASSERT_EQ(bridge->calls.size(), 1u);
    const auto& call = bridge->calls[0];
    EXPECT_EQ(call.method, c.method);
    EXPECT_EQ(call.args, c.args);
    EXPECT_EQ(call.result, c.result);
    EXPECT_FALSE(call.isStatic);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Operations, AndroidCallTest, ::testing::Values(
    CallCase{"OnSetReciverName", [](CrossPlatform& p) { p.OnSetReciverName("Receiver"); }, "SetReciver", {S("Receiver")}, JavaType::Void},
    CallCase{"OnSetSpliteTag", [](CrossPlatform& p) { p.OnSetSpliteTag("@PKPK@"); }, "SetSpliteTag", {S("@PKPK@")}, JavaType::Void},
    CallCase{"OnInitUnitedPlatform", [](CrossPlatform& p) { p.OnInitUnitedPlatform(); }, "initUnitedPlatform", {}, JavaType::Void},
    CallCase{"OnAchivePlatformUDID", [](CrossPlatform& p) { p.OnAchivePlatformUDID(); }, "GetUUID", {}, JavaType::String},
    CallCase{"OnSetNativePlatformInfo", [](CrossPlatform& p) { p.OnSetNativePlatformInfo(12, 34); }, "SetNativePlatformInfo", {int32_t{12}, int32_t{34}}, JavaType::Void},
    CallCase{"OnAchivePlatformUMengKey", [](CrossPlatform& p) { p.OnAchivePlatformUMengKey(); }, "AchivePlatformUMengKey", {}, JavaType::String},
    CallCase{"OnAchivePlatformSource", [](CrossPlatform& p) { p.OnAchivePlatformSource(); }, "AchivePlatformSource", {}, JavaType::String},
    CallCase{"OnAchivePlatformDeviceType", [](CrossPlatform& p) { p.OnAchivePlatformDeviceType(); }, "AchivePlatformDeviceType", {}, JavaType::String},
    CallCase{"OnAchivePlatformVersion", [](CrossPlatform& p) { p.OnAchivePlatformVersion(); }, "AchivePlatformVersion", {}, JavaType::String},
    CallCase{"OnAchivePlatformFileDir", [](CrossPlatform& p) { p.OnAchivePlatformFileDir(); }, "AchivePlatformFileDir", {}, JavaType::String},
    CallCase{"OnInitCmmmPay", [](CrossPlatform& p) { p.OnInitCmmmPay(); }, "InitCmmmPay", {}, JavaType::Void},
    CallCase{"OnInitEGamePay", [](CrossPlatform& p) { p.OnInitEGamePay(); }, "InitEGamePay", {}, JavaType::Void},
    CallCase{"OnApplicationExit", [](CrossPlatform& p) { p.OnApplicationExit(); }, "ApplicationExit", {}, JavaType::Void},
    CallCase{"OnAllowGuest", [](CrossPlatform& p) { p.OnAllowGuest(true); }, "OnAllowGuestLogin", {true}, JavaType::Void},
    CallCase{"OnLoginAccount", [](CrossPlatform& p) { p.OnLoginAccount("ann", "pw1"); }, "OnLoginAccount", {S("ann"), S("pw1")}, JavaType::Void},
    CallCase{"OnLoginAcountByUserID", [](CrossPlatform& p) { p.OnLoginAcountByUserID(77); }, "OnLoginAccountByUserID", {int32_t{77}}, JavaType::Void},
    CallCase{"OnLoginGuest", [](CrossPlatform& p) { p.OnLoginGuest(); }, "LoginGuest", {}, JavaType::Void},
    CallCase{"OnThirdSdkLogin", [](CrossPlatform& p) { p.OnThirdSdkLogin(); }, "ThirdSdkLogin", {}, JavaType::Void},
    CallCase{"OnLoginAuto", [](CrossPlatform& p) { p.OnLoginAuto(false); }, "OnLoginAuto", {false}, JavaType::Void},
    CallCase{"OnLoginWX", [](CrossPlatform& p) { p.OnLoginWX(); }, "OnLoginByWX", {}, JavaType::Void},
    CallCase{"OnLoginPhone", [](CrossPlatform& p) { p.OnLoginPhone("555", 4321, "pw"); }, "OnLoginByPhone", {S("555"), S("4321"), S("pw")}, JavaType::Void},
    CallCase{"GetAccountCount", [](CrossPlatform& p) { p.GetAccountCount(); }, "GetAccountCount", {}, JavaType::Int},
    CallCase{"GetAccountBeanByIndex", [](CrossPlatform& p) { p.GetAccountBeanByIndex(2); }, "GetAccountBeanByIndex", {int32_t{2}}, JavaType::String},
    CallCase{"OnRegisteAccount", [](CrossPlatform& p) { p.OnRegisteAccount("ann", "pw"); }, "OnRegisteAccount", {S("ann"), S("pw")}, JavaType::Void},
    CallCase{"OnModifyPassword", [](CrossPlatform& p) { p.OnModifyPassword("new"); }, "OnModifyPassword", {S("new")}, JavaType::Void},
    CallCase{"OnBindPhoneAuth", [](CrossPlatform& p) { p.OnBindPhoneAuth("555"); }, "OnBindPhoneStepGiveAuth", {S("555")}, JavaType::Void},
    CallCase{"OnBingPhone", [](CrossPlatform& p) { p.OnBingPhone("9876"); }, "OnBindPhone", {S("9876")}, JavaType::Void},
    CallCase{"OnBingEmail", [](CrossPlatform& p) { p.OnBingEmail("a@b.c"); }, "OnBindEmail", {S("a@b.c")}, JavaType::Void},
    CallCase{"OnFindPasswordSmsAuth", [](CrossPlatform& p) { p.OnFindPasswordSmsAuth("555"); }, "FindPasswordSmsStepAuth", {S("555")}, JavaType::Void},
    CallCase{"OnFindPasswordSms", [](CrossPlatform& p) { p.OnFindPasswordSms("555", -12, "new"); }, "FindPasswordSms", {S("555"), S("-12"), S("new")}, JavaType::Void},
    CallCase{"OnFindPasswwordEmail", [](CrossPlatform& p) { p.OnFindPasswwordEmail("a@b.c"); }, "OnFindPasswordEmail", {S("a@b.c")}, JavaType::Void},
    CallCase{"OnChangePassward", [](CrossPlatform& p) { p.OnChangePassward("ann", "old", "new"); }, "OnChangePassward", {S("ann"), S("old"), S("new")}, JavaType::Void},
    CallCase{"OnResetPasswardEmail", [](CrossPlatform& p) { p.OnResetPasswardEmail("a@b.c"); }, "OnResetPasswordEmail", {S("a@b.c")}, JavaType::Void},
    CallCase{"OnPurchaseMakesUpByIndex", [](CrossPlatform& p) { p.OnPurchaseMakesUpByIndex(3); }, "OnPurchaseMakesUpByIndex", {int32_t{3}}, JavaType::Void},
    CallCase{"OnPurchaseMakesUp", [](CrossPlatform& p) { p.OnPurchaseMakesUp(); }, "OnPurchaseMakesUp", {}, JavaType::Void},
    CallCase{"OnAchivePurchaseMakesUpList", [](CrossPlatform& p) { p.OnAchivePurchaseMakesUpList(); }, "OnAchivePurchaseMakesUpList", {}, JavaType::String},
    CallCase{"OnSavePhotoToNaviteDevice", [](CrossPlatform& p) { p.OnSavePhotoToNaviteDevice("/p.png"); }, "SavePhotoToAndroidDevice", {S("/p.png")}, JavaType::Void},
    CallCase{"OnCheckNetConnect", [](CrossPlatform& p) { p.OnCheckNetConnect(); }, "CheckNetConnect", {}, JavaType::Boolean},
    CallCase{"OnSpeakChatStart", [](CrossPlatform& p) { p.OnSpeakChatStart(); }, "SpeakChatStart", {}, JavaType::Boolean},
    CallCase{"OnSpeakChatStop", [](CrossPlatform& p) { p.OnSpeakChatStop(); }, "SpeakChatStop", {}, JavaType::Void},
    CallCase{"OnPlayChatSpeak", [](CrossPlatform& p) { p.OnPlayChatSpeak("http://v"); }, "PlayChatSpeak", {S("http://v")}, JavaType::Void},
    CallCase{"SetPlaySpeakVolume", [](CrossPlatform& p) { p.SetPlaySpeakVolume(0.5f); }, "SetPlaySpeakVolume", {0.5f}, JavaType::Void},
    CallCase{"OnChooseAvatarFromPhotoAlbum", [](CrossPlatform& p) { p.OnChooseAvatarFromPhotoAlbum(); }, "ChooseAvatarFromPhotoAlbum", {}, JavaType::Void},
    CallCase{"OnChooseAvatarFromTakePhoto", [](CrossPlatform& p) { p.OnChooseAvatarFromTakePhoto(); }, "ChooseAvatarFromTakePhoto", {}, JavaType::Void},
    CallCase{"OnImagePathWithUidAndMd5", [](CrossPlatform& p) { p.OnImagePathWithUidAndMd5(5, "abc"); }, "ImagePathWithUidAndMd5", {int32_t{5}, S("abc")}, JavaType::String},
    CallCase{"OnShowPortraitWebview", [](CrossPlatform& p) { p.OnShowPortraitWebview("http://w"); }, "OnShowPortraitWebview", {S("http://w")}, JavaType::Void},
    CallCase{"OnPurchasePackage", [](CrossPlatform& p) { p.OnPurchasePackage(1, 2, "m"); }, "OnPurchasePackage", {int32_t{1}, int32_t{2}, S("m")}, JavaType::Void},
    CallCase{"OnInitShared", [](CrossPlatform& p) { p.OnInitShared("id", "key"); }, "InitShared", {S("id"), S("key")}, JavaType::Void},
    CallCase{"OnShared", [](CrossPlatform& p) { p.OnShared(4, {"a", "b", "c", "d"}); }, "OnShared", {int32_t{4}, S("a"), S("b"), S("c")}, JavaType::Void}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct ErrorCase {
    const char* name;
    std::function<std::string(CrossPlatform&)> call;
    std::string onError;
};

class AndroidErrorTest : public AndroidCrossPlatformTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(AndroidErrorTest, AFailingCallIsLoggedAndGivesTheFixedAnswer) {
    bridge->failAll = true;
    EXPECT_EQ(GetParam().call(platform), GetParam().onError);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().type, engine::LogType::Error);
    EXPECT_TRUE(log.Contains("failed")) << "the Java error text is logged";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Operations, AndroidErrorTest, ::testing::Values(
    ErrorCase{"UDID", [](CrossPlatform& p) { return p.OnAchivePlatformUDID(); }, CrossPlatform::kDeviceId},
    ErrorCase{"UMengKey", [](CrossPlatform& p) { return p.OnAchivePlatformUMengKey(); }, CrossPlatform::kAnalyticsKey},
    ErrorCase{"Source", [](CrossPlatform& p) { return p.OnAchivePlatformSource(); }, "y_cyl"},
    ErrorCase{"DeviceType", [](CrossPlatform& p) { return p.OnAchivePlatformDeviceType(); }, "ios"},
    ErrorCase{"Version", [](CrossPlatform& p) { return p.OnAchivePlatformVersion(); }, ""},
    ErrorCase{"FileDir", [](CrossPlatform& p) { return p.OnAchivePlatformFileDir(); }, CrossPlatform::DesktopFileDir()},
    ErrorCase{"AccountCount", [](CrossPlatform& p) { return std::to_string(p.GetAccountCount()); }, "0"},
    ErrorCase{"AccountBean", [](CrossPlatform& p) { return std::string(p.GetAccountBeanByIndex(0) ? "bean" : "none"); }, "none"},
    ErrorCase{"PurchaseList", [](CrossPlatform& p) { return p.OnAchivePurchaseMakesUpList(); }, ""},
    ErrorCase{"CheckNetConnect", [](CrossPlatform& p) { return std::to_string(p.OnCheckNetConnect()); }, "0"},
    ErrorCase{"SpeakChatStart", [](CrossPlatform& p) { return std::to_string(p.OnSpeakChatStart()); }, "0"},
    ErrorCase{"ImagePath", [](CrossPlatform& p) { return p.OnImagePathWithUidAndMd5(1, "m"); }, ""},
    ErrorCase{"VoidOperation", [](CrossPlatform& p) { p.OnLoginGuest(); return std::string("done"); }, "done"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(AndroidCrossPlatformTest, ResultsComeFromJava) {
    bridge->answers["GetUUID"] = std::string("device-1");
    bridge->answers["GetAccountCount"] = int32_t{3};
    bridge->answers["CheckNetConnect"] = false;
    EXPECT_EQ(platform.OnAchivePlatformUDID(), "device-1");
    EXPECT_EQ(platform.GetAccountCount(), 3);
    EXPECT_FALSE(platform.OnCheckNetConnect());
}

TEST_F(AndroidCrossPlatformTest, AnAnswerOfTheWrongTypeCountsAsAnError) {
    bridge->answers["GetUUID"] = int32_t{5};
    EXPECT_EQ(platform.OnAchivePlatformUDID(), CrossPlatform::kDeviceId);
    EXPECT_TRUE(log.Contains("unexpected result type"));
}

TEST_F(AndroidCrossPlatformTest, ThePlatformSourceErrorHasItsOwnLine) {
    bridge->failing.insert("AchivePlatformSource");
    EXPECT_EQ(platform.OnAchivePlatformSource(), "y_cyl");
    EXPECT_TRUE(log.Contains("OnAchivePlatformSource.....Error.....java.lang.RuntimeException"));
}

TEST_F(AndroidCrossPlatformTest, ThePlatformObjectIsFetchedOnceAndItsTextLogged) {
    platform.OnLoginGuest();
    platform.OnLoginWX();
    EXPECT_EQ(bridge->lookups, std::vector<std::string>{"cn.tidewater.platform.Platform.getInstance"});
    EXPECT_TRUE(log.Contains("platform@1"));
}

TEST_F(AndroidCrossPlatformTest, AFailedPlatformLookupIsRetriedOnTheNextUse) {
    bridge->failLookups = 1;
    EXPECT_EQ(platform.OnAchivePlatformVersion(), "");
    EXPECT_TRUE(bridge->calls.empty()) << "no platform object, no call";
    EXPECT_TRUE(log.Contains("cannot get cn.tidewater.platform.Platform"));
    bridge->answers["AchivePlatformVersion"] = std::string("2.1.0");
    EXPECT_EQ(platform.OnAchivePlatformVersion(), "2.1.0");
    EXPECT_EQ(bridge->lookups.size(), 2u);
}

TEST_F(AndroidCrossPlatformTest, AccountBeansAreParsedFromTheJavaText) {
    bridge->answers["GetAccountBeanByIndex"] = std::string("12@SPLITE@alice@SPLITE@Alice@SPLITE@3");
    auto bean = platform.GetAccountBeanByIndex(0);
    ASSERT_TRUE(bean);
    EXPECT_EQ(bean->mUserID, 12);
    EXPECT_EQ(bean->mAvatar, "3");

    bridge->answers["GetAccountBeanByIndex"] = std::string("");
    bean = platform.GetAccountBeanByIndex(0);
    ASSERT_TRUE(bean);
    EXPECT_EQ(bean->mUserID, 0);
    EXPECT_TRUE(log.Contains("Message Is Error !"));

    bridge->answers["GetAccountBeanByIndex"] = std::string("x@SPLITE@a@SPLITE@b@SPLITE@c");
    EXPECT_FALSE(platform.GetAccountBeanByIndex(0)) << "an unusable user id is an error of the call";
}

TEST_F(AndroidCrossPlatformTest, SharingNeedsThreeArguments) {
    platform.OnShared(1, {"a", "b"});
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_TRUE(log.Contains("OnShared needs three arguments"));
    EXPECT_TRUE(log.Contains("------OnShared----"));
}

TEST_F(AndroidCrossPlatformTest, TextConversionsUseTheStaticIconvMethodsAndLetErrorsThrough) {
    bridge->answers["iconvStringUsePlatform"] = std::string("text");
    bridge->answers["iconvStrint2GBKByteArrayUsePlatform"] = std::vector<uint8_t>{0xC4, 0xE3};
    EXPECT_EQ(platform.OnDecodeGB18030({0xC4, 0xE3}), "text");
    EXPECT_EQ(platform.OnEncodeGB18030("x"), (std::vector<uint8_t>{0xC4, 0xE3}));
    ASSERT_EQ(bridge->calls.size(), 2u);
    EXPECT_TRUE(bridge->calls[0].isStatic);
    EXPECT_EQ(bridge->calls[0].args, Args{std::vector<uint8_t>({0xC4, 0xE3})});
    EXPECT_EQ(bridge->calls[1].args, Args{S("x")});
    EXPECT_EQ(bridge->lookups, std::vector<std::string>{"new cn.larkspur.nanive.StringNativeIconv"});

    bridge->failAll = true;
    EXPECT_THROW(platform.OnDecodeGB18030({1}), JavaError);
    EXPECT_THROW(platform.OnEncodeGB18030("x"), JavaError);
}

TEST_F(AndroidCrossPlatformTest, LogsBeforeTheCallsThatSaySo) {
    platform.OnLoginAcountByUserID(77);
    platform.OnChooseAvatarFromPhotoAlbum();
    platform.OnPurchasePackage(1, 2, "m");
    EXPECT_TRUE(log.Contains("OnLoginAcountByUserID==>77"));
    EXPECT_TRUE(log.Contains("------ChooseAvatarFromPhotoAlbum----"));
    EXPECT_TRUE(log.Contains("------OnPurchasePackage----"));
}

TEST_F(AndroidCrossPlatformTest, SecretsNeverReachTheLogEvenWhenCallsFail) {
    for (bool fail : {false, true}) {
        bridge->failAll = fail;
        platform.OnLoginAccount("ann", "S3cret-pw");
        platform.OnRegisteAccount("ann", "S3cret-pw");
        platform.OnModifyPassword("S3cret-pw");
        platform.OnChangePassward("ann", "S3cret-pw", "S3cret-pw");
        platform.OnFindPasswordSms("555", 918273, "S3cret-pw");
        platform.OnLoginPhone("555", 918273, "S3cret-pw");
    }
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("S3cret-pw"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("918273"), std::string::npos) << line.text;
    }
}

TEST_F(AndroidCrossPlatformTest, OperationsWithoutAJavaMethodKeepTheDesktopAnswer) {
    EXPECT_EQ(platform.GetIPAddressType("10.0.0.1", "8300"), "10.0.0.1&&ipv4");
    EXPECT_TRUE(platform.OnPurchaseSurpport(1));
    EXPECT_EQ(platform.OnAchiveCurrentDeviceModel(), "");
    platform.OnLoginQQ();
    platform.OnDeleteAccount("ann");
    EXPECT_TRUE(bridge->calls.empty());
}

}  // namespace
}  // namespace hall
