/*
 * Checks the colours Gradient writes into UI vertices, blended from bottom to top by height. The
 * first tests pass hand-made vertices straight to ApplyGradient. The fixture's tests go through an
 * image's Rebuild, where the component changes the finished mesh only while it is enabled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/assets/RectTransform.h"
#include "engine/ui/Image.h"
#include "widgets/Gradient.h"

namespace hall {
namespace {

using engine::Color32;
using engine::UIVertex;

// Neither end has any green, so green left in a result comes from the vertex or the image. The
// bottom alpha of 0.5 is 127.5 of 255 and is expected rounded up, as 128.
const engine::Color kTop{1, 0, 0, 1};
const engine::Color kBottom{0, 0, 1, 0.5f};

TEST(GradientTest, BlendsByHeightReplacingTheVertexColour) {
    engine::Engine engine;
    auto* gradient = engine::GameObject::Create("G")->AddComponent<Gradient>();
    gradient->topColor = kTop;
    gradient->bottomColor = kBottom;
    // For y = 0 the blend is (0 + 10) / 40 = 0.25: red 63.75 gives 64, blue 191.25 gives 191, and
    // alpha 0.5 + 0.25 * 0.5 = 0.625 gives 159.
    struct Case {
        float y;
        Color32 expected;
    };
    // Heights from -10 to 30: t = 0, 0.25, 0.5, 1; each vertex starts green.
    const Case cases[] = {
        {-10, {0, 0, 255, 128}},
        {0, {64, 0, 191, 159}},
        {10, {128, 0, 128, 191}},
        {30, {255, 0, 0, 255}},
    };
    std::vector<UIVertex> vertices;
    for (const Case& c : cases)
        vertices.push_back({{5, c.y, 0}, {0, 255, 0, 255}});
    gradient->ApplyGradient(vertices);
    for (size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(vertices[i].color, cases[i].expected) << "y " << cases[i].y;
        EXPECT_EQ(vertices[i].position.y, cases[i].y);
    }
}

TEST(GradientTest, ZeroHeightTakesTheBottomColourEverywhere) {
    engine::Engine engine;
    auto* gradient = engine::GameObject::Create("G")->AddComponent<Gradient>();
    gradient->topColor = kTop;
    gradient->bottomColor = kBottom;
    // All heights are equal, so the span to divide by is 0; the result must still be a defined
    // colour.
    std::vector<UIVertex> vertices{{{0, 7, 0}, {}}, {{10, 7, 0}, {}}, {{20, 7, 0}, {}}};
    gradient->ApplyGradient(vertices);
    for (const auto& v : vertices)
        EXPECT_EQ(v.color, (Color32{0, 0, 255, 128}));
}

class GradientMeshTest : public ::testing::Test {
  protected:
    GradientMeshTest() {
        engine.screen().width = 800;
        engine.screen().height = 600;
        go = engine::GameObject::Create("Label");
        auto* rect = go->AddComponent<engine::RectTransform>();
        // A height of 40 around a centred pivot puts the corners at y 20 and -20, the values
        // compared below.
        rect->SetSizeDelta({100, 40});
        image = go->AddComponent<engine::Image>();
        image->color = {0, 1, 0, 1};
        gradient = go->AddComponent<Gradient>();
        gradient->topColor = kTop;
        gradient->bottomColor = kBottom;
    }
    engine::Engine engine;
    engine::GameObject* go = nullptr;
    engine::Image* image = nullptr;
    Gradient* gradient = nullptr;
};

TEST_F(GradientMeshTest, RebuiltQuadIsBlueAtTheBottomAndRedAtTheTop) {
    const auto& mesh = image->Rebuild();
    ASSERT_EQ(mesh.size(), 6u) << "two triangles";
    // One triangle has two top corners and one bottom corner, the other the reverse, which makes
    // three of each.
    int top = 0, bottom = 0;
    for (const UIVertex& v : mesh) {
        if (v.position.y == 20) {
            EXPECT_EQ(v.color, (Color32{255, 0, 0, 255}));
            ++top;
        } else {
            EXPECT_EQ(v.position.y, -20);
            EXPECT_EQ(v.color, (Color32{0, 0, 255, 128}));
            ++bottom;
        }
    }
    EXPECT_EQ(top, 3);
    EXPECT_EQ(bottom, 3);
}

TEST_F(GradientMeshTest, InactiveGradientLeavesTheGraphicColour) {
    gradient->SetEnabled(false);
    for (const UIVertex& v : image->Rebuild())
        EXPECT_EQ(v.color, (Color32{0, 255, 0, 255}));
    gradient->SetEnabled(true);
    // Green is 255 from the image and 0 at both ends of the gradient, so one vertex is enough to
    // tell them apart.
    EXPECT_EQ(image->Rebuild().front().color.g, 0);
}

}  // namespace
}  // namespace hall
