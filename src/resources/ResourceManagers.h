#pragma once

namespace hall {

// Tells the start-up command how to add the "ResourceManager" and the "ObjectPoolManager",
// registers the component types of this folder (spawn pools) with the component factory and
// its Lua classes with the binding, and routes protocol descriptions to the Lua manager. The
// executable calls it once, after the Lua host's registration, before the first scene loads.
void RegisterResourceManagers();

}  // namespace hall
