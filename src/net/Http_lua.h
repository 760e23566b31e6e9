#pragma once

namespace hall {

// Adds the scripts' HTTP front (LuaHttpMediator) to the Lua binding's registry as "net.http".
// Called by the registration of the game manager, which creates the front.
void RegisterHttpLua();

}  // namespace hall
