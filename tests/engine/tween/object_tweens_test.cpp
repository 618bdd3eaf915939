/*
 * Runs the object forms of the tweens against a stand-alone class that offers just the accessors
 * they call. It checks that world and local variants use the matching getter and setter, and that
 * each tween started this way can be killed through the object's address.
 */
#include "engine/tween/object_tweens.hpp"

#include <gtest/gtest.h>

#include "tests/engine/tween/tween_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

// The accessor shapes of a transform and of a UI element, without either.
class Placed {
  public:
    Vector3 Position() const { return parentOffset_ + local_; }
    void SetPosition(Vector3 p) { local_ = p - parentOffset_; }
    Vector3 LocalPosition() const { return local_; }
    void SetLocalPosition(Vector3 p) { local_ = p; }
    Vector3 LocalScale() const { return scale_; }
    void SetLocalScale(Vector3 s) { scale_ = s; }
    Quaternion LocalRotation() const { return rotation_; }
    void SetLocalRotation(Quaternion q) { rotation_ = q; }
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }

  private:
    // A non-zero offset keeps world and local positions apart, so a tween using the wrong pair
    // would miss its range: world x 11 is local x 1.
    Vector3 parentOffset_{10, 0, 0};
    Vector3 local_;
    Vector3 scale_ = Vector3::One();
    Quaternion rotation_;
    float alpha_ = 0.0f;
};

using ObjectTweensTest = TweenFixture;

TEST_F(ObjectTweensTest, WorldAndLocalFormsReachTheirAccessorsAndTargetTheObject) {
    Placed p;
    Tweens::Move(p, {11, 2, 0}, 1.0f);
    Tweens::Scale(p, 2.0f, 1.0f);
    Tweens::LocalRotate(p, {0, 0, 90}, 1.0f);
    Tweens::Fade(p, 1.0f, 0.5f);
    Step(0.5f);
    EXPECT_EQ(p.Alpha(), 1.0f);
    // The fade lasted 0.5 s and has ended, leaving the move, the scale and the rotation to kill.
    EXPECT_EQ(Tweens::KillTarget(&p), 3);
    Step(0.5f);
    EXPECT_GT(p.LocalPosition().x, 0.5f);  // moved in world space, short of the end
    EXPECT_LT(p.LocalPosition().x, 1.0f);
    EXPECT_LT(p.LocalScale().x, 2.0f);

    Tweens::LocalMoveY(p, -5.0f, 0.2f);
    Tweens::PunchScale(p, {0.5f, 0.5f, 0.5f}, 0.2f, 0, 1.0f);
    // Read before the punch has run, since a punch must bring the scale back exactly to where it
    // began.
    const Vector3 scaleBefore = p.LocalScale();
    Step(0.2f);
    EXPECT_EQ(p.LocalPosition().y, -5.0f);
    EXPECT_EQ(p.LocalScale(), scaleBefore);
}

}  // namespace
}  // namespace Velmora::Engine::Testing
