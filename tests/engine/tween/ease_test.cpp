/*
 * Pins down the numeric shape of the easing functions and of keyed curves. Eases are checked at
 * their ends, at the midpoint and by sampling the interior for overshoot or bounds; curves are
 * checked at, between and outside their keys. Exact comparison is used where a value must be hit
 * precisely, and a tolerance where the result is computed.
 */
#include "engine/tween/ease.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/curve.hpp"

namespace Velmora::Engine {
namespace {

// The list is kept by hand: an ease missing here is not covered by the end point test.
const std::vector<Ease> kAllEases = {
    Ease::Linear,    Ease::InQuad,     Ease::OutQuad,     Ease::InOutQuad,  Ease::InCubic,
    Ease::OutCubic,  Ease::InOutCubic, Ease::InQuart,     Ease::OutQuart,   Ease::InOutQuart,
    Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,  Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo, Ease::InSine,     Ease::OutSine,     Ease::InOutSine,  Ease::InBack,
    Ease::OutBack,   Ease::InOutBack,  Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic,
    Ease::InBounce,  Ease::OutBounce,  Ease::InOutBounce,
};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        // Compared exactly, because an animation ending at 0.9999 would leave its property just
        // short of the requested value.
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
        // Out of range progress is clamped, not extrapolated.
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f);
        // Near the ends the curve joins up with the pinned values.
        EXPECT_NEAR(EvaluateEase(ease, 1e-4f), 0.0f, 0.02f);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f - 1e-4f), 1.0f, 0.02f);
    }
}

TEST(EaseTest, MidpointsHaveTheirFamilyShape) {
    struct Case {
        Ease ease;
        float half;
    };
    // The values follow from the formulas at t = 0.5: in-quad is 0.5 * 0.5 = 0.25 and out-quad its
    // mirror 1 - 0.25 = 0.75; out-expo is 1 - 2^-5 = 0.96875; out-sine is sin(45 degrees), about
    // 0.70711. In-out forms cross at one half.
    const Case cases[] = {
        {Ease::Linear, 0.5f},      {Ease::InQuad, 0.25f},     {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},   {Ease::InCubic, 0.125f},   {Ease::OutCubic, 0.875f},
        {Ease::InQuart, 0.0625f},  {Ease::OutQuart, 0.9375f}, {Ease::InOutQuint, 0.5f},
        {Ease::OutSine, 0.70711f}, {Ease::OutExpo, 0.96875f}, {Ease::InOutSine, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-4f);
    }
}

TEST(EaseTest, BackEasesOvershootByTheirParameter) {
    // Out-back passes beyond 1 before settling; a larger overshoot passes further.
    float peakDefault = 0.0f;
    float peakFour = 0.0f;
    float lowestIn = 0.0f;
    // Samples 0.01 to 0.99 and leaves out the ends, which are pinned to 0 and 1 whatever the
    // overshoot.
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        peakDefault = std::max(peakDefault, EvaluateEase(Ease::OutBack, t));
        peakFour = std::max(peakFour, EvaluateEase(Ease::OutBack, t, 4.0f));
        // In-back swings the other way, dipping below 0 before it rises.
        lowestIn = std::min(lowestIn, EvaluateEase(Ease::InBack, t));
    }
    EXPECT_GT(peakDefault, 1.05f);
    EXPECT_GT(peakFour, peakDefault + 0.1f);
    EXPECT_LT(lowestIn, -0.05f);
}

TEST(EaseTest, BounceStaysInsideTheRange) {
    for (int i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        EXPECT_GE(EvaluateEase(Ease::OutBounce, t), 0.0f);
        EXPECT_LE(EvaluateEase(Ease::OutBounce, t), 1.0f + 1e-6f);
    }
}

TEST(CurveTest, PassesThroughItsKeysAndHoldsOutsideThem) {
    // The first two numbers of each key are its time and value. Before the first key the curve
    // holds 0, after the last one 0.25.
    Curve curve({{0.0f, 0.0f, 0.0f, 2.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.25f, -1.0f, 0.0f}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.25f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(7.0f), 0.25f);
}

TEST(CurveTest, EaseInOutIsSymmetricWithFlatEnds) {
    const Curve curve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    // Symmetry about the centre means the values at t and 1 - t add up to 1.
    EXPECT_NEAR(curve.Evaluate(0.25f) + curve.Evaluate(0.75f), 1.0f, 1e-6f);
    EXPECT_LT(curve.Evaluate(0.05f), 0.05f);  // slower than linear at the start
    // The line runs from value 2 at time 0 to value 4 at time 2, so time 0.5 is a quarter of the
    // way: 2 + 0.25 * 2 = 2.5.
    EXPECT_FLOAT_EQ(Curve::Linear(0.0f, 2.0f, 2.0f, 4.0f).Evaluate(0.5f), 2.5f);
}

TEST(CurveTest, KeysAddedOutOfOrderAreSorted) {
    Curve curve;
    EXPECT_EQ(curve.Evaluate(0.3f), 0.0f);  // an empty curve
    curve.AddKey({1.0f, 10.0f, 0.0f, 0.0f});
    curve.AddKey({0.0f, 0.0f, 0.0f, 0.0f});
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(curve.Keys().front().time, 0.0f);
    // Gives 5 only if the later key was moved behind the earlier one: halfway from 0 to 10 with
    // matching flat ends.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);
}

}  // namespace
}  // namespace Velmora::Engine
