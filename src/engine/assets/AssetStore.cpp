/*
 * Keeps the loaded bundles and loose assets of one engine and works through its queue of
 * asynchronous loads. Assets that survive the removal of their bundle move to the orphan list,
 * where Release can still free them. Queued requests wait for OnFrame, which serves them in order
 * under a time budget. The shader registry holds plain pointers apart from ownership, so a shader
 * has to be unregistered before it is freed.
 */
#include "engine/assets/AssetStore.h"

#include <algorithm>
#include <chrono>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/Shader.h"
#include "engine/services/EngineLocal.h"

namespace hall::engine {

namespace {
EngineLocal<AssetStore>& Stores() {
    static EngineLocal<AssetStore> stores(Engine::FramePhase::BeforeTasks);
    return stores;
}
// Time given to queued loads each frame, so that a bundle of many assets loads over several
// frames instead of stalling one.
constexpr auto kLoadBudget = std::chrono::milliseconds(4);
}  // namespace

// The owners are emptied while `m_shaders` still exists. Left to the implicit order, `m_shaders`
// would be destroyed before the lists that own assets, and an UnregisterShader call during their
// destruction would reach a dead vector.
AssetStore::~AssetStore() {
    m_queue.clear();
    m_bundles.clear();
    m_orphans.clear();
    m_builtInShaders.clear();
}

std::shared_ptr<AssetStore> AssetStore::Current() {
    // Looking for an existing store first makes sure that the built-in shader is added once, when
    // the store is created.
    if (auto found = Stores().Find()) return found;
    auto store = Stores().Get();
    // The built-in shaders every engine starts with (the grey-out of UI images).
    if (store) store->AddBuiltInShader(std::make_unique<Shader>("UI/DefaultGray"));
    return store;
}

AssetBundle* AssetStore::FindBundle(const std::string& name) const {
    for (const auto& b : m_bundles)
        if (b->GetName() == name) return b.get();
    return nullptr;
}

std::vector<AssetBundle*> AssetStore::Bundles() const {
    std::vector<AssetBundle*> out;
    for (const auto& b : m_bundles)
        out.push_back(b.get());
    return out;
}

// The returned pointer survives growth of the vector, since only the unique_ptr moves. A repeated
// name is not refused; FindBundle then gives the older bundle.
AssetBundle* AssetStore::AddBundle(std::unique_ptr<AssetBundle> bundle) {
    m_bundles.push_back(std::move(bundle));
    return m_bundles.back().get();
}

void AssetStore::RemoveBundle(AssetBundle* bundle, bool destroyAssets) {
    auto it =
        std::find_if(m_bundles.begin(), m_bundles.end(), [&](const auto& b) { return b.get() == bundle; });
    if (it == m_bundles.end()) return;
    // The bundle leaves the list before anything is freed, so a FindBundle or Release call made
    // meanwhile does not meet a half-destroyed one. The assets then go before the bundle object.
    std::unique_ptr<AssetBundle> owned = std::move(*it);
    m_bundles.erase(it);
    auto assets = owned->TakeAllAssets();
    if (!destroyAssets)
        for (auto& a : assets)
            m_orphans.push_back(std::move(a));
    assets.clear();
    owned.reset();
}

void AssetStore::Release(const Asset* asset) {
    // The first bundle that gives up the asset ends the search; orphans and built-in shaders are
    // searched only after that. An asset found nowhere is ignored.
    for (auto& b : m_bundles)
        if (auto taken = b->TakeAsset(asset)) return;
    std::erase_if(m_orphans, [&](const auto& a) { return a.get() == asset; });
    std::erase_if(m_builtInShaders, [&](const auto& s) { return s.get() == asset; });
}

Asset* AssetStore::Adopt(std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    if (asset) m_orphans.push_back(std::move(asset));
    return raw;
}

void AssetStore::Enqueue(std::shared_ptr<AssetBundleRequest> request) {
    m_queue.push_back(std::move(request));
}

void AssetStore::OnFrame() {
    if (m_queue.empty()) return;
    auto start = std::chrono::steady_clock::now();
    auto inBudget = [&] { return std::chrono::steady_clock::now() - start < kLoadBudget; };
    do {
        std::shared_ptr<AssetBundleRequest> request = m_queue.front();
        // If the bundle is gone, the request still completes, with no assets, and does not block
        // the queue.
        AssetBundle* bundle = request->m_bundle.Get();
        if (bundle && request->m_all) {
            // A load of all assets goes entry by entry, so that a large bundle spreads over frames.
            while (request->m_next < bundle->EntryCount()) {
                // The position is kept in the request, so the next frame continues there. Entries
                // that give no asset of the wanted type are passed over.
                if (Object* asset = bundle->LoadEntryAs(request->m_next++, request->m_type))
                    request->m_assets.emplace_back(asset);
                if (!inBudget()) break;
            }
            // Returning without popping keeps the request in front. If time runs out after 4 of 10
            // entries, the next frame starts at index 4 and later requests wait.
            if (request->m_next < bundle->EntryCount()) return;
        } else if (bundle) {
            if (Object* asset = bundle->LoadAsset(request->m_name, request->m_type))
                request->m_assets.emplace_back(asset);
        }
        request->m_done = true;
        m_queue.pop_front();
    } while (!m_queue.empty() && inBudget());
}

void AssetStore::RegisterShader(Shader* shader) {
    m_shaders.push_back(shader);
}

void AssetStore::UnregisterShader(Shader* shader) {
    std::erase(m_shaders, shader);
}

Shader* AssetStore::FindShader(const std::string& name) const {
    // The latest loaded wins, as a bundle's shader replaces a built-in one of its name.
    for (auto it = m_shaders.rbegin(); it != m_shaders.rend(); ++it)
        if ((*it)->GetName() == name) return *it;
    return nullptr;
}

std::vector<Shader*> AssetStore::Shaders() const {
    return m_shaders;
}

Shader* AssetStore::AddBuiltInShader(std::unique_ptr<Shader> shader) {
    m_builtInShaders.push_back(std::move(shader));
    return m_builtInShaders.back().get();
}

}  // namespace hall::engine
