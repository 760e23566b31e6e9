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
        .Method("OnSetReciverName", &C::OnSetReciverName)
        .Method("OnSetSpliteTag", &C::OnSetSpliteTag)
        .Method("OnInitUnitedPlatform", &C::OnInitUnitedPlatform)
        .Method("OnAchivePlatformUDID", &C::OnAchivePlatformUDID)
        .Method("OnSetNativePlatformInfo", &C::OnSetNativePlatformInfo)
        .Method("OnAchivePlatformUMengKey", &C::OnAchivePlatformUMengKey)
        .Method("OnAchivePlatformSource", &C::OnAchivePlatformSource)
        .Method("OnAchivePlatformDeviceType", &C::OnAchivePlatformDeviceType)
        .Method("OnAchivePlatformVersion", &C::OnAchivePlatformVersion)
        .Method("OnAchivePlatformFileDir", &C::OnAchivePlatformFileDir)
        .Method("OnInitCmmmPay", &C::OnInitCmmmPay)
        .Method("OnInitEGamePay", &C::OnInitEGamePay)
        .Method("OnApplicationExit", &C::OnApplicationExit)
        .Method("OnAllowGuest", &C::OnAllowGuest)
        .Method("OnLoginAccount", &C::OnLoginAccount)
        .Method("OnLoginAcountByUserID", &C::OnLoginAcountByUserID)
        .Method("OnLoginGuest", &C::OnLoginGuest)
        .Method("OnThirdSdkLogin", &C::OnThirdSdkLogin)
        .Method("OnLoginAuto", &C::OnLoginAuto)
        .Method("OnLoginQQ", &C::OnLoginQQ)
        .Method("OnLoginWX", &C::OnLoginWX)
        .Method("OnFindPasswordPhoneAuth", &C::OnFindPasswordPhoneAuth)
        .Method("OnLoginPhone", &C::OnLoginPhone)
        .Method("OnDeleteAccount", &C::OnDeleteAccount)
        .Method("GetAccountCount", &C::GetAccountCount)
        .Method("GetAccountBeanByIndex", &C::GetAccountBeanByIndex)
        .Method("OnRegisteAccount", &C::OnRegisteAccount)
        .Method("OnModifyPassword", &C::OnModifyPassword)
        .Method("OnBindPhoneAuth", &C::OnBindPhoneAuth)
        .Method("OnBingPhone", &C::OnBingPhone)
        .Method("OnBingEmail", &C::OnBingEmail)
        .Method("OnFindPasswordSmsAuth", &C::OnFindPasswordSmsAuth)
        .Method("OnFindPasswordSms", &C::OnFindPasswordSms)
        .Method("OnFindPasswwordEmail", &C::OnFindPasswwordEmail)
        .Method("OnChangePassward", &C::OnChangePassward)
        .Method("OnResetPasswardEmail", &C::OnResetPasswardEmail)
        .Method("OnPurchaseMakesUpByIndex", &C::OnPurchaseMakesUpByIndex)
        .Method("OnPurchaseMakesUp", &C::OnPurchaseMakesUp)
        .Method("OnAchivePurchaseMakesUpList", &C::OnAchivePurchaseMakesUpList)
        .Method("GetImageByteData", &C::GetImageByteData)
        .Method("GetCustImage", &C::GetCustImage)
        .Method("OnDecodeGB18030", &C::OnDecodeGB18030)
        .Method("OnEncodeGB18030", &C::OnEncodeGB18030)
        .Method("OnSavePhotoToNaviteDevice", &C::OnSavePhotoToNaviteDevice)
        .Method("OnUpZipFile", &C::OnUpZipFile)
        .Method("OnCheckNetConnect", &C::OnCheckNetConnect)
        .Method("OnSpeakChatStart", &C::OnSpeakChatStart)
        .Method("OnSpeakChatStop", &C::OnSpeakChatStop)
        .Method("OnPlayChatSpeak", &C::OnPlayChatSpeak)
        .Method("SetPlaySpeakVolume", &C::SetPlaySpeakVolume)
        .Method("OnChooseAvatarFromPhotoAlbum", &C::OnChooseAvatarFromPhotoAlbum)
        .Method("OnChooseAvatarFromTakePhoto", &C::OnChooseAvatarFromTakePhoto)
        .Method("OnImagePathWithUidAndMd5", &C::OnImagePathWithUidAndMd5)
        .Method("OnShowPortraitWebview", &C::OnShowPortraitWebview)
        .Method("OnAchiveCurrentDeviceModel", &C::OnAchiveCurrentDeviceModel)
        .Method("OnPurchaseSurpport", &C::OnPurchaseSurpport)
        .Method("OnPurchasePackage", &C::OnPurchasePackage)
        .Method("OnInitShared", &C::OnInitShared)
        .Method("OnShared", &C::OnShared)
        .Method("GetIPAddressType", &C::GetIPAddressType)
        .Method("ChangedIconAddrs", &C::ChangedIconAddrs)
        .Method("GetSafeArea", &C::GetSafeArea);
    s.Class<AndroidCrossPlatform, CrossPlatform>("AndroidCrossPlatform");
    s.Class<IosCrossPlatform, CrossPlatform>("IosCrossPlatform")
        .StaticProperty(
            "auto", [] { return IosCrossPlatform::Auto(); },
            [](std::string value) { IosCrossPlatform::Auto() = std::move(value); });
}

void RegisterInterface(lua::State& s) {
    s.Class<CrossPlatformInterface>("CrossPlatformInterface")
        .StaticProperty("Instance", [] { return InterfaceHandle(); })
        .Property("CrossPlatFormInstance",
                  [](CrossPlatformInterface& i) { return i.CrossPlatFormInstance(); })
        .StaticProperty("platform", [] { return CrossPlatformInterface::platform(); });
}

void RegisterAccountBean(lua::State& s) {
    s.Class<AccountBean>("AccountBean")
        .Field("mUserID", &AccountBean::mUserID)
        .Field("mUserName", &AccountBean::mUserName)
        .Field("mNickName", &AccountBean::mNickName)
        .Field("mAvatar", &AccountBean::mAvatar);
}

}  // namespace

void RegisterPlatformLua(lua::State& s) {
    lua::StackGuard guard(s.L(), "RegisterPlatformLua");
    RegisterCrossPlatform(s);
    RegisterInterface(s);
    RegisterAccountBean(s);
}

}  // namespace hall
