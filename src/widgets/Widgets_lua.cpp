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
        .Doc("Grows its object while its button is held and shrinks it back on release.")
        .Method("OnPointerDown", [](ButtonAnimation& b, std::optional<lua::Value>) { b.PointerDown(); })
        .Doc("Acts as a press of the button (the argument is not read).")
        .Method("OnPointerUp", [](ButtonAnimation& b, std::optional<lua::Value>) { b.PointerUp(); })
        .Doc("Acts as a release of the button.")
        .Field("scale", &ButtonAnimation::scale)
        .Doc("The scale while held.")
        .Field("time", &ButtonAnimation::time)
        .Doc("Seconds the grow and shrink take.");
    lua.Class<ImageGray, Component>("ImageGray")
        .Doc("Greys an image out through the \"UI/DefaultGray\" shader.")
        .Method("SetGray", &ImageGray::SetGray)
        .Doc("Greys the image out (true) or shows it as it is (false).")
        .Property(
            "image", [](ImageGray& g) { return g.image.Get(); },
            [](ImageGray& g, engine::Image* image) { g.image = image; })
        .Doc("The image greyed out.")
        .Field("isGray", &ImageGray::isGray)
        .Doc("Whether the image is greyed out.");
    lua.Class<SpriteSwitch, Component>("SpriteSwitch")
        .Doc("Shows sprites of loaded bundles on its object's image.")
        .Method(
            "SetSprite",
            [](SpriteSwitch& s, const std::string& spriteName, std::optional<bool> nativeSize) {
                s.SetSprite(spriteName, nativeSize.value_or(true));
            },
            [](SpriteSwitch& s, const std::string& abName, const std::string& spriteName,
               std::optional<bool> nativeSize) {
                s.SetSprite(abName, spriteName, nativeSize.value_or(true));
            })
        .Doc(
            "SetSprite([bundle,] sprite[, nativeSize = true]): shows the sprite (from bundle assetname when "
            "none is given).")
        .Field("assetname", &SpriteSwitch::assetname)
        .Doc("The bundle sprites are taken from by default.");
    // Scripts have no mesh to hand over: ModifyMesh rebuilds the graphic's mesh, which runs the
    // gradient over it.
    lua.Class<Gradient, Component>("Gradient")
        .Doc("Colours its object's graphic from top to bottom.")
        .Field("topColor", &Gradient::topColor)
        .Doc("The colour at the top.")
        .Field("bottomColor", &Gradient::bottomColor)
        .Doc("The colour at the bottom.")
        .Method("ModifyMesh",
                [](Gradient& g) {
                    if (auto* graphic = g.GetComponent<engine::MaskableGraphic>()) graphic->Rebuild();
                })
        .Doc("Rebuilds the graphic so the gradient applies again.");
}

}  // namespace hall
