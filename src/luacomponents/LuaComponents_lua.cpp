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

template <class C>
void RegisterFrameCallback(lua::State& lua, const char* name) {
    lua.Class<C>(name)
        .Factory([](lua::LuaCallback function) { return std::make_shared<C>(function); },
                 [] { return std::make_shared<C>(); })
        .Method("Add", [](C& c, lua::LuaCallback function) { c.Add(function); })
        .Method("Remove", [](C& c, lua::LuaCallback function) { c.Remove(function); })
        .Method("Invoke", [](C& c) { c.Invoke(); })
        .Property("Count", [](C& c) { return static_cast<int>(c.Count()); });
}

// A slot takes a callback object, a Lua function (wrapped in a new callback) or nil.
template <class C, std::shared_ptr<C> GameManager::*slot>
void AddSlot(lua::ClassBuilder<GameManager>& builder, const char* name) {
    auto get = [](GameManager& gm) { return gm.*slot; };
    builder.Property(name, get,
                     [](GameManager& gm, std::shared_ptr<C> callback) { gm.*slot = std::move(callback); });
    builder.Property(name, get, [](GameManager& gm, lua::LuaCallback function) {
        gm.*slot = std::make_shared<C>(function);
    });
}

void RegisterBehaviour(lua::State& lua) {
    using B = LuaBehaviour;
    using Op = void (B::*)(GameObject*, const lua::LuaCallback&, const B::Args&);
    auto event = [](Op op) {
        // The script arguments come as one list, as EventUtil's operations of the same names take them.
        return
            [op](B& b, GameObject* go, lua::LuaCallback func, std::optional<std::vector<lua::Value>> args) {
                (b.*op)(go, func, args.value_or(B::Args{}));
            };
    };
    lua.DeclareBase<View, Base>();
    lua.Class<B, View>("LuaBehaviour")
        .Field("luaScript", &B::luaScript)
        .Method("GetLua", [](B& b) { return b.GetLua(); })
        .Method("AddClick", event(&B::AddClick))
        .Method("AddToggleChanage", event(&B::AddToggleChanage))
        .Method("AddSliderChanage", event(&B::AddSliderChanage))
        .Method("AddInputFieldChanage", event(&B::AddInputFieldChanage))
        .Method("AddInputFieldEndEdit", event(&B::AddInputFieldEndEdit))
        .Method("AddScrollbarChange", event(&B::AddScrollbarChange))
        .Method("AddScrollRectChange", event(&B::AddScrollRectChange))
        .Method("AddDropdownChange", event(&B::AddDropdownChange));
}

void RegisterManagers(lua::State& lua) {
    lua.Class<PanelManager, Manager>("PanelManager")
        .Method("CreatePanel",
                [](PanelManager& pm, const std::string& name, bool isGlobal, lua::LuaCallback func,
                   lua::VarArgs args) { pm.CreatePanel(name, isGlobal, func, args.values); })
        .Method("ClosePanel", &PanelManager::ClosePanel)
        .Method("ClearPanel", &PanelManager::ClearPanel)
        .Property(
            "panelPool",
            [](PanelManager& pm) {
                std::map<std::string, GameObject*> pool;
                for (auto& [name, ref] : pm.panelPool)
                    if (GameObject* go = ref.Get()) pool[name] = go;
                return pool;
            },
            [](PanelManager& pm, std::map<std::string, GameObject*> pool) {
                pm.panelPool.clear();
                for (auto& [name, go] : pool)
                    pm.panelPool[name] = go;
            });

    lua.Class<SceneManager, Manager>("SceneManager")
        .Method("CreateScene", [](SceneManager& sm, const std::string& name, int mode, lua::LuaCallback func,
                                  lua::VarArgs args) { sm.CreateScene(name, mode, func, args.values); })
        .Method("CurSceneName", &SceneManager::CurSceneName);

    RegisterFrameCallback<UpdateCallback>(lua, "UpdateCallback");
    RegisterFrameCallback<GUICallback>(lua, "GUICallback");
    auto game = lua.Class<GameManager, Manager>("GameManager");
    game.StaticField("initialize", &GameManager::initialize)
        .Method("CheckResources", &GameManager::CheckResources)
        .Method("OnResourcesReady", &GameManager::OnResourcesReady)
        .Method("ReloadAndInitialize", &GameManager::ReloadAndInitialize)
        .Method("OnUpdateFinished", &GameManager::OnUpdateFinished)
        .Method("OnInstallChildGame", &GameManager::OnInstallChildGame)
        .Method("InitGameEnv", &GameManager::InitGameEnv)
        .Method("OnResetStart", &GameManager::OnResetStart);
    AddSlot<UpdateCallback, &GameManager::onUpdate>(game, "onUpdate");
    AddSlot<GUICallback, &GameManager::onGUI>(game, "onGUI");
}

}  // namespace

void RegisterLuaComponentsLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterLuaComponentsLua");
    RegisterBehaviour(lua);
    RegisterManagers(lua);
    RegisterLuaHelperLua(lua);
}

}  // namespace hall
