/*
 * Adapts a LuaCallback to the ScriptFunction interface: type-erased arguments become Lua Values,
 * placed after a fixed list of leading ones.
 */
#include "lua/ScriptFunction.h"

#include "engine/Transform.h"

namespace hall::lua {

namespace {

class LuaScriptFunction : public ScriptFunction {
  public:
    LuaScriptFunction(LuaCallback function, std::vector<Value> leadingArgs)
        : m_function(std::move(function)), m_leadingArgs(std::move(leadingArgs)) {}

    void Call(const std::vector<std::any>& args) override {
        std::vector<Value> values = m_leadingArgs;
        values.reserve(values.size() + args.size());
        for (const std::any& a : args) {
            // any_cast matches the exact type held, without derived-to-base conversion, so a
            // Transform* needs its own branch beside Object*.
            if (const auto* v = std::any_cast<Value>(&a)) {
                values.push_back(*v);
            } else if (const auto* o = std::any_cast<engine::Object*>(&a)) {
                values.emplace_back(static_cast<const engine::Object*>(*o));
            } else if (const auto* t = std::any_cast<engine::Transform*>(&a)) {
                values.emplace_back(static_cast<const engine::Object*>(*t));
            } else if (const auto* i = std::any_cast<int>(&a)) {
                values.emplace_back(*i);
            } else {
                // An unsupported type still takes its place as an empty Value, so later arguments
                // do not shift.
                values.emplace_back();
            }
        }
        // Results are dropped, and an invalid callback is skipped silently.
        m_function.Call(values);
    }
    void Release() override { m_function.Release(); }
    // Also true once the owner has died or the VM has closed, without any Release.
    bool IsReleased() const override { return !m_function.IsValid(); }

  private:
    LuaCallback m_function;
    std::vector<Value> m_leadingArgs;
};

}  // namespace

ScriptFunctionPtr ScriptFunction::FromLua(LuaCallback function, std::vector<Value> leadingArgs) {
    // Tests IsValid, so callers must expect a null pointer for a callback that is already dead.
    if (!function) return nullptr;
    return std::make_shared<LuaScriptFunction>(std::move(function), std::move(leadingArgs));
}

}  // namespace hall::lua
