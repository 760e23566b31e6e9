// What Lua sees of the UI event binding: EventUtil's operations, PointerEventListener and
// its slots.
#include <stdexcept>

#include "lua/Binding.h"
#include "ui/EventUtil.h"
#include "ui/PointerEventListener.h"
#include "ui/Ui.h"

namespace hall {

namespace {

using engine::GameObject;
using AddFn = void (*)(GameObject*, const EventUtil::Function&, const EventUtil::Args&);
using RemoveFn = void (*)(GameObject*, const EventUtil::Function&);

// A destroyed object counts as a missing one, as the scripts expect; anything else than an
// object or nil is a mistake of the script.
GameObject* OptionalObject(const lua::Value& v) {
    if (v.IsNil()) return nullptr;
    if (v.kind() != lua::Value::Kind::Object) throw std::invalid_argument("GameObject expected");
    engine::Object* object = v.AsObject();
    if (!object) return nullptr;
    auto* go = dynamic_cast<GameObject*>(object);
    if (!go) throw std::invalid_argument(std::string("GameObject expected, got ") + object->TypeName());
    return go;
}

auto Add(AddFn fn) {
    return [fn](lua::Value go, lua::LuaCallback func, std::optional<std::vector<lua::Value>> args) {
        fn(OptionalObject(go), func, args ? *args : EventUtil::Args{});
    };
}

auto Remove(RemoveFn fn) {
    return [fn](lua::Value go, lua::LuaCallback func) { fn(OptionalObject(go), func); };
}

void RegisterEventUtil(lua::State& lua) {
    lua.Class<EventUtil>("EventUtil")
        .Static("AddClick", Add(&EventUtil::AddClick))
        .Static("RemoveClick", Remove(&EventUtil::RemoveClick))
        .Static("AddToggleChanage", Add(&EventUtil::AddToggleChanage))
        .Static("RemoveToggleChanage", Remove(&EventUtil::RemoveToggleChanage))
        .Static("AddSliderChanage", Add(&EventUtil::AddSliderChanage))
        .Static("RemoveSliderChanage", Remove(&EventUtil::RemoveSliderChanage))
        .Static("AddInputFieldChanage", Add(&EventUtil::AddInputFieldChanage))
        .Static("RemoveInputFieldChanage", Remove(&EventUtil::RemoveInputFieldChanage))
        .Static("AddInputFieldEndEdit", Add(&EventUtil::AddInputFieldEndEdit))
        .Static("RemoveInputFieldEndEdit", Remove(&EventUtil::RemoveInputFieldEndEdit))
        .Static("AddScrollbarChange", Add(&EventUtil::AddScrollbarChange))
        .Static("RemoveScrollbarChange", Remove(&EventUtil::RemoveScrollbarChange))
        .Static("AddScrollRectChange", Add(&EventUtil::AddScrollRectChange))
        .Static("RemoveScrollRectChange", Remove(&EventUtil::RemoveScrollRectChange))
        .Static("AddDropdownChange", Add(&EventUtil::AddDropdownChange))
        .Static("RemoveDropdownChange", Remove(&EventUtil::RemoveDropdownChange))
        .Static("AddPointerDown", Add(&EventUtil::AddPointerDown))
        .Static("RemovePointerDown", Remove(&EventUtil::RemovePointerDown))
        .Static("AddPointerEnter", Add(&EventUtil::AddPointerEnter))
        .Static("RemovePointerEnter", Remove(&EventUtil::RemovePointerEnter))
        .Static("AddPointerExit", Add(&EventUtil::AddPointerExit))
        .Static("RemovePointerExit", Remove(&EventUtil::RemovePointerExit))
        .Static("AddPointerUp", Add(&EventUtil::AddPointerUp))
        .Static("RemovePointerUp", Remove(&EventUtil::RemovePointerUp))
        .Static("AddSelect", Add(&EventUtil::AddSelect))
        .Static("RemoveSelect", Remove(&EventUtil::RemoveSelect))
        .Static("AddUpdateSelected", Add(&EventUtil::AddUpdateSelected))
        .Static("RemoveUpdateSelected", Remove(&EventUtil::RemoveUpdateSelected))
        .Static("AddBeginDrag", Add(&EventUtil::AddBeginDrag))
        .Static("RemoveBeginDrag", Remove(&EventUtil::RemoveBeginDrag))
        .Static("AddDrag", Add(&EventUtil::AddDrag))
        .Static("RemoveDrag", Remove(&EventUtil::RemoveDrag))
        .Static("AddDrop", Add(&EventUtil::AddDrop))
        .Static("RemoveDrop", Remove(&EventUtil::RemoveDrop))
        .Static("AddEndDrag", Add(&EventUtil::AddEndDrag))
        .Static("RemoveEndDrag", Remove(&EventUtil::RemoveEndDrag))
        .Static("AddMove", Add(&EventUtil::AddMove))
        .Static("RemoveMove", Remove(&EventUtil::RemoveMove))
        .Static("AddCancel", Add(&EventUtil::AddCancel))
        .Static("RemoveCancel", Remove(&EventUtil::RemoveCancel))
        .Static("AddDeselect", Add(&EventUtil::AddDeselect))
        .Static("RemoveDeselect", Remove(&EventUtil::RemoveDeselect))
        .Static("AddInitializePotentialDrag", Add(&EventUtil::AddInitializePotentialDrag))
        .Static("RemoveInitializePotentialDrag", Remove(&EventUtil::RemoveInitializePotentialDrag))
        .Static("AddScroll", Add(&EventUtil::AddScroll))
        .Static("RemoveScroll", Remove(&EventUtil::RemoveScroll))
        .Static("AddSubmit", Add(&EventUtil::AddSubmit))
        .Static("RemoveSubmit", Remove(&EventUtil::RemoveSubmit))
        .Static("Clear",
                [](lua::Value go, lua::LuaCallback func) { EventUtil::Clear(OptionalObject(go), func); });
}

// A slot reads as nil while empty; a script assigns a function (the slot then holds just it)
// or nil (emptying it).
void RegisterPointerEventListener(lua::State& lua) {
    lua.Class<VoidDelegate>("VoidDelegate")
        .Property("Count", [](VoidDelegate& d) { return static_cast<int>(d.Count()); })
        .Method("Invoke", [](VoidDelegate& d, GameObject* go) { d.Invoke(go); });
    auto listener = lua.Class<PointerEventListener, engine::Component>("PointerEventListener");
    listener.Static("Get", [](GameObject* go) { return PointerEventListener::Get(go); });
    for (int i = 0; i < PointerEventListener::SlotCount; ++i) {
        auto slot = static_cast<PointerEventListener::Slot>(i);
        listener.Property(
            PointerEventListener::SlotName(slot),
            [slot](PointerEventListener& l) -> std::optional<lua::Weak<VoidDelegate>> {
                if (l.slot(slot).empty()) return std::nullopt;
                return lua::Weak<VoidDelegate>{l.SharedSlot(slot)};
            },
            [slot](PointerEventListener& l, lua::LuaCallback func) {
                l.slot(slot).Clear();
                if (!func) return;
                func.SetOwner(&l);
                l.slot(slot).Add([func](GameObject* go) { func.Call({lua::Value(go)}); });
            });
    }
}

}  // namespace

void RegisterEventUtilLua(lua::State& lua) {
    lua::StackGuard guard(lua.L(), "RegisterEventUtilLua");
    RegisterEventUtil(lua);
    RegisterPointerEventListener(lua);
}

}  // namespace hall
