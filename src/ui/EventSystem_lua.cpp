// What Lua sees of the event system: pointer input on a UI object, as a player's touch would
// give it (the press goes through the hit test, so a covered or hidden object is not hit).
#include <optional>

#include "engine/GameObject.h"
#include "engine/assets/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "lua/Binding.h"
#include "ui/Ui.h"

namespace hall {

namespace {

using engine::EventSystem;
using engine::GameObject;
using engine::Vector2;

// The centre of an object's rectangle on the screen; an object without one is an error.
Vector2 CentreOf(GameObject& go) {
    auto* rect = go.GetComponent<engine::RectTransform>();
    if (!rect) throw std::runtime_error("EventSystem: " + go.GetName() + " has no RectTransform");
    engine::Rect r = engine::RectTransformUtility::ScreenRect(*rect);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

std::shared_ptr<EventSystem> System() {
    auto system = EventSystem::Current();
    if (!system) throw std::runtime_error("EventSystem: there is no event system");
    return system;
}

}  // namespace

void RegisterEventSystemLua(lua::State& lua) {
    lua.Class<EventSystem>("EventSystem")
        .Doc("Pointer input as a player's touch gives it, handled at the start of the next frame's update.")
        // Input is queued and handled at the start of the next frame's update.
        .Static("PointerDownOn", [](GameObject& go) { System()->PointerDown(CentreOf(go)); })
        .Doc("Presses the pointer at the centre of the object's rectangle (through the hit test).")
        .Static("PointerUpOn", [](GameObject& go) { System()->PointerUp(CentreOf(go)); })
        .Doc("Releases the pointer at the centre of the object's rectangle.")
        .Static("ClickOn", [](GameObject& go) { System()->Click(CentreOf(go)); })
        .Doc("Presses and releases at the centre of the object's rectangle.")
        .Static("PointerDown", [](Vector2 at) { System()->PointerDown(at); })
        .Doc("Presses the pointer at a screen point.")
        .Static("PointerUp", [](Vector2 at) { System()->PointerUp(at); })
        .Doc("Releases the pointer at a screen point.")
        .Static("Click", [](Vector2 at) { System()->Click(at); })
        .Doc("Presses and releases at a screen point.");
}

}  // namespace hall
