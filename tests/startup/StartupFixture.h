#pragma once

// The shell as hallshell wires it, over the packaged sample in a temporary folder, on the
// virtual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/ShellApp.h"
#include "core/AppFacade.h"
#include "core/Const.h"
#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "lua/State.h"
#include "luahost/CSFrameMessager.h"
#include "luahost/GameManager.h"
#include "luahost/LuaConst.h"
#include "luahost/LuaHelper.h"
#include "luahost/LuaManager.h"
#include "luahost/SceneManager.h"
#include "support/TempDir.h"
#include "update/LoadScene.h"

namespace hall::test {

namespace fs = std::filesystem;

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* source = std::getenv("HALL_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "run through ctest";
        sourceDir = source;
        ASSERT_NO_FATAL_FAILURE(Hallpack("package " + (sourceDir / "content/sample").string() + " " +
                                         (root / "package").string()));
        engine::PlatformLog::SetEchoToStderr(false);
    }
    // hallpack as the command line runs it.
    static void Hallpack(const std::string& args) {
        std::string command = std::string(HALLPACK_EXE) + " " + args + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void TearDown() override {
        if (HasFailure() && log)
            for (auto& line : log->Lines())
                std::fprintf(stderr, "log: %s\n", line.text.c_str());
        Stop();
        engine::PlatformLog::SetEchoToStderr(true);
    }

    // A shell as hallshell starts it: the package content, the data directory, the settings.
    void Start() {
        Const::ResetForTests();
        LuaConst::ResetForTests();
        GameDebug::ResetForTests();
        GameDebug::SetIsDebug(true);
        engine::Engine::Options options;
        options.virtualClock = true;
        options.settingsPath = (root / "prefs.sqlite").string();
        engine = std::make_unique<engine::Engine>(options);
        log = std::make_unique<engine::LogCapture>();
        engine->application().persistentDataPath = (root / "data").string() + "/";
        engine->application().streamingAssetsPath = (root / "package").string();
        fs::create_directories(root / "data");
        app::ShellApp::RegisterManagers();
        app::ShellApp::RegisterFirstScene();
        engine->LoadScene(0);
    }
    void Stop() {
        if (!engine) return;
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        engine->DestroyAllObjects(true);
        CSFrameMessager::Clear();
        GameManager::initialize = false;
        log.reset();
        engine.reset();
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        return engine->RunUntil(done, frames);
    }
    bool LoginSceneOpen() const {
        SceneManager* scenes = LuaHelper::GetSceneManager();
        return scenes && scenes->CurSceneName() == GameManager::kLoginScene &&
               engine::GameObject::Find("Canvas/Background");
    }
    LoadScene* View() const {
        engine::GameObject* go = engine::GameObject::Find("Canvas/LoadScene");
        return go ? go->GetComponent<LoadScene>() : nullptr;
    }
    std::string Tip() const {
        LoadScene* view = View();
        return view && view->tip.Get() ? view->tip.Get()->text : "<no tip>";
    }

    lua::State& Lua() const { return *AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua)->Lua(); }
    void DoLua(const std::string& code) const { Lua().DoBuffer(code, "=test"); }
    std::string LuaText(const std::string& expression) const {
        auto results = Lua().DoString("return tostring(" + expression + ")");
        return results.empty() ? "" : results[0].AsString();
    }

    fs::path sourceDir;
    hall::testing::TempDir temp{"hall-startup"};
    fs::path root = temp.path();
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::LogCapture> log;
};

}  // namespace hall::test
