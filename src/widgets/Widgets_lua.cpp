// What Lua sees of the widgets: the button animation, the grey-out, the sprite switch and the
// gradient. The other widgets work from layout data alone.
#include "widgets/Widgets.h"

#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/MaskableGraphic.h"
#include "lua/Binding.h"
#include "widgets/ButtonAnimation.h"
#include "widgets/Gradient.h"
#include "widgets/ImageGray.h"
#include "widgets/SpriteSwitch.h"

namespace hall {

void RegisterWidgetsLua(lua::State& lua) {
    using engine::Component;
    // The pointer event is not read, so scripts may pass whatever event they hold.
    lua.Class<ButtonAnimation, Component>("ButtonAnimation")
        .Method("OnPointerDown", [](ButtonAnimation& b, std::optional<lua::Value>) { b.PointerDown(); })
        .Method("OnPointerUp", [](ButtonAnimation& b, std::optional<lua::Value>) { b.PointerUp(); })
        .Field("scale", &ButtonAnimation::scale)
        .Field("time", &ButtonAnimation::time);
    lua.Class<ImageGray, Component>("ImageGray")
        .Method("SetGray", &ImageGray::SetGray)
        .Property(
            "image", [](ImageGray& g) { return g.image.Get(); },
            [](ImageGray& g, engine::Image* image) { g.image = image; })
        .Field("isGray", &ImageGray::isGray);
    lua.Class<SpriteSwitch, Component>("SpriteSwitch")
        .Method(
            "SetSprite",
            [](SpriteSwitch& s, const std::string& spriteName, std::optional<bool> nativeSize) {
                s.SetSprite(spriteName, nativeSize.value_or(true));
            },
            [](SpriteSwitch& s, const std::string& abName, const std::string& spriteName,
               std::optional<bool> nativeSize) {
                s.SetSprite(abName, spriteName, nativeSize.value_or(true));
            })
        .Field("assetname", &SpriteSwitch::assetname);
    // Scripts have no mesh to hand over: ModifyMesh rebuilds the graphic's mesh, which runs the
    // gradient over it.
    lua.Class<Gradient, Component>("Gradient")
        .Field("topColor", &Gradient::topColor)
        .Field("bottomColor", &Gradient::bottomColor)
        .Method("ModifyMesh", [](Gradient& g) {
            if (auto* graphic = g.GetComponent<engine::MaskableGraphic>()) graphic->Rebuild();
        });
}

}  // namespace hall
