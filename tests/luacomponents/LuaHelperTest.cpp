// LuaHelper's relays and class lookup as the scripts call them, over the Lua host alone.
#include "core/GameDebug.h"
#include "lua/Registry.h"
#include "luacomponents/LuaComponents.h"
#include "luahost/LuaHostTestSupport.h"

namespace hall::test {
namespace {

class LuaHelperTest : public LuaHostTest {
  protected:
    // As RegisterLuaComponents adds it (a second registration of the class would overload its
    // members).
    LuaHelperTest() {
        lua::Registry::Add("luacomponents", &RegisterLuaComponentsLua);
        manager = StartedManager();
    }
    void Lua(const std::string& code) { manager->Lua()->DoBuffer(code, "=support"); }
    LuaManager* manager = nullptr;
};

TEST_F(LuaHelperTest, LuaHelperRelaysCallAndLog) {
    GameDebug::ResetForTests();
    GameDebug::SetIsDebug(true);
    Lua("got = {}\n"
        "LuaHelper.OnCallLuaFunc('a\\0b', function(d) got.bytes = d end)\n"
        "LuaHelper.OnCallLuaFunc('xyz')\n"
        "LuaHelper.OnJsonCallFunc('{\"k\":1}', function(s) got.json = s end)\n"
        "assert(got.bytes == 'a\\0b' and got.json == '{\"k\":1}')\n"
        "assert(LuaHelper.GetType('CSFrameMessager') == CSFrameMessager)\n"
        "assert(LuaHelper.GetType('NoSuchClass') == nil)\n");
    EXPECT_EQ(log.Count("OnCallLuaFunc length:>>3"), 2u);
    EXPECT_TRUE(log.Contains("OnJsonCallback data:>>{\"k\":1} lenght:>>7"));
    GameDebug::ResetForTests();
}

}  // namespace
}  // namespace hall::test
