#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/ScriptScramble.h"
#include "hallpack/BundleBuilder.h"
#include "startup/LoadSceneStandIn.h"
#include "support/ShellFixture.h"

namespace hall::testing {

// The shell in development mode over content put in place by the test: the sample scripts and
// the test scripts of data/lua scrambled into the framework root's Lua folder, the sample
// bundles and the test's own bundles (AddBundle, before StartShell) in the package content.
// The loading scene carries an inert LoadScene, so the update flow stays out: StartShell loads
// the first scene ("Main" with the entry component) and runs until the loading scene is open;
// StartScripts then calls CheckResources as the loading scene would, and runs until the login
// scene is open.
class ComponentsFixture : public ShellFixture {
  protected:
    ComponentsFixture() {
        MakeEngine();
        Const::DebugMode = true;
        engine->application().dataPath = (root / "engine").string();
        engine->application().streamingAssetsPath = (root / "content").string();
        engine->application().persistentDataPath = (root / "data").string();
        RegisterLoadSceneStandIn();
        WriteScripts();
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
        ScrambleTree(SourceDir() / "tests/luacomponents/data/lua", ScriptDir());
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

    void StartShell() {
        BuildBundles();
        engine->LoadScene(0);
        ASSERT_TRUE(RunUntil([&] { return SceneIsOpen("load"); })) << "the loading scene";
    }
    void StartScripts() {
        StartShell();
        ASSERT_NE(Game(), nullptr);
        Game()->CheckResources();
        ASSERT_TRUE(RunUntil([&] { return SceneIsOpen("login"); })) << "the login scene";
    }

    std::string TraceText() { return LuaText("table.concat(Trace or {}, ',')"); }
    void ClearTrace() { DoLua("Trace = {}"); }
};

}  // namespace hall::testing
