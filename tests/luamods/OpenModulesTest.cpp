// How the three modules are registered: what require finds, what globals appear, and that
// opening leaves the stack as it was.

#include <lua.hpp>

#include "LuaModsFixture.h"
#include "luamods/SerializationModules.h"

namespace hall::luamods::test {

// The submodules are looked up in package.preload before require runs their loaders. pb.slice and
// pb.buffer must give the registry metatables themselves, so identity is compared and not just the
// type.
TEST_F(LuaModsTest, RequireFindsEveryModuleAndSubmodule) {
    EXPECT_LUA(R"lua(
        local pb = require "pb"
        eq(type(pb.encode), "function", "pb.encode")
        for _, name in ipairs{"pb.slice", "pb.buffer", "pb.conv", "pb.io", "pb.unsafe"} do
          eq(type(package.preload[name]), "function", "preload " .. name)
          eq(type(require(name)), "table", name)
        end
        eq(require "pb.slice", debug.getregistry()["pb.Slice"], "pb.slice is the Slice metatable")
        eq(require "pb.buffer", debug.getregistry()["pb.Buffer"], "pb.buffer is the Buffer metatable")
        local core = require "sproto.core"
        eq(type(core.newproto), "function", "sproto.core")
        eq(rawget(_G, "sproto"), nil, "sproto.core sets no global")
        eq(rawget(_G, "pb"), nil, "pb sets no global")
    )lua");
}

// count looks at function values only, so constants in a module table do not shift the totals.
// Adding or removing a module function means changing its number here.
TEST_F(LuaModsTest, ModuleTablesHaveTheirFullFunctionLists) {
    EXPECT_LUA(R"lua(
        local function count(t)
          local n = 0
          for _, v in pairs(t) do if type(v) == "function" then n = n + 1 end end
          return n
        end
        eq(count(require "pb"), 21, "pb functions")
        eq(count(require "sproto.core"), 12, "sproto.core functions")
        eq(count(require "protobuf.c"), 37, "protobuf.c functions")
        eq(count(require "pb.conv"), 12, "pb.conv functions")
    )lua");
}

// The chunk requires nothing before it reads the global: opening alone has to create it, and
// protobuf.c, package.loaded and require must give one and the same table.
TEST_F(LuaModsTest, ProtobufCIsRegisteredLikeLuaLRegister) {
    EXPECT_LUA(R"lua(
        eq(type(protobuf), "table", "global protobuf")
        eq(protobuf.c, package.loaded["protobuf.c"], "protobuf.c field")
        eq(require "protobuf.c", protobuf.c, "require")
        eq(type(debug.getregistry()["pb.State"]), "table", "pb.State metatable")
    )lua");
}

TEST(OpenModules, ReuseExistingGlobalTableAndKeepStackBalanced) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    ASSERT_EQ(0, luaL_dostring(L, "protobuf = { keep = 1 }"));
    lua_pushinteger(L, 7);  // something of the caller's below
    OpenPb(L);
    OpenSprotoCore(L);
    OpenProtobufC(L);
    EXPECT_EQ(1, lua_gettop(L));
    // The count alone would miss an opener that pops the 7 and leaves one value of its own;
    // checking slot 1 catches that.
    EXPECT_EQ(7, lua_tointeger(L, 1));
    // keep == 1 shows that the script's table gained the field c and was not replaced. If the
    // chunk fails, its message is on top of the stack and gets printed.
    ASSERT_EQ(0, luaL_dostring(L, "assert(protobuf.keep == 1 and type(protobuf.c._env_new) == 'function')"))
        << lua_tostring(L, -1);
    lua_close(L);
}

// before is taken ahead of the require, so a module call that made a new table would show as a
// mismatch.
TEST_F(LuaModsTest, WrapperModuleReusesTheGlobalTable) {
    // The wrapper runs `module "protobuf"`: its functions land in the table protobuf.c made.
    EXPECT_LUA(R"lua(
        local before = protobuf
        local pbw = require "protobuf"
        eq(pbw, before, "module table")
        eq(type(pbw.encode), "function", "wrapper function")
    )lua");
}

}  // namespace hall::luamods::test
