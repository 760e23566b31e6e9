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
    // Without a function the result is an empty callback, which OnLoadAsset skips; the bundle is
    // loaded all the same.
    if (!function) return nullptr;
    // A weak reference, so that a pending load does not keep the VM's core alive.
    std::weak_ptr<lua::VmCore> vm = state.Core();
    // Meant to run once: it releases the function at its end. The lambda is mutable because that
    // changes its captured copy.
    return [function, vm](const std::vector<engine::Object*>& assets) mutable {
        auto core = vm.lock();
        // The core can still exist after its VM was closed, so both are checked; in either case
        // nothing is called.
        lua::State* s = core && core->IsOpen() ? lua::State::From(core->L) : nullptr;
        if (s && function) {
            lua_State* L = core->L;
            lua_createtable(L, static_cast<int>(assets.size()), 0);
            // Lua arrays start at 1, so assets[0] goes to index 1. After the push the table is at
            // -2, and lua_rawseti takes the value off again, which leaves the table on top for the
            // next round.
            for (size_t i = 0; i < assets.size(); ++i) {
                lua::Value(assets[i]).Push(*s, L);
                lua_rawseti(L, -2, static_cast<int>(i) + 1);
            }
            // The reference is taken while the table is still on the stack. Popping it then leaves
            // the stack as high as it was found, and the table reaches the function through the
            // reference.
            lua::TableRef table(core, L, -1);
            lua_pop(L, 1);
            function.Call({lua::Value(table)});
        }
        // Done even when the VM is gone and the function was not called.
        function.Release();
    };
}

// Binds the asset types. Object comes first, as the other classes here name it as their base.
void RegisterAssetsLua(lua::State& lua) {
    using namespace engine;
    lua.Class<Object>("Object")
        .Static("Instantiate",
                [](Object* original, std::optional<Transform*> parent) -> GameObject* {
                    // A parent that is left out becomes nullptr, which means a copy without a
                    // parent.
                    Transform* under = parent.value_or(nullptr);
                    // The argument arrives as a plain Object, so its real type decides which
                    // Instantiate is used. A null original fails both casts and gives nil like an
                    // object of another kind.
                    if (auto* tpl = dynamic_cast<ObjectTemplate*>(original)) return Instantiate(*tpl, under);
                    if (auto* go = dynamic_cast<GameObject*>(original)) return Instantiate(*go, under);
                    return nullptr;
                })
        .Doc(
            "Instantiate(original[, parent]): a copy of an object template or scene object, below parent; "
            "nil for other objects.");
    // Contains and LoadAsset are wrapped in lambdas that take just a name; the loader in C++ also
    // calls LoadAsset with an asset type, which scripts can't pass here.
    lua.Class<AssetBundle, Object>("AssetBundle")
        .Doc("A loaded bundle of assets.")
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Doc("The names of its assets.")
        .Method("GetAllScenePaths", &AssetBundle::GetAllScenePaths)
        .Doc("The paths of its scenes.")
        .Method("Contains", [](AssetBundle& b, const std::string& name) { return b.Contains(name); })
        .Doc("Whether it holds an asset of that name.")
        .Method("LoadAsset", [](AssetBundle& b, const std::string& name) { return b.LoadAsset(name); })
        .Doc("The asset of that name, or nil.")
        .Method("Unload", &AssetBundle::Unload)
        .Doc("Unload(unloadAllLoadedObjects): unloads the bundle (and its loaded assets when true).");
    lua.Class<ObjectTemplate, Object>("ObjectTemplate")
        .Doc("A template of objects in a bundle; Object.Instantiate makes copies.");
    // The same content is offered in two forms: text for strings, and bytes wrapped in lua::Bytes
    // for binary data.
    lua.Class<TextAsset, Object>("TextAsset")
        .Doc("A text or binary file of a bundle.")
        .Property("text", &TextAsset::text)
        .Doc("Its content as text.")
        .Property("bytes", [](TextAsset& t) { return lua::Bytes(t.bytes()); })
        .Doc("Its content as bytes.");
    lua.Class<Texture2D, Object>("Texture2D")
        .Doc("An image.")
        .Property("width", &Texture2D::width)
        .Doc("Width in pixels.")
        .Property("height", &Texture2D::height)
        .Doc("Height in pixels.");
    lua.Class<Sprite, Object>("Sprite")
        .Doc("A region of a texture drawn by images.")
        .Property("texture", &Sprite::texture)
        .Doc("The texture it is cut from.")
        .Property("rect", &Sprite::rect)
        .Doc("Its region of the texture in pixels.");
    // The sample count is converted to double and so reaches Lua as an ordinary number.
    lua.Class<AudioClip, Object>("AudioClip")
        .Doc("A sound loaded from a bundle.")
        .Property("length", &AudioClip::length)
        .Doc("Duration in seconds.")
        .Property("channels", &AudioClip::channels)
        .Doc("Number of channels.")
        .Property("frequency", &AudioClip::frequency)
        .Doc("Sample rate in hertz.")
        .Property("samples", [](AudioClip& a) { return static_cast<double>(a.samples()); })
        .Doc("Number of samples per channel.");
    // Find and WarmupAllShaders belong to the class and need no shader object; isWarmedUp is read
    // from one.
    lua.Class<Shader, Object>("Shader")
        .Doc("A shader, bound by name.")
        .Property("isWarmedUp", &Shader::isWarmedUp)
        .Doc("Whether it has been warmed up.")
        .Static("Find", [](const std::string& name) { return Shader::Find(name); })
        .Doc("The shader of that name, or nil.")
        .Static("WarmupAllShaders", [] { Shader::WarmupAllShaders(); })
        .Doc("Warms up every loaded shader.");
    // The colour is bound as a field of the object, while the shader is given with a getter alone.
    lua.Class<Material, Object>("Material")
        .Doc("A material: a shader and a colour.")
        .Field("color", &Material::color)
        .Doc("Its colour.")
        .Property("shader", &Material::shader)
        .Doc("Its shader.");
}

// Binds the manager's methods. Most are passed straight through; those that take a Lua function
// are wrapped, because the function has to be released or turned into one of the two callback
// forms of LoadAsset.
void RegisterResourceManagerLua(lua::State& lua) {
    lua::State* state = &lua;  // the bound functions live in this VM and are called only through it
    lua.Class<ResourceManager, Manager>("ResourceManager")
        .Doc(
            "Loads bundles (dependencies first, reference counted) for the scripts "
            "(LuaHelper.GetResManager()).")
        .Method("Initialize",
                [](ResourceManager& rm, bool isLogin, lua::LuaCallback initOK) {
                    // Capturing initOK by reference works only because Initialize calls the
                    // function before it returns. If Initialize ever stored or delayed it, the
                    // lambda would have to own the function.
                    rm.Initialize(isLogin, [&initOK] {
                        if (initOK) initOK.Call({});
                    });
                    // Released here after its only use, whether or not a function was given.
                    initOK.Release();
                })
        .Doc(
            "Initialize(isLogin, initOK): settles where bundles are read from (InitBaseUrl), then calls "
            "initOK().")
        .Method("InitBaseUrl", &ResourceManager::InitBaseUrl)
        .Doc("Reads bundles from the data directory once it is unpacked, else from the package content.")
        .Method("ClearAll", &ResourceManager::ClearAll)
        .Doc("Unloads every bundle, forgets the dependencies and drops the pending loads.")
        .Method("GetAllDependencies", &ResourceManager::GetAllDependencies)
        .Doc("The bundles a bundle depends on, or nil when it is unknown.")
        .Method("LoadTemplate",
                [](ResourceManager& rm, const std::string& abName, lua::LuaCallback func, lua::VarArgs args) {
                    // The owner is set before func is moved into the script function. From then on
                    // ResourceManager releases it: after the call, or when the load is refused,
                    // fails or is cleared.
                    func.SetOwner(&rm);
                    // The extra arguments come first, then the loaded assets, one argument each.
                    rm.LoadTemplate(abName,
                                    lua::ScriptFunction::FromLua(std::move(func), std::move(args.values)));
                })
        .Doc(
            "LoadTemplate(name, func, ...): loads bundle `name`; calls func(..., asset1, asset2, ...) with "
            "its assets.")
        .Method("LoadAssetBundle",
                [state](ResourceManager& rm, const std::string& abName, lua::LuaCallback func) {
                    func.SetOwner(&rm);
                    // Goes through the C++ callback instead of a script function, so the results
                    // come as one array. LoadAssetBundle asks for the type AssetBundle, for which
                    // OnLoadAsset delivers the bundle itself: the array has a single element, and
                    // scripts get at the assets through its methods.
                    rm.LoadAssetBundle(abName, AsAssetsCallback(std::move(func), *state));
                })
        .Doc(
            "LoadAssetBundle(name, func): loads bundle `name`; calls func(assets) with an array of its "
            "assets.")
        .Method("LoadShaderVariant", &ResourceManager::LoadShaderVariant)
        .Doc("Loads a bundle of shader variant collections and warms them up.")
        .Method("LoadPB", &ResourceManager::LoadPB)
        .Doc(
            "Loads a bundle of protocol descriptions and hands each to the scripts "
            "(LuaManager.CallFunctionByPB).")
        .Method("GetObject", &ResourceManager::GetObject)
        .Doc("GetObject(bundle, name): the asset of a loaded bundle, or nil.")
        .Method("GetSprite", &ResourceManager::GetSprite)
        .Doc("GetSprite(bundle, name): a sprite of a loaded bundle, or nil.")
        .Method("GetMaterial", &ResourceManager::GetMaterial)
        .Doc("GetMaterial(bundle, name): a material of a loaded bundle, or nil.")
        .Method("GetShader", &ResourceManager::GetShader)
        .Doc("GetShader(bundle, name): a shader of a loaded bundle, or nil.")
        .Method("UnloadAssetBundle", &ResourceManager::UnloadAssetBundle)
        .Doc(
            "UnloadAssetBundle(name, isThorough): drops one reference of the bundle; unloads at none (its "
            "assets too when thorough).")
        .Method("UnloadAssetBundleWithPrefix", &ResourceManager::UnloadAssetBundleWithPrefix)
        .Doc(
            "UnloadAssetBundleWithPrefix(prefix, isThorough): unloads every bundle whose name starts with "
            "the prefix.");
}

// Binds the pools and their managers. SpawnPool can be constructed from Lua, so scripts can build
// a pool and set its template and cacheSize before Initialize makes the copies.
void RegisterSpawnLua(lua::State& lua) {
    using engine::GameObject;
    using engine::Transform;
    lua.Class<SpawnPool>("SpawnPool")
        .Doc(
            "Ready-made copies of one template, kept by a SpawnManager; copies are named template name + "
            "\"(n)\".")
        .Constructor<>()
        .Doc("SpawnPool(): an empty pool.")
        .Property(
            "template", [](SpawnPool& p) { return p.templateObject.Get(); },
            [](SpawnPool& p, engine::Object* o) { p.templateObject = o; })
        .Doc("The template copied (an object template or scene object).")
        .Field("cacheSize", &SpawnPool::cacheSize)
        .Doc("Copies made ahead by Initialize.")
        .Property("availabeCount", [](SpawnPool& p) { return p.availabeCount; })
        .Doc("Copies free at the last Fetch.")
        .Property("manager", [](SpawnPool& p) { return p.manager.Get(); })
        .Doc("The spawn manager of the pool.")
        .Property("unAllotObjs",
                  [](SpawnPool& p) {
                      // Builds a new list at each read and leaves out copies that were destroyed:
                      // three entries with one destroyed give two. Changing the list in Lua does
                      // not change the pool.
                      std::vector<GameObject*> out;
                      for (const auto& r : p.unAllotObjs)
                          if (r) out.push_back(r.Get());
                      return out;
                  })
        .Doc("The free copies.")
        .Property("allotObjs",
                  [](SpawnPool& p) {
                      // Filtered and copied like unAllotObjs, so its length can be smaller than
                      // the number of entries the pool holds.
                      std::vector<GameObject*> out;
                      for (const auto& r : p.allotObjs)
                          if (r) out.push_back(r.Get());
                      return out;
                  })
        .Doc("The copies handed out.")
        .Method("Initialize", &SpawnPool::Initialize)
        .Doc("Initialize(manager): makes cacheSize copies for the manager.")
        .Method("Clear", &SpawnPool::Clear)
        .Doc("Destroys every copy.")
        .Method("Fetch", [](SpawnPool& p,
                            std::optional<Transform*> parent) { return p.Fetch(parent.value_or(nullptr)); })
        .Doc("Fetch([parent]): a free copy (made when none is free), active, below parent.")
        .Method("Return",
                [](SpawnPool& p, GameObject* g) {
                    // nil is ignored here, so the pool's Return is called only with an object.
                    if (g) p.Return(g);
                })
        .Doc("Gives a copy back to the pool.");
    // A parent left out of Fetch, or an object left out of OnRecycle, is passed on as nullptr.
    lua.Class<SpawnManager, engine::Component>("SpawnManager")
        .Doc("Keeps ready-made copies of a few templates and hands them out by template name.")
        .Method("OnSpawn", &SpawnManager::OnSpawn)
        .Doc("Makes the pools' copies; call it before the first Fetch.")
        .Method("Fetch",
                [](SpawnManager& m, const std::string& name, std::optional<Transform*> parent) {
                    return m.Fetch(name, parent.value_or(nullptr));
                })
        .Doc(
            "Fetch(templateName[, parent]): a copy from the pool of that template (names compare without "
            "case), or nil.")
        .Method("OnRecycle",
                [](SpawnManager& m, std::optional<GameObject*> g) { m.OnRecycle(g.value_or(nullptr)); })
        .Doc("Gives a copy back to its pool (found by the name before \"(\").")
        .Field("caches", &SpawnManager::caches)
        .Doc("The pools.");
    // Derives from SpawnManager, so its methods can be used beside the UI names. OnSpawnUI is
    // bound with two functions, one for the name alone and one for the name with a parent.
    lua.Class<UISpawnManager, SpawnManager>("UISpawnManager")
        .Doc("The same pools with the names the UI scripts use.")
        .Method(
            "OnSpawnUI", [](UISpawnManager& m, const std::string& name) { return m.OnSpawnUI(name); },
            [](UISpawnManager& m, const std::string& name, Transform* parent) {
                return m.OnSpawnUI(name, parent);
            })
        .Doc("OnSpawnUI(templateName[, parent]): a copy from the pool of that template.")
        .Method("OnRecycleUI",
                [](UISpawnManager& m, std::optional<GameObject*> g) { m.OnRecycleUI(g.value_or(nullptr)); })
        .Doc("Gives a copy back to its pool.");
}

}  // namespace

// The guard is created first so that it spans all three steps. The asset classes are registered
// before the manager and the pools, whose methods hand out such objects.
void RegisterResourcesLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterResourcesLua");
    RegisterAssetsLua(lua);
    RegisterResourceManagerLua(lua);
    RegisterSpawnLua(lua);
}

}  // namespace hall
