#include "engine/assets/AssetBundle.h"

#include "engine/Log.h"
#include "engine/assets/AssetDecoder.h"
#include "engine/assets/AssetNames.h"
#include "engine/assets/AssetStore.h"

namespace hall::engine {

AssetBundle::AssetBundle(std::vector<uint8_t> bytes, BundleToc toc)
    : m_bytes(std::move(bytes)), m_toc(std::move(toc)) {
    m_name = m_toc.bundleName;
}

AssetBundle::~AssetBundle() = default;

AssetBundle* AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, const std::string& source,
                                         std::string& error) {
    auto store = AssetStore::Current();
    if (!store) {
        error = "bundle " + source + ": no engine is running";
        return nullptr;
    }
    BundleToc toc;
    std::string reason;
    if (!ReadBundleToc(bytes, toc, reason, BundleCheck::TableOnly)) {
        error = "bundle " + source + " cannot be opened: " + reason;
        return nullptr;
    }
    if (store->FindBundle(toc.bundleName)) {
        error = "bundle " + source + " cannot be opened: another bundle named " + toc.bundleName +
                " is already loaded";
        return nullptr;
    }
    return store->AddBundle(std::unique_ptr<AssetBundle>(new AssetBundle(std::move(bytes), std::move(toc))));
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
    auto store = AssetStore::Current();
    return store ? store->Bundles() : std::vector<AssetBundle*>{};
}

bool AssetBundle::isStreamedSceneAssetBundle() const {
    for (const auto& e : m_toc.entries)
        if (e.type == AssetType::Scene) return true;
    return false;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(m_toc.entries.size());
    for (const auto& e : m_toc.entries)
        if (e.type != AssetType::Scene) names.emplace_back(e.name);
    return names;
}

std::vector<std::string_view> AssetBundle::AssetNames() const {
    std::vector<std::string_view> names;
    names.reserve(m_toc.entries.size());
    for (const auto& e : m_toc.entries)
        if (e.type != AssetType::Scene) names.push_back(e.name);
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> paths;
    for (const auto& e : m_toc.entries)
        if (e.type == AssetType::Scene) paths.emplace_back(e.name);
    return paths;
}

int AssetBundle::FindEntry(std::string_view name) const {
    int index = FindTocEntry(m_toc, name);
    if (index >= 0) return index;
    for (size_t i = 0; i < m_toc.entries.size(); ++i)
        if (EqualIgnoringCase(AssetStemView(m_toc.entries[i].name), name)) return static_cast<int>(i);
    return -1;
}

bool AssetBundle::Contains(std::string_view name) const {
    return FindEntry(name) >= 0;
}

std::span<const uint8_t> AssetBundle::Payload(size_t index) const {
    const auto& e = m_toc.entries[index];
    return std::span<const uint8_t>(m_bytes.data() + m_toc.payloadStart + e.offset, e.size);
}

bool AssetBundle::PayloadIntact(size_t index, std::string& error) const {
    if (m_intact.empty()) m_intact.resize(m_toc.entries.size());
    if (m_intact[index]) return true;
    if (!CheckTocPayload(m_toc.entries[index], Payload(index), error)) return false;
    m_intact[index] = true;
    return true;
}

std::string AssetBundle::LoadError(size_t index, const std::string& reason) const {
    const BundleTocEntry& e = m_toc.entries[index];
    return "bundle " + GetName() + (e.type == AssetType::Scene ? ": scene " : ": asset ") +
           std::string(e.name) + " cannot be loaded: " + reason;
}

bool AssetBundle::CheckPayloads(std::string& error) const {
    for (size_t i = 0; i < m_toc.entries.size(); ++i) {
        std::string reason;
        if (!PayloadIntact(i, reason)) {
            error = LoadError(i, reason);
            return false;
        }
    }
    return true;
}

Object* AssetBundle::LoadEntry(size_t index, AssetType type) {
    const BundleTocEntry& entry = m_toc.entries[index];
    if (entry.type == AssetType::Scene) return nullptr;
    bool textureOfSprite = type == AssetType::Texture2D && entry.type == AssetType::Sprite;
    if (type != AssetType::Any && type != entry.type && !textureOfSprite) return nullptr;
    // Slots for loaded assets are made on the first load: opening a bundle only to list it
    // costs nothing for them.
    if (m_loaded.empty()) m_loaded.resize(m_toc.entries.size());
    auto& loaded = m_loaded[index];
    if (loaded.empty()) {
        std::string error;
        // Checked on the first load rather than at open: a damaged payload fails here, with
        // nothing decoded or kept.
        if (PayloadIntact(index, error)) loaded = DecodeAsset(entry, Payload(index), error);
        if (loaded.empty()) {
            PlatformLog::Error(LoadError(index, error));
            return nullptr;
        }
    }
    if (textureOfSprite) return loaded.size() > 1 ? loaded[1].get() : nullptr;
    return loaded.front().get();
}

Object* AssetBundle::LoadAsset(std::string_view name, AssetType type) {
    int index = FindEntry(name);
    return index < 0 ? nullptr : LoadEntry(static_cast<size_t>(index), type);
}

std::vector<Object*> AssetBundle::LoadAllAssets(AssetType type) {
    std::vector<Object*> out;
    for (size_t i = 0; i < m_toc.entries.size(); ++i)
        if (Object* asset = LoadEntry(i, type)) out.push_back(asset);
    return out;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string name, AssetType type) {
    auto request = std::make_shared<AssetBundleRequest>();
    request->m_bundle = this;
    request->m_name = std::move(name);
    request->m_type = type;
    if (auto store = AssetStore::Current()) store->Enqueue(request);
    return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync(AssetType type) {
    auto request = std::make_shared<AssetBundleRequest>();
    request->m_bundle = this;
    request->m_type = type;
    request->m_all = true;
    if (auto store = AssetStore::Current()) store->Enqueue(request);
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (auto store = AssetStore::Current()) store->RemoveBundle(this, unloadAllLoadedObjects);
}

std::shared_ptr<const ObjectTreeData> AssetBundle::SceneData(std::string_view path,
                                                             std::string& error) const {
    int index = FindTocEntry(m_toc, path);
    if (index >= 0 && m_toc.entries[static_cast<size_t>(index)].type == AssetType::Scene) {
        auto span = Payload(static_cast<size_t>(index));
        std::string_view text(reinterpret_cast<const char*>(span.data()), span.size());
        std::shared_ptr<const ObjectTreeData> data;
        if (PayloadIntact(static_cast<size_t>(index), error))
            data = ObjectTreeData::Parse(text, ObjectTreeData::Shape::Scene, error);
        if (!data) error = LoadError(static_cast<size_t>(index), error);
        return data;
    }
    error = "bundle " + GetName() + " has no scene " + std::string(path);
    return nullptr;
}

size_t AssetBundle::LoadedAssetCount() const {
    size_t n = 0;
    for (const auto& list : m_loaded)
        n += list.size();
    return n;
}

std::unique_ptr<Asset> AssetBundle::TakeAsset(const Asset* asset) {
    for (auto& list : m_loaded)
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == asset) {
                std::unique_ptr<Asset> taken = std::move(*it);
                // The assets after the main one belong to it (a sprite's texture) and go with it.
                if (it == list.begin()) {
                    list.clear();
                } else {
                    list.erase(it);
                }
                return taken;
            }
    return nullptr;
}

std::vector<std::unique_ptr<Asset>> AssetBundle::TakeAllAssets() {
    std::vector<std::unique_ptr<Asset>> out;
    for (auto& list : m_loaded) {
        for (auto& a : list)
            out.push_back(std::move(a));
        list.clear();
    }
    return out;
}

}  // namespace hall::engine
