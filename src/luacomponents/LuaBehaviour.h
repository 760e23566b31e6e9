#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Base.h"
#include "lua/LuaCallback.h"
#include "lua/Ref.h"
#include "lua/Value.h"

namespace hall {

// Binds one scene object to one Lua module: the module's "New" makes the object's instance
// table, and the object's life events call the module's "Awake", "OnEnable", "Start",
// "OnDisable" and "OnDestroy" with it. UI events bound through this component carry the
// instance table first and are let go when the object is destroyed.
class LuaBehaviour : public View {
  public:
    using Args = std::vector<lua::Value>;

    const char* TypeName() const override { return "LuaBehaviour"; }

    // The script path, for example "view/LoginPanel" (set on the template or by Lua).
    std::string luaScript;
    // The module name: the part of luaScript after its last "/".
    std::string luaName;
    lua::TableRef luaObj;
    std::vector<engine::WeakRef<engine::GameObject>> events;

    lua::TableRef GetLua() const { return luaObj; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Each records the object and binds the EventUtil operation of its name with the instance
    // table before `args`; nothing without an object or a function.
    void AddClick(engine::GameObject* go, const lua::LuaCallback& luafunc, const Args& args);
    void AddToggleChanage(engine::GameObject* go, const lua::LuaCallback& luafunc, const Args& args);
    void AddSliderChanage(engine::GameObject* go, const lua::LuaCallback& luafunc, const Args& args);
    void AddInputFieldChanage(engine::GameObject* go, const lua::LuaCallback& luafunc, const Args& args);
    void AddInputFieldEndEdit(engine::GameObject* go, const lua::LuaCallback& luafunc, const Args& args);
    void AddScrollbarChange(engine::GameObject* go, const lua::LuaCallback& luafunc, const Args& args);
    void AddScrollRectChange(engine::GameObject* go, const lua::LuaCallback& luafunc, const Args& args);
    void AddDropdownChange(engine::GameObject* go, const lua::LuaCallback& luafunc, const Args& args);
    // EventUtil.Clear of every recorded object.
    void ClearEvent();

    // The module part of a script path.
    static std::string ModuleName(const std::string& script);

  private:
    using Binder = void (*)(engine::GameObject*, const lua::LuaCallback&, const std::vector<lua::Value>&);
    void Bind(Binder bind, engine::GameObject* go, const lua::LuaCallback& luafunc, const Args& args);
    void CallModule(const char* function);
};

}  // namespace hall
