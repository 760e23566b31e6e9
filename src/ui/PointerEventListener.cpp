/*
 * Holds the slot names, gives each slot its own delegate at construction, and finds or adds the
 * listener on an object.
 */
#include "ui/PointerEventListener.h"

#include "engine/GameObject.h"

namespace hall {

namespace {
constexpr const char* kSlotNames[] = {
    "onClick",  "onDown",         "onEnter",     "onExit",     "onUp",
    "onSelect", "onUpdateSelect", "onBeginDrag", "onDrag",     "onEndDrag",
    "onDrop",   "onMove",         "onCancel",    "onDeselect", "onInitializePotentialDrag",
    "onScroll", "onSubmit"};
// Compares the counts only; the order of the names has to be kept in step with the enum by hand.
static_assert(std::size(kSlotNames) == PointerEventListener::SlotCount);
}  // namespace

const char* PointerEventListener::SlotName(Slot slot) {
    return slot >= 0 && slot < SlotCount ? kSlotNames[slot] : "";
}

PointerEventListener::PointerEventListener() {
    // `slot` and `Raise` dereference without a null check, so every slot needs a delegate from the
    // start.
    for (auto& s : m_slots)
        s = std::make_shared<VoidDelegate>();
}

PointerEventListener* PointerEventListener::Get(engine::GameObject* go) {
    if (!go) return nullptr;
    if (auto* listener = go->GetComponent<PointerEventListener>()) return listener;
    return go->AddComponent<PointerEventListener>();
}

}  // namespace hall
