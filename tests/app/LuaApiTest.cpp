/*
 * Checks the Lua API that the bindings register against its written reference, and that scripts
 * can use what the reference promises. The fixture sets up an engine and a Lua state with the
 * bindings opened, and the tests run Lua code in it or ask it for descriptions and annotations.
 * One test generates the reference files with the hallshell program and compares them with those
 * in the source tree, and another parses the committed reference to learn which components to add.
 * The last two tests need no Lua state: they cover the --lua-api option and the first scene.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ShellApp.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "lua/ApiReference.h"
#include "lua/Binding.h"
#include "platform/NativePlatformMessageManager.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A missing file gives an empty string, so in the comparison of reference files it shows up as a
// difference.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// An unset variable gives an empty path, because building a path from a null pointer is undefined.
// Tests that need the tree assert that the path is not empty first.
fs::path SourceDir() {
    const char* source = std::getenv("HALL_SOURCE_DIR");
    return source ? fs::path(source) : fs::path();
}

// An engine and a VM holding every folder's bindings, as a run builds them.
class LuaApiTest : public ::testing::Test {
  protected:
    // The members are built before this body runs, so the engine and the Lua state exist by now.
    // They are destroyed in reverse order: the Lua state goes first, while the engine it was used
    // with is still there.
    LuaApiTest() {
        hall::engine::PlatformLog::SetEchoToStderr(false);
        hall::app::ShellApp::RegisterManagers();
        lua.OpenBindings();
    }
    // The echo setting is static and outlives the fixture, so it is switched back on for the tests
    // that follow.
    ~LuaApiTest() override { hall::engine::PlatformLog::SetEchoToStderr(true); }

    hall::engine::Engine engine;
    hall::engine::LogCapture log;
    hall::lua::State lua;
};

TEST_F(LuaApiTest, TheCommittedReferenceFilesAreCurrent) {
    ASSERT_FALSE(SourceDir().empty()) << "run through ctest";
    hall::testing::TempDir temp("hall-lua-api");
    struct File {
        const char* format;
        const char* path;
    };
    for (const File& file : {File{"markdown", "docs/lua-api.md"}, File{"luals", "docs/hallshell.lua"}}) {
        fs::path fresh = temp / fs::path(file.path).filename().string();
        // The files are generated by the program itself, just as a maintainer would do it, and
        // written to a temporary folder so that the test never changes the source tree.
        std::string command = std::string(HALLSHELL_EXE) + " --lua-api " + file.format + " " + fresh.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // Comparing inside EXPECT_TRUE keeps a failure short: EXPECT_EQ would print both files.
        // The message gives the command that brings the file up to date.
        EXPECT_TRUE(ReadFile(fresh) == ReadFile(SourceDir() / file.path))
            << file.path << " is not what the binding gives; regenerate it with\n  hallshell --lua-api "
            << file.format << " " << file.path;
    }
}

TEST_F(LuaApiTest, EveryRegisteredClassAndMemberHasADescription) {
    std::vector<std::string> missing = hall::lua::Undocumented(lua);
    std::string list;
    for (const std::string& name : missing)
        list += "  " + name + "\n";
    EXPECT_TRUE(missing.empty()) << "classes and members registered without .Doc(\"...\"):\n" << list;
}

TEST_F(LuaApiTest, TheAnnotationFileLoadsInALuaParser) {
    std::string text = hall::lua::ApiAnnotations(lua);
    lua_State* L = lua.L();
    // luaL_loadbuffer only compiles the text and does not run it. It leaves one value on the
    // stack, the chunk or the error message, so one pop fits both cases. The message is copied
    // before the pop, as Lua may free it afterwards.
    int status = luaL_loadbuffer(L, text.data(), text.size(), "=hallshell.lua");
    std::string error = status ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    EXPECT_EQ(status, 0) << error;
    // The annotations cover every class: each becomes a global table of the file.
    for (const char* name : {"GameObject", "SoundManager", "TweenUtil", "DelayedCallComponent", "Vector3"})
        EXPECT_NE(text.find("\n" + std::string(name) + " = {}\n"), std::string::npos) << name;
}

// The classes the committed reference lists as components scripts can add, each with the
// members its table lists as properties (its own and its bases').
struct AddableClass {
    std::string name;
    std::vector<std::string> properties;
};

// Works in two steps: one pass over the text collects each class's base and properties and the
// line that lists the addable components, then the names in that line are joined with the
// properties found. The bases can be followed only after the pass, since a base may be described
// below the classes that use it.
std::vector<AddableClass> AddableFromReference(const std::string& reference) {
    std::map<std::string, std::pair<std::string, std::vector<std::string>>> classes;  // base, properties
    // "### A : B" gives A with base B. Without a base the second group is empty, and that empty
    // name ends the walk over the bases.
    std::regex heading(R"(^### (\w+)(?: : (\w+))?$)");
    // The second group matches only for static properties, which are left out below because the
    // test reads properties from an instance.
    std::regex property(R"(^\| `(\w+)` \| (static )?property)");
    std::istringstream in(reference);
    std::string line, current, addable;
    bool inList = false;
    while (std::getline(in, line)) {
        // Each "## " heading switches the flag on or off. A "### " class heading does not start
        // with "## ", so it leaves the flag alone.
        if (line.starts_with("## ")) inList = line == "## Components a script can add";
        std::smatch m;
        if (std::regex_match(line, m, heading)) {
            current = m[1];
            classes[current].first = m[2];
        } else if (!current.empty() && std::regex_search(line, m, property) && !m[2].matched) {
            classes[current].second.push_back(m[1]);
        } else if (inList && addable.empty() && line.starts_with("`") && !line.starts_with("`go:")) {
            addable = line;
        }
    }
    std::vector<AddableClass> out;
    std::regex name(R"(`(\w+)`)");
    for (std::sregex_iterator it(addable.begin(), addable.end(), name), end; it != end; ++it) {
        AddableClass entry{(*it)[1], {}};
        // Goes from the class up through its bases: for C with base B and B with base A, the
        // properties of C come first, then those of B and A. A base the reference does not
        // describe gets an empty entry from the map, which ends the loop.
        for (std::string c = entry.name; !c.empty(); c = classes[c].first)
            for (const std::string& p : classes[c].second)
                entry.properties.push_back(p);
        out.push_back(entry);
    }
    return out;
}

TEST_F(LuaApiTest, EveryComponentTheReferenceListsAsAddableIsAddedFromLuaAndItsPropertiesRead) {
    ASSERT_FALSE(SourceDir().empty()) << "run through ctest";
    std::vector<AddableClass> addable = AddableFromReference(ReadFile(SourceDir() / "docs/lua-api.md"));
    // If the reference's layout changed and the parser found nothing, the loop below would pass
    // without testing anything. This lower bound prevents that.
    ASSERT_GE(addable.size(), 10u) << "the reference lists the components scripts can add";
    bool delayedCalls = false;
    for (const AddableClass& entry : addable) {
        SCOPED_TRACE(entry.name);
        delayedCalls = delayedCalls || entry.name == "DelayedCallComponent";
        // Each property is only read, so a getter that raises fails the script, while the value
        // itself is not checked.
        std::string reads;
        for (const std::string& p : entry.properties)
            reads += "local _ = c." + p + "\n";
        // By class and by type name; each returns the new component, found again by GetComponent.
        std::string code =
            "local go = GameObject('walk')\n"
            "local c = go:AddComponent(" +
            entry.name +
            ")\n"
            "assert(c ~= nil and c.gameObject == go, 'AddComponent by class')\n" +
            reads + "local d = GameObject('walk2'):AddComponent('" + entry.name +
            "')\n"
            "assert(d ~= nil and d.gameObject:GetComponent('" +
            entry.name +
            "') == d, 'AddComponent by name')\n"
            "Object.DestroyImmediate(go)\n"
            "Object.DestroyImmediate(d.gameObject)\n";
        // A Lua error is recorded as a failure for this class and the loop goes on, so one run
        // shows all the classes that fail.
        try {
            lua.DoBuffer(code, "=walk");
        } catch (const hall::lua::LuaError& e) {
            ADD_FAILURE() << e.what() << "\n" << code;
        }
    }
    EXPECT_TRUE(delayedCalls) << "DelayedCallComponent is one of them";
}

TEST_F(LuaApiTest, AddComponentRefusesWhatIsNoAddableComponent) {
    struct Case {
        const char* code;
        const char* message;
    };
    // Refused are an unknown name, a registered class that is no component, a table that is no
    // class, and Transform, which scripts cannot add.
    const Case cases[] = {
        {"GameObject('x'):AddComponent('NoSuchThing')",
         "'NoSuchThing' is not a component type scripts can add"},
        {"GameObject('x'):AddComponent(Util)", "'Util' is not a component type scripts can add"},
        {"GameObject('x'):AddComponent({})", "AddComponent takes a class or a type name"},
        {"GameObject('x'):AddComponent(Transform)", "'Transform' is not a component type scripts can add"},
    };
    for (const Case& c : cases) {
        try {
            lua.DoString(c.code);
            // Reached only when the script raised nothing, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.code << " raised nothing";
        } catch (const hall::lua::LuaError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.code << ": " << e.what();
        }
    }
}

TEST_F(LuaApiTest, DelayedCallsAddedFromLuaRun) {
    lua.DoString(R"(
        calls = {}
        local delayed = GameObject('timer'):AddComponent(DelayedCallComponent)
        delayed:PushLuaFunctionCallRunInFrame(function(tag) calls[#calls + 1] = tag end, 2, 'frame')
    )");
    // The call asks for 2 frames and the engine runs 4, so a count of 2 shows both that the
    // function is called and that it stops on time.
    for (int i = 0; i < 4; ++i)
        engine.RunFrame();
    EXPECT_EQ(lua.DoString("return #calls")[0].AsNumber(), 2);
}

TEST(LuaApiCommandLineTest, TakesAFormatAndAnOptionalFile) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> format;
        std::string file;
        const char* error;
    };
    // The file is optional: in the third case --debug follows the format and must not be taken as
    // the file name.
    const Case cases[] = {
        {{"--lua-api", "markdown", "docs/lua-api.md"}, "markdown", "docs/lua-api.md", ""},
        {{"--lua-api", "luals"}, "luals", "", ""},
        {{"--lua-api=luals", "--debug"}, "luals", "", ""},
        {{"--lua-api", "html"}, std::nullopt, "", "--lua-api needs markdown or luals (got 'html')"},
        {{"--lua-api"}, std::nullopt, "", "option --lua-api needs a value"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto line = hall::app::ParseCommandLine(c.args, error);
        EXPECT_EQ(error, c.error) << c.args[0];
        // A line that was refused has no value to look into, so for the error cases only the
        // message is compared. For the others the message must have stayed empty.
        if (!line) continue;
        EXPECT_EQ(line->luaApiFormat, c.format);
        EXPECT_EQ(line->luaApiFile, c.file);
    }
}

TEST(FirstSceneTest, MainCarriesTheNativeMessageReceiverFromTheStart) {
    hall::engine::Engine engine;
    // The scene must be registered before LoadScene(0) can build it. No script runs in this test,
    // so the receiver on "Main" comes from the scene itself.
    hall::app::ShellApp::RegisterFirstScene();
    engine.LoadScene(0);
    hall::engine::GameObject* main = hall::engine::GameObject::Find("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main->GetComponent<hall::NativePlatformMessageManager>(), nullptr);
}

}  // namespace
