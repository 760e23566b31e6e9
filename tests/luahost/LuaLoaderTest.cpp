#include <stdexcept>

#include "LuaHostTestSupport.h"
#include "core/Util.h"
#include "luahost/LuaLoader.h"
#include "luahost/LuaResLoader.h"

namespace hall::test {
namespace {

class LuaLoaderTest : public ::testing::Test {
  protected:
    LuaLoaderTest() {
        Const::ResetForTests();
        LuaConst::ResetForTests();
        engine.application().persistentDataPath = dir.path().string();
    }
    ~LuaLoaderTest() override { LuaConst::ResetForTests(); }
    TempDataDir dir;
    engine::Engine engine;
};

TEST_F(LuaLoaderTest, SearchPathsBecomePatternsOnce) {
    LuaLoader loader;
    EXPECT_EQ(LuaLoader::Instance(), &loader);
    EXPECT_FALSE(loader.BundleMode());
    loader.AddSearchPath("/data/lua");
    loader.AddSearchPath("/data/lua/");   // the same pattern
    loader.AddSearchPath("/other\\dir");  // backslashes become slashes
    EXPECT_EQ(loader.searchPaths(), (std::vector<std::string>{"/data/lua/?.lua", "/other/dir/?.lua"}));
    try {
        loader.AddSearchPath("relative/lua");
        FAIL() << "accepted a relative directory";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "relative/lua is not a full path");
    }
    EXPECT_EQ(loader.searchPaths().size(), 2u);
}

TEST_F(LuaLoaderTest, FindFileFollowsThePatterns) {
    dir.WriteRaw("first/Main.lua", "-- first");
    dir.WriteRaw("second/Main.lua", "-- second");
    dir.WriteRaw("second/Only.lua", "-- only in second");
    dir.WriteRaw("twice/Game/x/Game.lua", "-- ? at two places");
    LuaLoader loader;
    loader.AddSearchPath(dir.Dir() + "first");
    loader.AddSearchPath(dir.Dir() + "second");
    loader.AddSearchPath(dir.Dir() + "twice/?/x");
    struct Case {
        const char* name;
        std::string found;
    };
    const Case cases[] = {
        {"Main", dir.Dir() + "first/Main.lua"},      // the first pattern wins
        {"Main.lua", dir.Dir() + "first/Main.lua"},  // ".lua" is taken off first
        {"Only", dir.Dir() + "second/Only.lua"},
        {"Game", dir.Dir() + "twice/Game/x/Game.lua"},  // every "?" is the name
        {"Missing", ""},
        {"", ""},
        {"/nowhere/Absolute", "/nowhere/Absolute.lua"},  // absolute: returned without a look
        {"/nowhere/Absolute.lua", "/nowhere/Absolute.lua"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loader.FindFile(c.name), c.found);
    }
    EXPECT_FALSE(loader.ReadFile("/nowhere/Absolute"));
    EXPECT_FALSE(loader.ReadFile("Missing"));
}

TEST_F(LuaLoaderTest, ARestoredScriptEqualsItsSource) {
    const std::string source = "-- a script\nlocal t = {'\\0', 1}\nreturn t\n";
    dir.WriteScript("lua/Script.lua", source);
    dir.WriteScript("lua/Empty.lua", "");
    LuaLoader loader;
    loader.AddSearchPath(dir.Dir() + "lua");
    EXPECT_EQ(loader.ReadFile("Script"), source);
    EXPECT_EQ(loader.ReadFile("Empty"), "");
    // On disk the bytes differ from the source.
    EXPECT_NE(ReadText(dir.path() / "lua/Script.lua"), source);
}

TEST_F(LuaLoaderTest, EachOffsetUsesItsKeyAndBitPair) {
    // Bit position p (1..8, from the most significant bit) as a mask.
    auto bit = [](int p) { return static_cast<unsigned char>(0x80 >> (p - 1)); };
    auto key = [](size_t i) { return static_cast<unsigned char>(Util::xorlist[i % 5] & 0xFF); };
    const auto& ex = Util::exchanges;
    ASSERT_NE(ex[0], ex[1]);
    ASSERT_NE(ex[2], ex[3]);
    // Each stored byte is the key byte with one bit of the offset's pair set: restoring
    // removes the key and moves that bit to the other position of the pair.
    std::string stored(6, '\0');
    stored[0] = static_cast<char>(key(0) ^ bit(ex[0]));  // even offset: first pair
    stored[1] = static_cast<char>(key(1) ^ bit(ex[2]));  // odd offset: second pair
    stored[5] = static_cast<char>(key(0) ^ bit(ex[2]));  // offset 5: the first key again
    dir.WriteRaw("lua/Bits.lua", stored);
    LuaLoader loader;
    loader.AddSearchPath(dir.Dir() + "lua");
    std::optional<std::string> restored = loader.ReadFile("Bits");
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->size(), 6u);
    EXPECT_EQ(static_cast<unsigned char>((*restored)[0]), bit(ex[1]));
    EXPECT_EQ(static_cast<unsigned char>((*restored)[1]), bit(ex[3]));
    EXPECT_EQ(static_cast<unsigned char>((*restored)[5]), bit(ex[3]));
    // A zero byte stored at offset 2 restores to the bare key byte (its pair bits equal or not).
    unsigned char k2 = key(2);
    bool differ = ((k2 & bit(ex[0])) != 0) != ((k2 & bit(ex[1])) != 0);
    unsigned char expected2 = differ ? static_cast<unsigned char>(k2 ^ bit(ex[0]) ^ bit(ex[1])) : k2;
    EXPECT_EQ(static_cast<unsigned char>((*restored)[2]), expected2);
}

TEST_F(LuaLoaderTest, FindFileErrorNamesEveryPattern) {
    LuaLoader loader;
    loader.AddSearchPath(dir.Dir() + "lua");
    EXPECT_EQ(loader.FindFileError("declare"), "\n\tno file '" + dir.Dir() + "lua/declare.lua'");
    loader.AddSearchPath("/second/?/x");
    EXPECT_EQ(loader.FindFileError("a/b.lua"),
              "\n\tno file '" + dir.Dir() + "lua/a/b.lua'\n\tno file '/second/a/b/x/a/b.lua'");
    EXPECT_EQ(loader.FindFileError("/abs/name"), "/abs/name");
}

TEST_F(LuaLoaderTest, TheResourceLoaderTriesDownloadsPackageAndPatternsInOrder) {
    std::string resDir = LuaConst::luaResDir();
    EXPECT_EQ(resDir, dir.path().string() + "/android/Lua");
    dir.WriteRaw("android/Lua/Downloaded.lua", "-- downloaded");
    dir.WriteScript("lua/Patterned.lua", "-- patterned");
    dir.WriteScript("lua/Downloaded.lua", "-- patterned too");
    LuaResLoader::SetTextResourceReader([](const std::string& path) -> std::optional<std::string> {
        if (path == "Lua/Packaged.lua") return std::string("-- packaged");
        return std::nullopt;
    });
    LuaResLoader loader;
    loader.AddSearchPath(dir.Dir() + "lua");
    EXPECT_EQ(loader.ReadFile("Downloaded"), "-- downloaded");
    EXPECT_EQ(loader.ReadFile("Packaged.lua"), "-- packaged");
    EXPECT_EQ(loader.ReadFile("Patterned"), "-- patterned");
    EXPECT_FALSE(loader.ReadFile("Nothing"));
    EXPECT_EQ(loader.FindFileError("Nothing"), "\n\tno file '" + dir.Dir() + "lua/Nothing.lua'" +
                                                   "\n\tno file './Resources/Nothing.lua'" + "\n\tno file '" +
                                                   resDir + "/Nothing.lua'");
    LuaResLoader::SetTextResourceReader(nullptr);
}

class FakeBundle : public ILuaScriptBundle {
  public:
    explicit FakeBundle(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::optional<std::string> LoadTextAsset(const std::string& assetName) override {
        if (m_bytes.find(assetName) == std::string::npos) return std::nullopt;
        return "-- " + assetName;
    }

  private:
    std::string m_bytes;
};

TEST_F(LuaLoaderTest, BundleModeReadsBundlesByDirectory) {
    dir.WriteRaw("lua/lua.abpack", "Main.lua.bytes");
    dir.WriteRaw("lua/lua_logic_game.abpack", "Rules.lua.bytes");
    dir.WriteRaw("lua/lua_bad.abpack", "not a bundle");
    LuaLoader::SetBundleOpener([](std::string bytes) -> std::unique_ptr<ILuaScriptBundle> {
        if (bytes == "not a bundle") return nullptr;
        return std::make_unique<FakeBundle>(std::move(bytes));
    });
    LuaLoader loader;
    loader.SetBundleMode(true);
    loader.AddBundle("lua/lua.abpack");
    loader.AddBundle("Lua/Lua_Logic_Game.abpack");  // the file name is taken in lower case
    loader.AddBundle("lua/lua_bad.abpack");         // cannot be opened: skipped
    loader.AddBundle("lua/lua_missing.abpack");     // missing: skipped
    EXPECT_TRUE(loader.HasBundle("lua"));
    EXPECT_TRUE(loader.HasBundle("lua_logic_game"));
    EXPECT_FALSE(loader.HasBundle("lua_bad"));
    EXPECT_EQ(loader.ReadFile("Main"), "-- Main.lua.bytes");
    EXPECT_EQ(loader.ReadFile("Logic/Game/Rules.lua"), "-- Rules.lua.bytes");
    EXPECT_FALSE(loader.ReadFile("Logic/Other"));
    EXPECT_EQ(loader.FindFileError("Logic/Game/Rules"), "\n\tno file 'Rules.lua' in lua_Logic_Game.abpack");
    EXPECT_EQ(loader.FindFileError("Main"), "\n\tno file 'Main.lua' in lua.abpack");
    LuaLoader::SetBundleOpener(nullptr);
}

}  // namespace
}  // namespace hall::test
