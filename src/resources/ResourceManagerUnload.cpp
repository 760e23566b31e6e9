// Single objects, unloading, and the loads that act on a bundle's contents.
#include "core/GameDebug.h"
#include "engine/Log.h"
#include "engine/assets/AssetNames.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "resources/ResourceManager.h"

namespace hall {

using engine::AssetType;

// Forgets all bundles, dependency lists and pending loads. Unload(false) leaves assets already
// handed out alive. Tasks still waiting are not stopped here; they find their request gone when
// they resume and end without calling back.
void ResourceManager::ClearAll() {
    for (auto& [name, info] : m_LoadedAssetBundles)
        if (engine::AssetBundle* bundle = info.m_AssetBundle.Get()) bundle->Unload(false);
    m_Dependencies.clear();
    m_DependenciesInfo.clear();
    m_LoadedAssetBundles.clear();
    // The waiting tasks can no longer reach these functions, so they are released here, before the
    // map is cleared.
    for (auto& [name, request] : m_LoadRequests)
        if (request.luaFunc) request.luaFunc->Release();
    m_LoadRequests.clear();
}

// Looks in the cache first, under the lower-case bundle and object names. The cache holds weak
// references: an object destroyed since then counts as a miss and is loaded again.
engine::Object* ResourceManager::GetObject(const std::string& abName, const std::string& objName) {
    std::string bundle = engine::ToLower(abName);
    auto cache = m_cacheObject.find(bundle);
    if (cache != m_cacheObject.end()) {
        auto hit = cache->second.find(engine::ToLower(objName));
        if (hit != cache->second.end() && hit->second) return hit->second.Get();
    }
    return LoadObject(bundle, objName);
}

// Searches a bundle that is already loaded and never starts a load. abName must be in lower case,
// as GetObject passes it, because it is used unchanged as a key. The first asset whose stem
// matches without regard to case wins, whatever its type.
engine::Object* ResourceManager::LoadObject(const std::string& abName, const std::string& objName) {
    std::string wanted = engine::ToLower(objName);
    AssetBundleInfo* info = GetLoadedAssetBundle(abName);
    if (!info) {
        GameDebug::LogError("未加载" + abName, "Normal");
        return nullptr;
    }
    engine::AssetBundle* bundle = info->m_AssetBundle.Get();
    for (const std::string& assetName : bundle->GetAllAssetNames()) {
        if (engine::ToLower(engine::AssetStem(assetName)) != wanted) continue;
        engine::Object* object = bundle->LoadAsset(assetName);
        // Creates the bundle's cache and the object's slot on first use.
        auto& slot = m_cacheObject[abName][wanted];
        // An entry is kept unless its object is gone (a thorough unload destroyed it).
        if (!slot) slot = object;
        return object;
    }
    GameDebug::LogError(abName + "没有:" + objName, "Normal");
    return nullptr;
}

// The lookup goes by name alone and the cast comes after it, so an asset of another type gives
// nullptr just as a missing one does. GetMaterial and GetShader work the same way.
engine::Sprite* ResourceManager::GetSprite(const std::string& abName, const std::string& spriteName) {
    return dynamic_cast<engine::Sprite*>(GetObject(abName, spriteName));
}

engine::Material* ResourceManager::GetMaterial(const std::string& abName, const std::string& objName) {
    return dynamic_cast<engine::Material*>(GetObject(abName, objName));
}

engine::Shader* ResourceManager::GetShader(const std::string& abName, const std::string& objName) {
    auto* shader = dynamic_cast<engine::Shader*>(GetObject(abName, objName));
    // Runs whether or not the shader was found.
    engine::Shader::WarmupAllShaders();
    if (shader) engine::PlatformLog::Error("get shader:" + shader->GetName());
    return shader;
}

// Asks for the bundle itself, so the callback gets one element and picks the collections out of
// it. The work happens when the load completes, not before this returns.
void ResourceManager::LoadShaderVariant(const std::string& abName) {
    LoadAsset(
        AssetType::AssetBundle, abName,
        [](const std::vector<engine::Object*>& loaded) {
            // The element is null if the bundle was destroyed before the callback ran.
            auto* bundle = loaded.empty() ? nullptr : dynamic_cast<engine::AssetBundle*>(loaded.front());
            if (!bundle) return;
            for (engine::Object* object : bundle->LoadAllAssets(AssetType::ShaderVariantCollection)) {
                // The static_cast relies on LoadAllAssets returning only objects of the type asked
                // for.
                auto* collection = static_cast<engine::ShaderVariantCollection*>(object);
                collection->WarmUp();
                engine::PlatformLog::Error("load shader:" + collection->GetName());
            }
            engine::Shader::WarmupAllShaders();
        },
        nullptr);
}

// Passes each text asset of the bundle to the protocol receiver as bytes. An asset that can't be
// loaded as text is logged and skipped, and the rest still go through.
void ResourceManager::LoadPB(const std::string& abName) {
    LoadAsset(
        AssetType::AssetBundle, abName,
        [](const std::vector<engine::Object*>& loaded) {
            auto* bundle = loaded.empty() ? nullptr : dynamic_cast<engine::AssetBundle*>(loaded.front());
            if (!bundle) return;
            for (const std::string& assetName : bundle->GetAllAssetNames()) {
                auto* text =
                    dynamic_cast<engine::TextAsset*>(bundle->LoadAsset(assetName, AssetType::TextAsset));
                if (!text) {
                    GameDebug::LogError("PB Error -------->" + assetName, "Normal");
                    continue;
                }
                // The receiver is static, so the callback needs no pointer to the manager, and it
                // is read for each asset: the one set at that moment gets the bytes.
                if (s_protocolReceiver)
                    s_protocolReceiver->CallFunctionByPB("GolbalPbco.register", text->bytes());
            }
        },
        nullptr);
}

// Takes one reference from the bundle, then one from each of its recorded dependencies. The two
// log lines show how many entries went away.
void ResourceManager::UnloadAssetBundle(const std::string& abName, bool isThorough) {
    std::string name = engine::ToLower(abName);
    GameDebug::Log(
        std::to_string(m_LoadedAssetBundles.size()) + " assetbundle(s) in memory before unloading " + name,
        "Normal");
    UnloadAssetBundleInternal(name, false, isThorough);
    UnloadDependencies(name, isThorough);
    GameDebug::Log(
        std::to_string(m_LoadedAssetBundles.size()) + " assetbundle(s) in memory after unloading " + name,
        "Normal");
}

// Walks the direct dependencies only. Erasing the entry afterwards keeps a repeated unload from
// taking their references twice.
void ResourceManager::UnloadDependencies(const std::string& name, bool isThorough) {
    auto it = m_Dependencies.find(name);
    if (it == m_Dependencies.end()) return;
    const std::vector<std::string> deps = it->second;
    for (const std::string& d : deps)
        UnloadAssetBundleInternal(d, true, isThorough);
    m_Dependencies.erase(name);
}

// Lowers the count, then removes the bundle only for a thorough unload of the bundle itself. A
// dependency (isDep) just gives up its reference, since other bundles may use it, and a name with
// a pending request stays because its task still works with the bundle.
void ResourceManager::UnloadAssetBundleInternal(const std::string& name, bool isDep, bool isThorough) {
    auto it = m_LoadedAssetBundles.find(name);
    if (it == m_LoadedAssetBundles.end()) return;
    --it->second.m_ReferencedCount;
    if (!isThorough || isDep || m_LoadRequests.count(name)) return;
    // Destroys the loaded assets as well, which empties the weak references to them in
    // m_cacheObject.
    if (engine::AssetBundle* bundle = it->second.m_AssetBundle.Get()) bundle->Unload(true);
    m_LoadedAssetBundles.erase(it);
}

// The names are collected first because unloading erases from the map they come from. An empty
// prefix matches every bundle.
void ResourceManager::UnloadAssetBundleWithPrefix(const std::string& prefix, bool isThorough) {
    std::string lower = engine::ToLower(prefix);
    std::vector<std::string> names;
    for (const auto& [name, info] : m_LoadedAssetBundles)
        if (name.starts_with(lower)) names.push_back(name);
    // Cached objects under the prefix are forgotten even if isThorough is false; a later GetObject
    // searches the bundle again. erase returns the next entry, so the iterator moves on only in
    // the other branch.
    for (auto it = m_cacheObject.begin(); it != m_cacheObject.end();) {
        if (it->first.starts_with(lower)) {
            it->second.clear();
            it = m_cacheObject.erase(it);
        } else {
            ++it;
        }
    }
    GameDebug::Log(
        std::to_string(m_LoadedAssetBundles.size()) + " assetbundle(s) in memory before unloading " + lower,
        "Normal");
    for (const std::string& name : names) {
        UnloadAssetBundleInternal(name, false, isThorough);
        UnloadDependencies(name, isThorough);
    }
    GameDebug::Log(
        std::to_string(m_LoadedAssetBundles.size()) + " assetbundle(s) in memory after unloading " + lower,
        "Normal");
}

}  // namespace hall
