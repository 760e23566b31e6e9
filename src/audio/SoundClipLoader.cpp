/*
 * Fetches a bundle by name, from the replacement loader if one is set and else from the resource
 * manager, and passes its first audio clip to the callback. Where no clip is found, the callback
 * is dropped without a call.
 */
#include "audio/SoundClipLoader.h"

#include "core/AppFacade.h"
#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AudioClip.h"
#include "resources/ResourceManager.h"

namespace hall {

namespace {
// A function-local static is built on first use, so it is ready however early SetBundleLoader is
// called.
SoundClipLoader::BundleLoader& Override() {
    static SoundClipLoader::BundleLoader loader;
    return loader;
}

void FromResourceManager(const std::string& abName,
                         std::function<void(const SoundClipLoader::Assets&)> done) {
    auto* resources = AppFacade::HasInstance()
                          ? AppFacade::Instance().GetManager<ResourceManager>(ManagerKeys::Resource)
                          : nullptr;
    // The caller gets no failure signal, just this log entry.
    if (!resources) {
        GameDebug::LogWarning("No resource manager to load the sound " + abName, "Normal");
        return;
    }
    resources->LoadAssetBundle(abName, std::move(done));
}
}  // namespace

void SoundClipLoader::SetBundleLoader(BundleLoader loader) {
    Override() = std::move(loader);
}

void SoundClipLoader::Load(const std::string& abName, Done done) {
    auto delivered = [done = std::move(done)](const Assets& list) {
        // Only the first delivered object is looked at; an empty list, a null entry or another
        // type all end as a null bundle.
        auto* bundle = list.empty() ? nullptr : dynamic_cast<engine::AssetBundle*>(list.front());
        if (!bundle) return;
        for (engine::Object* asset : bundle->LoadAllAssets(engine::AssetType::AudioClip)) {
            if (auto* clip = dynamic_cast<engine::AudioClip*>(asset)) {
                // Returning after the first clip keeps it to one player per load, even for a
                // bundle with several clips.
                done(*clip);
                return;
            }
        }
    };
    if (Override())
        Override()(abName, std::move(delivered));
    else
        FromResourceManager(abName, std::move(delivered));
}

}  // namespace hall
