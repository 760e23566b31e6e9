#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Base.h"
#include "engine/Task.h"
#include "engine/assets/AssetBundle.h"
#include "engine/web/WebRequest.h"
#include "lua/ScriptFunction.h"
#include "resources/IBundleSource.h"
#include "resources/ProtocolReceiver.h"

namespace hall::engine {
class Material;
class Shader;
class Sprite;
}  // namespace hall::engine

namespace hall {

// One loaded bundle.
struct AssetBundleInfo {
    engine::WeakRef<engine::AssetBundle> m_AssetBundle;
    int m_ReferencedCount = 0;
};

using AssetsCallback = std::function<void(const std::vector<engine::Object*>&)>;

// One pending load, keyed by bundle name. The Lua function carries its extra arguments.
struct LoadAssetRequest {
    engine::AssetType assetType = engine::AssetType::Any;
    std::string assetName;
    int refCount = 0;
    lua::ScriptFunctionPtr luaFunc;  // called once with the loaded assets, then released
    AssetsCallback sharpFunc;
};

// Loads bundles for the scripts and the shell's managers: dependencies from ".dep" manifests
// first, one reference count per loaded bundle, loaded assets handed to a callback, single
// objects cached by name, unloads one by one or by prefix. Lives on "Main" under the key
// "ResourceManager"; all its work runs on the main thread as tasks of this component.
class ResourceManager : public Manager {
  public:
    const char* TypeName() const override { return "ResourceManager"; }

    void Initialize(bool isLogin, const std::function<void()>& initOK);
    void InitBaseUrl();
    void ClearAll();
    std::optional<std::vector<std::string>> GetAllDependencies(const std::string& abName) const;

    void LoadTemplate(const std::string& abName, lua::ScriptFunctionPtr func);
    void LoadTemplate(const std::string& abName, AssetsCallback func);
    void LoadAssetBundle(const std::string& abName, AssetsCallback func);
    void LoadShaderVariant(const std::string& abName);
    void LoadPB(const std::string& abName);

    engine::Object* GetObject(const std::string& abName, const std::string& objName);
    engine::Sprite* GetSprite(const std::string& abName, const std::string& spriteName);
    engine::Material* GetMaterial(const std::string& abName, const std::string& objName);
    engine::Shader* GetShader(const std::string& abName, const std::string& objName);

    void UnloadAssetBundle(const std::string& abName, bool isThorough);
    void UnloadAssetBundleWithPrefix(const std::string& prefix, bool isThorough);

    // The entry of every asynchronous load; `type` stands for the engine type wanted.
    void LoadAsset(engine::AssetType type, const std::string& abName, AssetsCallback action,
                   lua::ScriptFunctionPtr func);

    std::string m_BaseDownloadingURL;
    bool isUnpack = false;
    std::map<std::string, std::vector<std::string>> m_DependenciesInfo;
    std::map<std::string, std::vector<std::string>> m_Dependencies;
    std::map<std::string, AssetBundleInfo> m_LoadedAssetBundles;
    std::map<std::string, LoadAssetRequest> m_LoadRequests;
    std::map<std::string, std::map<std::string, engine::WeakRef<engine::Object>>> m_cacheObject;

    // Limits of every bundle fetch (a peer that never answers fails the load after the time-out).
    engine::WebRequestLimits requestLimits;

    // Where protocol descriptions go (LuaManager.CallFunctionByPB in the shell); dropped
    // without one. Not owned; nullptr clears.
    static void SetProtocolReceiver(IProtocolReceiver* receiver) { s_protocolReceiver = receiver; }
    // Where bundle bytes come from instead of the bundle folder's files (a source tree in
    // development); nullptr goes back to the files. Not owned.
    static void SetBundleSource(IBundleSource* source) { s_bundleSource = source; }

  private:
    static inline IProtocolReceiver* s_protocolReceiver = nullptr;
    static inline IBundleSource* s_bundleSource = nullptr;

    engine::Task OnLoadAsset(std::string name);
    engine::Task OnLoadAssetBundle(std::string name, engine::AssetType type);
    engine::Task FetchBundle(std::string name, std::string url, bool isManifest);
    AssetBundleInfo* GetLoadedAssetBundle(const std::string& name);
    engine::Object* LoadObject(const std::string& abName, const std::string& objName);
    void UnloadAssetBundleInternal(const std::string& name, bool isDep, bool isThorough);
    void UnloadDependencies(const std::string& name, bool isThorough);
};

}  // namespace hall
