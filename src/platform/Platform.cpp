#include "platform/Platform.h"

#include "lua/Registry.h"

namespace hall {

void RegisterPlatform() {
    lua::Registry::Add("platform", &RegisterPlatformLua);
}

}  // namespace hall
