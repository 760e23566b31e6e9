#pragma once

// The shell as hallshell wires it, on the virtual clock, over a temporary folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ShellApp.h"
#include "core/AppFacade.h"
#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "lua/Binding.h"
#include "luacomponents/GameManager.h"
#include "luacomponents/LuaHelper.h"
#include "luacomponents/PanelManager.h"
#include "luacomponents/SceneManager.h"
#include "luahost/CSFrameMessager.h"
#include "luahost/FindManager.h"
#include "luahost/LuaConst.h"
#include "luahost/LuaManager.h"
#include "resources/ResourceManager.h"
#include "support/TempDir.h"

namespace hall::testing {

namespace fs = std::filesystem;

// MakeEngine makes the engine as hallshell does (virtual clock, settings in root/prefs.sqlite),
// registers every folder and the first scene through ShellApp; the caller points the engine at
// its content and loads scene 0. Stop takes the shell down as the end of the process would, so
// a test may start it again over the same folder; it prints the log when the test has failed.
class ShellFixture : public ::testing::Test {
  protected:
    ShellFixture() { engine::PlatformLog::SetEchoToStderr(false); }
    ~ShellFixture() override {
        Stop();
        engine::PlatformLog::SetEchoToStderr(true);
    }

    static fs::path SourceDir() {
        const char* source = std::getenv("HALL_SOURCE_DIR");
        return source ? fs::path(source) : fs::path(".");
    }

    void MakeEngine() {
        Const::ResetForTests();
        LuaConst::ResetForTests();
        GameDebug::ResetForTests();
        GameDebug::SetIsDebug(true);
        engine::Engine::Options options;
        options.virtualClock = true;
        options.settingsPath = (root / "prefs.sqlite").string();
        engine = std::make_unique<engine::Engine>(options);
        log = std::make_unique<engine::LogCapture>();
        fs::create_directories(root / "data");
        app::ShellApp::RegisterManagers();
        app::ShellApp::RegisterFirstScene();
    }
    void Stop() {
        if (!engine) return;
        if (HasFailure())
            for (auto& line : log->Lines())
                std::fprintf(stderr, "log: %s\n", line.text.c_str());
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        engine->DestroyAllObjects(true);
        CSFrameMessager::Clear();
        GameManager::initialize = false;
        GameManager::SetUpdateSteps(nullptr);
        log.reset();
        engine.reset();
        Const::ResetForTests();
        LuaConst::ResetForTests();
        GameDebug::ResetForTests();
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        return engine->RunUntil(done, frames);
    }
    bool SceneIsOpen(const std::string& name) const {
        return engine->ActiveScene() && engine->ActiveScene()->name() == name &&
               engine::GameObject::FindWithTag("Canvas");
    }

    GameManager* Game() const { return LuaHelper::GetGameManager(); }
    PanelManager* Panels() const { return LuaHelper::GetPanelManager(); }
    SceneManager* Scenes() const { return LuaHelper::GetSceneManager(); }
    LuaManager* Lua() const { return FindManager<LuaManager>(ManagerKeys::Lua); }
    ResourceManager* Resources() const { return FindManager<ResourceManager>(ManagerKeys::Resource); }
    std::vector<lua::Value> DoLua(const std::string& code) { return Lua()->Lua()->DoString(code); }
    std::string LuaText(const std::string& expression) {
        auto results = DoLua("return tostring(" + expression + ")");
        return results.empty() ? "" : results[0].AsString();
    }

    TempDir temp{"hall-shell"};
    fs::path root = temp.path();
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::LogCapture> log;
};

}  // namespace hall::testing
