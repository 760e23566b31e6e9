/*
 * Searches the loaded bundles for a scene path, ignoring case, and queues the first match whose
 * data can be read. If there is none, a second pass over the bundles looks for the reason, which
 * is logged and put into an operation that is already complete.
 */
#include "engine/assets/BundleScenes.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetNames.h"
#include "engine/assets/ObjectBuilder.h"

namespace hall::engine {

std::shared_ptr<AsyncOperation> LoadBundleScene(const std::string& path, LoadSceneMode mode) {
    std::string wanted = ToLower(path);
    for (AssetBundle* bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        for (const std::string& scenePath : bundle->GetAllScenePaths()) {
            if (ToLower(scenePath) != wanted) continue;
            std::string error;
            std::shared_ptr<const ObjectTreeData> data = bundle->SceneData(scenePath, error);
            // Leaves only this bundle's paths; a later bundle may still hold a readable copy.
            if (!data) break;
            SceneSource source;
            source.name = AssetStem(scenePath);
            source.path = scenePath;
            // The lambda shares ownership of the data, which therefore outlives this call.
            source.build = [data](Scene&) { ObjectBuilder::Build(*data); };
            return Engine::Current().LoadSceneAsync(std::move(source), mode);
        }
    }
    std::string error = "Scene " + path + " cannot be loaded: no loaded bundle holds it";
    for (AssetBundle* bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        std::string reason;
        // The last damaged match replaces the general message.
        for (const std::string& scenePath : bundle->GetAllScenePaths())
            if (ToLower(scenePath) == wanted && !bundle->SceneData(scenePath, reason)) error = reason;
    }
    PlatformLog::Error(error);
    auto failed = std::make_shared<AsyncOperation>();
    failed->Complete(false, error);
    return failed;
}

}  // namespace hall::engine
