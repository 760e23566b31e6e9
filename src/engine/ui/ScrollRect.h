#pragma once

#include "engine/Component.h"
#include "engine/assets/RectTransform.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace hall::engine {

// A view on a content rectangle larger than itself. The normalised position is where the
// content lies in the view: (0, 0) shows its bottom left, (1, 1) its top right; along an axis
// where the content fits, it reads 0. Dragging and scrolling move the content (clamped at its
// edges); `onValueChanged` reports every move with the new normalised position.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    const char* TypeName() const override { return "ScrollRect"; }

    RectTransform* content() const { return m_content.Get(); }
    void SetContent(RectTransform* content) { m_content = content; }
    // The visible area: its own rectangle unless one is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { m_viewport = viewport; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 1;
    UIEvent<Vector2> onValueChanged;

    bool isDragging() const { return m_dragging; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

  private:
    // How far the content can move along each axis (0 where it fits).
    Vector2 Range() const;
    void MoveTo(Vector2 normalized);

    WeakRef<RectTransform> m_content;
    WeakRef<RectTransform> m_viewport;
    bool m_dragging = false;
};

}  // namespace hall::engine
