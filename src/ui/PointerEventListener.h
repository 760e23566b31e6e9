/*
 * Turns seventeen engine event callbacks into seventeen delegates. Each override drops its event
 * data and raises one slot, which calls that slot's handlers with the listener's own object.
 * Handlers are attached through the slot accessors of the listener that Get returns. The enum
 * value serves as index into both the delegate array and the name table, so the three have to
 * change together.
 */
#pragma once

#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/input/EventHandlers.h"
#include "ui/VoidDelegate.h"

namespace hall {

// Hands the pointer, drag and selection events of its object to seventeen slots; each slot
// that holds handlers is invoked with the object. At most one per object (Get).
class PointerEventListener : public engine::Component,
                             public engine::IPointerClickHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler,
                             public engine::IPointerUpHandler,
                             public engine::ISelectHandler,
                             public engine::IUpdateSelectedHandler,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler,
                             public engine::IDropHandler,
                             public engine::IMoveHandler,
                             public engine::ICancelHandler,
                             public engine::IDeselectHandler,
                             public engine::IInitializePotentialDragHandler,
                             public engine::IScrollHandler,
                             public engine::ISubmitHandler {
  public:
    // The slots, in their order.
    enum Slot {
        // Values run without gaps from 0 here to 16 for onSubmit, as array indexing needs; a new
        // slot goes before SlotCount, with its name at the same position in the table.
        onClick,
        onDown,
        onEnter,
        onExit,
        onUp,
        onSelect,
        onUpdateSelect,
        onBeginDrag,
        onDrag,
        onEndDrag,
        onDrop,
        onMove,
        onCancel,
        onDeselect,
        onInitializePotentialDrag,
        onScroll,
        onSubmit,
        // Not a slot but their number, 17, which sizes the array; it has to stay last.
        SlotCount
    };
    // Gives "" for a value outside the slots, SlotCount included.
    static const char* SlotName(Slot slot);

    PointerEventListener();
    const char* TypeName() const override { return "PointerEventListener"; }

    // The listener on `go`, added when there is none; nullptr for no object.
    static PointerEventListener* Get(engine::GameObject* go);

    // The index is not checked: `s` must be a real slot, since SlotCount would reach past the end
    // of the array.
    VoidDelegate& slot(Slot s) { return *m_slots[s]; }
    // Scripts hold a slot weakly: it lives as long as the listener.
    const std::shared_ptr<VoidDelegate>& SharedSlot(Slot s) const { return m_slots[s]; }

    // A click, for example, arrives here, raises slot 0 and ends in its handlers receiving the
    // object; position and button stay behind in the unused event data.
    void OnPointerClick(engine::PointerEventData&) override { Raise(onClick); }
    void OnPointerDown(engine::PointerEventData&) override { Raise(onDown); }
    void OnPointerEnter(engine::PointerEventData&) override { Raise(onEnter); }
    void OnPointerExit(engine::PointerEventData&) override { Raise(onExit); }
    void OnPointerUp(engine::PointerEventData&) override { Raise(onUp); }
    void OnSelect(engine::BaseEventData&) override { Raise(onSelect); }
    // Slot names do not always mirror the engine's: OnUpdateSelected raises onUpdateSelect, just
    // as OnPointerDown raises onDown.
    void OnUpdateSelected(engine::BaseEventData&) override { Raise(onUpdateSelect); }
    void OnBeginDrag(engine::PointerEventData&) override { Raise(onBeginDrag); }
    void OnDrag(engine::PointerEventData&) override { Raise(onDrag); }
    void OnEndDrag(engine::PointerEventData&) override { Raise(onEndDrag); }
    void OnDrop(engine::PointerEventData&) override { Raise(onDrop); }
    void OnMove(engine::AxisEventData&) override { Raise(onMove); }
    void OnCancel(engine::BaseEventData&) override { Raise(onCancel); }
    void OnDeselect(engine::BaseEventData&) override { Raise(onDeselect); }
    void OnInitializePotentialDrag(engine::PointerEventData&) override { Raise(onInitializePotentialDrag); }
    void OnScroll(engine::PointerEventData&) override { Raise(onScroll); }
    void OnSubmit(engine::BaseEventData&) override { Raise(onSubmit); }

  private:
    void Raise(Slot s) {
        // The extra owner also keeps the delegate alive if a handler destroys the listener;
        // nothing of the listener is read once Invoke has begun.
        auto keep = m_slots[s];  // a handler may empty or replace the slot
        if (!keep->empty()) keep->Invoke(gameObject());
    }
    // Shared ownership lets SharedSlot's callers keep weak references that expire with the
    // listener.
    std::array<std::shared_ptr<VoidDelegate>, SlotCount> m_slots;
};

}  // namespace hall
