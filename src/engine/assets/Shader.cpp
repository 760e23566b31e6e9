/*
 * Connects shaders to the current AssetStore, which keeps the registry and the warm-up count;
 * without a current store, lookups return null and warming up does nothing.
 */
#include "engine/assets/Shader.h"

#include "engine/assets/AssetStore.h"

namespace hall::engine {

Shader::Shader(std::string name) {
    m_name = std::move(name);
    if (auto store = AssetStore::Current()) {
        store->RegisterShader(this);
        m_store = store;
    }
}

// The weak pointer lets a shader outlive its store: once the store is gone, there is nothing to
// leave.
Shader::~Shader() {
    if (auto store = m_store.lock()) store->UnregisterShader(this);
}

Shader* Shader::Find(const std::string& name) {
    auto store = AssetStore::Current();
    return store ? store->FindShader(name) : nullptr;
}

void Shader::WarmupAllShaders() {
    auto store = AssetStore::Current();
    if (!store) return;
    for (Shader* shader : store->Shaders())
        shader->MarkWarmedUp();
    ++store->warmupAllCount;
}

int Shader::WarmupAllCount() {
    auto store = AssetStore::Current();
    return store ? store->warmupAllCount : 0;
}

Shader* Shader::CreateBuiltIn(const std::string& name) {
    auto store = AssetStore::Current();
    if (!store) return nullptr;
    return store->AddBuiltInShader(std::make_unique<Shader>(name));
}

}  // namespace hall::engine
