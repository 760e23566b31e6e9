#include "platform/CrossPlatform.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/GameDebug.h"
#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "platform/Utf8Text.h"

namespace hall {

namespace {

constexpr std::string_view kTag = "Normal";

// A placeholder avatar: 64 decimal digits, deliberately no image.
constexpr std::string_view kPlaceholderImage =
    "0123456789012345678901234567890123456789012345678901234567890123";

}  // namespace

void CrossPlatform::OnSetReciverName(const std::string&) {}
void CrossPlatform::OnSetSpliteTag(const std::string&) {}
void CrossPlatform::OnInitUnitedPlatform() {}
std::string CrossPlatform::OnAchivePlatformUDID() {
    return kDeviceId;
}
void CrossPlatform::OnSetNativePlatformInfo(int32_t, int32_t) {}
std::string CrossPlatform::OnAchivePlatformUMengKey() {
    return kAnalyticsKey;
}
std::string CrossPlatform::OnAchivePlatformSource() {
    return kPlatformSource;
}
std::string CrossPlatform::OnAchivePlatformDeviceType() {
    return "ios";
}
std::string CrossPlatform::OnAchivePlatformVersion() {
    return "1.0.0";
}
std::string CrossPlatform::OnAchivePlatformFileDir() {
    return DesktopFileDir();
}
void CrossPlatform::OnInitCmmmPay() {}
void CrossPlatform::OnInitEGamePay() {}
void CrossPlatform::OnApplicationExit() {
    GameDebug::Log("OnApplicationExit", kTag);
}
void CrossPlatform::OnAllowGuest(bool) {}
void CrossPlatform::OnLoginAccount(const std::string&, const std::string&) {}
void CrossPlatform::OnLoginAcountByUserID(int32_t) {}
void CrossPlatform::OnLoginGuest() {}
void CrossPlatform::OnThirdSdkLogin() {
    GameDebug::LogError("CrossPlatform  OnThirdSdkLogin", kTag);
}
void CrossPlatform::OnLoginAuto(bool) {}
void CrossPlatform::OnLoginQQ() {}
void CrossPlatform::OnLoginWX() {}
void CrossPlatform::OnFindPasswordPhoneAuth(const std::string&) {}

void CrossPlatform::OnLoginPhone(const std::string& phone, int32_t, const std::string&) {
    // The auth code is a one-time secret like the password: masked, never written out.
    GameDebug::LogError("OnLoginPhone............" + phone + "...******", kTag);
}

void CrossPlatform::OnDeleteAccount(const std::string&) {}
int32_t CrossPlatform::GetAccountCount() {
    return 0;
}

std::shared_ptr<AccountBean> CrossPlatform::GetAccountBeanByIndex(int32_t) {
    GameDebug::LogError("Return Null AccountBean", kTag);
    return nullptr;
}

void CrossPlatform::OnRegisteAccount(const std::string&, const std::string&) {}
void CrossPlatform::OnModifyPassword(const std::string&) {}
void CrossPlatform::OnBindPhoneAuth(const std::string&) {}
void CrossPlatform::OnBingPhone(const std::string&) {}
void CrossPlatform::OnBingEmail(const std::string&) {}
void CrossPlatform::OnFindPasswordSmsAuth(const std::string&) {}
void CrossPlatform::OnFindPasswordSms(const std::string&, int32_t, const std::string&) {}
void CrossPlatform::OnFindPasswwordEmail(const std::string&) {}

void CrossPlatform::OnChangePassward(const std::string& username, const std::string&, const std::string&) {
    GameDebug::Log("OnChangePassward  username:" + username, kTag);
}

void CrossPlatform::OnResetPasswardEmail(const std::string&) {}
void CrossPlatform::OnPurchaseMakesUpByIndex(int32_t) {}
void CrossPlatform::OnPurchaseMakesUp() {}
std::string CrossPlatform::OnAchivePurchaseMakesUpList() {
    return kPurchaseMakesUpList;
}

std::vector<uint8_t> CrossPlatform::GetImageByteData(int32_t) {
    std::vector<uint8_t> bytes(kPlaceholderImage.begin(), kPlaceholderImage.end());
    GameDebug::LogError("Byte Lenth" + std::to_string(bytes.size()), kTag);
    return bytes;
}

engine::Texture2D* CrossPlatform::GetCustImage(int32_t userID) {
    auto store = engine::AssetStore::Current();
    if (!store) {
        GameDebug::LogError("GetCustImage: no engine is running", kTag);
        return nullptr;
    }
    auto texture = std::make_unique<engine::Texture2D>(128, 128);
    texture->Resize(8, 8);
    texture->LoadImage(GetImageByteData(userID));
    GameDebug::LogError("Texture Size : " + std::to_string(texture->width() * texture->height()), kTag);
    return static_cast<engine::Texture2D*>(store->Adopt(std::move(texture)));
}

std::string CrossPlatform::OnDecodeGB18030(const std::vector<uint8_t>& code) {
    auto end = std::find(code.begin(), code.end(), uint8_t{0});
    return DecodeUtf8(std::span<const uint8_t>(code.data(), static_cast<size_t>(end - code.begin())));
}

std::vector<uint8_t> CrossPlatform::OnEncodeGB18030(const std::string& content) {
    return std::vector<uint8_t>(content.begin(), content.end());
}

void CrossPlatform::OnSavePhotoToNaviteDevice(const std::string& photoFilePath) {
    GameDebug::Log("OnSavePhotoToNaviteDevice  photoFilePath:" + photoFilePath, kTag);
}

void CrossPlatform::OnUpZipFile(const std::string& inZipFile, const std::string& folderPath) {
    GameDebug::Log("OnUpZipFile  inZipFile:" + inZipFile + "   folderPath:" + folderPath, kTag);
}

bool CrossPlatform::OnCheckNetConnect() {
    return true;
}

bool CrossPlatform::OnSpeakChatStart() {
    GameDebug::Log("OnSpeakChatStart", kTag);
    return true;
}

void CrossPlatform::OnSpeakChatStop() {
    GameDebug::Log("OnSpeakChatStop", kTag);
}
void CrossPlatform::OnPlayChatSpeak(const std::string&) {
    GameDebug::Log("OnPlayChatSpeak", kTag);
}
void CrossPlatform::SetPlaySpeakVolume(float) {
    GameDebug::Log("SetPlaySpeakVolume", kTag);
}
void CrossPlatform::OnChooseAvatarFromPhotoAlbum() {
    GameDebug::Log("OnSavePhotoToPhone", kTag);
}
void CrossPlatform::OnChooseAvatarFromTakePhoto() {
    GameDebug::Log("OnSavePhotoToPhone", kTag);
}
std::string CrossPlatform::OnImagePathWithUidAndMd5(int32_t, const std::string&) {
    return "";
}
void CrossPlatform::OnShowPortraitWebview(const std::string&) {}
std::string CrossPlatform::OnAchiveCurrentDeviceModel() {
    return "";
}
bool CrossPlatform::OnPurchaseSurpport(int32_t) {
    return true;
}
void CrossPlatform::OnPurchasePackage(int32_t, int32_t, const std::string&) {}
void CrossPlatform::OnInitShared(const std::string&, const std::string&) {}
void CrossPlatform::OnShared(int32_t, const std::vector<std::string>&) {}

std::string CrossPlatform::GetIPAddressType(const std::string& mHost, const std::string&) {
    return mHost + "&&ipv4";
}

void CrossPlatform::ChangedIconAddrs(const std::string&, const std::string&) {}

engine::Rect CrossPlatform::GetSafeArea() {
    engine::Screen screen;
    if (engine::Engine* current = engine::Engine::TryCurrent()) screen = current->screen();
    return engine::Rect{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

std::string CrossPlatform::DesktopFileDir() {
    std::error_code error;
    std::filesystem::path dir = std::filesystem::temp_directory_path(error);
    if (error) dir = "/tmp";
    dir /= "hallshell";
    dir /= "platform-files";
    std::filesystem::create_directories(dir, error);
    if (error)
        GameDebug::LogError("OnAchivePlatformFileDir cannot create " + dir.string() + ": " + error.message(),
                            kTag);
    return dir.string() + "/";
}

}  // namespace hall
