#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/CrossPlatform.h"
#include "platform/JavaBridge.h"

namespace hall {

// The native bridge on Android: each operation calls a method of the app's Java platform
// object. A failing call is logged and replaced by a fixed answer, so the scripts never see
// it; only the two text conversions let their errors through.
class AndroidCrossPlatform : public CrossPlatform {
  public:
    static constexpr std::string_view kPlatformClass = "cn.tidewater.platform.Platform";
    static constexpr std::string_view kIconvClass = "cn.larkspur.nanive.StringNativeIconv";

    explicit AndroidCrossPlatform(std::shared_ptr<JavaBridge> bridge);

    void OnSetReciverName(const std::string& gameobjectName) override;
    void OnSetSpliteTag(const std::string& spliteTag) override;
    void OnInitUnitedPlatform() override;
    std::string OnAchivePlatformUDID() override;
    void OnSetNativePlatformInfo(int32_t userID, int32_t kindID) override;
    std::string OnAchivePlatformUMengKey() override;
    std::string OnAchivePlatformSource() override;
    std::string OnAchivePlatformDeviceType() override;
    std::string OnAchivePlatformVersion() override;
    std::string OnAchivePlatformFileDir() override;
    void OnInitCmmmPay() override;
    void OnInitEGamePay() override;
    void OnApplicationExit() override;
    void OnAllowGuest(bool isAllow) override;
    void OnLoginAccount(const std::string& account, const std::string& password) override;
    void OnLoginAcountByUserID(int32_t UserID) override;
    void OnLoginGuest() override;
    void OnThirdSdkLogin() override;
    void OnLoginAuto(bool isSurportGuest) override;
    void OnLoginWX() override;
    void OnLoginPhone(const std::string& phone, int32_t authCode, const std::string& password) override;
    int32_t GetAccountCount() override;
    std::shared_ptr<AccountBean> GetAccountBeanByIndex(int32_t index) override;
    void OnRegisteAccount(const std::string& account, const std::string& password) override;
    void OnModifyPassword(const std::string& newpassword) override;
    void OnBindPhoneAuth(const std::string& phone) override;
    void OnBingPhone(const std::string& code) override;
    void OnBingEmail(const std::string& email) override;
    void OnFindPasswordSmsAuth(const std::string& phone) override;
    void OnFindPasswordSms(const std::string& phone, int32_t code, const std::string& newpassword) override;
    void OnFindPasswwordEmail(const std::string& email) override;
    void OnChangePassward(const std::string& username, const std::string& oldpwd,
                          const std::string& newpwd) override;
    void OnResetPasswardEmail(const std::string& email) override;
    void OnPurchaseMakesUpByIndex(int32_t index) override;
    void OnPurchaseMakesUp() override;
    std::string OnAchivePurchaseMakesUpList() override;
    std::string OnDecodeGB18030(const std::vector<uint8_t>& code) override;
    std::vector<uint8_t> OnEncodeGB18030(const std::string& content) override;
    void OnSavePhotoToNaviteDevice(const std::string& photoFilePath) override;
    bool OnCheckNetConnect() override;
    bool OnSpeakChatStart() override;
    void OnSpeakChatStop() override;
    void OnPlayChatSpeak(const std::string& chatURL) override;
    void SetPlaySpeakVolume(float volume) override;
    void OnChooseAvatarFromPhotoAlbum() override;
    void OnChooseAvatarFromTakePhoto() override;
    std::string OnImagePathWithUidAndMd5(int32_t userID, const std::string& md5Str) override;
    void OnShowPortraitWebview(const std::string& url) override;
    void OnPurchasePackage(int32_t package, int32_t channel, const std::string& message) override;
    void OnInitShared(const std::string& QQID, const std::string& QQKey) override;
    void OnShared(int32_t channel, const std::vector<std::string>& args) override;

  private:
    using Args = std::initializer_list<JavaValue>;

    // Created on first use; a failure is logged and leaves the reference empty so the next
    // use tries again. Main thread only, like every operation here.
    JavaObjectRef UnitedPlatform();
    JavaObjectRef StringNativeIconV();

    // Throws JavaError when the platform object is missing or the call fails.
    JavaValue CallPlatform(std::string_view method, JavaType result, Args args);
    void Invoke(std::string_view method, Args args = {});
    std::string InvokeString(std::string_view method, Args args, const std::string& onError);
    int32_t InvokeInt(std::string_view method, Args args, int32_t onError);
    bool InvokeBool(std::string_view method, Args args, bool onError);
    static void LogCallError(std::string_view method, const std::exception& error);

    std::shared_ptr<JavaBridge> m_bridge;
    JavaObjectRef mUnitedPlatform;
    JavaObjectRef mStringNativeIconV;
};

}  // namespace hall
