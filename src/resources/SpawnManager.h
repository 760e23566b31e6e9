#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "resources/SpawnPool.h"

namespace hall {

// Keeps ready-made copies of a few templates, configured in layout data, and hands them out by
// template name. The scripts call OnSpawn before the first Fetch.
class SpawnManager : public engine::Component {
  public:
    const char* TypeName() const override { return "SpawnManager"; }

    void OnSpawn();
    engine::GameObject* Fetch(const std::string& name, engine::Transform* parent = nullptr);
    void OnRecycle(engine::GameObject* g);

    // Shared so that the scripts can hold a pool (SpawnPool is a plain record of the layout).
    std::vector<std::shared_ptr<SpawnPool>> caches;
};

// The same pools with the names the UI scripts use.
class UISpawnManager : public SpawnManager {
  public:
    const char* TypeName() const override { return "UISpawnManager"; }
    engine::GameObject* OnSpawnUI(const std::string& name) { return Fetch(name); }
    engine::GameObject* OnSpawnUI(const std::string& name, engine::Transform* parent) {
        return Fetch(name, parent);
    }
    void OnRecycleUI(engine::GameObject* g) { OnRecycle(g); }
};

// Registers SpawnManager and UISpawnManager with the component factory ("caches": a list of
// {"template": reference, "cacheSize": n}).
void RegisterSpawnComponents();

}  // namespace hall
