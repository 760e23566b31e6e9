// What Lua sees of the native bridge: the operations, the chosen implementation and the
// stored account records.
#include "platform/Platform.h"

#include <memory>

#include "lua/Binding.h"
#include "platform/AccountBean.h"
#include "platform/AndroidCrossPlatform.h"
#include "platform/CrossPlatform.h"
#include "platform/CrossPlatformInterface.h"
#include "platform/IosCrossPlatform.h"

namespace hall {

namespace {

// The interface object lives for the whole process; Lua gets a handle that owns nothing.
std::shared_ptr<CrossPlatformInterface> InterfaceHandle() {
    static const std::shared_ptr<CrossPlatformInterface> handle(&CrossPlatformInterface::Instance(),
                                                                [](CrossPlatformInterface*) {});
    return handle;
}

void RegisterCrossPlatform(lua::State& s) {
    using C = CrossPlatform;
    s.Class<C>("CrossPlatform")
        .Doc("The native layer's operations (the desktop's base answers; Android calls its platform object).")
        .Method("OnSetReciverName", &C::OnSetReciverName)
        .Doc("Names the scene object that receives the native answers (\"Main\" carries the receiver).")
        .Method("OnSetSpliteTag", &C::OnSetSpliteTag)
        .Doc("Sets the separator of multi-part native answers.")
        .Method("OnInitUnitedPlatform", &C::OnInitUnitedPlatform)
        .Doc("Initialises the native platform layer.")
        .Method("OnAchivePlatformUDID", &C::OnAchivePlatformUDID)
        .Doc("The device id.")
        .Method("OnSetNativePlatformInfo", &C::OnSetNativePlatformInfo)
        .Doc("OnSetNativePlatformInfo(userID, kindID): hands the user and game kind to the native layer.")
        .Method("OnAchivePlatformUMengKey", &C::OnAchivePlatformUMengKey)
        .Doc("The analytics key.")
        .Method("OnAchivePlatformSource", &C::OnAchivePlatformSource)
        .Doc("The distribution channel's name.")
        .Method("OnAchivePlatformDeviceType", &C::OnAchivePlatformDeviceType)
        .Doc("The device type (\"ios\" on the desktop).")
        .Method("OnAchivePlatformVersion", &C::OnAchivePlatformVersion)
        .Doc("The app version (\"1.0.0\" on the desktop).")
        .Method("OnAchivePlatformFileDir", &C::OnAchivePlatformFileDir)
        .Doc("The platform's file folder (created when missing).")
        .Method("OnInitCmmmPay", &C::OnInitCmmmPay)
        .Doc("Initialises one payment channel.")
        .Method("OnInitEGamePay", &C::OnInitEGamePay)
        .Doc("Initialises another payment channel.")
        .Method("OnApplicationExit", &C::OnApplicationExit)
        .Doc("Asks the native layer to end the app (the desktop logs it).")
        .Method("OnAllowGuest", &C::OnAllowGuest)
        .Doc("Allows or forbids guest login.")
        .Method("OnLoginAccount", &C::OnLoginAccount)
        .Doc("OnLoginAccount(account, password): starts an account login; answered by a native message.")
        .Method("OnLoginAcountByUserID", &C::OnLoginAcountByUserID)
        .Doc("Starts a login by user id.")
        .Method("OnLoginGuest", &C::OnLoginGuest)
        .Doc("Starts a guest login.")
        .Method("OnThirdSdkLogin", &C::OnThirdSdkLogin)
        .Doc("Starts a third-party login.")
        .Method("OnLoginAuto", &C::OnLoginAuto)
        .Doc("OnLoginAuto(isSurportGuest): starts an automatic login.")
        .Method("OnLoginQQ", &C::OnLoginQQ)
        .Doc("Starts a QQ login (nothing on the desktop).")
        .Method("OnLoginWX", &C::OnLoginWX)
        .Doc("Starts a WeChat login.")
        .Method("OnFindPasswordPhoneAuth", &C::OnFindPasswordPhoneAuth)
        .Doc("Asks for a password-reset code by phone (nothing on the desktop).")
        .Method("OnLoginPhone", &C::OnLoginPhone)
        .Doc("OnLoginPhone(phone, authCode, password): starts a phone login.")
        .Method("OnDeleteAccount", &C::OnDeleteAccount)
        .Doc("Forgets a stored account (nothing on the desktop).")
        .Method("GetAccountCount", &C::GetAccountCount)
        .Doc("Number of stored login accounts.")
        .Method("GetAccountBeanByIndex", &C::GetAccountBeanByIndex)
        .Doc("The stored account at the index, or nil.")
        .Method("OnRegisteAccount", &C::OnRegisteAccount)
        .Doc("OnRegisteAccount(account, password): registers an account.")
        .Method("OnModifyPassword", &C::OnModifyPassword)
        .Doc("Changes the password to the given one.")
        .Method("OnBindPhoneAuth", &C::OnBindPhoneAuth)
        .Doc("Asks for a code to bind a phone.")
        .Method("OnBingPhone", &C::OnBingPhone)
        .Doc("Binds the phone with the code.")
        .Method("OnBingEmail", &C::OnBingEmail)
        .Doc("Binds an e-mail address.")
        .Method("OnFindPasswordSmsAuth", &C::OnFindPasswordSmsAuth)
        .Doc("Asks for a password-reset code by SMS.")
        .Method("OnFindPasswordSms", &C::OnFindPasswordSms)
        .Doc("OnFindPasswordSms(phone, code, newpassword): resets the password by SMS code.")
        .Method("OnFindPasswwordEmail", &C::OnFindPasswwordEmail)
        .Doc("Asks for a password reset by e-mail.")
        .Method("OnChangePassward", &C::OnChangePassward)
        .Doc("OnChangePassward(username, oldpwd, newpwd): changes a password.")
        .Method("OnResetPasswardEmail", &C::OnResetPasswardEmail)
        .Doc("Resets the password by e-mail.")
        .Method("OnPurchaseMakesUpByIndex", &C::OnPurchaseMakesUpByIndex)
        .Doc("Retries the unfinished purchase at the index.")
        .Method("OnPurchaseMakesUp", &C::OnPurchaseMakesUp)
        .Doc("Retries the unfinished purchases.")
        .Method("OnAchivePurchaseMakesUpList", &C::OnAchivePurchaseMakesUpList)
        .Doc("The unfinished purchases as one text.")
        .Method("GetImageByteData", &C::GetImageByteData)
        .Doc("The avatar image bytes of a user.")
        .Method("GetCustImage", &C::GetCustImage)
        .Doc("The avatar of a user as an 8×8 texture.")
        .Method("OnDecodeGB18030", &C::OnDecodeGB18030)
        .Doc("GB18030 bytes decoded to a text.")
        .Method("OnEncodeGB18030", &C::OnEncodeGB18030)
        .Doc("A text encoded as GB18030 bytes.")
        .Method("OnSavePhotoToNaviteDevice", &C::OnSavePhotoToNaviteDevice)
        .Doc("Saves a photo file to the device's gallery.")
        .Method("OnUpZipFile", &C::OnUpZipFile)
        .Doc("OnUpZipFile(zipFile, folder): unpacks an archive (the desktop logs it).")
        .Method("OnCheckNetConnect", &C::OnCheckNetConnect)
        .Doc("Whether the network is connected.")
        .Method("OnSpeakChatStart", &C::OnSpeakChatStart)
        .Doc("Starts recording a voice message; whether it started.")
        .Method("OnSpeakChatStop", &C::OnSpeakChatStop)
        .Doc("Stops recording; the native layer answers with the message's URL.")
        .Method("OnPlayChatSpeak", &C::OnPlayChatSpeak)
        .Doc("Plays the voice message at the URL.")
        .Method("SetPlaySpeakVolume", &C::SetPlaySpeakVolume)
        .Doc("Sets the voice playback volume.")
        .Method("OnChooseAvatarFromPhotoAlbum", &C::OnChooseAvatarFromPhotoAlbum)
        .Doc("Lets the player pick an avatar from the album.")
        .Method("OnChooseAvatarFromTakePhoto", &C::OnChooseAvatarFromTakePhoto)
        .Doc("Lets the player take an avatar photo.")
        .Method("OnImagePathWithUidAndMd5", &C::OnImagePathWithUidAndMd5)
        .Doc("OnImagePathWithUidAndMd5(userID, md5): the local path of a user's avatar (\"\" when none).")
        .Method("OnShowPortraitWebview", &C::OnShowPortraitWebview)
        .Doc("Shows a web page in a portrait view.")
        .Method("OnAchiveCurrentDeviceModel", &C::OnAchiveCurrentDeviceModel)
        .Doc("The device model (\"\" on the desktop).")
        .Method("OnPurchaseSurpport", &C::OnPurchaseSurpport)
        .Doc("Whether payments work on the channel.")
        .Method("OnPurchasePackage", &C::OnPurchasePackage)
        .Doc("OnPurchasePackage(package, channel, message): starts a purchase.")
        .Method("OnInitShared", &C::OnInitShared)
        .Doc("OnInitShared(QQID, QQKey): initialises sharing.")
        .Method("OnShared", &C::OnShared)
        .Doc("OnShared(channel, args): shares through a channel (args: up to three texts).")
        .Method("GetIPAddressType", &C::GetIPAddressType)
        .Doc("GetIPAddressType(host, port): \"host&&ipv4\" or \"host&&ipv6\", the family to connect with.")
        .Method("ChangedIconAddrs", &C::ChangedIconAddrs)
        .Doc("ChangedIconAddrs(upAddrs, downAddrs): the avatar upload and download addresses.")
        .Method("GetSafeArea", &C::GetSafeArea)
        .Doc("The screen's safe area (the whole screen on the desktop).");
    s.Class<AndroidCrossPlatform, CrossPlatform>("AndroidCrossPlatform")
        .Doc("The Android implementation of the native operations.");
    s.Class<IosCrossPlatform, CrossPlatform>("IosCrossPlatform")
        .Doc("The iOS implementation of the native operations.")
        .StaticProperty(
            "auto", [] { return IosCrossPlatform::Auto(); },
            [](std::string value) { IosCrossPlatform::Auto() = std::move(value); })
        .Doc("A text for the scripts' own use; the shell never reads it.");
}

void RegisterInterface(lua::State& s) {
    s.Class<CrossPlatformInterface>("CrossPlatformInterface")
        .Doc("Chooses the native implementation for the running system.")
        .StaticProperty("Instance", [] { return InterfaceHandle(); })
        .Doc("The process-wide interface.")
        .Property("CrossPlatFormInstance",
                  [](CrossPlatformInterface& i) { return i.CrossPlatFormInstance(); })
        .Doc("The chosen CrossPlatform implementation.")
        .StaticProperty("platform", [] { return CrossPlatformInterface::platform(); })
        .Doc("The chosen CrossPlatform implementation (Instance.CrossPlatFormInstance).");
}

void RegisterAccountBean(lua::State& s) {
    s.Class<AccountBean>("AccountBean")
        .Doc("One stored login account.")
        .Field("mUserID", &AccountBean::mUserID)
        .Doc("The user id.")
        .Field("mUserName", &AccountBean::mUserName)
        .Doc("The user name.")
        .Field("mNickName", &AccountBean::mNickName)
        .Doc("The nickname.")
        .Field("mAvatar", &AccountBean::mAvatar)
        .Doc("The avatar.");
}

}  // namespace

void RegisterPlatformLua(lua::State& s) {
    lua::StackGuard guard(s.L(), "RegisterPlatformLua");
    RegisterCrossPlatform(s);
    RegisterInterface(s);
    RegisterAccountBean(s);
}

}  // namespace hall
