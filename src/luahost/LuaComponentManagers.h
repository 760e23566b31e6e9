#pragma once

namespace hall {

namespace lua {
class State;
}

// Tells the start-up command how to add the "SceneManager", the "PanelManager" and the
// "GameManager"; registers LuaBehaviour with the component factory (templates carry it),
// the Lua classes of this library and of the HTTP front, and the game manager's slots as the
// receiver of the diagnostics overlay. The executable calls it once, after the Lua host's and
// the resources' registrations, before the first scene loads.
void RegisterLuaHostComponentManagers();

// What Lua sees of the script components and their managers (registered as "luacomponents").
void RegisterLuaComponentsLua(lua::State& lua);

}  // namespace hall
