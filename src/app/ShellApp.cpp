#include "app/ShellApp.h"

#include "app/ContentCheck.h"
#include "app/DevLoop.h"
#include "app/ShellDisplay.h"
#include "app/StartupProgress.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "audio/Audio.h"
#include "core/Const.h"
#include "core/Core.h"
#include "core/GameDebug.h"
#include "core/Main.h"
#include "core/Util.h"
#include "diagnostics/Diagnostics.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/display/DisplaySystem.h"
#include "engine/web/CurlTransfer.h"
#include "luacomponents/LuaComponents.h"
#include "luahost/LuaHost.h"
#include "net/Net.h"
#include "platform/NativePlatformMessageManager.h"
#include "platform/Platform.h"
#include "resources/Resources.h"
#include "ui/Ui.h"
#include "update/Update.h"
#include "update/UpdateFlow.h"
#include "update/VersionFallback.h"
#include "widgets/Widgets.h"

namespace hall::app {

namespace {
std::atomic<bool> g_quitRequested{false};
// Start-up times are reported from here (set before main runs).
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

void OnSignal(int sig) {
    g_quitRequested.store(true);
    // The frame loop ends the run; should something hold it up, a second signal ends the
    // process at once.
    std::signal(sig, SIG_DFL);
}
}  // namespace

void ShellApp::RequestQuit() {
    g_quitRequested.store(true);
}

void ShellApp::RegisterFirstScene() {
    engine::Engine::Current().RegisterBuildScene(0, "Start", [](engine::Scene&) {
        engine::GameObject::Create("GlobalGenerator");
        engine::GameObject* root = engine::GameObject::Create("Main");
        root->AddComponent<Main>();
        // "Main" lives for the whole run (the game manager keeps it), so the native layer's
        // answers and the focus, pause and quit changes reach LuaNativePlatform from the start.
        root->AddComponent<NativePlatformMessageManager>();
    });
}

void ShellApp::RegisterManagers() {
    // Lowest layer first: the VM runs the Lua registrations in this order (later folders extend lower ones).
    RegisterCore();
    RegisterLuaHost();
    RegisterResources();
    RegisterPlatform();
    RegisterNet();
    RegisterAudio();
    RegisterUi();
    RegisterWidgets();
    RegisterUpdate();
    RegisterDiagnostics();
    RegisterLuaComponents();
}

bool ShellApp::PrepareDirectories(std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(m_line.dataDir, ec);
    if (ec || !fs::is_directory(m_line.dataDir)) {
        error = "cannot create the data directory " + m_line.dataDir + (ec ? ": " + ec.message() : "");
        return false;
    }
    fs::path prefsDir = fs::path(m_line.prefsFile).parent_path();
    if (!prefsDir.empty()) {
        fs::create_directories(prefsDir, ec);
        if (ec || !fs::is_directory(prefsDir)) {
            error = "cannot create the folder of the settings file " + prefsDir.string() +
                    (ec ? ": " + ec.message() : "");
            return false;
        }
    }
    return true;
}

namespace {

// Closes the log file however the run ends.
struct LogFileScope {
    ~LogFileScope() { engine::PlatformLog::CloseFile(); }
};

}  // namespace

int ShellApp::Run() {
    std::string error;
    engine::PlatformLog::SetLevel(m_line.logLevel);
    if (!m_line.logFile.empty() && !engine::PlatformLog::OpenFile(m_line.logFile, error)) {
        std::cerr << "hallshell: " << error << "\n";
        return kExitBadArguments;
    }
    LogFileScope logFile;
    if (!PrepareDirectories(error)) {
        engine::PlatformLog::PrintLine("hallshell: " + error);
        return kExitBadArguments;
    }
    // Development runs read their scripts from the source tree and unpack nothing.
    if (m_line.devTree.empty()) {
        if (auto problem = ContentProblem(m_line.contentDir)) {
            engine::PlatformLog::PrintLine("hallshell: " + *problem);
            return kExitNoContent;
        }
    }

    engine::Engine::Options options;
    options.virtualClock = m_line.virtualTime;
    options.settingsPath = m_line.prefsFile;
    engine::Engine engine(options);
    engine.application().persistentDataPath =
        std::filesystem::absolute(m_line.dataDir).lexically_normal().string();
    if (!m_line.engineDataDir.empty())
        engine.application().dataPath =
            std::filesystem::absolute(m_line.engineDataDir).lexically_normal().string();
    engine.application().streamingAssetsPath =
        m_line.contentDir.empty() ? std::string()
                                  : std::filesystem::absolute(m_line.contentDir).lexically_normal().string();

    for (auto& [key, value] : m_line.stringPrefs)
        engine.settings().SetString(key, value);
    for (auto& [key, value] : m_line.intPrefs)
        engine.settings().SetInt(key, value);
    if (m_line.debug) GameDebug::SetIsDebug(true);
    if (m_line.webUrl) Const::WebUrl = *m_line.webUrl;
    if (m_line.masterAddress) Const::masterAddress = *m_line.masterAddress;
    if (m_line.caFile) engine::CurlTransfer::SetCaFile(*m_line.caFile);

    DevLoop dev(m_line);
    if (!dev.Prepare(error)) {
        std::cerr << "hallshell: " << error << "\n";
        return kExitBadArguments;
    }

    bool window = false;
    auto backend = ShellDisplay::Open(m_line, error, window);
    if (!backend) {
        std::cerr << "hallshell: " << error << "\n";
        return kExitBadArguments;
    }
    // Headless runs report the asked size too; a window's own size replaces it.
    engine.screen().width = m_line.windowWidth;
    engine.screen().height = m_line.windowHeight;
    auto display = engine::DisplaySystem::Current();
    display->SetBackend(std::move(backend));
    const bool shooting = !m_line.screenshot.empty();
    if (shooting) display->KeepFramesFor(m_line.screenshot);
    // A player at a window hears the sound device; headless runs (CI, servers) stay silent.
    if (m_line.mute) engine::AudioSystem::Current()->SetMasterVolume(0);
    if (window && !m_line.mute) engine::AudioSystem::Current()->UseDevice();

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // Before any script runs: an updated version that failed to start gives way to the
    // previous one here. (A --dev run runs its source tree, never updated.)
    if (m_line.devTree.empty()) update::VersionFallback::AtStart(Util::DataPath());
    RegisterManagers();
    RegisterFirstScene();
    StartupProgress progress(g_processStart);
    progress.Attach(engine);
    int judgeStart = engine.AddSceneLoadedHook([&](engine::Scene&) {
        if (progress.LoginSceneOpen()) update::VersionFallback::OnLoginSceneOpen(engine.CallbackErrorCount());
    });
    // Timing runs end in the frame that opens the login scene, not after waiting for another.
    // A screenshot is of the first frame that draws the login scene (or the first one the delay
    // after it), so such a run ends a frame later.
    int quitAtLogin = -1;
    std::optional<double> shootAt;
    if (m_line.untilLogin || shooting)
        quitAtLogin = engine.AddSceneLoadedHook([&](engine::Scene&) {
            if (!progress.LoginSceneOpen()) return;
            if (!shooting)
                engine.Quit();
            else if (m_line.screenshotDelay <= 0)
                display->ShootNextFrame();
            else if (!shootAt)
                shootAt = engine.time().time + m_line.screenshotDelay;
        });
    engine.LoadScene(0);

    long frames = 0;
    while (!engine.QuitRequested()) {
        if (g_quitRequested.load()) {
            engine.Quit();
            break;
        }
        if (m_line.frames && frames >= *m_line.frames) break;
        if (m_line.untilLogin && progress.LoginSceneOpen() && (!shooting || display->screenshotWritten()))
            break;
        if (m_line.seconds && engine.time().time >= *m_line.seconds - 1e-9) break;
        if (shootAt && engine.time().time >= *shootAt - 1e-9) {
            display->ShootNextFrame();
            shootAt.reset();
        }
        if (dev.StrictStop()) break;
        dev.Frame();
        engine.RunFrame();
        ++frames;
    }
    if (quitAtLogin >= 0) engine.RemoveSceneLoadedHook(quitAtLogin);
    engine.RemoveSceneLoadedHook(judgeStart);
    if (!engine.QuitRequested()) engine.Quit();
    std::string screenshotError;
    if (shooting && !display->FinishScreenshot(screenshotError))
        engine::PlatformLog::Error("screenshot: " + screenshotError);
    double gameTime = engine.time().time;
    int errors = engine.CallbackErrorCount();
    std::string firstError = engine.FirstCallbackError();
    auto failure = update::UpdateFlow::LastFailure();
    engine.DestroyAllObjects(true);
    progress.Detach();
    // Workers still winding down (a connect in progress) would write below the run's report.
    GameDebug::SetIsDebug(false);

    std::ostringstream summary;
    summary << "hallshell: ran " << frames << " frames, " << gameTime << " s of game time"
            << (engine.virtualClock() ? " (virtual clock)" : "") << ", " << errors << " callback errors";
    if (progress.LoginSceneOpen())
        summary << ", login scene after " << static_cast<long>(progress.LoginSceneMs()) << " ms";
    else
        summary << ", the login scene never opened";
    engine::PlatformLog::PrintLine(summary.str());
    dev.Report();
    if (dev.StrictStop()) {
        engine::PlatformLog::PrintLine("hallshell: --strict: the run ended at the first Lua error");
        return kExitScriptErrors;
    }

    RunEnd end;
    end.loginOpened = progress.LoginSceneOpen();
    end.untilLogin = m_line.untilLogin;
    if (failure) {
        end.failedStage = failure->stage;
        end.stageError = failure->error;
    }
    end.errors = errors;
    end.firstError = firstError;
    end.scriptCode = engine.application().exitCode;
    if (!screenshotError.empty()) end.screenshotError = "screenshot: " + screenshotError;
    std::string why;
    int code = ExitCodeOf(end, why);
    if (code != 0) engine::PlatformLog::PrintLine("hallshell: " + why);
    return code;
}

int ShellApp::ExitCodeOf(const RunEnd& end, std::string& why) {
    auto errorsText = [&] {
        std::string first = end.firstError.substr(0, end.firstError.find('\n'));
        return std::to_string(end.errors) + (end.errors == 1 ? " error" : " errors") +
               " in the scripts or their callbacks, the first: " + first;
    };
    if (!end.loginOpened && !end.failedStage.empty()) {
        why = "the login scene never opened: the " + end.failedStage + " failed: " + end.stageError;
        return kExitNoLogin;
    }
    if (end.scriptCode != 0) {
        why = "a script quit with code " + std::to_string(end.scriptCode);
        if (end.errors > 0) why += "; " + errorsText();
        return end.scriptCode;
    }
    if (end.errors > 0) {
        why = errorsText();
        if (!end.loginOpened) why += " (the login scene never opened)";
        return kExitScriptErrors;
    }
    if (end.untilLogin && !end.loginOpened) {
        why = "the login scene never opened before the run's end (--frames or --seconds)";
        return kExitNoLogin;
    }
    if (!end.screenshotError.empty()) {
        why = end.screenshotError;
        return kExitScreenshot;
    }
    return 0;
}

}  // namespace hall::app
