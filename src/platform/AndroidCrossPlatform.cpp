#include "platform/AndroidCrossPlatform.h"

#include <utility>

#include "core/GameDebug.h"

namespace hall {

namespace {

constexpr std::string_view kTag = "Normal";

template <typename T>
T Expect(JavaValue value, std::string_view method) {
    if (T* result = std::get_if<T>(&value)) return std::move(*result);
    throw JavaError("unexpected result type from " + std::string(method));
}

std::span<const JavaValue> AsSpan(std::initializer_list<JavaValue> args) {
    return std::span<const JavaValue>(args.begin(), args.size());
}

}  // namespace

AndroidCrossPlatform::AndroidCrossPlatform(std::shared_ptr<JavaBridge> bridge)
    : m_bridge(std::move(bridge)) {}

JavaObjectRef AndroidCrossPlatform::UnitedPlatform() {
    if (mUnitedPlatform) return mUnitedPlatform;
    try {
        JavaObjectRef platform = m_bridge->CallStaticObjectMethod(kPlatformClass, "getInstance");
        if (!platform) throw JavaError("getInstance returned null");
        GameDebug::Log(m_bridge->Describe(*platform), kTag);
        mUnitedPlatform = std::move(platform);
    } catch (const std::exception& error) {
        GameDebug::LogError(
            "AndroidCrossPlatform cannot get " + std::string(kPlatformClass) + ": " + error.what(), kTag);
    }
    return mUnitedPlatform;
}

JavaObjectRef AndroidCrossPlatform::StringNativeIconV() {
    if (mStringNativeIconV) return mStringNativeIconV;
    try {
        JavaObjectRef iconv = m_bridge->NewObject(kIconvClass);
        if (!iconv) throw JavaError("constructor returned null");
        mStringNativeIconV = std::move(iconv);
    } catch (const std::exception& error) {
        GameDebug::LogError(
            "AndroidCrossPlatform cannot create " + std::string(kIconvClass) + ": " + error.what(), kTag);
    }
    return mStringNativeIconV;
}

JavaValue AndroidCrossPlatform::CallPlatform(std::string_view method, JavaType result, Args args) {
    JavaObjectRef platform = UnitedPlatform();
    if (!platform) throw JavaError("the Java platform object is missing");
    return m_bridge->CallMethod(*platform, method, result, AsSpan(args));
}

void AndroidCrossPlatform::LogCallError(std::string_view method, const std::exception& error) {
    GameDebug::LogError("AndroidCrossPlatform " + std::string(method) + " error: " + error.what(), kTag);
}

void AndroidCrossPlatform::Invoke(std::string_view method, Args args) {
    try {
        CallPlatform(method, JavaType::Void, args);
    } catch (const std::exception& error) {
        LogCallError(method, error);
    }
}

std::string AndroidCrossPlatform::InvokeString(std::string_view method, Args args,
                                               const std::string& onError) {
    try {
        return Expect<std::string>(CallPlatform(method, JavaType::String, args), method);
    } catch (const std::exception& error) {
        LogCallError(method, error);
        return onError;
    }
}

int32_t AndroidCrossPlatform::InvokeInt(std::string_view method, Args args, int32_t onError) {
    try {
        return Expect<int32_t>(CallPlatform(method, JavaType::Int, args), method);
    } catch (const std::exception& error) {
        LogCallError(method, error);
        return onError;
    }
}

bool AndroidCrossPlatform::InvokeBool(std::string_view method, Args args, bool onError) {
    try {
        return Expect<bool>(CallPlatform(method, JavaType::Boolean, args), method);
    } catch (const std::exception& error) {
        LogCallError(method, error);
        return onError;
    }
}

void AndroidCrossPlatform::OnSetReciverName(const std::string& gameobjectName) {
    Invoke("SetReciver", {gameobjectName});
}
void AndroidCrossPlatform::OnSetSpliteTag(const std::string& spliteTag) {
    Invoke("SetSpliteTag", {spliteTag});
}
void AndroidCrossPlatform::OnInitUnitedPlatform() {
    Invoke("initUnitedPlatform");
}
std::string AndroidCrossPlatform::OnAchivePlatformUDID() {
    return InvokeString("GetUUID", {}, kDeviceId);
}

void AndroidCrossPlatform::OnSetNativePlatformInfo(int32_t userID, int32_t kindID) {
    Invoke("SetNativePlatformInfo", {userID, kindID});
}

std::string AndroidCrossPlatform::OnAchivePlatformUMengKey() {
    return InvokeString("AchivePlatformUMengKey", {}, kAnalyticsKey);
}

std::string AndroidCrossPlatform::OnAchivePlatformSource() {
    try {
        return Expect<std::string>(CallPlatform("AchivePlatformSource", JavaType::String, {}),
                                   "AchivePlatformSource");
    } catch (const std::exception& error) {
        GameDebug::LogError(std::string("OnAchivePlatformSource.....Error.....") + error.what(), kTag);
        return kPlatformSource;
    }
}

std::string AndroidCrossPlatform::OnAchivePlatformDeviceType() {
    return InvokeString("AchivePlatformDeviceType", {}, "ios");
}
std::string AndroidCrossPlatform::OnAchivePlatformVersion() {
    return InvokeString("AchivePlatformVersion", {}, "");
}

std::string AndroidCrossPlatform::OnAchivePlatformFileDir() {
    try {
        return Expect<std::string>(CallPlatform("AchivePlatformFileDir", JavaType::String, {}),
                                   "AchivePlatformFileDir");
    } catch (const std::exception& error) {
        LogCallError("AchivePlatformFileDir", error);
        return CrossPlatform::OnAchivePlatformFileDir();
    }
}

void AndroidCrossPlatform::OnInitCmmmPay() {
    Invoke("InitCmmmPay");
}
void AndroidCrossPlatform::OnInitEGamePay() {
    Invoke("InitEGamePay");
}
void AndroidCrossPlatform::OnApplicationExit() {
    Invoke("ApplicationExit");
}
void AndroidCrossPlatform::OnAllowGuest(bool isAllow) {
    Invoke("OnAllowGuestLogin", {isAllow});
}

void AndroidCrossPlatform::OnLoginAccount(const std::string& account, const std::string& password) {
    Invoke("OnLoginAccount", {account, password});
}

void AndroidCrossPlatform::OnLoginAcountByUserID(int32_t UserID) {
    GameDebug::Log("OnLoginAcountByUserID==>" + std::to_string(UserID), kTag);
    Invoke("OnLoginAccountByUserID", {UserID});
}

void AndroidCrossPlatform::OnLoginGuest() {
    Invoke("LoginGuest");
}
void AndroidCrossPlatform::OnThirdSdkLogin() {
    Invoke("ThirdSdkLogin");
}
void AndroidCrossPlatform::OnLoginAuto(bool isSurportGuest) {
    Invoke("OnLoginAuto", {isSurportGuest});
}
void AndroidCrossPlatform::OnLoginWX() {
    Invoke("OnLoginByWX");
}

void AndroidCrossPlatform::OnLoginPhone(const std::string& phone, int32_t authCode,
                                        const std::string& password) {
    Invoke("OnLoginByPhone", {phone, std::to_string(authCode), password});
}

int32_t AndroidCrossPlatform::GetAccountCount() {
    return InvokeInt("GetAccountCount", {}, 0);
}

std::shared_ptr<AccountBean> AndroidCrossPlatform::GetAccountBeanByIndex(int32_t index) {
    try {
        std::string message = Expect<std::string>(
            CallPlatform("GetAccountBeanByIndex", JavaType::String, {index}), "GetAccountBeanByIndex");
        return std::make_shared<AccountBean>(message);
    } catch (const std::exception& error) {
        LogCallError("GetAccountBeanByIndex", error);
        return nullptr;
    }
}

void AndroidCrossPlatform::OnRegisteAccount(const std::string& account, const std::string& password) {
    Invoke("OnRegisteAccount", {account, password});
}
void AndroidCrossPlatform::OnModifyPassword(const std::string& newpassword) {
    Invoke("OnModifyPassword", {newpassword});
}
void AndroidCrossPlatform::OnBindPhoneAuth(const std::string& phone) {
    Invoke("OnBindPhoneStepGiveAuth", {phone});
}
void AndroidCrossPlatform::OnBingPhone(const std::string& code) {
    Invoke("OnBindPhone", {code});
}
void AndroidCrossPlatform::OnBingEmail(const std::string& email) {
    Invoke("OnBindEmail", {email});
}
void AndroidCrossPlatform::OnFindPasswordSmsAuth(const std::string& phone) {
    Invoke("FindPasswordSmsStepAuth", {phone});
}

void AndroidCrossPlatform::OnFindPasswordSms(const std::string& phone, int32_t code,
                                             const std::string& newpassword) {
    Invoke("FindPasswordSms", {phone, std::to_string(code), newpassword});
}

void AndroidCrossPlatform::OnFindPasswwordEmail(const std::string& email) {
    Invoke("OnFindPasswordEmail", {email});
}

void AndroidCrossPlatform::OnChangePassward(const std::string& username, const std::string& oldpwd,
                                            const std::string& newpwd) {
    Invoke("OnChangePassward", {username, oldpwd, newpwd});
}

void AndroidCrossPlatform::OnResetPasswardEmail(const std::string& email) {
    Invoke("OnResetPasswordEmail", {email});
}
void AndroidCrossPlatform::OnPurchaseMakesUpByIndex(int32_t index) {
    Invoke("OnPurchaseMakesUpByIndex", {index});
}
void AndroidCrossPlatform::OnPurchaseMakesUp() {
    Invoke("OnPurchaseMakesUp");
}

std::string AndroidCrossPlatform::OnAchivePurchaseMakesUpList() {
    return InvokeString("OnAchivePurchaseMakesUpList", {}, "");
}

std::string AndroidCrossPlatform::OnDecodeGB18030(const std::vector<uint8_t>& code) {
    JavaObjectRef iconv = StringNativeIconV();
    if (!iconv) throw JavaError("the Java text converter is missing");
    JavaValue args[] = {code};
    return Expect<std::string>(
        m_bridge->CallStaticMethod(*iconv, "iconvStringUsePlatform", JavaType::String, args),
        "iconvStringUsePlatform");
}

std::vector<uint8_t> AndroidCrossPlatform::OnEncodeGB18030(const std::string& content) {
    JavaObjectRef iconv = StringNativeIconV();
    if (!iconv) throw JavaError("the Java text converter is missing");
    JavaValue args[] = {content};
    return Expect<std::vector<uint8_t>>(
        m_bridge->CallStaticMethod(*iconv, "iconvStrint2GBKByteArrayUsePlatform", JavaType::ByteArray, args),
        "iconvStrint2GBKByteArrayUsePlatform");
}

void AndroidCrossPlatform::OnSavePhotoToNaviteDevice(const std::string& photoFilePath) {
    Invoke("SavePhotoToAndroidDevice", {photoFilePath});
}

bool AndroidCrossPlatform::OnCheckNetConnect() {
    return InvokeBool("CheckNetConnect", {}, false);
}
bool AndroidCrossPlatform::OnSpeakChatStart() {
    return InvokeBool("SpeakChatStart", {}, false);
}
void AndroidCrossPlatform::OnSpeakChatStop() {
    Invoke("SpeakChatStop");
}
void AndroidCrossPlatform::OnPlayChatSpeak(const std::string& chatURL) {
    Invoke("PlayChatSpeak", {chatURL});
}
void AndroidCrossPlatform::SetPlaySpeakVolume(float volume) {
    Invoke("SetPlaySpeakVolume", {volume});
}

void AndroidCrossPlatform::OnChooseAvatarFromPhotoAlbum() {
    GameDebug::Log("------ChooseAvatarFromPhotoAlbum----", kTag);
    Invoke("ChooseAvatarFromPhotoAlbum");
}

void AndroidCrossPlatform::OnChooseAvatarFromTakePhoto() {
    GameDebug::Log("------ChooseAvatarFromTakePhoto----", kTag);
    Invoke("ChooseAvatarFromTakePhoto");
}

std::string AndroidCrossPlatform::OnImagePathWithUidAndMd5(int32_t userID, const std::string& md5Str) {
    GameDebug::Log("------ImagePathWithUidAndMd5----", kTag);
    return InvokeString("ImagePathWithUidAndMd5", {userID, md5Str}, "");
}

void AndroidCrossPlatform::OnShowPortraitWebview(const std::string& url) {
    GameDebug::Log("------OnShowPortraitWebview----", kTag);
    Invoke("OnShowPortraitWebview", {url});
}

void AndroidCrossPlatform::OnPurchasePackage(int32_t package, int32_t channel, const std::string& message) {
    GameDebug::Log("------OnPurchasePackage----", kTag);
    Invoke("OnPurchasePackage", {package, channel, message});
}

void AndroidCrossPlatform::OnInitShared(const std::string& QQID, const std::string& QQKey) {
    GameDebug::Log("------InitShared----", kTag);
    Invoke("InitShared", {QQID, QQKey});
}

void AndroidCrossPlatform::OnShared(int32_t channel, const std::vector<std::string>& args) {
    GameDebug::Log("------OnShared----", kTag);
    try {
        if (args.size() < 3)
            throw JavaError("OnShared needs three arguments, got " + std::to_string(args.size()));
        CallPlatform("OnShared", JavaType::Void, {channel, args[0], args[1], args[2]});
    } catch (const std::exception& error) {
        LogCallError("OnShared", error);
    }
}

}  // namespace hall
