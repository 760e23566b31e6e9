/*
 * Ties a Lua function to the life of an owning engine object, checking both before each call.
 */
#include "lua/LuaCallback.h"

namespace hall::lua {

LuaCallback::LuaCallback(FunctionRef function, const engine::Object* owner)
    : m_function(std::move(function)) {
    SetOwner(owner);
}

void LuaCallback::SetOwner(const engine::Object* owner) {
    m_owner = owner ? owner->Id() : engine::ObjectId{};
}

bool LuaCallback::IsValid() const {
    if (!m_function.IsValid()) return false;
    // A null id means no owner was given, so the function alone decides; otherwise the callback
    // turns invalid once the owner dies.
    return m_owner.IsNull() || engine::Object::IsAlive(m_owner);
}

void LuaCallback::Release() {
    m_function.Release();
}

std::optional<std::vector<Value>> LuaCallback::Call(const std::vector<Value>& args) const {
    if (!IsValid()) return std::nullopt;
    return m_function.Call(args);
}

bool LuaCallback::Call(const std::vector<Value>& args, std::vector<Value>& results) const {
    results.clear();
    return IsValid() && m_function.Call(args, results);
}

}  // namespace hall::lua
