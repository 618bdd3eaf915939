/*
 * Evaluates splines at parameters from 0 to 1 and checks that the curve meets its points, has no
 * jump and copes with too few points.
 */
#include "engine/spline/spline.hpp"

#include <gtest/gtest.h>

namespace Velmora::Engine {
namespace {

TEST(Spline, EndsAreExactAndTIsClamped) {
    // Coordinates such as 0.1 have no exact binary form, so the exact comparisons would expose
    // rounding left over from blending points at the ends.
    Spline spline({{0.1f, 0.3f, 1.7f}, {2, 1, 5}, {-1, 0.5f, 9}, {0.7f, 0.2f, 13.3f}});
    EXPECT_EQ(spline.EvaluatePosition(0.0f), (Vector3{0.1f, 0.3f, 1.7f}));
    EXPECT_EQ(spline.EvaluatePosition(1.0f), (Vector3{0.7f, 0.2f, 13.3f}));
    EXPECT_EQ(spline.EvaluatePosition(-3.0f), spline.EvaluatePosition(0.0f));
    EXPECT_EQ(spline.EvaluatePosition(7.0f), spline.EvaluatePosition(1.0f));
}

TEST(Spline, PassesThroughInnerPointsAndIsContinuous) {
    Spline spline({{0, 0, 0}, {1, 0, 4}, {0, 0, 8}});
    Vector3 middle = spline.EvaluatePosition(0.5f);
    EXPECT_NEAR(middle.x, 1.0f, 1e-5f);
    EXPECT_NEAR(middle.z, 4.0f, 1e-5f);
    // With three points, 0.5 is where the two spans meet, so these samples lie on either side of
    // the joint.
    Vector3 before = spline.EvaluatePosition(0.4999f), after = spline.EvaluatePosition(0.5001f);
    EXPECT_LT(Vector3::Distance(before, after), 0.01f);
}

TEST(Spline, StraightLineStaysOnItEvenly) {
    Spline spline({{0, 0, 0}, {0, 0, 10}});
    // On a single straight span z grows in proportion to t: 0.25 gives 2.5.
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        Vector3 p = spline.EvaluatePosition(t);
        EXPECT_NEAR(p.z, 10.0f * t, 1e-4f) << t;
        EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    }
}

TEST(Spline, DegenerateSplines) {
    // No points give a zero vector, and one point is returned whatever t is.
    EXPECT_EQ(Spline().EvaluatePosition(0.5f), (Vector3{}));
    EXPECT_EQ(Spline({{1, 2, 3}}).EvaluatePosition(0.5f), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace Velmora::Engine
