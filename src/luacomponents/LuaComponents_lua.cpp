// What Lua sees of the script components and the game, panel and scene managers.
#include "lua/Binding.h"
#include "luacomponents/FrameCallback.h"
#include "luacomponents/GameManager.h"
#include "luacomponents/LuaBehaviour.h"
#include "luacomponents/LuaComponents.h"
#include "luacomponents/PanelManager.h"
#include "luacomponents/SceneManager.h"

namespace hall {

namespace {

using engine::GameObject;

// Both slot types get the same Lua surface from this one template. The two factories let a script
// construct a callback with or without a first function, and each yields a shared pointer, so a
// script and a game manager slot can hold the same object.
template <class C>
void RegisterFrameCallback(lua::State& lua, const char* name) {
    lua.Class<C>(name)
        .Doc(
            "A multicast callback without arguments (the game manager's slots); Lua functions are called in "
            "the order added.")
        .Factory([](lua::LuaCallback function) { return std::make_shared<C>(function); },
                 [] { return std::make_shared<C>(); })
        .Doc("Callback([function]): a callback, empty or holding one function.")
        .Method("Add", [](C& c, lua::LuaCallback function) { c.Add(function); })
        .Doc("Adds a function.")
        .Method("Remove", [](C& c, lua::LuaCallback function) { c.Remove(function); })
        .Doc("Removes the last entry holding that function.")
        .Method("Invoke", [](C& c) { c.Invoke(); })
        .Doc("Calls every entry in order.")
        .Property("Count", [](C& c) { return static_cast<int>(c.Count()); })
        .Doc("Number of entries.");
}

// A slot takes a callback object, a Lua function (wrapped in a new callback) or nil.
template <class C, std::shared_ptr<C> GameManager::*slot>
void AddSlot(lua::ClassBuilder<GameManager>& builder, const char* name) {
    // Shared by both properties below, so reading the slot gives the callback object whichever way
    // it was assigned.
    auto get = [](GameManager& gm) { return gm.*slot; };
    // Takes a callback object or nil; nil arrives as a null pointer and empties the slot.
    builder
        .Property(name, get,
                  [](GameManager& gm, std::shared_ptr<C> callback) { gm.*slot = std::move(callback); })
        .Doc(
            "The slot called every frame (onUpdate) or GUI pass (onGUI): assign a callback, a function "
            "(wrapped in a new callback) or nil.");
    // The same name again, this time for a plain Lua function. Assigning puts a new callback with
    // a single entry in the slot, so entries of the previous callback are no longer called through
    // it; a script that wants to keep them calls Add on the callback already there.
    builder.Property(name, get, [](GameManager& gm, lua::LuaCallback function) {
        gm.*slot = std::make_shared<C>(function);
    });
}

// Op fixes the one signature that all the Add operations of LuaBehaviour share. An operation added
// with another signature cannot go through the event adapter.
void RegisterBehaviour(lua::State& lua) {
    using B = LuaBehaviour;
    using Op = void (B::*)(GameObject*, const lua::LuaCallback&, const B::Args&);
    // Turns a member function pointer into a callable that takes the behaviour as its first
    // parameter. The pointer is captured by value, so the callable stays valid after this function
    // has returned. A script that leaves out the list gets an empty one, and the handler then
    // receives the instance table without further script values.
    auto event = [](Op op) {
        // The script arguments come as one list, as EventUtil's operations of the same names take them.
        return
            [op](B& b, GameObject* go, lua::LuaCallback func, std::optional<std::vector<lua::Value>> args) {
                (b.*op)(go, func, args.value_or(B::Args{}));
            };
    };
    // Tells the binding about the View to Base link before LuaBehaviour is registered with View as
    // its base.
    lua.DeclareBase<View, Base>();
    lua.Class<B, View>("LuaBehaviour")
        .Doc(
            "Binds an object to a Lua module: New makes its instance table; Awake, OnEnable, Start, "
            "OnDisable, OnDestroy are called with it.")
        .Field("luaScript", &B::luaScript)
        .Doc("The script path, for example \"view/LoginPanel\"; the module is the part after the last \"/\".")
        .Method("GetLua", [](B& b) { return b.GetLua(); })
        .Doc("The object's instance table (nil before it is made).")
        .Method("AddClick", event(&B::AddClick))
        .Doc(
            "AddClick(obj, func[, args]): EventUtil.AddClick with the instance table before args; let go "
            "with the object.")
        .Method("AddToggleChanage", event(&B::AddToggleChanage))
        .Doc("AddToggleChanage(obj, func[, args]): a toggle's change, with the instance table first.")
        .Method("AddSliderChanage", event(&B::AddSliderChanage))
        .Doc("AddSliderChanage(obj, func[, args]): a slider's change, with the instance table first.")
        .Method("AddInputFieldChanage", event(&B::AddInputFieldChanage))
        .Doc("AddInputFieldChanage(obj, func[, args]): an input field's edit, with the instance table first.")
        .Method("AddInputFieldEndEdit", event(&B::AddInputFieldEndEdit))
        .Doc(
            "AddInputFieldEndEdit(obj, func[, args]): an input field's end of edit, with the instance table "
            "first.")
        .Method("AddScrollbarChange", event(&B::AddScrollbarChange))
        .Doc("AddScrollbarChange(obj, func[, args]): a scrollbar's change, with the instance table first.")
        .Method("AddScrollRectChange", event(&B::AddScrollRectChange))
        .Doc("AddScrollRectChange(obj, func[, args]): a scroll view's move, with the instance table first.")
        .Method("AddDropdownChange", event(&B::AddDropdownChange))
        .Doc("AddDropdownChange(obj, func[, args]): a dropdown's choice, with the instance table first.");
}

void RegisterManagers(lua::State& lua) {
    // CreatePanel is overloaded in C++, so a lambda picks the form with a callback. Whatever the
    // script passes after the function is collected in args.values and comes back to that function
    // ahead of the panel and its instance table. The script hands over CreatePanel("LoginPanel",
    // false, f, 5), for example, and f is called with 5, the panel and then the table if there is
    // one.
    lua.Class<PanelManager, Manager>("PanelManager")
        .Doc(
            "Makes UI panels from bundles under the scene's canvas and keeps them by name "
            "(LuaHelper.GetPanelManager()).")
        .Method("CreatePanel",
                [](PanelManager& pm, const std::string& name, bool isGlobal, lua::LuaCallback func,
                   lua::VarArgs args) { pm.CreatePanel(name, isGlobal, func, args.values); })
        .Doc(
            "CreatePanel(name, isGlobal, func, ...): shows the pooled panel or makes it from bundle `name`, "
            "then calls func(..., panel, instance).")
        .Method("ClosePanel", &PanelManager::ClosePanel)
        .Doc("Hides the panel of that name; it stays in the pool.")
        .Method("ClearPanel", &PanelManager::ClearPanel)
        .Doc("Destroys every pooled panel and empties the pool.")
        .Property(
            "panelPool",
            [](PanelManager& pm) {
                // The pool holds weak references, so the copy takes in just the panels that still
                // exist: with A alive and B destroyed, the script sees only A. Changes to the
                // returned table do not reach the pool until it is assigned back.
                std::map<std::string, GameObject*> pool;
                for (auto& [name, ref] : pm.panelPool)
                    if (GameObject* go = ref.Get()) pool[name] = go;
                return pool;
            },
            [](PanelManager& pm, std::map<std::string, GameObject*> pool) {
                // Clearing drops the entries but destroys no objects; a panel missing from the new
                // table stays in the scene and is merely no longer found by name. ClearPanel is
                // the call that destroys them.
                pm.panelPool.clear();
                for (auto& [name, go] : pool)
                    pm.panelPool[name] = go;
            })
        .Doc("The pooled panels by name (a fresh table; assigning replaces the pool).");

    // CreateScene follows the same pattern as CreatePanel: the values after the function are
    // gathered into one list and passed on with the callback.
    lua.Class<SceneManager, Manager>("SceneManager")
        .Doc("Switches to scenes packed in bundles (LuaHelper.GetSceneManager()).")
        .Method("CreateScene", [](SceneManager& sm, const std::string& name, int mode, lua::LuaCallback func,
                                  lua::VarArgs args) { sm.CreateScene(name, mode, func, args.values); })
        .Doc(
            "CreateScene(name, mode, func, ...): loads bundle `name` and its first scene (mode 0 replaces, 1 "
            "adds), then calls func(..., scenePath).")
        .Method("CurSceneName", &SceneManager::CurSceneName)
        .Doc("The bundle name of the scene opened last.");

    // The slot types are registered ahead of the game manager, whose onUpdate and onGUI properties
    // hand these objects to scripts.
    RegisterFrameCallback<UpdateCallback>(lua, "UpdateCallback");
    RegisterFrameCallback<GUICallback>(lua, "GUICallback");
    // The builder is kept in a variable because AddSlot takes it by reference to add the two slots
    // after the chain below.
    auto game = lua.Class<GameManager, Manager>("GameManager")
                    .Doc(
                        "Carries the start-up, starts the scripts and restarts the shell "
                        "(LuaHelper.GetGameManager()).");
    // This is a static member, not part of any manager object, which is why its value outlasts the
    // manager that a restart destroys.
    game.StaticField("initialize", &GameManager::initialize)
        .Doc("Set once the scripts' initialisation has run; a restart keeps it.")
        .Method("CheckResources", &GameManager::CheckResources)
        .Doc("Starts the scripts in development mode, else the first-run unpack.")
        .Method("OnResourcesReady", &GameManager::OnResourcesReady)
        .Doc(
            "After the unpack: reads the version lists, starts Lua, then the version check or the "
            "initialisation.")
        .Method("ReloadAndInitialize", &GameManager::ReloadAndInitialize)
        .Doc(
            "Clears and reinitialises the resources, then runs declare, init.InitEnv, init.Init and opens "
            "the login scene.")
        .Method("OnUpdateFinished", &GameManager::OnUpdateFinished)
        .Doc("After the update: ReloadAndInitialize.")
        .Method("OnInstallChildGame", &GameManager::OnInstallChildGame)
        .Doc(
            "OnInstallChildGame(filelist): installs a child game from its version list (the hub's Install_ "
            "messages report it).")
        .Method("InitGameEnv", &GameManager::InitGameEnv)
        .Doc("Calls init.InitEnv(engineVersion, false, false, true, false).")
        .Method("OnResetStart", &GameManager::OnResetStart)
        .Doc("Restarts the shell at the end of this frame: new managers, a new VM, scene 0.");
    // The member pointer is a template argument, so the lambdas in AddSlot need no capture to know
    // their slot. The slot's type has to match the callback class named beside it, or this does
    // not compile.
    AddSlot<UpdateCallback, &GameManager::onUpdate>(game, "onUpdate");
    AddSlot<GUICallback, &GameManager::onGUI>(game, "onGUI");
}

}  // namespace

// The single entry point that RegisterLuaComponents adds to the registry. A new class of this
// folder becomes visible to scripts once its registration is called from here.
void RegisterLuaComponentsLua(lua::State& lua) {
    // Declared first, so it spans every registration below and is destroyed only after the last
    // one has returned.
    lua::StackGuard guard(lua.L(), "RegisterLuaComponentsLua");
    RegisterBehaviour(lua);
    RegisterManagers(lua);
    // Comes last; its accessors return the panel, scene and game managers whose classes were
    // registered just above.
    RegisterLuaHelperLua(lua);
}

}  // namespace hall
