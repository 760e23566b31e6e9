#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/assets/Asset.h"

namespace hall::engine {

class Shader;

// A shader (found by name among the shaders known at run time) and a colour.
class Material : public Asset {
  public:
    Material(std::string shaderName, Color color) : color(color), m_shaderName(std::move(shaderName)) {}
    const char* TypeName() const override { return "Material"; }
    AssetType assetType() const override { return AssetType::Material; }
    const std::string& shaderName() const { return m_shaderName; }
    // The shader of that name, while one is known.
    Shader* shader() const;

    Color color;

  private:
    std::string m_shaderName;
};

}  // namespace hall::engine
