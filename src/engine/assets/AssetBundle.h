#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/ObjectTreeData.h"

namespace hall::engine {

// A loaded bundle. Bundles are owned by the engine's asset store from LoadFromMemory until
// Unload; a second bundle with the name of a loaded one is refused. Asset names match without
// regard to case, by full name or, failing that, by stem ("chip" for "ui/chip.tpl").
class AssetBundle : public Object {
  public:
    // Opens a bundle from its bytes (its table checked; each payload when first loaded:
    // docs/bundles.md). On failure returns
    // nullptr with the reason in `error`; `source` names the bundle in that reason.
    static AssetBundle* LoadFromMemory(std::vector<uint8_t> bytes, const std::string& source,
                                       std::string& error);
    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
    ~AssetBundle() override;

    const char* TypeName() const override { return "AssetBundle"; }
    void ReleaseAsset() override { Unload(false); }

    bool isStreamedSceneAssetBundle() const;
    std::vector<std::string> GetAllAssetNames() const;
    // The same names as views into the bundle (valid while it is loaded): no copy of each.
    std::vector<std::string_view> AssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;
    bool Contains(std::string_view name) const;

    // The asset as `type` (Any: as what it is), loaded once and then shared; nullptr when the
    // bundle has no such asset, it is of another type, or it fails to decode (logged).
    Object* LoadAsset(std::string_view name, AssetType type = AssetType::Any);
    std::vector<Object*> LoadAllAssets(AssetType type = AssetType::Any);
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string name, AssetType type = AssetType::Any);
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync(AssetType type = AssetType::Any);

    // Frees the bundle; with `unloadAllLoadedObjects` also every asset loaded from it (handles
    // to them go null), otherwise they live on, owned by the asset store. The bundle object is
    // gone when this returns.
    void Unload(bool unloadAllLoadedObjects);

    // The described scene at `path` (checked), or nullptr with a reason.
    std::shared_ptr<const ObjectTreeData> SceneData(std::string_view path, std::string& error) const;

    // Checks every payload not checked yet against its checksum (each is checked once, here or
    // on its first load). False with the first damaged one's load error ("bundle NAME: asset
    // ASSET cannot be loaded: ..."): for a loader to refuse the bundle before anyone sees it.
    bool CheckPayloads(std::string& error) const;

    size_t LoadedAssetCount() const;
    size_t EntryCount() const { return m_toc.entries.size(); }
    // One entry as `type` (nullptr when it is of another type); loads of all go entry by entry.
    Object* LoadEntryAs(size_t index, AssetType type) { return LoadEntry(index, type); }
    // Removes an asset from the bundle's ownership (Destroy of a loaded asset).
    std::unique_ptr<Asset> TakeAsset(const Asset* asset);
    // Every asset loaded so far, for the store to keep after an unload.
    std::vector<std::unique_ptr<Asset>> TakeAllAssets();

  private:
    friend class AssetStore;
    AssetBundle(std::vector<uint8_t> bytes, BundleToc toc);
    int FindEntry(std::string_view name) const;
    Object* LoadEntry(size_t index, AssetType type);
    std::span<const uint8_t> Payload(size_t index) const;
    // Whether entry `index`'s payload matches its checksum (hashed once, on the first ask).
    bool PayloadIntact(size_t index, std::string& error) const;
    std::string LoadError(size_t index, const std::string& reason) const;

    std::vector<uint8_t> m_bytes;
    BundleToc m_toc;
    std::vector<std::vector<std::unique_ptr<Asset>>> m_loaded;  // per entry: the main asset first
    mutable std::vector<bool> m_intact;  // per entry, once its payload was checked (made then)
};

}  // namespace hall::engine
