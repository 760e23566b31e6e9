// What Lua sees of the resource manager, the spawn pools and the assets they hand out.
#include "engine/Transform.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Material.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "lua/Binding.h"
#include "resources/ResourceManager.h"
#include "resources/Resources.h"
#include "resources/SpawnManager.h"

namespace hall {

namespace {

// A Lua function where the shell takes a callback of loaded assets: it gets them as one array.
AssetsCallback AsAssetsCallback(lua::LuaCallback function, const lua::State& state) {
    if (!function) return nullptr;
    std::weak_ptr<lua::VmCore> vm = state.Core();
    return [function, vm](const std::vector<engine::Object*>& assets) mutable {
        auto core = vm.lock();
        lua::State* s = core && core->IsOpen() ? lua::State::From(core->L) : nullptr;
        if (s && function) {
            lua_State* L = core->L;
            lua_createtable(L, static_cast<int>(assets.size()), 0);
            for (size_t i = 0; i < assets.size(); ++i) {
                lua::Value(assets[i]).Push(*s, L);
                lua_rawseti(L, -2, static_cast<int>(i) + 1);
            }
            lua::TableRef table(core, L, -1);
            lua_pop(L, 1);
            function.Call({lua::Value(table)});
        }
        function.Release();
    };
}

void RegisterAssetsLua(lua::State& lua) {
    using namespace engine;
    lua.Class<Object>("Object").Static("Instantiate",
                                       [](Object* original, std::optional<Transform*> parent) -> GameObject* {
                                           Transform* under = parent.value_or(nullptr);
                                           if (auto* tpl = dynamic_cast<ObjectTemplate*>(original))
                                               return Instantiate(*tpl, under);
                                           if (auto* go = dynamic_cast<GameObject*>(original))
                                               return Instantiate(*go, under);
                                           return nullptr;
                                       });
    lua.Class<AssetBundle, Object>("AssetBundle")
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Method("GetAllScenePaths", &AssetBundle::GetAllScenePaths)
        .Method("Contains", [](AssetBundle& b, const std::string& name) { return b.Contains(name); })
        .Method("LoadAsset", [](AssetBundle& b, const std::string& name) { return b.LoadAsset(name); })
        .Method("Unload", &AssetBundle::Unload);
    lua.Class<ObjectTemplate, Object>("ObjectTemplate");
    lua.Class<TextAsset, Object>("TextAsset")
        .Property("text", &TextAsset::text)
        .Property("bytes", [](TextAsset& t) { return lua::Bytes(t.bytes()); });
    lua.Class<Texture2D, Object>("Texture2D")
        .Property("width", &Texture2D::width)
        .Property("height", &Texture2D::height);
    lua.Class<Sprite, Object>("Sprite").Property("texture", &Sprite::texture).Property("rect", &Sprite::rect);
    lua.Class<AudioClip, Object>("AudioClip")
        .Property("length", &AudioClip::length)
        .Property("channels", &AudioClip::channels)
        .Property("frequency", &AudioClip::frequency)
        .Property("samples", [](AudioClip& a) { return static_cast<double>(a.samples()); });
    lua.Class<Shader, Object>("Shader")
        .Property("isWarmedUp", &Shader::isWarmedUp)
        .Static("Find", [](const std::string& name) { return Shader::Find(name); })
        .Static("WarmupAllShaders", [] { Shader::WarmupAllShaders(); });
    lua.Class<Material, Object>("Material")
        .Field("color", &Material::color)
        .Property("shader", &Material::shader);
}

void RegisterResourceManagerLua(lua::State& lua) {
    lua::State* state = &lua;  // the bound functions live in this VM and are called only through it
    lua.Class<ResourceManager, Manager>("ResourceManager")
        .Method("Initialize",
                [](ResourceManager& rm, bool isLogin, lua::LuaCallback initOK) {
                    rm.Initialize(isLogin, [&initOK] {
                        if (initOK) initOK.Call({});
                    });
                    initOK.Release();
                })
        .Method("InitBaseUrl", &ResourceManager::InitBaseUrl)
        .Method("ClearAll", &ResourceManager::ClearAll)
        .Method("GetAllDependencies", &ResourceManager::GetAllDependencies)
        .Method("LoadTemplate",
                [](ResourceManager& rm, const std::string& abName, lua::LuaCallback func, lua::VarArgs args) {
                    func.SetOwner(&rm);
                    // The extra arguments come first, then the loaded assets, one argument each.
                    rm.LoadTemplate(abName,
                                    lua::ScriptFunction::FromLua(std::move(func), std::move(args.values)));
                })
        .Method("LoadAssetBundle",
                [state](ResourceManager& rm, const std::string& abName, lua::LuaCallback func) {
                    func.SetOwner(&rm);
                    rm.LoadAssetBundle(abName, AsAssetsCallback(std::move(func), *state));
                })
        .Method("LoadShaderVariant", &ResourceManager::LoadShaderVariant)
        .Method("LoadPB", &ResourceManager::LoadPB)
        .Method("GetObject", &ResourceManager::GetObject)
        .Method("GetSprite", &ResourceManager::GetSprite)
        .Method("GetMaterial", &ResourceManager::GetMaterial)
        .Method("GetShader", &ResourceManager::GetShader)
        .Method("UnloadAssetBundle", &ResourceManager::UnloadAssetBundle)
        .Method("UnloadAssetBundleWithPrefix", &ResourceManager::UnloadAssetBundleWithPrefix);
}

void RegisterSpawnLua(lua::State& lua) {
    using engine::GameObject;
    using engine::Transform;
    lua.Class<SpawnPool>("SpawnPool")
        .Constructor<>()
        .Property(
            "template", [](SpawnPool& p) { return p.templateObject.Get(); },
            [](SpawnPool& p, engine::Object* o) { p.templateObject = o; })
        .Field("cacheSize", &SpawnPool::cacheSize)
        .Property("availabeCount", [](SpawnPool& p) { return p.availabeCount; })
        .Property("manager", [](SpawnPool& p) { return p.manager.Get(); })
        .Property("unAllotObjs",
                  [](SpawnPool& p) {
                      std::vector<GameObject*> out;
                      for (const auto& r : p.unAllotObjs)
                          if (r) out.push_back(r.Get());
                      return out;
                  })
        .Property("allotObjs",
                  [](SpawnPool& p) {
                      std::vector<GameObject*> out;
                      for (const auto& r : p.allotObjs)
                          if (r) out.push_back(r.Get());
                      return out;
                  })
        .Method("Initialize", &SpawnPool::Initialize)
        .Method("Clear", &SpawnPool::Clear)
        .Method("Fetch", [](SpawnPool& p,
                            std::optional<Transform*> parent) { return p.Fetch(parent.value_or(nullptr)); })
        .Method("Return", [](SpawnPool& p, GameObject* g) {
            if (g) p.Return(g);
        });
    lua.Class<SpawnManager, engine::Component>("SpawnManager")
        .Method("OnSpawn", &SpawnManager::OnSpawn)
        .Method("Fetch",
                [](SpawnManager& m, const std::string& name, std::optional<Transform*> parent) {
                    return m.Fetch(name, parent.value_or(nullptr));
                })
        .Method("OnRecycle",
                [](SpawnManager& m, std::optional<GameObject*> g) { m.OnRecycle(g.value_or(nullptr)); })
        .Field("caches", &SpawnManager::caches);
    lua.Class<UISpawnManager, SpawnManager>("UISpawnManager")
        .Method(
            "OnSpawnUI", [](UISpawnManager& m, const std::string& name) { return m.OnSpawnUI(name); },
            [](UISpawnManager& m, const std::string& name, Transform* parent) {
                return m.OnSpawnUI(name, parent);
            })
        .Method("OnRecycleUI",
                [](UISpawnManager& m, std::optional<GameObject*> g) { m.OnRecycleUI(g.value_or(nullptr)); });
}

}  // namespace

void RegisterResourcesLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterResourcesLua");
    RegisterAssetsLua(lua);
    RegisterResourceManagerLua(lua);
    RegisterSpawnLua(lua);
}

}  // namespace hall
