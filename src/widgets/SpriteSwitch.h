#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Image.h"

namespace hall {

// Shows sprites of loaded bundles on an image.
class SpriteSwitch : public engine::Component {
  public:
    const char* TypeName() const override { return "SpriteSwitch"; }

    std::string assetname;
    engine::WeakRef<engine::Image> image;

    // From bundle `assetname`.
    void SetSprite(const std::string& spriteName, bool nativeSize = true);
    void SetSprite(const std::string& abName, const std::string& spriteName, bool nativeSize = true);
    // Keeps SetSprite("bundle", "sprite") on the form above: a literal would otherwise turn
    // into the bool of the first form.
    void SetSprite(const std::string& abName, const char* spriteName, bool nativeSize = true) {
        SetSprite(abName, std::string(spriteName), nativeSize);
    }
};

}  // namespace hall
