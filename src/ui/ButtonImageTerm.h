#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/assets/Sprite.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace hall {

// Shows the image of the current language on a button: the normal one when shown and on
// release, the pressed one while pressed, as long as the button is interactable. `normals`
// and `presses` follow the order of `languages`.
class ButtonImageTerm : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
  public:
    const char* TypeName() const override { return "ButtonImageTerm"; }

    std::vector<std::string> languages;
    std::vector<engine::WeakRef<engine::Sprite>> normals;
    std::vector<engine::WeakRef<engine::Sprite>> presses;
    engine::WeakRef<engine::Button> btn;
    engine::WeakRef<engine::Image> image;

    // Position of the current language in `languages`, or -1.
    int CurrentIndex() const;

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

  private:
    void Show(const std::vector<engine::WeakRef<engine::Sprite>>& sprites);
    bool Interactable() const;
};

}  // namespace hall
