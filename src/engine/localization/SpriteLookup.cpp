/*
 * Searches the loaded bundles in order for a sprite of the given name.
 */
#include "engine/localization/SpriteLookup.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"

namespace hall::engine {

Sprite* FindLoadedSprite(std::string_view name) {
    if (name.empty()) return nullptr;
    for (AssetBundle* bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        if (!bundle->Contains(name)) continue;
        // If this bundle yields no sprite under the name, the search goes on with the next.
        if (auto* sprite = dynamic_cast<Sprite*>(bundle->LoadAsset(name, AssetType::Sprite))) return sprite;
    }
    return nullptr;
}

}  // namespace hall::engine
