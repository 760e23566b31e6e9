#pragma once

#include <algorithm>
#include <cmath>

#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/MaskableGraphic.h"

namespace hall::engine {

// A sprite drawn in the object's rectangle, with an optional material.
class Image : public MaskableGraphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    // How a filled image shows `fillAmount`: from the origin edge (horizontal: 0 left, 1 right;
    // vertical: 0 bottom, 1 top), or as a sweep around the centre from the origin edge (0 bottom,
    // 1 right, 2 top, 3 left), clockwise unless `fillClockwise` is false.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const char* TypeName() const override { return "Image"; }

    Sprite* sprite() const { return m_sprite.Get(); }
    void SetSprite(Sprite* sprite) { m_sprite = sprite; }
    // Without a material of its own the image uses the default UI material (nullptr here).
    Material* material() const { return m_material.Get(); }
    void SetMaterial(Material* material) { m_material = material; }

    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float value) {
        m_fillAmount = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
    }

    // Makes the rectangle the size of the sprite in pixels; nothing without a sprite.
    void SetNativeSize() override;

    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

  private:
    WeakRef<Sprite> m_sprite;
    WeakRef<Material> m_material;
    float m_fillAmount = 1;
};

}  // namespace hall::engine
