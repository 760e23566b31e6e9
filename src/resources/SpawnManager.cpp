/*
 * Routes requests for copies to the SpawnPool in caches whose template has the requested name, and
 * loads and saves those pools as layout data. OnSpawn fills the pools; Fetch and OnRecycle then
 * compare lower-cased names and pass the work to the first match. The second half checks, reads
 * and writes the caches field for the component factory, one set of functions serving both
 * component types.
 */
#include "resources/SpawnManager.h"

#include "core/GameDebug.h"
#include "engine/assets/AssetNames.h"
#include "engine/assets/ComponentFactory.h"

namespace hall {

void SpawnManager::OnSpawn() {
    for (const auto& pool : caches) {
        if (!pool) continue;
        // Clear destroys earlier copies, lent ones included, and resets the manager that
        // Initialize sets, so it has to run first.
        pool->Clear();
        pool->Initialize(this);
    }
}

engine::GameObject* SpawnManager::Fetch(const std::string& name, engine::Transform* parent) {
    std::string wanted = engine::ToLower(name);
    for (const auto& pool : caches) {
        // An empty name marks a missing pool or template; skipping it keeps an empty request from
        // matching.
        std::string templateName = pool ? pool->TemplateName() : std::string();
        if (!templateName.empty() && engine::ToLower(templateName) == wanted) return pool->Fetch(parent);
    }
    GameDebug::LogError("Can't Find The Resouce Of " + name, "Normal");
    return nullptr;
}

void SpawnManager::OnRecycle(engine::GameObject* g) {
    if (!g) {
        GameDebug::LogError("The Param Is Null", "Normal");
        return;
    }
    const std::string& name = g->GetName();
    // "Door(3)" becomes "door"; with no bracket, find gives npos and the whole name is used. A
    // lent object must therefore keep the part before the bracket.
    std::string base = engine::ToLower(name.substr(0, name.find('(')));
    for (const auto& pool : caches) {
        std::string templateName = pool ? pool->TemplateName() : std::string();
        if (!templateName.empty() && engine::ToLower(templateName) == base) {
            pool->Return(g);
            return;
        }
    }
    GameDebug::LogWarning("No spawn pool holds the template of " + name, "Normal");
}

namespace {

using nlohmann::json;

// Both keys may be absent, but an unknown one fails the whole list: {"cacheSize": 4} passes,
// {"cacheSize": 2.5} does not.
bool CheckCaches(const json& value) {
    if (!value.is_array()) return false;
    for (const json& pool : value) {
        if (!pool.is_object()) return false;
        for (const auto& [key, item] : pool.items()) {
            if (key == "template" && !(item.is_null() || engine::IsTemplateRef(item))) return false;
            if (key == "cacheSize" && !item.is_number_integer()) return false;
            if (key != "template" && key != "cacheSize") return false;
        }
    }
    return true;
}

void ReadCaches(engine::Component& c, const json& value, const engine::TemplateRefs& refs) {
    auto& caches = static_cast<SpawnManager&>(c).caches;
    caches.clear();
    for (const json& item : value) {
        auto pool = std::make_shared<SpawnPool>();
        // Indexing a const json with a missing key is undefined, hence contains first.
        if (item.contains("template") && !item["template"].is_null())
            pool->templateObject = refs.Resolve(item["template"]);
        pool->cacheSize = item.value("cacheSize", 0);
        caches.push_back(std::move(pool));
    }
}

// Null pools are left out, as CheckCaches accepts only objects in the list.
json WriteCaches(const engine::Component& c, engine::CaptureRefs& refs) {
    json list = json::array();
    for (const auto& pool : static_cast<const SpawnManager&>(c).caches)
        if (pool)
            list.push_back({{"template", refs.Write(pool->templateObject.Get())}, {"cacheSize", pool->cacheSize}});
    return list;
}

template <class T>
void RegisterSpawnType(const std::string& name) {
    engine::ComponentFactory::Instance().Register<T>(name).Custom(
        engine::ComponentField{"caches", CheckCaches, ReadCaches, WriteCaches});
}

}  // namespace

void RegisterSpawnComponents() {
    RegisterSpawnType<SpawnManager>("SpawnManager");
    RegisterSpawnType<UISpawnManager>("UISpawnManager");
}

}  // namespace hall
