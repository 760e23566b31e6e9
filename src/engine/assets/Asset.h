#pragma once

#include "engine/Object.h"
#include "engine/assets/AssetType.h"

namespace hall::engine {

// Base of every object loaded from a bundle. Assets are owned by their bundle while it is
// loaded, then (after an unload that keeps them) by the engine's asset store; code holds
// them by WeakRef across frames, like scene objects.
class Asset : public Object {
  public:
    const char* TypeName() const override { return "Asset"; }
    virtual AssetType assetType() const = 0;
    // Destroy(asset) frees it wherever it is owned.
    void ReleaseAsset() override;
};

}  // namespace hall::engine
