// TweenUtil's value tweens of UI elements.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "ui/TweenUtilTestSupport.h"

using namespace hall;
using engine::Color;
using engine::Ease;
using hall::testing::TweenUtilTest;

namespace {

using ValueTweenTest = TweenUtilTest;

// Checks that a value tween writes its start value while it is being created, passes the linear
// midpoint and lands on its end value, for colors, alphas, an image fill and a slider. Time moves
// only through the fixture's Begin and Seconds, so whatever is asserted before them comes from the
// creating calls. Colors are compared channel by channel within 1e-4 to absorb float rounding.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

TEST_F(ValueTweenTest, EachSetsItsStartAtOnceAndReachesItsEnd) {
    engine::GameObject* go = engine::GameObject::Create("panel");
    auto* graphic = go->AddComponent<engine::Graphic>();
    // A second graphic is needed because ToColor and ToAlpha would otherwise both write the alpha
    // of the same color.
    auto* faded = engine::GameObject::Create("faded")->AddComponent<engine::Graphic>();
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto* image = engine::GameObject::Create("bar")->AddComponent<engine::Image>();
    auto* slider = engine::GameObject::Create("slider")->AddComponent<engine::Slider>();
    // Three distinct channels make it visible if ToAlpha touched anything but alpha.
    faded->color = {0.2f, 0.4f, 0.6f, 1};
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    std::vector<TweenUtil::Tween> tweens{
        TweenUtil::ToColor(graphic, {1, 0, 0, 1}, {0, 0, 1, 0}, 1),
        TweenUtil::ToAlpha(faded, 0, 1, 1),
        TweenUtil::ToGroupAlpha(group, 1, 0, 1),
        TweenUtil::ToImageFillAoumt(image, 0, 1, 1),
        TweenUtil::ToSlider(slider, 0.2f, 0.8f, 1),
    };
    ExpectColor(graphic->color, {1, 0, 0, 1});
    ExpectColor(faded->color, {0.2f, 0.4f, 0.6f, 0});
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_EQ(image->fillAmount(), 0);
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    // Linear easing makes the halfway values predictable: the slider is at 0.2 + 0.5 * (0.8 - 0.2)
    // = 0.5 after half a second.
    for (auto& t : tweens)
        TweenUtil::SetEase(t, Ease::Linear);
    EXPECT_EQ(TweenUtil::RegisteredCount(), 0u);  // value tweens are not registered

    Begin();
    Seconds(0.5);
    ExpectColor(graphic->color, {0.5f, 0, 0.5f, 0.5f});
    ExpectColor(faded->color, {0.2f, 0.4f, 0.6f, 0.5f});
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4f);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
    Seconds(0.5);
    ExpectColor(graphic->color, {0, 0, 1, 0});
    EXPECT_EQ(group->alpha(), 0);
    EXPECT_EQ(image->fillAmount(), 1);
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), 0.8f);
}

TEST_F(ValueTweenTest, ATweenOfADestroyedElementEnds) {
    auto* image = engine::GameObject::Create("bar")->AddComponent<engine::Image>();
    TweenUtil::Tween t = TweenUtil::ToImageFillAoumt(image, 0, 1, 1);
    Begin();
    // The tween still has its full second ahead, and the handle outlives the image, so it can be
    // asked for its state afterwards.
    engine::DestroyImmediate(image->gameObject());
    Seconds(0.1);
    EXPECT_FALSE(t.Get());
    EXPECT_FALSE(TweenUtil::ToAlpha(nullptr, 0, 1, 1));
}

}  // namespace
