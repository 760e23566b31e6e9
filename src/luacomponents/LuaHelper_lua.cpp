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
    // Raises a Lua error when the argument is neither a string nor a number, and then does not
    // return here. It stands outside the try block, so a wrong argument is reported to the script
    // and not turned into nil.
    const char* name = luaL_checkstring(L, 1);
    lua::State* state = lua::State::From(L);
    bool found = false;
    try {
        // A missing state and an unknown name both end as not found. C++ exceptions are caught
        // here because they must not travel on through the Lua interpreter's own frames.
        found = state && state->PushClassTable(L, name);
    } catch (const std::exception&) {
        found = false;
    }
    // Keeps the promise of one result: either the class table pushed above or this nil is on top
    // of the stack.
    if (!found) lua_pushnil(L);
    return 1;
}

}  // namespace

void RegisterLuaHelperLua(lua::State& lua) {
    // GetType is added as a raw function because it works on the Lua stack itself; the other
    // entries are typed C++ callables whose arguments and results the binding converts.
    lua.Class<LuaHelper>("LuaHelper")
        .Doc("Small relays and the accessors of the shell's managers.")
        .Static("OnCallLuaFunc",
                [](const lua::Bytes& data, lua::LuaCallback f) { LuaHelper::OnCallLuaFunc(data, f); })
        .Doc("OnCallLuaFunc(bytes, func): calls func(bytes), then logs their count.")
        .Static("OnJsonCallFunc",
                [](const std::string& data, lua::LuaCallback f) { LuaHelper::OnJsonCallFunc(data, f); })
        .Doc("OnJsonCallFunc(text, func): logs the text and its character count, then calls func(text).")
        .RawStatic("GetType", GetType)
        .Doc("GetType(name): the class table registered under that name, or nil.")
        .Static("GetGameManager", &LuaHelper::GetGameManager)
        .Doc("The game manager, or nil when there is none.")
        .Static("GetSceneManager", &LuaHelper::GetSceneManager)
        .Doc("The scene manager, or nil.")
        .Static("GetPanelManager", &LuaHelper::GetPanelManager)
        .Doc("The panel manager, or nil.")
        .Static("GetResManager", &LuaHelper::GetResManager)
        .Doc("The resource manager, or nil.")
        .Static("GetSoundManager", &LuaHelper::GetSoundManager)
        .Doc("The sound manager, or nil.")
        .Static("GetLocalizationManager", &LuaHelper::GetLocalizationManager)
        .Doc("The localization manager, or nil.");
}

}  // namespace hall
