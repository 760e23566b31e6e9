#pragma once

#include "engine/Math.h"
#include "engine/assets/Texture2D.h"

namespace hall::engine {

// A rectangle of a texture drawn by UI images. A sprite entry of a bundle is one PNG: its
// sprite covers the whole texture, which is loaded with it.
class Sprite : public Asset {
  public:
    Sprite(Texture2D* texture, Rect rect, Vector2 pivot) : m_texture(texture), m_rect(rect), m_pivot(pivot) {}
    const char* TypeName() const override { return "Sprite"; }
    AssetType assetType() const override { return AssetType::Sprite; }
    Texture2D* texture() const { return m_texture.Get(); }
    Rect rect() const { return m_rect; }
    Vector2 pivot() const { return m_pivot; }
    // The nine-slice borders in texture pixels: left, bottom, right, top (zero: no slicing).
    Vector4 border() const { return m_border; }
    void SetBorder(Vector4 border) { m_border = border; }

  private:
    WeakRef<Texture2D> m_texture;
    Rect m_rect;
    Vector2 m_pivot;
    Vector4 m_border;
};

}  // namespace hall::engine
