// Small members of the asset types.
#include <set>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderVariantCollection.h"

namespace hall::engine {

// The object may be freed by this call, so neither it nor its members may be used afterwards.
// Without an engine nothing happens.
void Asset::ReleaseAsset() {
    if (auto store = AssetStore::Current()) store->Release(this);
}

Shader* Material::shader() const {
    return Shader::Find(m_shaderName);
}

// Counts distinct names: three variants of two shaders give 2.
int ShaderVariantCollection::shaderCount() const {
    std::set<std::string> names;
    for (const auto& v : m_variants)
        names.insert(v.shader);
    return static_cast<int>(names.size());
}

// Shaders that are not found are skipped, and the collection still counts as warmed up.
void ShaderVariantCollection::WarmUp() {
    for (const auto& v : m_variants)
        if (Shader* shader = Shader::Find(v.shader)) shader->MarkWarmedUp();
    m_warmedUp = true;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (const auto& [name, deps] : m_entries)
        out.push_back(name);
    return out;
}

// Returns the list as stored, without following the dependencies' own entries. An unknown bundle
// looks like one with no dependencies.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    for (const auto& [name, deps] : m_entries)
        if (name == bundle) return deps;
    return {};
}

// Assets destroyed since the load are left out, so the list can shrink between calls.
std::vector<Object*> AssetBundleRequest::allAssets() const {
    std::vector<Object*> out;
    for (const auto& a : m_assets)
        if (Object* o = a.Get()) out.push_back(o);
    return out;
}

// The lambda holds a shared_ptr, which keeps the request alive while something waits. The request
// must already be owned by a shared_ptr, or shared_from_this throws.
WaitUntil AssetBundleRequest::Wait() const {
    auto self = shared_from_this();
    return WaitUntil{[self] { return self->isDone(); }};
}

}  // namespace hall::engine
