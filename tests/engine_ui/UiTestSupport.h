#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/assets/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace hall::testing {

// A screen of 1280 x 720 with one root canvas; elements are rectangles with an image (the
// raycast target) placed by anchors.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        engine.screen().width = 1280;
        engine.screen().height = 720;
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        events = engine::EventSystem::Current();
    }

    // A rectangle of `size` pixels centred at `centre` (a point of the parent's rectangle given
    // as fractions), with an image unless `image` is false.
    engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, engine::Vector2 centre,
                             engine::Vector2 size, bool image = true) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin(centre);
        rect->SetAnchorMax(centre);
        rect->SetSizeDelta(size);
        if (image) go->AddComponent<engine::Image>();
        return go;
    }

    engine::Engine engine;
    engine::GameObject* canvas = nullptr;
    std::shared_ptr<engine::EventSystem> events;
};

}  // namespace hall::testing
