#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "audio/AudioManagers.h"
#include "core/AppFacade.h"
#include "core/Const.h"
#include "core/CoreManagers.h"
#include "core/Core_lua.h"
#include "core/GameDebug.h"
#include "core/Main.h"
#include "core/ManagerKeys.h"
#include "core/ScriptScramble.h"
#include "diagnostics/Diagnostics_lua.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "hallpack/BundleBuilder.h"
#include "lua/Binding.h"
#include "luahost/CSFrameMessager.h"
#include "luahost/GameManager.h"
#include "luahost/LuaComponentManagers.h"
#include "luahost/LuaConst.h"
#include "luahost/LuaHelper.h"
#include "luahost/LuaHostManagers.h"
#include "luahost/LuaManager.h"
#include "luahost/PanelManager.h"
#include "luahost/SceneManager.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceManagers.h"
#include "startup/LoadSceneStandIn.h"
#include "support/TempDir.h"
#include "ui/UiEventBinding.h"
#include "ui/Ui_lua.h"
#include "widgets/Widgets.h"

namespace hall::testing {

namespace fs = std::filesystem;

// The shell as the executable wires it, on the virtual clock, in development mode: the sample
// scripts and the test scripts of data/lua scrambled into the framework root's Lua folder,
// the sample bundles and the test's own bundles (AddBundle, before Build) in the package
// content. StartShell loads the first scene ("Main" with the entry component) and runs until
// the loading scene is open; StartScripts then calls CheckResources as the loading scene
// would, and runs until the login scene is open.
class ShellFixture : public ::testing::Test {
  protected:
    ShellFixture() {
        engine::PlatformLog::SetEchoToStderr(false);
        Const::ResetForTests();
        LuaConst::ResetForTests();
        GameDebug::ResetForTests();
        GameDebug::SetIsDebug(true);
        Const::DebugMode = true;
        engine.application().dataPath = (root / "engine").string();
        engine.application().streamingAssetsPath = (root / "content").string();
        engine.application().persistentDataPath = (root / "data").string();
        fs::create_directories(root / "data");

        RegisterCoreManagers();
        RegisterCoreLua();
        RegisterLuaHostManagers();
        RegisterResourceManagers();
        RegisterAudioManagers();
        RegisterUiEventBinding();
        RegisterUiLua();
        RegisterDiagnosticsLua();
        RegisterWidgets();
        RegisterLuaHostComponentManagers();
        RegisterLoadSceneStandIn();
        engine.RegisterBuildScene(
            0, "Start", [](engine::Scene&) { engine::GameObject::Create("Main")->AddComponent<Main>(); });
        WriteScripts();
    }
    ~ShellFixture() override {
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        engine.DestroyAllObjects(true);
        CSFrameMessager::Clear();
        GameManager::initialize = false;
        GameManager::SetUpdateFlow({});
        Const::ResetForTests();
        LuaConst::ResetForTests();
        GameDebug::ResetForTests();
        engine::PlatformLog::SetEchoToStderr(true);
    }

    static fs::path SourceDir() {
        const char* source = std::getenv("HALL_SOURCE_DIR");
        return source ? fs::path(source) : fs::path(".");
    }
    static std::string ReadText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void WriteFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    fs::path ScriptDir() const { return root / "engine/Vantle/Lua"; }
    fs::path BundleDir() const { return root / "content/android/res"; }

    // Every script of a tree, scrambled as the content tool writes them.
    void ScrambleTree(const fs::path& from, const fs::path& to) const {
        for (const auto& entry : fs::recursive_directory_iterator(from))
            if (entry.is_regular_file() && entry.path().extension() == ".lua")
                WriteFile(to / fs::relative(entry.path(), from),
                          ScriptScramble::Scramble(ReadText(entry.path())));
    }
    void WriteScripts() const {
        ScrambleTree(SourceDir() / "content/sample/lua", ScriptDir());
        ScrambleTree(SourceDir() / "tests/luahost_components/data/lua", ScriptDir());
    }
    void WriteScript(const std::string& relative, const std::string& source) const {
        WriteFile(ScriptDir() / relative, ScriptScramble::Scramble(source));
    }

    // A bundle of the test's own: its description (hallpack's form) and source files.
    void AddBundle(const std::string& name, const std::string& description,
                   const std::vector<std::pair<std::string, std::string>>& files = {}) {
        WriteFile(root / "bundles" / (name + ".bundle.json"), description);
        for (const auto& [file, text] : files)
            WriteFile(root / "bundles" / file, text);
    }
    // A one-template bundle `name` whose template has these objects (a JSON array).
    void AddTemplateBundle(const std::string& name, const std::string& objects) {
        AddBundle(name, R"({"assets": [{"source": ")" + name + R"(.json", "type": "template"}]})",
                  {{name + ".json", R"({"objects": )" + objects + "}"}});
    }
    void BuildBundles() {
        pack::BuildBundles(SourceDir() / "content/sample/bundles", BundleDir());
        if (fs::exists(root / "bundles")) pack::BuildBundles(root / "bundles", BundleDir());
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        return engine.RunUntil(done, frames);
    }
    bool SceneIsOpen(const std::string& name) const {
        return engine.ActiveScene() && engine.ActiveScene()->name() == name &&
               engine::GameObject::FindWithTag("Canvas");
    }
    void StartShell() {
        BuildBundles();
        engine.LoadScene(0);
        ASSERT_TRUE(RunUntil([&] { return SceneIsOpen("load"); })) << "the loading scene";
    }
    void StartScripts() {
        StartShell();
        ASSERT_NE(Game(), nullptr);
        Game()->CheckResources();
        ASSERT_TRUE(RunUntil([&] { return SceneIsOpen("login"); })) << "the login scene";
    }

    GameManager* Game() const { return LuaHelper::GetGameManager(); }
    PanelManager* Panels() const { return LuaHelper::GetPanelManager(); }
    SceneManager* Scenes() const { return LuaHelper::GetSceneManager(); }
    LuaManager* Lua() const {
        return AppFacade::HasInstance() ? AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua)
                                        : nullptr;
    }
    ResourceManager* Resources() const {
        return AppFacade::HasInstance()
                   ? AppFacade::Instance().GetManager<ResourceManager>(ManagerKeys::Resource)
                   : nullptr;
    }
    std::vector<lua::Value> DoLua(const std::string& code) { return Lua()->Lua()->DoString(code); }
    std::string LuaText(const std::string& expression) {
        auto results = DoLua("return tostring(" + expression + ")");
        return results.empty() ? "" : results[0].AsString();
    }
    std::string TraceText() { return LuaText("table.concat(Trace or {}, ',')"); }
    void ClearTrace() { DoLua("Trace = {}"); }

    TempDir temp{"hall-components"};
    fs::path root = temp.path();
    engine::Engine engine;
    engine::LogCapture log;
};

}  // namespace hall::testing
