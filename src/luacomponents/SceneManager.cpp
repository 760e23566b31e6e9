#include "luacomponents/SceneManager.h"

#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "engine/AsciiCase.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleScenes.h"
#include "luahost/FindManager.h"
#include "resources/ResourceManager.h"

namespace hall {

void SceneManager::CreateScene(const std::string& name, int mode) {
    CreateScene(name, mode, {}, {});
}

void SceneManager::CreateScene(const std::string& name, int mode, const lua::LuaCallback& func,
                               const std::vector<lua::Value>& args) {
    std::string abName = engine::ToLower(name);
    auto* rm = ResManager();
    if (!rm) {
        GameDebug::LogError("CreateScene " + abName + ": there is no resource manager", "Normal");
        return;
    }
    lua::LuaCallback callback = func;
    callback.SetOwner(this);
    engine::WeakRef<SceneManager> self = this;
    rm->LoadAssetBundle(
        abName, [self, abName, mode, callback, args](const std::vector<engine::Object*>& list) {
            SceneManager* manager = self.Get();
            auto* bundle = list.empty() ? nullptr : dynamic_cast<engine::AssetBundle*>(list.front());
            if (!manager || !bundle) return;
            std::vector<std::string> scenes = bundle->GetAllScenePaths();
            if (scenes.empty()) {
                GameDebug::LogError("CreateScene " + abName + ": the bundle holds no scene", "Normal");
                return;
            }
            const std::string& path = scenes.front();
            engine::LoadBundleScene(
                path, mode == 1 ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
            manager->curSceneABName = abName;
            if (!callback) return;
            std::vector<lua::Value> callArgs = args;
            callArgs.emplace_back(path);
            lua::LuaCallback call = callback;
            call.Call(callArgs);
            call.Release();
        });
}

}  // namespace hall
