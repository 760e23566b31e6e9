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

class IPointerDownHandler : public IEventSystemHandler {
  public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler : public IEventSystemHandler {
  public:
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler : public IEventSystemHandler {
  public:
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler : public IEventSystemHandler {
  public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler : public IEventSystemHandler {
  public:
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class ISelectHandler : public IEventSystemHandler {
  public:
    virtual void OnSelect(BaseEventData& data) = 0;
};
class IDeselectHandler : public IEventSystemHandler {
  public:
    virtual void OnDeselect(BaseEventData& data) = 0;
};
// Every frame while the object is selected.
class IUpdateSelectedHandler : public IEventSystemHandler {
  public:
    virtual void OnUpdateSelected(BaseEventData& data) = 0;
};
class IInitializePotentialDragHandler : public IEventSystemHandler {
  public:
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler : public IEventSystemHandler {
  public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler : public IEventSystemHandler {
  public:
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler : public IEventSystemHandler {
  public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler : public IEventSystemHandler {
  public:
    virtual void OnDrop(PointerEventData& data) = 0;
};
class IScrollHandler : public IEventSystemHandler {
  public:
    virtual void OnScroll(PointerEventData& data) = 0;
};
class IMoveHandler : public IEventSystemHandler {
  public:
    virtual void OnMove(AxisEventData& data) = 0;
};
class ISubmitHandler : public IEventSystemHandler {
  public:
    virtual void OnSubmit(BaseEventData& data) = 0;
};
class ICancelHandler : public IEventSystemHandler {
  public:
    virtual void OnCancel(BaseEventData& data) = 0;
};
// Typed text for the selected object (a text input field).
class ITextInputHandler : public IEventSystemHandler {
  public:
    virtual void OnTextInput(const std::string& text) = 0;
};

}  // namespace hall::engine
