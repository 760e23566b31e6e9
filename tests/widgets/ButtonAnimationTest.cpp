/*
 * Drives ButtonAnimation through direct PointerDown and PointerUp calls and reads the transform's
 * scale after a known stretch of virtual time. A press tweens the scale towards the component's
 * own value, a release tweens it back to 1, and each takes over from wherever the other had got
 * to. Frames pass only when a test runs them, so a tween can be looked at halfway.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "widgets/ButtonAnimation.h"

namespace hall {
namespace {

class ButtonAnimationTest : public ::testing::Test {
  protected:
    ButtonAnimationTest() {
        go = engine::GameObject::Create("Button");
        button = go->AddComponent<engine::Button>();
        animation = go->AddComponent<ButtonAnimation>();
    }
    // Reads x alone; the held press test checks that y and z follow it.
    float Scale() const { return go->transform()->localScale.x; }

    engine::Engine engine;  // virtual clock, 30 frames per second
    engine::GameObject* go = nullptr;
    engine::Button* button = nullptr;
    ButtonAnimation* animation = nullptr;
};

TEST_F(ButtonAnimationTest, HeldPressGrowsToScaleUniformly) {
    animation->PointerDown();
    // Longer than the 0.2 s grow, so the tween has ended and the scale rests at its target.
    engine.RunForSeconds(0.3);
    engine::Vector3 s = go->transform()->localScale;
    EXPECT_FLOAT_EQ(s.x, 1.2f);
    EXPECT_FLOAT_EQ(s.y, 1.2f);
    EXPECT_FLOAT_EQ(s.z, 1.2f);
    animation->PointerUp();
    engine.RunForSeconds(0.2);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonAnimationTest, ReleaseWithinTheGrowKillsItAndShrinksFromTheScaleReached) {
    animation->PointerDown();
    engine.RunFrames(3);  // 0.1 s of the 0.2 s grow
    float reached = Scale();
    ASSERT_GT(reached, 1.0f);
    ASSERT_LT(reached, 1.2f);
    // A copy taken before the release goes on naming the grow tween, whatever curTween holds
    // afterwards.
    engine::TweenHandle grow = animation->curTween;

    animation->PointerUp();
    EXPECT_FALSE(grow) << "the grow tween is killed at release";
    engine.RunFrames(2);  // a tween takes its start value in its first frame
    EXPECT_LT(Scale(), reached);
    EXPECT_GT(Scale(), 1.0f);
    // Long enough for what was left of the grow to play out as well, so a surviving one would pull
    // the scale away from 1.
    engine.RunForSeconds(0.5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "the grow must not resume after the shrink";
}

TEST_F(ButtonAnimationTest, PressDuringTheShrinkGrowsAgainFromWhereItIs) {
    animation->PointerDown();
    engine.RunForSeconds(0.3);
    animation->PointerUp();
    engine.RunFrames(2);
    float between = Scale();
    ASSERT_LT(between, 1.2f);
    animation->PointerDown();
    engine.RunFrames(2);
    EXPECT_GT(Scale(), between);
    engine.RunForSeconds(0.3);
    EXPECT_FLOAT_EQ(Scale(), 1.2f);
}

TEST_F(ButtonAnimationTest, UsesItsOwnScaleAndTime) {
    animation->scale = 0.8f;
    animation->time = 0.5f;
    animation->PointerDown();
    engine.RunForSeconds(0.3);
    EXPECT_GT(Scale(), 0.8f) << "still on the way after 0.3 of 0.5 s";
    // Now 0.6 s in all, past the 0.5 s set above.
    engine.RunForSeconds(0.3);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
}

TEST_F(ButtonAnimationTest, NotInteractableNeitherGrowsNorShrinks) {
    button->interactable = false;
    animation->PointerDown();
    engine.RunForSeconds(0.3);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    button->interactable = true;
    animation->PointerDown();
    engine.RunForSeconds(0.3);
    // The flag counts at the moment of each call: the press was accepted, the release is refused,
    // and the button stays at 1.2.
    button->interactable = false;
    animation->PointerUp();
    engine.RunForSeconds(0.3);
    EXPECT_FLOAT_EQ(Scale(), 1.2f);
}

TEST(ButtonAnimationWithoutButton, DoesNothing) {
    engine::Engine engine;
    engine::GameObject* go = engine::GameObject::Create("Plain");
    auto* animation = go->AddComponent<ButtonAnimation>();
    animation->PointerDown();
    engine.RunForSeconds(0.3);
    EXPECT_FLOAT_EQ(go->transform()->localScale.x, 1.0f);
}

}  // namespace
}  // namespace hall
