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
    // Nil gives null, which the Add and Remove operations and Clear ignore, so a script may pass
    // an object it never found without an error.
    if (v.IsNil()) return nullptr;
    // Checked before AsObject, so a number, string or table raises an error instead of being taken
    // for a missing object.
    if (v.kind() != lua::Value::Kind::Object) throw std::invalid_argument("GameObject expected");
    // A value of kind Object can still give null here, when the object behind it was destroyed; it
    // is then treated like nil.
    engine::Object* object = v.AsObject();
    if (!object) return nullptr;
    // Other engine objects reach this point too. Passing a component instead of its game object
    // fails the cast, and the error names the type that was passed.
    auto* go = dynamic_cast<GameObject*>(object);
    if (!go) throw std::invalid_argument(std::string("GameObject expected, got ") + object->TypeName());
    return go;
}

// Wraps an Add operation for scripts; fn is captured by value, so one wrapper serves the whole
// family. A script call AddClick(btn, f, {1, 2}) reaches EventUtil::AddClick with the list 1, 2,
// and a click then calls f(1, 2, btn).
auto Add(AddFn fn) {
    // The object arrives as a plain lua::Value so that OptionalObject decides what counts as
    // missing and what is an error. The list is optional, as scripts often bind without arguments.
    return [fn](lua::Value go, lua::LuaCallback func, std::optional<std::vector<lua::Value>> args) {
        // Without a list the operation gets an empty one, and the handler's first argument is then
        // the object.
        fn(OptionalObject(go), func, args ? *args : EventUtil::Args{});
    };
}

// The same wrapper for the Remove operations. Both parameters are passed on explicitly, since a
// call through a function pointer cannot use the default argument declared in EventUtil. An empty
// func means every function recorded under the object.
auto Remove(RemoveFn fn) {
    return [fn](lua::Value go, lua::LuaCallback func) { fn(OptionalObject(go), func); };
}

// Each Doc call stands right after the entry it describes, so an entry moved or inserted in the
// chain must keep its Doc next to it. The strings given to Static are the names scripts call,
// including the spelling "Chanage"; changing one breaks the scripts that use it. Add and Remove
// entries go through the two wrappers above, so nil and destroyed objects are handled alike in all
// of them.
void RegisterEventUtil(lua::State& lua) {
    lua.Class<EventUtil>("EventUtil")
        .Doc(
            "Binds script functions to UI events; a handler gets the binding's arguments, then the object, "
            "then the new value.")
        .Static("AddClick", Add(&EventUtil::AddClick))
        .Doc(
            "AddClick(obj, func[, args]): binds func to a button's click (then the button sound); args is a "
            "list put first.")
        .Static("RemoveClick", Remove(&EventUtil::RemoveClick))
        .Doc(
            "RemoveClick(obj[, func]): unbinds every handler of that event on the object and lets go of func "
            "(none: all).")
        .Static("AddToggleChanage", Add(&EventUtil::AddToggleChanage))
        .Doc(
            "AddToggleChanage(obj, func[, args]): binds func to a toggle's change, with the new state (then "
            "the button sound); args is a list put first.")
        .Static("RemoveToggleChanage", Remove(&EventUtil::RemoveToggleChanage))
        .Doc(
            "RemoveToggleChanage(obj[, func]): unbinds every handler of that event on the object and lets go "
            "of func (none: all).")
        .Static("AddSliderChanage", Add(&EventUtil::AddSliderChanage))
        .Doc(
            "AddSliderChanage(obj, func[, args]): binds func to a slider's change, with the new value; args "
            "is a list put first.")
        .Static("RemoveSliderChanage", Remove(&EventUtil::RemoveSliderChanage))
        .Doc(
            "RemoveSliderChanage(obj[, func]): unbinds every handler of that event on the object and lets go "
            "of func (none: all).")
        .Static("AddInputFieldChanage", Add(&EventUtil::AddInputFieldChanage))
        .Doc(
            "AddInputFieldChanage(obj, func[, args]): binds func to an input field's edit, with the new "
            "text; args is a list put first.")
        .Static("RemoveInputFieldChanage", Remove(&EventUtil::RemoveInputFieldChanage))
        .Doc(
            "RemoveInputFieldChanage(obj[, func]): unbinds every handler of that event on the object and "
            "lets go of func (none: all).")
        .Static("AddInputFieldEndEdit", Add(&EventUtil::AddInputFieldEndEdit))
        .Doc(
            "AddInputFieldEndEdit(obj, func[, args]): binds func to an input field's end of edit, with the "
            "text; args is a list put first.")
        .Static("RemoveInputFieldEndEdit", Remove(&EventUtil::RemoveInputFieldEndEdit))
        .Doc(
            "RemoveInputFieldEndEdit(obj[, func]): unbinds every handler of that event on the object and "
            "lets go of func (none: all).")
        .Static("AddScrollbarChange", Add(&EventUtil::AddScrollbarChange))
        .Doc(
            "AddScrollbarChange(obj, func[, args]): binds func to a scrollbar's change, with the new "
            "position; args is a list put first.")
        .Static("RemoveScrollbarChange", Remove(&EventUtil::RemoveScrollbarChange))
        .Doc(
            "RemoveScrollbarChange(obj[, func]): unbinds every handler of that event on the object and lets "
            "go of func (none: all).")
        .Static("AddScrollRectChange", Add(&EventUtil::AddScrollRectChange))
        .Doc(
            "AddScrollRectChange(obj, func[, args]): binds func to a scroll view's move, with the new "
            "position; args is a list put first.")
        .Static("RemoveScrollRectChange", Remove(&EventUtil::RemoveScrollRectChange))
        .Doc(
            "RemoveScrollRectChange(obj[, func]): unbinds every handler of that event on the object and lets "
            "go of func (none: all).")
        .Static("AddDropdownChange", Add(&EventUtil::AddDropdownChange))
        .Doc(
            "AddDropdownChange(obj, func[, args]): binds func to a dropdown's choice, with the new index; "
            "args is a list put first.")
        .Static("RemoveDropdownChange", Remove(&EventUtil::RemoveDropdownChange))
        .Doc(
            "RemoveDropdownChange(obj[, func]): unbinds every handler of that event on the object and lets "
            "go of func (none: all).")
        .Static("AddPointerDown", Add(&EventUtil::AddPointerDown))
        .Doc(
            "AddPointerDown(obj, func[, args]): binds func to a pointer press on the object; args is a list "
            "put first.")
        .Static("RemovePointerDown", Remove(&EventUtil::RemovePointerDown))
        .Doc(
            "RemovePointerDown(obj[, func]): unbinds every handler of that event on the object and lets go "
            "of func (none: all).")
        .Static("AddPointerEnter", Add(&EventUtil::AddPointerEnter))
        .Doc(
            "AddPointerEnter(obj, func[, args]): binds func to the pointer entering the object; args is a "
            "list put first.")
        .Static("RemovePointerEnter", Remove(&EventUtil::RemovePointerEnter))
        .Doc(
            "RemovePointerEnter(obj[, func]): unbinds every handler of that event on the object and lets go "
            "of func (none: all).")
        .Static("AddPointerExit", Add(&EventUtil::AddPointerExit))
        .Doc(
            "AddPointerExit(obj, func[, args]): binds func to the pointer leaving the object; args is a list "
            "put first.")
        .Static("RemovePointerExit", Remove(&EventUtil::RemovePointerExit))
        .Doc(
            "RemovePointerExit(obj[, func]): unbinds every handler of that event on the object and lets go "
            "of func (none: all).")
        .Static("AddPointerUp", Add(&EventUtil::AddPointerUp))
        .Doc(
            "AddPointerUp(obj, func[, args]): binds func to a pointer release on the object; args is a list "
            "put first.")
        .Static("RemovePointerUp", Remove(&EventUtil::RemovePointerUp))
        .Doc(
            "RemovePointerUp(obj[, func]): unbinds every handler of that event on the object and lets go of "
            "func (none: all).")
        .Static("AddSelect", Add(&EventUtil::AddSelect))
        .Doc(
            "AddSelect(obj, func[, args]): binds func to the object being selected; args is a list put "
            "first.")
        .Static("RemoveSelect", Remove(&EventUtil::RemoveSelect))
        .Doc(
            "RemoveSelect(obj[, func]): unbinds every handler of that event on the object and lets go of "
            "func (none: all).")
        .Static("AddUpdateSelected", Add(&EventUtil::AddUpdateSelected))
        .Doc(
            "AddUpdateSelected(obj, func[, args]): binds func to the object's deselection slot; args is a "
            "list put first.")
        .Static("RemoveUpdateSelected", Remove(&EventUtil::RemoveUpdateSelected))
        .Doc(
            "RemoveUpdateSelected(obj[, func]): unbinds every handler of that event on the object and lets "
            "go of func (none: all).")
        .Static("AddBeginDrag", Add(&EventUtil::AddBeginDrag))
        .Doc("AddBeginDrag(obj, func[, args]): binds func to the start of a drag; args is a list put first.")
        .Static("RemoveBeginDrag", Remove(&EventUtil::RemoveBeginDrag))
        .Doc(
            "RemoveBeginDrag(obj[, func]): unbinds every handler of that event on the object and lets go of "
            "func (none: all).")
        .Static("AddDrag", Add(&EventUtil::AddDrag))
        .Doc("AddDrag(obj, func[, args]): binds func to each drag step; args is a list put first.")
        .Static("RemoveDrag", Remove(&EventUtil::RemoveDrag))
        .Doc(
            "RemoveDrag(obj[, func]): unbinds every handler of that event on the object and lets go of func "
            "(none: all).")
        .Static("AddDrop", Add(&EventUtil::AddDrop))
        .Doc("AddDrop(obj, func[, args]): binds func to a drop on the object; args is a list put first.")
        .Static("RemoveDrop", Remove(&EventUtil::RemoveDrop))
        .Doc(
            "RemoveDrop(obj[, func]): unbinds every handler of that event on the object and lets go of func "
            "(none: all).")
        .Static("AddEndDrag", Add(&EventUtil::AddEndDrag))
        .Doc("AddEndDrag(obj, func[, args]): binds func to the end of a drag; args is a list put first.")
        .Static("RemoveEndDrag", Remove(&EventUtil::RemoveEndDrag))
        .Doc(
            "RemoveEndDrag(obj[, func]): unbinds every handler of that event on the object and lets go of "
            "func (none: all).")
        .Static("AddMove", Add(&EventUtil::AddMove))
        .Doc("AddMove(obj, func[, args]): binds func to a move event; args is a list put first.")
        .Static("RemoveMove", Remove(&EventUtil::RemoveMove))
        .Doc(
            "RemoveMove(obj[, func]): unbinds every handler of that event on the object and lets go of func "
            "(none: all).")
        .Static("AddCancel", Add(&EventUtil::AddCancel))
        .Doc("AddCancel(obj, func[, args]): binds func to a cancel event; args is a list put first.")
        .Static("RemoveCancel", Remove(&EventUtil::RemoveCancel))
        .Doc(
            "RemoveCancel(obj[, func]): unbinds every handler of that event on the object and lets go of "
            "func (none: all).")
        .Static("AddDeselect", Add(&EventUtil::AddDeselect))
        .Doc(
            "AddDeselect(obj, func[, args]): binds func to the object being deselected; args is a list put "
            "first.")
        .Static("RemoveDeselect", Remove(&EventUtil::RemoveDeselect))
        .Doc(
            "RemoveDeselect(obj[, func]): unbinds every handler of that event on the object and lets go of "
            "func (none: all).")
        .Static("AddInitializePotentialDrag", Add(&EventUtil::AddInitializePotentialDrag))
        .Doc(
            "AddInitializePotentialDrag(obj, func[, args]): binds func to a press that may start a drag; "
            "args is a list put first.")
        .Static("RemoveInitializePotentialDrag", Remove(&EventUtil::RemoveInitializePotentialDrag))
        .Doc(
            "RemoveInitializePotentialDrag(obj[, func]): unbinds every handler of that event on the object "
            "and lets go of func (none: all).")
        .Static("AddScroll", Add(&EventUtil::AddScroll))
        .Doc(
            "AddScroll(obj, func[, args]): binds func to a scroll (bound to the drag slot); args is a list "
            "put first.")
        .Static("RemoveScroll", Remove(&EventUtil::RemoveScroll))
        .Doc(
            "RemoveScroll(obj[, func]): unbinds every handler of that event on the object and lets go of "
            "func (none: all).")
        .Static("AddSubmit", Add(&EventUtil::AddSubmit))
        .Doc("AddSubmit(obj, func[, args]): binds func to a submit event; args is a list put first.")
        .Static("RemoveSubmit", Remove(&EventUtil::RemoveSubmit))
        .Doc(
            "RemoveSubmit(obj[, func]): unbinds every handler of that event on the object and lets go of "
            "func (none: all).")
        .Static("Clear",
                [](lua::Value go, lua::LuaCallback func) { EventUtil::Clear(OptionalObject(go), func); })
        .Doc(
            "Clear(obj[, func]): lets go of the recorded function (none: all of the object's); handlers stay "
            "bound but do nothing.");
}

// A slot reads as nil while empty; a script assigns a function (the slot then holds just it)
// or nil (emptying it).
void RegisterPointerEventListener(lua::State& lua) {
    // What a script gets when it reads a slot that has handlers. Invoke runs them with whatever
    // object the script passes: a handler bound through EventUtil appends that object to its
    // arguments, so Invoke(other) hands it other and not the object it was bound on.
    lua.Class<VoidDelegate>("VoidDelegate")
        .Doc("The handlers of one pointer event slot.")
        .Property("Count", [](VoidDelegate& d) { return static_cast<int>(d.Count()); })
        .Doc("Number of handlers.")
        .Method("Invoke", [](VoidDelegate& d, GameObject* go) { d.Invoke(go); })
        .Doc("Calls every handler with the object.");
    // Kept in a variable because the slot properties are added one by one in the loop below.
    // Naming engine::Component as the base gives scripts the component's members on a listener
    // too.
    auto listener = lua.Class<PointerEventListener, engine::Component>("PointerEventListener")
                        .Doc(
                            "Hands the pointer, drag and selection events of its object to its slots; at "
                            "most one per object.");
    // Adds a listener as a side effect when the object has none, so a script that merely wants to
    // look at the slots still changes the object.
    listener.Static("Get", [](GameObject* go) { return PointerEventListener::Get(go); })
        .Doc("Get(obj): the object's listener, added when missing.");
    // One property for each slot, named by SlotName. The loop relies on the slot values running
    // from 0 to SlotCount - 1 without gaps; a slot added within that range reaches scripts without
    // a change here, as long as SlotName knows it.
    for (int i = 0; i < PointerEventListener::SlotCount; ++i) {
        // A fresh variable on each pass, captured by value in both functions below, so each
        // property keeps its own slot after the loop has moved on.
        auto slot = static_cast<PointerEventListener::Slot>(i);
        listener
            .Property(
                PointerEventListener::SlotName(slot),
                [slot](PointerEventListener& l) -> std::optional<lua::Weak<VoidDelegate>> {
                    // An empty slot reads as nil, so a script can test it with a plain if. It
                    // follows that Count on a slot just read is at least 1.
                    if (l.slot(slot).empty()) return std::nullopt;
                    // Built from the shared handle of the slot, not from the plain reference that
                    // slot() returns.
                    return lua::Weak<VoidDelegate>{l.SharedSlot(slot)};
                },
                [slot](PointerEventListener& l, lua::LuaCallback func) {
                    // Assignment replaces and does not add: a slot with three handlers has one
                    // after a function is assigned and none after nil. Handlers bound through
                    // EventUtil are dropped as well, while their functions stay recorded until a
                    // Clear.
                    l.slot(slot).Clear();
                    // Nil arrives as an empty callback. The slot was emptied above, so there is
                    // nothing left to do.
                    if (!func) return;
                    // Must come before the handler below is made, since that captures a copy of
                    // func. The owner here is the listener, whereas the EventUtil bindings use the
                    // game object.
                    func.SetOwner(&l);
                    // Calls the function with the object alone, with no script arguments in front.
                    // It is not passed to RecordFunction, so EventUtil::Clear does not silence it
                    // and RecordedCount does not count it. A Remove operation on the same slot
                    // still drops it, because that empties the slot.
                    l.slot(slot).Add([func](GameObject* go) { func.Call({lua::Value(go)}); });
                })
            .Doc("One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.");
    }
}

}  // namespace

// Makes both halves of the event binding known to a Lua state: first the EventUtil operations,
// then the listener with its slots. The two meet in the slots, as a script can fill the same one
// through EventUtil.AddPointerDown or by assigning to the listener's onDown.
void RegisterEventUtilLua(lua::State& lua) {
    // Declared first so that it lives until the function returns and spans both registrations;
    // code added here belongs below it.
    lua::StackGuard guard(lua.L(), "RegisterEventUtilLua");
    RegisterEventUtil(lua);
    RegisterPointerEventListener(lua);
}

}  // namespace hall
