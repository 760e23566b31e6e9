#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace hall::engine {

// Shader variants to prepare ahead of their first use.
class ShaderVariantCollection : public Asset {
  public:
    struct Variant {
        std::string shader;
        std::vector<std::string> keywords;
    };
    explicit ShaderVariantCollection(std::vector<Variant> variants) : m_variants(std::move(variants)) {}
    const char* TypeName() const override { return "ShaderVariantCollection"; }
    AssetType assetType() const override { return AssetType::ShaderVariantCollection; }
    const std::vector<Variant>& variants() const { return m_variants; }
    int shaderCount() const;
    int variantCount() const { return static_cast<int>(m_variants.size()); }
    bool isWarmedUp() const { return m_warmedUp; }
    // Marks the collection and every known shader it names as warmed up.
    void WarmUp();

  private:
    std::vector<Variant> m_variants;
    bool m_warmedUp = false;
};

}  // namespace hall::engine
