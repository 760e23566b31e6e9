#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/AppFacade.h"
#include "core/Const.h"
#include "core/ScriptScramble.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "lua/Binding.h"
#include "luahost/LuaConst.h"
#include "luahost/LuaHost.h"
#include "luahost/LuaManager.h"
#include "support/TempDir.h"

namespace hall::test {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fixture script of tests/luahost/data (or of the sample content, for "content/...").
inline std::string Fixture(const std::string& relative) {
    const char* source = std::getenv("HALL_SOURCE_DIR");
    std::filesystem::path root = source ? source : ".";
    if (relative.rfind("content/", 0) == 0) return ReadText(root / relative);
    return ReadText(root / "tests/luahost/data" / relative);
}

// A data directory of its own, removed afterwards. Scripts are written scrambled, as the
// content tool writes them.
class TempDataDir {
  public:
    const std::filesystem::path& path() const { return m_dir.path(); }
    std::string Dir() const { return path().string() + "/"; }

    void WriteRaw(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path file = m_dir / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void WriteScript(const std::string& relative, const std::string& source) const {
        WriteRaw(relative, ScriptScramble::Scramble(source));
    }
    // The fixture scripts and the sample bootstrap, scrambled into lua/.
    void WriteStandardScripts() const {
        for (const char* name : {"Main.lua", "UpdateHelp/FlistManager.lua", "ProxyManager.lua", "Broken.lua",
                                 "Syntax.lua", "Mod/Helper.lua", "Tasks.lua"})
            WriteScript(std::string("lua/") + name, Fixture(std::string("lua/") + name));
        WriteScript("lua/BindingBootstrap.lua", Fixture("content/sample/lua/BindingBootstrap.lua"));
    }

  private:
    hall::testing::TempDir m_dir{"hall-luahost"};
};

// An engine whose data directory is a temporary one, a root object "Main", captured logs.
class LuaHostTest : public ::testing::Test {
  protected:
    LuaHostTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        Const::ResetForTests();
        LuaConst::ResetForTests();
        engine.application().persistentDataPath = dir.path().string();
        RegisterLuaHost();
        root = engine::GameObject::Create("Main");
    }
    ~LuaHostTest() override {
        if (AppFacade::HasInstance()) AppFacade::Instance().Clear();
        engine.DestroyAllObjects(true);
        LuaConst::ResetForTests();
        engine::PlatformLog::SetEchoToStderr(true);
    }

    LuaManager* AddManager() { return root->AddComponent<LuaManager>(); }
    // The manager with the fixture scripts on disk and InitStart done.
    LuaManager* StartedManager() {
        dir.WriteStandardScripts();
        LuaManager* manager = AddManager();
        manager->InitStart();
        return manager;
    }
    std::string LuaErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const lua::LuaError& e) {
            return e.what();
        }
        return "";
    }

    TempDataDir dir;
    engine::Engine engine;
    engine::LogCapture log;
    engine::GameObject* root = nullptr;
};

}  // namespace hall::test
