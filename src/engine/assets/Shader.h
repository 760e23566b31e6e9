#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"

namespace hall::engine {

class AssetStore;

// A named shader. Shaders known at run time are the built-in ones and those loaded from
// bundles while they live; "warming up" marks them ready (there is no renderer yet, so the
// effect is only the mark and a count that tests can observe).
class Shader : public Asset {
  public:
    explicit Shader(std::string name);
    ~Shader() override;
    const char* TypeName() const override { return "Shader"; }
    AssetType assetType() const override { return AssetType::Shader; }
    bool isWarmedUp() const { return m_warmedUp; }
    void MarkWarmedUp() { m_warmedUp = true; }

    // A known shader by name, or nullptr.
    static Shader* Find(const std::string& name);
    // Warms up every known shader.
    static void WarmupAllShaders();
    // How often WarmupAllShaders ran in the current engine.
    static int WarmupAllCount();
    // Adds a built-in shader to the current engine (lives as long as the engine).
    static Shader* CreateBuiltIn(const std::string& name);

  private:
    bool m_warmedUp = false;
    std::weak_ptr<AssetStore> m_store;  // the registry it joined
};

}  // namespace hall::engine
