/*
 * Checks the easing curves at points with known values, at both ends, outside the unit range and
 * for values that name no curve. Easing::Evaluate is reached in two ways, with an Ease value
 * directly and with the function that FunctionOf returns for it, and both must agree. The last
 * test passes explicit curve parameters instead of the defaults. No state is shared, so the tests
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Easing.h"

using namespace hall::engine;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Reference values worked out by hand from the curves' definitions.
TEST(EasingTest, CurvesGiveTheirKnownValues) {
    // For example, InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it mirrors that to
    // 0.875. InExpo at 0.5 is 2 to the power of -5, which is 0.03125. Back and elastic curves
    // leave the range from 0 to 1 on purpose, so results below 0 or above 1 are right for them.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
    };
    // By the ease value, and through the curve a tween keeps.
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-6f) << "ease " << static_cast<int>(c.ease);
        EXPECT_NEAR(Easing::Evaluate(Easing::FunctionOf(c.ease), c.t, {}), c.expected, 2e-6f)
            << "curve of ease " << static_cast<int>(c.ease);
    }
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so a curve is covered only if its value lies between 0 and
    // InOutBounce. One added after InOutBounce needs a new bound.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 0), 0, 1e-6f) << "ease " << e;
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 1), 1, 1e-6f) << "ease " << e;
    }
}

TEST(EasingTest, TimeOutsideTheUnitRangeIsClamped) {
    // Unclamped, the square of 2 would give 4.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InQuad, 2), 1);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutBack, -1), 0);
}

TEST(EasingTest, AnUnknownValueEasesLinearly) {
    EXPECT_FALSE(IsKnownEase(static_cast<Ease>(31)));
    EXPECT_FALSE(IsKnownEase(static_cast<Ease>(-1)));
    // An unknown value must give the time back unchanged, on both routes, and not fail.
    EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(99), 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Easing::FunctionOf(static_cast<Ease>(-1)), 0.3f, {}), 0.3f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Easing::FunctionOf(Ease::InQuad), 2, {}), 1) << "clamped too";
}

TEST(EasingTest, BackAndElasticTakeTheirParameters) {
    // No overshoot turns the back curve into a cubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, {0, 1, 0}), 0.125f, 1e-6f);
    // A larger amplitude swings further past the target.
    const float plain = Easing::Evaluate(Ease::OutElastic, 0.1f);
    // Passes the default overshoot along, because the amplitude is the second entry of the same
    // parameter list.
    const float wide = Easing::Evaluate(Ease::OutElastic, 0.1f, {Easing::kDefaultOvershoot, 2, 0});
    EXPECT_GT(wide, plain);
    EXPECT_NEAR(Easing::Evaluate(Easing::FunctionOf(Ease::InBack), 0.5f, {0, 1, 0}), 0.125f, 1e-6f);
}

}  // namespace
