#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "lua/Value.h"

namespace hall {

// Receives the native layer's answers (a message name with one text argument) on a scene
// object that lives for the whole run, and turns each into a call of a function of the Lua
// module "LuaNativePlatform". Also forwards application focus, pause and quit to that module.
// Handlers run on the main thread; the native side reaches them through SendNativeMessage.
class NativePlatformMessageManager : public engine::Component {
  public:
    static constexpr const char* Split_Tag = "@PKPK@";
    static constexpr const char* kLuaModule = "LuaNativePlatform";
    static constexpr const char* kOpenUrlLogPrefix = "NativePlatformMessageManager-OpenURL:";

    const char* TypeName() const override { return "NativePlatformMessageManager"; }

    // From any thread: in the next frame, the manager on the active scene object named
    // `receiverName` handles the message (logged and dropped when there is none). This is
    // how the native layer, and on the desktop a test or a tool, delivers its messages.
    static void SendNativeMessage(std::string receiverName, std::string method, std::string argument);

    // Runs the handler named `method`; false (logged) when there is no such handler. Main
    // thread only. A Lua error of the handler reaches the caller.
    bool HandleMessage(const std::string& method, const std::string& argument);

    // The message handlers, one per native message.
    void LoginPlatformSuccess(const std::string& message);
    void LoginPlatformSuccessPlatformWait(const std::string& message);
    void LoginPlatformShowWaitUIView(const std::string& message);
    void LoginPlatformResultFailure(const std::string& message);
    void PlatformResultSuccess(const std::string& message);
    void PlatformResultFailure(const std::string& message);
    void AppleAppPurchaseSuccess(const std::string& receipt);
    void PurchaseSuccessQueryGift(const std::string& message);
    void PurchaseSuccessQueryInsureInfo(const std::string& message);
    void PurchaseSuccessQueryPayOrderItemConfig(const std::string& message);
    void OnSendSpeakChat(const std::string& url);
    void OnSendSpeakChatFail(const std::string& code);
    void OnSpeakChatStop(const std::string& message);
    void PlatformOnlineConfigOtnerPay(const std::string& message);
    void PlatformOnlineConfigPayAll(const std::string& message);
    void WebNotifyGotoPayment(const std::string& message);
    void AvatarUploadFailure(const std::string& message);
    void AvatarUploadSuccess(const std::string& md5);
    void AvatarDownloadFailure(const std::string& tokenId);
    void AvatarDownloadSuccess(const std::string& tokenId);
    void OpenURL(const std::string& url);

    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    // LuaNativePlatform.<function>(args...) through the Lua manager; nothing without one.
    static void CallLua(const std::string& function, const std::vector<lua::Value>& args = {});
    // The message's parts when it has at least `needed` of them; otherwise logged and empty.
    static std::vector<std::string> Parts(const char* handler, const std::string& message, size_t needed);
};

}  // namespace hall
