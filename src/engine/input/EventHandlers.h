#pragma once

#include <string>

#include "engine/input/EventData.h"

namespace hall::engine {

// The input events a component can take: a component implements the interface of each event
// it wants, and the event system finds it on the object the event is sent to.
class IEventSystemHandler {
  public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerDownHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnSelect(BaseEventData& data) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnDeselect(BaseEventData& data) = 0;
};
// Every frame while the object is selected.
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnUpdateSelected(BaseEventData& data) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnDrop(PointerEventData& data) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnScroll(PointerEventData& data) = 0;
};
class IMoveHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnMove(AxisEventData& data) = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnSubmit(BaseEventData& data) = 0;
};
class ICancelHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnCancel(BaseEventData& data) = 0;
};
// Typed text for the selected object (a text input field).
class ITextInputHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnTextInput(const std::string& text) = 0;
};

}  // namespace hall::engine
