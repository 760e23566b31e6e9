/*
 * Runs a scene object's Lua side. Awake loads the script, has the module's New build the instance
 * table and shares that table with a LuaRefProperty on the same object; each later life event is
 * then forwarded to the module function of the same name with the table as its argument. The Add
 * methods all pass through Bind, which remembers the target object so that OnDestroy can take its
 * events off again. The table must exist before events are bound, since Bind stores it as it is at
 * that moment.
 */
#include "luacomponents/LuaBehaviour.h"

#include "core/ManagerKeys.h"
#include "core/Util.h"
#include "luahost/FindManager.h"
#include "luahost/LuaManager.h"
#include "luahost/LuaRefs.h"
#include "ui/EventUtil.h"

namespace hall {

// "view/LoginPanel" has its last slash at index 4, so the result starts at 5: "LoginPanel". A path
// without a slash is returned whole.
std::string LuaBehaviour::ModuleName(const std::string& script) {
    size_t slash = script.rfind('/');
    return slash == std::string::npos ? script : script.substr(slash + 1);
}

void LuaBehaviour::Awake() {
    if (auto* lua = LuaManager()) {
        // The script has to run first: New is looked up in the module that it defines.
        lua->DoFile(luaScript);
        luaName = ModuleName(luaScript);
        auto results = Util::CallMethod(luaName, "New", {lua::Value(gameObject())});
        // A New that fails, returns nothing or returns something other than a table leaves luaObj
        // empty, and the later calls then pass an empty value in its place.
        if (results && !results->empty() && (*results)[0].kind() == lua::Value::Kind::Table)
            luaObj = (*results)[0].AsTable();
        if (auto* property = GetComponent<LuaRefProperty>(); property && luaObj) property->SetValue(luaObj);
    }
    CallModule("Awake");
}

void LuaBehaviour::Start() {
    CallModule("Start");
}

void LuaBehaviour::OnEnable() {
    CallModule("OnEnable");
}

void LuaBehaviour::OnDisable() {
    CallModule("OnDisable");
}

void LuaBehaviour::OnDestroy() {
    // The module is told first, while its instance table and its bound events are still there.
    CallModule("OnDestroy");
    ClearEvent();
    luaObj.Release();
    luaObj = {};
    Util::ClearMemory();
}

void LuaBehaviour::CallModule(const char* function) {
    Util::CallMethod(luaName, function, {luaObj ? lua::Value(luaObj) : lua::Value()});
}

void LuaBehaviour::Bind(Binder bind, engine::GameObject* go, const lua::LuaCallback& luafunc,
                        const Args& args) {
    if (!go || !luafunc) return;
    // Recorded once per binding, so an object with two events is listed twice and cleared twice.
    events.emplace_back(go);
    // The instance table goes ahead of the script's own values: args {7} becomes {table, 7}.
    Args withTable{luaObj ? lua::Value(luaObj) : lua::Value()};
    withTable.insert(withTable.end(), args.begin(), args.end());
    bind(go, luafunc, withTable);
}

void LuaBehaviour::AddClick(engine::GameObject* go, const lua::LuaCallback& luafunc, const Args& args) {
    Bind(&EventUtil::AddClick, go, luafunc, args);
}
void LuaBehaviour::AddToggleChanage(engine::GameObject* go, const lua::LuaCallback& luafunc,
                                    const Args& args) {
    Bind(&EventUtil::AddToggleChanage, go, luafunc, args);
}
void LuaBehaviour::AddSliderChanage(engine::GameObject* go, const lua::LuaCallback& luafunc,
                                    const Args& args) {
    Bind(&EventUtil::AddSliderChanage, go, luafunc, args);
}
void LuaBehaviour::AddInputFieldChanage(engine::GameObject* go, const lua::LuaCallback& luafunc,
                                        const Args& args) {
    Bind(&EventUtil::AddInputFieldChanage, go, luafunc, args);
}
void LuaBehaviour::AddInputFieldEndEdit(engine::GameObject* go, const lua::LuaCallback& luafunc,
                                        const Args& args) {
    Bind(&EventUtil::AddInputFieldEndEdit, go, luafunc, args);
}
void LuaBehaviour::AddScrollbarChange(engine::GameObject* go, const lua::LuaCallback& luafunc,
                                      const Args& args) {
    Bind(&EventUtil::AddScrollbarChange, go, luafunc, args);
}
void LuaBehaviour::AddScrollRectChange(engine::GameObject* go, const lua::LuaCallback& luafunc,
                                       const Args& args) {
    Bind(&EventUtil::AddScrollRectChange, go, luafunc, args);
}
void LuaBehaviour::AddDropdownChange(engine::GameObject* go, const lua::LuaCallback& luafunc,
                                     const Args& args) {
    Bind(&EventUtil::AddDropdownChange, go, luafunc, args);
}

void LuaBehaviour::ClearEvent() {
    for (const auto& ref : events)
        if (engine::GameObject* go = ref.Get()) EventUtil::Clear(go);
    events.clear();
}

}  // namespace hall
