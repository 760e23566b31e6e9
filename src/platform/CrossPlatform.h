#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/assets/Texture2D.h"
#include "platform/AccountBean.h"

namespace hall {

// The native bridge: one operation per function of the app's native layer. This base class is
// also the desktop implementation, where every operation gives a harmless built-in answer so
// that the shell and the scripts run without a native layer. Operations run on the main
// thread, except GetIPAddressType, which the socket client calls from its connect thread.
class CrossPlatform {
  public:
    static constexpr const char* kDeviceId = "7C3F1B9D42E6A0F8B5D7C2E4A9F6B1D3";
    static constexpr const char* kAnalyticsKey = "a1f9e2d83c7b40e6f5a2b1c8";
    static constexpr const char* kPlatformSource = "y_cyl";
    static constexpr const char* kPurchaseMakesUpList = "@9898@2015-05-14 10:53:30@9898@2015-05-14 10:01:45";

    CrossPlatform() = default;
    CrossPlatform(const CrossPlatform&) = delete;
    CrossPlatform& operator=(const CrossPlatform&) = delete;
    virtual ~CrossPlatform() = default;

    virtual void OnSetReciverName(const std::string& gameobjectName);
    virtual void OnSetSpliteTag(const std::string& spliteTag);
    virtual void OnInitUnitedPlatform();
    virtual std::string OnAchivePlatformUDID();
    virtual void OnSetNativePlatformInfo(int32_t userID, int32_t kindID);
    virtual std::string OnAchivePlatformUMengKey();
    virtual std::string OnAchivePlatformSource();
    virtual std::string OnAchivePlatformDeviceType();
    virtual std::string OnAchivePlatformVersion();
    virtual std::string OnAchivePlatformFileDir();
    virtual void OnInitCmmmPay();
    virtual void OnInitEGamePay();
    virtual void OnApplicationExit();
    virtual void OnAllowGuest(bool isAllow);
    virtual void OnLoginAccount(const std::string& account, const std::string& password);
    virtual void OnLoginAcountByUserID(int32_t UserID);
    virtual void OnLoginGuest();
    virtual void OnThirdSdkLogin();
    virtual void OnLoginAuto(bool isSurportGuest);
    virtual void OnLoginQQ();
    virtual void OnLoginWX();
    virtual void OnFindPasswordPhoneAuth(const std::string& phone);
    virtual void OnLoginPhone(const std::string& phone, int32_t authCode, const std::string& password);
    virtual void OnDeleteAccount(const std::string& account);
    virtual int32_t GetAccountCount();
    virtual std::shared_ptr<AccountBean> GetAccountBeanByIndex(int32_t index);
    virtual void OnRegisteAccount(const std::string& account, const std::string& password);
    virtual void OnModifyPassword(const std::string& newpassword);
    virtual void OnBindPhoneAuth(const std::string& phone);
    virtual void OnBingPhone(const std::string& code);
    virtual void OnBingEmail(const std::string& email);
    virtual void OnFindPasswordSmsAuth(const std::string& phone);
    virtual void OnFindPasswordSms(const std::string& phone, int32_t code, const std::string& newpassword);
    virtual void OnFindPasswwordEmail(const std::string& email);
    virtual void OnChangePassward(const std::string& username, const std::string& oldpwd,
                                  const std::string& newpwd);
    virtual void OnResetPasswardEmail(const std::string& email);
    virtual void OnPurchaseMakesUpByIndex(int32_t index);
    virtual void OnPurchaseMakesUp();
    virtual std::string OnAchivePurchaseMakesUpList();
    virtual std::vector<uint8_t> GetImageByteData(int32_t userID);
    // GetImageByteData(userID) as a texture, 8x8 when the data is no image. The engine's asset
    // store owns it until it is destroyed; nullptr without a running engine.
    engine::Texture2D* GetCustImage(int32_t userID);
    virtual std::string OnDecodeGB18030(const std::vector<uint8_t>& code);
    virtual std::vector<uint8_t> OnEncodeGB18030(const std::string& content);
    virtual void OnSavePhotoToNaviteDevice(const std::string& photoFilePath);
    virtual void OnUpZipFile(const std::string& inZipFile, const std::string& folderPath);
    virtual bool OnCheckNetConnect();
    virtual bool OnSpeakChatStart();
    virtual void OnSpeakChatStop();
    virtual void OnPlayChatSpeak(const std::string& chatURL);
    virtual void SetPlaySpeakVolume(float volume);
    virtual void OnChooseAvatarFromPhotoAlbum();
    virtual void OnChooseAvatarFromTakePhoto();
    virtual std::string OnImagePathWithUidAndMd5(int32_t userID, const std::string& md5Str);
    virtual void OnShowPortraitWebview(const std::string& url);
    virtual std::string OnAchiveCurrentDeviceModel();
    virtual bool OnPurchaseSurpport(int32_t channel);
    virtual void OnPurchasePackage(int32_t package, int32_t channel, const std::string& message);
    virtual void OnInitShared(const std::string& QQID, const std::string& QQKey);
    virtual void OnShared(int32_t channel, const std::vector<std::string>& args);
    // "address&&ipv4" or "address&&ipv6". Safe on any thread.
    virtual std::string GetIPAddressType(const std::string& mHost, const std::string& mPort);
    virtual void ChangedIconAddrs(const std::string& upAddrs, const std::string& downAddrs);
    // The whole screen of the running engine (the desktop screen's defaults without one).
    virtual engine::Rect GetSafeArea();

    // The desktop answer of OnAchivePlatformFileDir, created on first use; ends in "/".
    static std::string DesktopFileDir();
};

}  // namespace hall
