/*
 * Binds script functions to the pointer, drag and selection slots of an object's
 * PointerEventListener. Each Add operation names a slot and goes through BindPointer, which
 * records the function in the table shared with the value bindings and adds a handler to the slot;
 * each Remove operation goes through UnbindPointer, which empties the slot and then calls
 * EventUtil::Clear. Two pairs of operations share a slot, so removing through one also unbinds
 * what the other added.
 */
#include "ui/EventUtil.h"

#include "ui/EventUtilRecords.h"
#include "ui/PointerEventListener.h"

namespace hall {

namespace {

using engine::GameObject;
using Function = EventUtil::Function;
using Args = EventUtil::Args;
using Slot = PointerEventListener::Slot;

// The handler appends the object the listener passes (the listener's own object).
void BindPointer(GameObject* go, const Function& func, const Args& args, Slot slot) {
    // Checked before anything is recorded, so an ignored call leaves neither a table entry nor a
    // listener behind.
    if (!go || !func.IsValid()) return;
    RecordFunction(go, func);
    // A copy shares the reference that RecordFunction stored, so a later Clear makes IsValid false
    // in the handler below. The owner is set on this copy because func is const.
    Function callback = func;
    callback.SetOwner(go);
    // Get adds the listener when the object has none, so this family has no missing-element error,
    // unlike Bind for the value events.
    PointerEventListener::Get(go)->slot(slot).Add([callback, args](GameObject* passed) {
        // After a Clear the handler is still in the slot; it stops here before building any list.
        if (!callback.IsValid()) return;
        // A fresh list for each raise, so a nested raise of the same slot cannot disturb this one.
        // With arguments 1 and 2 the script gets 1, 2, object.
        std::vector<lua::Value> list;
        list.reserve(args.size() + 1);
        list.insert(list.end(), args.begin(), args.end());
        list.emplace_back(passed);
        callback.Call(list);
    });
}

void UnbindPointer(GameObject* go, const Function& func, Slot slot) {
    if (!go) return;
    // Looks the listener up without adding one. When there is none, the Clear below still runs and
    // releases what is recorded for other events of the object.
    if (auto* listener = go->GetComponent<PointerEventListener>()) listener->slot(slot).Clear();
    EventUtil::Clear(go, func);
}

}  // namespace

// ---- pointer, drag and selection ----

void EventUtil::AddPointerDown(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onDown);
}
void EventUtil::RemovePointerDown(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onDown);
}
void EventUtil::AddPointerEnter(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onEnter);
}
void EventUtil::RemovePointerEnter(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onEnter);
}
void EventUtil::AddPointerExit(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onExit);
}
void EventUtil::RemovePointerExit(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onExit);
}
void EventUtil::AddPointerUp(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onUp);
}
void EventUtil::RemovePointerUp(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onUp);
}
void EventUtil::AddSelect(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onSelect);
}
void EventUtil::RemoveSelect(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onSelect);
}
// The deselection slot, as the scripts have always had it.
void EventUtil::AddUpdateSelected(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onDeselect);
}
void EventUtil::RemoveUpdateSelected(GameObject* go, const Function& f) {
    // Also unbinds the handlers added by AddDeselect, which use this slot; RemoveDeselect does the
    // same to those of AddUpdateSelected.
    UnbindPointer(go, f, Slot::onDeselect);
}
void EventUtil::AddBeginDrag(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onBeginDrag);
}
void EventUtil::RemoveBeginDrag(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onBeginDrag);
}
void EventUtil::AddDrag(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onDrag);
}
void EventUtil::RemoveDrag(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onDrag);
}
void EventUtil::AddDrop(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onDrop);
}
void EventUtil::RemoveDrop(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onDrop);
}
void EventUtil::AddEndDrag(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onEndDrag);
}
void EventUtil::RemoveEndDrag(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onEndDrag);
}
void EventUtil::AddMove(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onMove);
}
void EventUtil::RemoveMove(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onMove);
}
void EventUtil::AddCancel(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onCancel);
}
void EventUtil::RemoveCancel(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onCancel);
}
void EventUtil::AddDeselect(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onDeselect);
}
void EventUtil::RemoveDeselect(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onDeselect);
}
void EventUtil::AddInitializePotentialDrag(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onInitializePotentialDrag);
}
void EventUtil::RemoveInitializePotentialDrag(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onInitializePotentialDrag);
}
// The drag slot, as the scripts have always had it.
void EventUtil::AddScroll(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onDrag);
}
void EventUtil::RemoveScroll(GameObject* go, const Function& f) {
    // Empties the slot that AddDrag fills as well, so drag handlers go together with scroll
    // handlers; RemoveDrag likewise removes those of AddScroll.
    UnbindPointer(go, f, Slot::onDrag);
}
void EventUtil::AddSubmit(GameObject* go, const Function& f, const Args& a) {
    BindPointer(go, f, a, Slot::onSubmit);
}
void EventUtil::RemoveSubmit(GameObject* go, const Function& f) {
    UnbindPointer(go, f, Slot::onSubmit);
}

}  // namespace hall
