#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"

namespace hall::engine {

// Bundle names and, for each, every bundle it depends on (directly or not), loading order
// first. The one asset of a ".dep" bundle.
class AssetBundleManifest : public Asset {
  public:
    using Entry = std::pair<std::string, std::vector<std::string>>;
    explicit AssetBundleManifest(std::vector<Entry> entries) : m_entries(std::move(entries)) {}
    const char* TypeName() const override { return "AssetBundleManifest"; }
    AssetType assetType() const override { return AssetType::AssetBundleManifest; }
    std::vector<std::string> GetAllAssetBundles() const;
    // Empty for a bundle the manifest does not list.
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;
    const std::vector<Entry>& entries() const { return m_entries; }

  private:
    std::vector<Entry> m_entries;
};

}  // namespace hall::engine
