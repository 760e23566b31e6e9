#pragma once

namespace hall {

namespace lua {
class State;
}

// Tells the start-up command how to add the "ResourceManager" and the "ObjectPoolManager",
// registers the component types of this folder (spawn pools) with the component factory and
// its Lua classes with the binding ("resources"), and hands the resource manager the Lua
// manager as the receiver of protocol descriptions. The executable calls it once before the
// first scene loads.
void RegisterResources();

void RegisterResourcesLua(lua::State& lua);

}  // namespace hall
