/*
 * Takes messages addressed by object name and method name and turns most of them into calls of Lua
 * functions in kLuaModule. SendNativeMessage queues a message; on the main thread the closure
 * finds the receiver's component and calls HandleMessage, which looks the method up in Handlers().
 * A handler passes its text on whole, splits it through Parts, or ignores it, and OpenURL goes to
 * UrlOpener instead of Lua. The focus, pause and quit callbacks bypass the table and call Lua
 * directly.
 */
#include "platform/NativePlatformMessageManager.h"

#include <exception>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/GameDebug.h"
#include "core/MainThreadDispatcher.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "platform/SplitText.h"
#include "platform/UrlOpener.h"

namespace hall {

namespace {

constexpr std::string_view kTag = "Normal";

using Handler = void (NativePlatformMessageManager::*)(const std::string&);
using M = NativePlatformMessageManager;

// Built once, on first use. The keys are views of string literals, which live as long as the
// program; a key made from a temporary string would dangle. A handler without an entry cannot be
// reached by a native message, and names must match exactly, including case.
const std::unordered_map<std::string_view, Handler>& Handlers() {
    static const std::unordered_map<std::string_view, Handler> handlers = {
        {"LoginPlatformSuccess", &M::LoginPlatformSuccess},
        {"LoginPlatformSuccessPlatformWait", &M::LoginPlatformSuccessPlatformWait},
        {"LoginPlatformShowWaitUIView", &M::LoginPlatformShowWaitUIView},
        {"LoginPlatformResultFailure", &M::LoginPlatformResultFailure},
        {"PlatformResultSuccess", &M::PlatformResultSuccess},
        {"PlatformResultFailure", &M::PlatformResultFailure},
        {"AppleAppPurchaseSuccess", &M::AppleAppPurchaseSuccess},
        {"PurchaseSuccessQueryGift", &M::PurchaseSuccessQueryGift},
        {"PurchaseSuccessQueryInsureInfo", &M::PurchaseSuccessQueryInsureInfo},
        {"PurchaseSuccessQueryPayOrderItemConfig", &M::PurchaseSuccessQueryPayOrderItemConfig},
        {"OnSendSpeakChat", &M::OnSendSpeakChat},
        {"OnSendSpeakChatFail", &M::OnSendSpeakChatFail},
        {"OnSpeakChatStop", &M::OnSpeakChatStop},
        {"PlatformOnlineConfigOtnerPay", &M::PlatformOnlineConfigOtnerPay},
        {"PlatformOnlineConfigPayAll", &M::PlatformOnlineConfigPayAll},
        {"WebNotifyGotoPayment", &M::WebNotifyGotoPayment},
        {"AvatarUploadFailure", &M::AvatarUploadFailure},
        {"AvatarUploadSuccess", &M::AvatarUploadSuccess},
        {"AvatarDownloadFailure", &M::AvatarDownloadFailure},
        {"AvatarDownloadSuccess", &M::AvatarDownloadSuccess},
        {"OpenURL", &M::OpenURL},
    };
    return handlers;
}

}  // namespace

// The strings are taken by value and moved into the closure, because it runs later, when the
// sender's own strings may be gone.
void NativePlatformMessageManager::SendNativeMessage(std::string receiverName, std::string method,
                                                     std::string argument) {
    MainThreadDispatcher::QueueOnMainThread(
        [receiverName = std::move(receiverName), method = std::move(method), argument = std::move(argument)] {
            // Looked up when the message runs, not when it is sent, so a receiver that disappeared
            // in between ends in the warning and not in a stale pointer.
            engine::GameObject* receiver = engine::GameObject::Find(receiverName);
            auto* manager = receiver ? receiver->GetComponent<NativePlatformMessageManager>() : nullptr;
            if (!manager) {
                GameDebug::LogWarning("Native message " + method + " for \"" + receiverName +
                                          "\": no NativePlatformMessageManager there",
                                      kTag);
                return;
            }
            // One failing message is that message's error; the others queued with it still run.
            try {
                // The result can be ignored, as HandleMessage has already logged an unknown
                // method.
                manager->HandleMessage(method, argument);
            } catch (...) {
                engine::Engine::Current().ReportCallbackError(method.c_str(), std::current_exception());
            }
        });
}

// False means an unknown method name. True means that a handler ran, not that Lua was called: an
// empty handler or a message with too few parts also gives true. Exceptions from a handler pass
// through to the caller.
bool NativePlatformMessageManager::HandleMessage(const std::string& method, const std::string& argument) {
    auto it = Handlers().find(method);
    if (it == Handlers().end()) {
        GameDebug::LogWarning("NativePlatformMessageManager has no handler " + method, kTag);
        return false;
    }
    (this->*(it->second))(argument);
    return true;
}

void NativePlatformMessageManager::CallLua(const std::string& function, const std::vector<lua::Value>& args) {
    Util::CallMethod(kLuaModule, function, args);
}

// Returns all the parts, extra ones included, or an empty vector after a warning when there are
// fewer than needed. Callers ask for 2 or 5, so for them an empty result can only mean too few
// parts: with 5 needed, a message of four parts makes no Lua call.
std::vector<std::string> NativePlatformMessageManager::Parts(const char* handler, const std::string& message,
                                                             size_t needed) {
    std::vector<std::string> parts = SplitIgnoringCase(message, Split_Tag);
    if (parts.size() >= needed) return parts;
    GameDebug::LogWarning(std::string(handler) + ": " + std::to_string(parts.size()) + " parts, " +
                              std::to_string(needed) + " needed; no call",
                          kTag);
    return {};
}

void NativePlatformMessageManager::LoginPlatformSuccess(const std::string& message) {
    GameDebug::LogError("doPlatformLogin:" + message, kTag);
    // Five parts must exist before p[4] is read; a sixth would be ignored. Parts a, b, c, d, e
    // reach Lua as a, b, d, c, e.
    std::vector<std::string> p = Parts("LoginPlatformSuccess", message, 5);
    if (p.empty()) return;
    // The scripts take the third and fourth part swapped.
    CallLua("PlatformLoginSuccess", {p[0], p[1], p[3], p[2], p[4]});
}

// Empty but registered, so the message is accepted without the "no handler" warning.
void NativePlatformMessageManager::LoginPlatformSuccessPlatformWait(const std::string&) {}
void NativePlatformMessageManager::LoginPlatformShowWaitUIView(const std::string&) {}

void NativePlatformMessageManager::LoginPlatformResultFailure(const std::string& message) {
    GameDebug::Log("LoginPlatformResultFailure", kTag);
    std::vector<std::string> p = Parts("LoginPlatformResultFailure", message, 2);
    // PlatformResultFailure calls the same Lua function, so the scripts can tell a failed login
    // from another failure only by the two parts.
    if (!p.empty()) CallLua("NativePlatformFailure", {p[0], p[1]});
}

void NativePlatformMessageManager::PlatformResultSuccess(const std::string& message) {
    GameDebug::Log("PlatformResultSuccess", kTag);
    std::vector<std::string> p = Parts("PlatformResultSuccess", message, 2);
    // The Lua function's name ends in a single "s", unlike the handler's; changing it here alone
    // would call a different function.
    if (!p.empty()) CallLua("NativePlatformSucces", {p[0], p[1]});
}

void NativePlatformMessageManager::PlatformResultFailure(const std::string& message) {
    GameDebug::Log("PlatformResultFailure", kTag);
    std::vector<std::string> p = Parts("PlatformResultFailure", message, 2);
    if (!p.empty()) CallLua("NativePlatformFailure", {p[0], p[1]});
}

// The message text is dropped, and Lua learns only that the event occurred.
void NativePlatformMessageManager::AppleAppPurchaseSuccess(const std::string&) {
    GameDebug::LogError("NativePlatformMessageManager  AppleAppPurchaseSuccess", kTag);
    CallLua("AppleAppPurchaseSuccess");
}

void NativePlatformMessageManager::PurchaseSuccessQueryGift(const std::string&) {}

void NativePlatformMessageManager::PurchaseSuccessQueryInsureInfo(const std::string&) {
    GameDebug::LogError("NativePlatformMessageManager  PurchaseSuccessQueryInsureInfo", kTag);
    CallLua("PurchaseSuccessQueryInsureInfo");
}

void NativePlatformMessageManager::PurchaseSuccessQueryPayOrderItemConfig(const std::string&) {
    CallLua("PurchaseSuccessQueryPayOrderItemConfig");
}

// The url goes to Lua unsplit, so a Split_Tag inside it has no effect.
void NativePlatformMessageManager::OnSendSpeakChat(const std::string& url) {
    GameDebug::LogError("NativePlatformMessageManager  OnSendSpeakChat", kTag);
    CallLua("OnSendSpeakChat", {url});
}

void NativePlatformMessageManager::OnSendSpeakChatFail(const std::string& code) {
    GameDebug::LogError("NativePlatformMessageManager  OnSendSpeakChatFail" + code, kTag);
    CallLua("OnSendSpeakChatFail", {code});
}

void NativePlatformMessageManager::OnSpeakChatStop(const std::string&) {
    GameDebug::LogError("NativePlatformMessageManager  OnSpeakChatStop", kTag);
    CallLua("OnSpeakChatStop");
}

void NativePlatformMessageManager::PlatformOnlineConfigOtnerPay(const std::string&) {}
void NativePlatformMessageManager::PlatformOnlineConfigPayAll(const std::string&) {}

void NativePlatformMessageManager::WebNotifyGotoPayment(const std::string&) {
    CallLua("WebNotifyGotoPayment");
}

void NativePlatformMessageManager::AvatarUploadFailure(const std::string&) {
    CallLua("AvatarUploadFailure");
}

void NativePlatformMessageManager::AvatarUploadSuccess(const std::string& md5) {
    CallLua("AvatarUploadSuccess", {md5});
}

void NativePlatformMessageManager::AvatarDownloadFailure(const std::string& tokenId) {
    CallLua("AvatarDownloadFailure", {tokenId});
}

void NativePlatformMessageManager::AvatarDownloadSuccess(const std::string& tokenId) {
    CallLua("AvatarDownloadSuccess", {tokenId});
}

// Handled without Lua: the scripts are not told that a url was opened.
void NativePlatformMessageManager::OpenURL(const std::string& url) {
    GameDebug::Log(kOpenUrlLogPrefix + url, kTag);
    UrlOpener::Open(url);
}

// Absent from Handlers(), as are the pause and quit callbacks, so a native message cannot trigger
// it by name. Lua receives a boolean here, not text.
void NativePlatformMessageManager::OnApplicationFocus(bool focus) {
    CallLua("OnApplicationFocus", {focus});
}

void NativePlatformMessageManager::OnApplicationPause(bool paused) {
    CallLua("OnApplicationPause", {paused});
}

void NativePlatformMessageManager::OnApplicationQuit() {
    CallLua("OnApplicationQuit");
}

}  // namespace hall
