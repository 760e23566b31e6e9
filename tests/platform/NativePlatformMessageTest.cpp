/*
 * Sends messages as a native layer would and checks which Lua function each one becomes, with
 * which arguments and in which frame. SendNativeMessage names a game object, a handler and one
 * string; the handler runs in the engine's next frame and calls into LuaNativePlatform, which is a
 * recording script here. TakeCalls then returns what was recorded and empties the record. OpenURL
 * messages end in UrlOpener instead, whose launcher is replaced by one that stores the argument
 * list, so no browser starts. The fixture needs the Lua manager in place before it can load the
 * recorder, and it takes everything down while the engine still exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/AppFacade.h"
#include "core/GameDebug.h"
#include "core/MainThreadDispatcher.h"
#include "core/ManagerKeys.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "lua/Binding.h"
#include "luahost/LuaManager.h"
#include "platform/NativePlatformMessageManager.h"
#include "platform/UrlOpener.h"

namespace hall {
namespace {

using engine::LogType;

// LuaNativePlatform as the scripts define it, writing down every call it receives.
constexpr const char* kRecorder = R"lua(
    calls = {}
    local function record(name, ...)
        local parts = {}
        for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
        calls[#calls + 1] = name .. "(" .. table.concat(parts, ",") .. ")"
    end
    LuaNativePlatform = {}
    for _, name in ipairs({"PlatformLoginSuccess", "NativePlatformFailure", "NativePlatformSucces",
            "AppleAppPurchaseSuccess", "PurchaseSuccessQueryInsureInfo", "PurchaseSuccessQueryPayOrderItemConfig",
            "OnSendSpeakChat", "OnSendSpeakChatFail", "OnSpeakChatStop", "WebNotifyGotoPayment",
            "AvatarUploadFailure", "AvatarUploadSuccess", "AvatarDownloadFailure", "AvatarDownloadSuccess",
            "OnApplicationFocus", "OnApplicationPause", "OnApplicationQuit"}) do
        LuaNativePlatform[name] = function(...) record(name, ...) end
    end
    function TakeCalls()
        local text = table.concat(calls, ";")
        calls = {}
        return text
    end
)lua";

// Messages find their target by object name, so the receiver's object and the senders share this
// one string.
constexpr const char* kReceiver = "NativeReceiver";

// The engine is the first member, so it is built before the constructor body creates game objects
// and is destroyed after all the other members.
class NativeMessageTest : public ::testing::Test {
  protected:
    NativeMessageTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        GameDebug::SetIsDebug(true);
        engine::GameObject::Create("Main");
        engine::GameObject::Create("GameComponent")->AddComponent<MainThreadDispatcher>();
        AppFacade::Instance().AddManager<LuaManager>(ManagerKeys::Lua);
        luaManager = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
        // Loaded before any message is sent: the recorder defines the functions that the handlers
        // look up by name. A handler that starts calling a new Lua function needs that name in the
        // recorder's list too.
        luaManager->Lua()->DoString(kRecorder);
        receiver = engine::GameObject::Create(kReceiver)->AddComponent<NativePlatformMessageManager>();
        // The launcher captures this fixture, so it must not stay installed once the fixture is
        // gone. Returning true reports that the program was started.
        UrlOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    ~NativeMessageTest() override {
        UrlOpener::SetLauncher(nullptr);
        // A test may have cleared the facade already, so its existence is checked before it is
        // used. Managers go first and the game objects after them, both while the engine member is
        // alive.
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        engine.DestroyAllObjects(true);
        engine::PlatformLog::SetEchoToStderr(true);
    }

    // Each call returns only what was recorded since the last one, joined with ";". It goes
    // through the raw luaManager pointer, so it may be used only while the Lua manager is in
    // place.
    std::string TakeCalls() { return luaManager->Lua()->DoString("return TakeCalls()")[0].AsString(); }
    // Searches all captured lines because other code may log in the same frame. The separator in
    // front of the text makes the whole message match, not just its ending.
    bool Logged(LogType type, const std::string& text) {
        for (auto& line : log.Lines())
            if (line.type == type && line.text.ends_with(":  " + text)) return true;
        return false;
    }

    engine::Engine engine;
    engine::LogCapture log;
    LuaManager* luaManager = nullptr;
    NativePlatformMessageManager* receiver = nullptr;
    std::vector<std::vector<std::string>> launched;
};

// An empty calls field is a real expectation, namely that the message reaches no Lua function.
struct MessageCase {
    const char* name;
    const char* message;
    std::string argument;
    std::string calls;    // the Lua calls, ";"-separated
    std::string logLine;  // the handler's fixed line, when it has one
    LogType logType = LogType::Log;
};

class NativeMessageCaseTest : public NativeMessageTest, public ::testing::WithParamInterface<MessageCase> {};

// The rows show how arguments are split at @PKPK@, in any letter case. "ok@pkPK@done@PKPK@extra"
// has three parts and the result handler passes on the first two, while "@PKPK@" alone is two
// empty parts and gives "(,)". A login needs more than four parts: a to f become (a,b,d,c,e), with
// the third and fourth swapped and the sixth dropped, and four parts make no call.
TEST_P(NativeMessageCaseTest, BecomesItsLuaCallInTheNextFrame) {
    const MessageCase& c = GetParam();
    NativePlatformMessageManager::SendNativeMessage(kReceiver, c.message, c.argument);
    // This read also empties the record, so the check after the frame sees only what the frame
    // itself delivered.
    EXPECT_EQ(TakeCalls(), "") << "delivered before the frame";
    engine.RunFrame();
    EXPECT_EQ(TakeCalls(), c.calls);
    // An empty logLine skips the check; it does not claim that the handler logs nothing.
    if (!c.logLine.empty()) {
        EXPECT_TRUE(Logged(c.logType, c.logLine)) << c.logLine;
    }
    EXPECT_FALSE(log.Contains("not exists")) << "a handler called a function the scripts do not define";
    // An error raised in a script would be counted here, as the test with the script bug shows.
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Messages, NativeMessageCaseTest, ::testing::Values(
    MessageCase{"ResultSuccess", "PlatformResultSuccess", "ok@PKPK@done", "NativePlatformSucces(ok,done)", "PlatformResultSuccess"},
    MessageCase{"SeparatorInAnyCase", "PlatformResultSuccess", "ok@pkPK@done@PKPK@extra", "NativePlatformSucces(ok,done)", "PlatformResultSuccess"},
    MessageCase{"ResultFailureWithoutSeparator", "PlatformResultFailure", "broken", "", "PlatformResultFailure"},
    MessageCase{"ResultFailure", "PlatformResultFailure", "3@PKPK@no money", "NativePlatformFailure(3,no money)", "PlatformResultFailure"},
    MessageCase{"LoginFailureKeepsEmptyParts", "LoginPlatformResultFailure", "@PKPK@", "NativePlatformFailure(,)", "LoginPlatformResultFailure"},
    MessageCase{"LoginSwapsTheMiddleParts", "LoginPlatformSuccess", "a@PKPK@b@PKPK@c@PKPK@d@PKPK@e@PKPK@f", "PlatformLoginSuccess(a,b,d,c,e)", "doPlatformLogin:a@PKPK@b@PKPK@c@PKPK@d@PKPK@e@PKPK@f", LogType::Error},
    MessageCase{"LoginWithTooFewParts", "LoginPlatformSuccess", "a@PKPK@b@PKPK@c@PKPK@d", "", "doPlatformLogin:a@PKPK@b@PKPK@c@PKPK@d", LogType::Error},
    MessageCase{"LoginWait", "LoginPlatformSuccessPlatformWait", "a@PKPK@b", "", ""},
    MessageCase{"LoginWaitView", "LoginPlatformShowWaitUIView", "", "", ""},
    MessageCase{"ApplePurchase", "AppleAppPurchaseSuccess", "receipt", "AppleAppPurchaseSuccess()", "NativePlatformMessageManager  AppleAppPurchaseSuccess", LogType::Error},
    MessageCase{"QueryGift", "PurchaseSuccessQueryGift", "", "", ""},
    MessageCase{"QueryInsureInfo", "PurchaseSuccessQueryInsureInfo", "", "PurchaseSuccessQueryInsureInfo()", "NativePlatformMessageManager  PurchaseSuccessQueryInsureInfo", LogType::Error},
    MessageCase{"QueryPayOrder", "PurchaseSuccessQueryPayOrderItemConfig", "", "PurchaseSuccessQueryPayOrderItemConfig()", ""},
    MessageCase{"SpeakChat", "OnSendSpeakChat", "http://voice/1", "OnSendSpeakChat(http://voice/1)", "NativePlatformMessageManager  OnSendSpeakChat", LogType::Error},
    MessageCase{"SpeakChatFail", "OnSendSpeakChatFail", "42", "OnSendSpeakChatFail(42)", "NativePlatformMessageManager  OnSendSpeakChatFail42", LogType::Error},
    MessageCase{"SpeakChatStop", "OnSpeakChatStop", "", "OnSpeakChatStop()", "NativePlatformMessageManager  OnSpeakChatStop", LogType::Error},
    MessageCase{"OtherPay", "PlatformOnlineConfigOtnerPay", "", "", ""},
    MessageCase{"PayAll", "PlatformOnlineConfigPayAll", "", "", ""},
    MessageCase{"GotoPayment", "WebNotifyGotoPayment", "", "WebNotifyGotoPayment()", ""},
    MessageCase{"UploadFailure", "AvatarUploadFailure", "why", "AvatarUploadFailure()", ""},
    MessageCase{"UploadSuccess", "AvatarUploadSuccess", "0cc175b9c0f1b6a831c399e269772661", "AvatarUploadSuccess(0cc175b9c0f1b6a831c399e269772661)", ""},
    MessageCase{"DownloadFailure", "AvatarDownloadFailure", "t1", "AvatarDownloadFailure(t1)", ""},
    MessageCase{"DownloadSuccess", "AvatarDownloadSuccess", "t2", "AvatarDownloadSuccess(t2)", ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(NativeMessageTest, MessagesFromOtherThreadsArriveOnTheMainThreadInOrder) {
    // Three different handlers are used so that a change of order shows up in the recorded text.
    std::thread native([] {
        NativePlatformMessageManager::SendNativeMessage(kReceiver, "AvatarDownloadSuccess", "1");
        NativePlatformMessageManager::SendNativeMessage(kReceiver, "OnSendSpeakChatFail", "2");
        NativePlatformMessageManager::SendNativeMessage(kReceiver, "AvatarDownloadFailure", "3");
    });
    // Joining before the frame guarantees that all three messages were sent, so a single frame has
    // to deliver them all.
    native.join();
    engine.RunFrame();
    EXPECT_EQ(TakeCalls(), "AvatarDownloadSuccess(1);OnSendSpeakChatFail(2);AvatarDownloadFailure(3)");
}

TEST_F(NativeMessageTest, ALuaErrorEndsOnlyItsOwnMessage) {
    // Replaces one recording function with one that raises an error, so the failing call leaves no
    // entry in the record.
    luaManager->Lua()->DoString("function LuaNativePlatform.AvatarUploadSuccess() error('script bug') end");
    NativePlatformMessageManager::SendNativeMessage(kReceiver, "AvatarUploadSuccess", "x");
    // Waits for the same frame as the failing message, which is what shows that the error does not
    // stop the rest of the queue.
    NativePlatformMessageManager::SendNativeMessage(kReceiver, "AvatarDownloadSuccess", "after");
    engine.RunFrame();
    EXPECT_EQ(TakeCalls(), "AvatarDownloadSuccess(after)");
    EXPECT_EQ(engine.CallbackErrorCount(), 1);
    EXPECT_TRUE(log.Contains("script bug"));
}

// Covers three ways to miss: no object of that name, a receiver without such a handler, and an
// object that exists but has no component to take the message. Each leaves a log line with the
// wrong name and none counts as a callback error.
TEST_F(NativeMessageTest, MisaddressedMessagesAreLoggedAndDropped) {
    NativePlatformMessageManager::SendNativeMessage("NoSuchObject", "AvatarUploadFailure", "");
    NativePlatformMessageManager::SendNativeMessage(kReceiver, "NoSuchHandler", "x");
    engine::GameObject::Create("Bare");
    NativePlatformMessageManager::SendNativeMessage("Bare", "AvatarUploadFailure", "");
    engine.RunFrame();
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_TRUE(log.Contains("NoSuchObject"));
    EXPECT_TRUE(log.Contains("NoSuchHandler"));
    // The quotes belong to the match, so the object's name has to appear quoted in the log.
    EXPECT_TRUE(log.Contains("\"Bare\""));
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

TEST_F(NativeMessageTest, WithoutALuaManagerMessagesCallNothing) {
    // Removes the Lua manager while the receiver stays, because the receiver belongs to a game
    // object and not to the facade.
    AppFacade::Instance().Clear();
    // Called directly, without a frame. The result is true because the handler was found and ran,
    // although there was no Lua to call.
    EXPECT_TRUE(receiver->HandleMessage("PlatformResultSuccess", "ok@PKPK@done"));
    EXPECT_TRUE(Logged(LogType::Log, "PlatformResultSuccess"));
    // Without a manager the handler stops before it looks for the Lua function, so the
    // missing-function line must not appear.
    EXPECT_FALSE(log.Contains("not exists"));
}

// Unlike sent messages, these events reach the scripts inside the Raise call, so no frame is run
// before the record is read.
TEST_F(NativeMessageTest, FocusPauseAndQuitReachTheScripts) {
    engine.RaiseApplicationFocus(false);
    engine.RaiseApplicationFocus(true);
    engine.RaiseApplicationPause(true);
    engine.RaiseApplicationPause(false);
    engine.RaiseApplicationQuit();
    EXPECT_EQ(TakeCalls(),
              "OnApplicationFocus(false);OnApplicationFocus(true);OnApplicationPause(true);"
              "OnApplicationPause(false);OnApplicationQuit()");
}

struct UrlCase {
    const char* name;
    std::string url;
    bool opened;
};

class OpenUrlTest : public NativeMessageTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlTest, OnlyWebPagesReachTheSystemHandler) {
    const UrlCase& c = GetParam();
    NativePlatformMessageManager::SendNativeMessage(kReceiver, "OpenURL", c.url);
    engine.RunFrame();
    // The request is logged with its full address whether or not it is then opened.
    EXPECT_TRUE(Logged(LogType::Log, "NativePlatformMessageManager-OpenURL:" + c.url));
    if (c.opened) {
        // The URL is one argument of the handler: nothing in it is read by a shell.
        EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}}));
    } else {
        // A refusal has to happen before the launcher is called, and it leaves a line in the log.
        EXPECT_TRUE(launched.empty());
        EXPECT_TRUE(log.Contains("OpenURL refused"));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Urls, OpenUrlTest, ::testing::Values(
    UrlCase{"Https", "https://example.org/pay?order=1&user=2", true},
    UrlCase{"Http", "http://127.0.0.1:8080/", true},
    UrlCase{"SchemeInCapitals", "HTTPS://EXAMPLE.ORG", true},
    UrlCase{"ShellCharactersStayText", "https://example.org/$(id);`id`|id", true},
    UrlCase{"File", "file:///etc/passwd", false},
    UrlCase{"Script", "javascript:alert(1)", false},
    UrlCase{"OtherScheme", "intent://scan/#Intent;end", false},
    UrlCase{"SchemeOnly", "https://", false},
    UrlCase{"Empty", "", false},
    UrlCase{"Space", "https://example.org/a b", false},
    UrlCase{"NewLine", "https://example.org/\n--help", false},
    UrlCase{"OptionLike", "--help https://example.org", false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(UrlOpenerSpawn, StartsProgramsWithoutAShellAndReportsMissingOnes) {
    // This test uses no fixture, so it mutes and restores the echo itself. The checks in between
    // are EXPECTs, which do not leave the test early and so let the restore run.
    engine::PlatformLog::SetEchoToStderr(false);
    // Starts a real process. The program "true" ignores its arguments, so success here only means
    // that it could be started.
    EXPECT_TRUE(UrlOpener::SpawnDetached({"true", "https://example.org/$(touch /nonexistent)"}));
    // A program that cannot be found has to be reported to the caller as false, even though the
    // child runs detached.
    EXPECT_FALSE(UrlOpener::SpawnDetached({"hall-no-such-program-0a9f", "https://example.org/"}));
    engine::PlatformLog::SetEchoToStderr(true);
}

}  // namespace
}  // namespace hall
