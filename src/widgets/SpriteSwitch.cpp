/*
 * Looks a sprite up by bundle and name through the resource manager and puts it on the image; the
 * short form fills in `assetname` as the bundle.
 */
#include "widgets/SpriteSwitch.h"

#include "core/AppFacade.h"
#include "core/ManagerKeys.h"
#include "resources/ResourceManager.h"

namespace hall {

void SpriteSwitch::SetSprite(const std::string& spriteName, bool nativeSize) {
    SetSprite(assetname, spriteName, nativeSize);
}

void SpriteSwitch::SetSprite(const std::string& abName, const std::string& spriteName, bool nativeSize) {
    if (!image) image = GetComponent<engine::Image>();
    engine::Image* target = image.Get();
    auto* resources = AppFacade::Instance().GetManager<ResourceManager>(ManagerKeys::Resource);
    if (!target || !resources) return;
    engine::Sprite* sprite = resources->GetSprite(abName, spriteName);
    // A sprite that is not found leaves the image with the one it had.
    if (!sprite) return;
    target->SetSprite(sprite);
    if (nativeSize) target->SetNativeSize();
}

}  // namespace hall
