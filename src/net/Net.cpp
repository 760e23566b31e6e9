/*
 * Files the two Lua registration functions under their registry names, without running them.
 */
#include "net/Net.h"

#include "lua/Registry.h"

namespace hall {

void RegisterNet() {
    lua::Registry::Add("net", &RegisterNetLua);
    lua::Registry::Add("net.http", &RegisterHttpLua);
}

}  // namespace hall
