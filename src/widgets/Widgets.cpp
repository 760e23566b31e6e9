/*
 * Tells the component factory which types exist and which of their fields can be set by name, then
 * queues the widgets' Lua binding. Each widget goes in under the string its TypeName() returns.
 * Run-time state such as the running tween or the last safe area is left out of the fields.
 */
#include "widgets/Widgets.h"

#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/assets/ComponentFactory.h"
#include "engine/physics/PolygonCollider2D.h"
#include "lua/Registry.h"
#include "widgets/AutoNativeSize.h"
#include "widgets/ButtonAnimation.h"
#include "widgets/Gradient.h"
#include "widgets/ImageGray.h"
#include "widgets/SetCanvasBounds.h"
#include "widgets/ShaderReset.h"
#include "widgets/SpriteSwitch.h"
#include "widgets/UIPolygon.h"

namespace hall {

namespace {

// The engine types the widgets lean on, which no other folder registers.
void RegisterEngineTypes(engine::ComponentFactory& factory) {
    // The outline that UIPolygon tests its points against.
    factory.Register<engine::PolygonCollider2D>("PolygonCollider2D")
        .Field("points", &engine::PolygonCollider2D::points)
        .Field("offset", &engine::PolygonCollider2D::offset);
    factory.Register<engine::Camera>("Camera").Field("orthographicSize", &engine::Camera::orthographicSize);
    factory.Register<engine::Renderer>("Renderer")
        .Field("sharedMaterials", &engine::Renderer::sharedMaterials);
}

}  // namespace

void RegisterWidgets() {
    auto& factory = engine::ComponentFactory::Instance();
    RegisterEngineTypes(factory);
    // `btn` may be left unset: the widget then looks for a button on its own object. The `image`
    // fields below fall back in the same way.
    factory.Register<ButtonAnimation>("ButtonAnimation")
        .Field("scale", &ButtonAnimation::scale)
        .Field("time", &ButtonAnimation::time)
        .Field("btn", &ButtonAnimation::btn);
    factory.Register<ImageGray>("ImageGray")
        .Field("image", &ImageGray::image)
        .Field("isGray", &ImageGray::isGray);
    factory.Register<SpriteSwitch>("SpriteSwitch")
        .Field("assetname", &SpriteSwitch::assetname)
        .Field("image", &SpriteSwitch::image);
    factory.Register<AutoNativeSize>("AutoNativeSize").Field("image", &AutoNativeSize::image);
    // `panel` has no such fallback; while it is unset no anchors are moved.
    factory.Register<SetCanvasBounds>("SetCanvasBounds").Field("panel", &SetCanvasBounds::panel);
    factory.Register<ShaderReset>("ShaderReset");
    factory.Register<Gradient>("Gradient")
        .Field("topColor", &Gradient::topColor)
        .Field("bottomColor", &Gradient::bottomColor);
    // `color` and `raycastTarget` are inherited from Graphic, so they are named here through the
    // base class.
    factory.Register<UIPolygon>("UIPolygon")
        .Field("color", &engine::Graphic::color)
        .Field("raycastTarget", &engine::Graphic::raycastTarget)
        .Field("_polygon", &UIPolygon::_polygon);
    // Only the function's address is passed here; the members are bound when it is called with a
    // Lua state.
    lua::Registry::Add("widgets", &RegisterWidgetsLua);
}

}  // namespace hall
