#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/assets/ComponentFactory.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponentTypes.h"

namespace hall::testing {

// The sample's loading scene carries the update folder's LoadScene, which starts the update
// flow by itself. Tests that open the loading scene without the update flow and drive the
// start-up steps themselves register this inert type under its name instead.
class LoadSceneStandIn : public engine::Component {
  public:
    const char* TypeName() const override { return "LoadScene"; }
    engine::WeakRef<engine::Text> textValue;
    engine::WeakRef<engine::Text> tip;
    engine::WeakRef<engine::Slider> slider;
    engine::WeakRef<engine::GameObject> againBtn;
    int curStep = 0;
};

inline void RegisterLoadSceneStandIn() {
    engine::RegisterUiComponentTypes();
    engine::ComponentFactory::Instance()
        .Register<LoadSceneStandIn>("LoadScene")
        .Field("textValue", &LoadSceneStandIn::textValue)
        .Field("tip", &LoadSceneStandIn::tip)
        .Field("slider", &LoadSceneStandIn::slider)
        .Field("againBtn", &LoadSceneStandIn::againBtn)
        .Field("curStep", &LoadSceneStandIn::curStep);
}

}  // namespace hall::testing
