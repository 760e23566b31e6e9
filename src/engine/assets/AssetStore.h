#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/assets/Asset.h"

namespace hall::engine {

class AssetBundle;
class AssetBundleRequest;
class Shader;

// The engine's assets: the loaded bundles, the assets that outlived their bundle, the queue
// of asynchronous loads and the shaders known at run time. One per engine, gone with it.
class AssetStore {
  public:
    AssetStore() = default;
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // The current engine's store (created on first use); nullptr without an engine.
    static std::shared_ptr<AssetStore> Current();

    AssetBundle* FindBundle(const std::string& name) const;
    std::vector<AssetBundle*> Bundles() const;
    AssetBundle* AddBundle(std::unique_ptr<AssetBundle> bundle);
    // Frees the bundle, keeping or freeing the assets loaded from it.
    void RemoveBundle(AssetBundle* bundle, bool destroyAssets);

    // Frees one asset wherever it is owned.
    void Release(const Asset* asset);
    size_t OrphanCount() const { return m_orphans.size(); }
    // Takes an asset made at run time (a downloaded image): it lives until it is destroyed,
    // like the assets that outlived their bundle.
    Asset* Adopt(std::unique_ptr<Asset> asset);

    void Enqueue(std::shared_ptr<AssetBundleRequest> request);
    size_t QueuedCount() const { return m_queue.size(); }
    // Completes queued loads for a few milliseconds (at least one); run every frame.
    void OnFrame();

    void RegisterShader(Shader* shader);
    void UnregisterShader(Shader* shader);
    Shader* FindShader(const std::string& name) const;
    std::vector<Shader*> Shaders() const;
    Shader* AddBuiltInShader(std::unique_ptr<Shader> shader);
    int warmupAllCount = 0;

  private:
    std::vector<std::unique_ptr<AssetBundle>> m_bundles;
    std::vector<std::unique_ptr<Asset>> m_orphans;
    std::vector<std::unique_ptr<Shader>> m_builtInShaders;
    std::vector<Shader*> m_shaders;
    std::deque<std::shared_ptr<AssetBundleRequest>> m_queue;
};

}  // namespace hall::engine
