#include "app/ShellApp.h"

#include "app/StartupProgress.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "audio/Audio.h"
#include "core/Const.h"
#include "core/Core.h"
#include "core/GameDebug.h"
#include "core/Main.h"
#include "diagnostics/Diagnostics.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/web/CurlTransfer.h"
#include "luacomponents/LuaComponents.h"
#include "luahost/LuaHost.h"
#include "net/Net.h"
#include "platform/Platform.h"
#include "resources/Resources.h"
#include "ui/Ui.h"
#include "update/Update.h"
#include "widgets/Widgets.h"

namespace hall::app {

namespace {
std::atomic<bool> g_quitRequested{false};
// Start-up times are reported from here (set before main runs).
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

void OnSignal(int) {
    g_quitRequested.store(true);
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

int ShellApp::Run() {
    std::string error;
    if (!PrepareDirectories(error)) {
        std::cerr << "hallshell: " << error << "\n";
        return 2;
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
    if (m_line.dev) Const::DebugMode = true;
    if (m_line.webUrl) Const::WebUrl = *m_line.webUrl;
    if (m_line.masterAddress) Const::masterAddress = *m_line.masterAddress;
    if (m_line.caFile) engine::CurlTransfer::SetCaFile(*m_line.caFile);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    RegisterManagers();
    RegisterFirstScene();
    StartupProgress progress(g_processStart);
    progress.Attach(engine);
    // Timing runs end in the frame that opens the login scene, not after waiting for another.
    int quitAtLogin = -1;
    if (m_line.untilLogin)
        quitAtLogin = engine.AddSceneLoadedHook([&](engine::Scene&) {
            if (progress.LoginSceneOpen()) engine.Quit();
        });
    engine.LoadScene(0);

    long frames = 0;
    while (!engine.QuitRequested()) {
        if (g_quitRequested.load()) {
            engine.Quit();
            break;
        }
        if (m_line.frames && frames >= *m_line.frames) break;
        if (m_line.untilLogin && progress.LoginSceneOpen()) break;
        if (m_line.seconds && engine.time().time >= *m_line.seconds - 1e-9) break;
        engine.RunFrame();
        ++frames;
    }
    if (quitAtLogin >= 0) engine.RemoveSceneLoadedHook(quitAtLogin);
    if (!engine.QuitRequested()) engine.Quit();
    double gameTime = engine.time().time;
    int errors = engine.CallbackErrorCount();
    engine.DestroyAllObjects(true);
    progress.Detach();

    std::ostringstream summary;
    summary << "hallshell: ran " << frames << " frames, " << gameTime << " s of game time"
            << (engine.virtualClock() ? " (virtual clock)" : "") << ", " << errors << " callback errors";
    if (progress.LoginSceneOpen())
        summary << ", login scene after " << static_cast<long>(progress.LoginSceneMs()) << " ms";
    else
        summary << ", the login scene never opened";
    engine::PlatformLog::PrintLine(summary.str());
    return engine.application().exitCode;
}

}  // namespace hall::app
