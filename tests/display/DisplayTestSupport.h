#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/assets/RectTransform.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/display/DisplaySystem.h"
#include "engine/display/SdlDisplay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace hall::testing {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// An engine whose display is an off-screen surface of the screen's size, one root canvas, and
// helpers to place rectangles and read the drawn frame. Pixel coordinates are the window's
// (origin at the top left).
class DisplayFixture : public ::testing::Test {
  protected:
    void Open(int width, int height, std::string fontPath = {}) {
        engine.screen().width = width;
        engine.screen().height = height;
        engine::SdlDisplay::Options options;
        options.window = false;
        options.width = width;
        options.height = height;
        options.fontPath = std::move(fontPath);
        std::string error;
        auto backend = engine::SdlDisplay::Open(options, error);
        ASSERT_TRUE(backend) << error;
        sdl = backend.get();
        display = engine::DisplaySystem::Current();
        display->SetBackend(std::move(backend));
        canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }

    // A rectangle of `size` at `anchor` of its parent, with a plain image of `color` unless
    // `color` is fully transparent.
    engine::GameObject* Box(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 size,
                            engine::Color color, engine::Vector2 pivot = {0.5f, 0.5f}) {
        engine::GameObject* go = engine::GameObject::Create("Box");
        go->transform()->SetParent((parent ? parent : canvasObject)->transform(), false);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetSizeDelta(size);
        rect->SetPivot(pivot);
        if (color.a > 0) go->AddComponent<engine::Image>()->color = color;
        return go;
    }

    // A texture made of `pixel(x, y)` (rows from the top), kept alive by the fixture.
    template <class F>
    engine::Sprite* MakeSprite(int width, int height, F pixel) {
        std::vector<uint8_t> data(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Rgba c = pixel(x, y);
                uint8_t* p = &data[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g);
                p[2] = static_cast<uint8_t>(c.b), p[3] = static_cast<uint8_t>(c.a);
            }
        textures.push_back(std::make_unique<engine::Texture2D>(width, height, std::move(data)));
        sprites.push_back(std::make_unique<engine::Sprite>(
            textures.back().get(), engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)},
            engine::Vector2{0.5f, 0.5f}));
        return sprites.back().get();
    }

    // Draws a frame and reads it back.
    void Draw() {
        engine.RunFrame();
        ASSERT_TRUE(sdl->ReadPixels(pixels, width, height));
    }
    Rgba At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    bool Dark(int x, int y) const {
        Rgba c = At(x, y);
        return c.r < 8 && c.g < 8 && c.b < 8;
    }
    // The bounding box of the pixels that are not black: {left, top, right, bottom} exclusive,
    // or all -1 when every pixel is black.
    std::array<int, 4> LitBounds() const {
        std::array<int, 4> box{-1, -1, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (Dark(x, y)) continue;
                if (box[0] < 0) box = {x, y, x + 1, y + 1};
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1),
                       std::max(box[3], y + 1)};
            }
        return box;
    }
    size_t LitCount() const {
        size_t n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += Dark(x, y) ? 0 : 1;
        return n;
    }

    // The sprites are declared before the engine: assets outlive the scene objects that use them.
    std::vector<std::unique_ptr<engine::Texture2D>> textures;
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    engine::Engine engine;
    std::shared_ptr<engine::DisplaySystem> display;
    engine::SdlDisplay* sdl = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

}  // namespace hall::testing
