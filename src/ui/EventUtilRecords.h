#pragma once

#include "engine/GameObject.h"
#include "lua/LuaCallback.h"

namespace hall {

// Records a bound function under its object for EventUtil::Clear (shared by the value and the
// pointer families of EventUtil).
void RecordFunction(engine::GameObject* go, const lua::LuaCallback& func);

}  // namespace hall
