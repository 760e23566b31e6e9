// What Lua sees of LuaHelper: the relays, GetType and the accessors of the managers.
#include <lua.hpp>

#include "audio/SoundManager.h"
#include "lua/Binding.h"
#include "luacomponents/GameManager.h"
#include "luacomponents/LuaComponents.h"
#include "luacomponents/LuaHelper.h"
#include "luacomponents/PanelManager.h"
#include "luacomponents/SceneManager.h"
#include "resources/ResourceManager.h"
#include "ui/LocalizationManager.h"

namespace hall {

namespace {

// LuaHelper.GetType(name): the class table registered under that name, or nil.
int GetType(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua::State* state = lua::State::From(L);
    bool found = false;
    try {
        found = state && state->PushClassTable(L, name);
    } catch (const std::exception&) {
        found = false;
    }
    if (!found) lua_pushnil(L);
    return 1;
}

}  // namespace

void RegisterLuaHelperLua(lua::State& lua) {
    lua.Class<LuaHelper>("LuaHelper")
        .Static("OnCallLuaFunc",
                [](const lua::Bytes& data, lua::LuaCallback f) { LuaHelper::OnCallLuaFunc(data, f); })
        .Static("OnJsonCallFunc",
                [](const std::string& data, lua::LuaCallback f) { LuaHelper::OnJsonCallFunc(data, f); })
        .RawStatic("GetType", GetType)
        .Static("GetGameManager", &LuaHelper::GetGameManager)
        .Static("GetSceneManager", &LuaHelper::GetSceneManager)
        .Static("GetPanelManager", &LuaHelper::GetPanelManager)
        .Static("GetResManager", &LuaHelper::GetResManager)
        .Static("GetSoundManager", &LuaHelper::GetSoundManager)
        .Static("GetLocalizationManager", &LuaHelper::GetLocalizationManager);
}

}  // namespace hall
