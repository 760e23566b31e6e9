#pragma once

namespace hall {

namespace lua {
class State;
}

// Tells the start-up command how to add the "SceneManager", the "PanelManager" and the
// "GameManager"; registers LuaBehaviour with the component factory (templates carry it) and
// the Lua classes of this folder, LuaHelper among them ("luacomponents"); links the game
// manager and the update flow both ways; and makes the game manager's slots the receiver of
// the diagnostics overlay. The executable calls it once before the first scene loads.
void RegisterLuaComponents();

// What Lua sees of the script components and their managers, LuaHelper included.
void RegisterLuaComponentsLua(lua::State& lua);
// LuaHelper alone: its relays and the accessors of the managers.
void RegisterLuaHelperLua(lua::State& lua);

}  // namespace hall
