/*
 * Checks tweens by moving time by hand and comparing the driven values with results worked out
 * beforehand. A test starts tweens on a local Widget through a getter and a setter, advances them
 * with Step, and reads the widget back. Where game time and real time must differ, it calls
 * TweenManager::Main().Update with the two deltas instead. Ends are mostly compared exactly, since
 * a tween must land on its end value, while values on the way usually get a float tolerance. The
 * later tests cover ending through handles and targets, loops, punches, jumps and rotations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/curve.hpp"
#include "tests/engine/tween/tween_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

using TweenValueTest = TweenFixture;

TEST_F(TweenValueTest, ReadsItsStartWhenItStartsAndLandsExactlyOnTheEnd) {
    Widget w;
    w.value = 0.1f;
    Tweens::To(GetValue(w), SetValue(w), 0.3f, 1.0f).SetDelay(0.5f);
    w.value = 2.0f;  // changed before the delay ends: this is the start value
    Step(0.25f);
    EXPECT_EQ(w.value, 2.0f);
    // 1.0 s have now passed: 0.5 s of delay and 0.5 s of the 1 s tween, so the value lies between
    // the late start of 2.0 and the end of 0.3.
    Step(0.75f);  // half way
    EXPECT_GT(w.value, 0.3f);
    EXPECT_LT(w.value, 2.0f);
    // This goes to 1.75 s, a quarter second past the end at 1.5 s, so the overshoot must be cut
    // off. The exact comparison also asks for 0.3f itself, which adding a scaled difference to
    // 2.0f could miss by rounding.
    Step(0.75f);
    EXPECT_EQ(w.value, 0.3f);
}

TEST_F(TweenValueTest, DefaultEaseIsOutQuadAndCurvesCanReplaceIt) {
    Widget a, b, c;
    Tweens::To(GetValue(a), SetValue(a), 1.0f, 1.0f);
    Tweens::To(GetValue(b), SetValue(b), 1.0f, 1.0f).SetEase(Curve::Linear(0, 0, 1, 1));
    Tweens::To(GetValue(c), SetValue(c), 1.0f, 1.0f).SetEase(Ease::InQuad);
    Step(0.5f);
    // At half time, out-quad gives 1 - 0.5 * 0.5 = 0.75, the straight curve 0.5 and in-quad 0.5 *
    // 0.5 = 0.25. The three results differ, so a mixed-up ease shows.
    EXPECT_FLOAT_EQ(a.value, 0.75f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    EXPECT_FLOAT_EQ(c.value, 0.25f);
}

TEST_F(TweenValueTest, RelativeEndIsAnOffsetFromTheStart) {
    Widget w;
    w.value = 2.0f;
    w.position = {1, 2, 3};
    // The fixture's Linear ramps w.value at a constant rate to the given end over the given time.
    // Made relative, the end is 2 + 5 = 7, and the move below adds its vector to each axis in the
    // same way.
    Linear(w, 5.0f, 1.0f).SetRelative();
    Tweens::Move(GetPosition(w), SetPosition(w), {1, 1, 1}, 1.0f).SetRelative();
    Step(1.0f);
    EXPECT_EQ(w.value, 7.0f);
    EXPECT_EQ(w.position, Vector3(2, 3, 4));
}

TEST_F(TweenValueTest, SingleAxisTweensLeaveTheOtherAxesToOtherWriters) {
    Widget w;
    w.position = {0, 0, 5};
    // Both moves write the same position, so each must read the current vector and change only its
    // own axis. Writing back a vector saved at the start would undo the other tween's work. After
    // 0.5 s, x is half way at 5, y has ended at -4 and z still holds 5.
    Tweens::MoveX(GetPosition(w), SetPosition(w), 10.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveY(GetPosition(w), SetPosition(w), -4.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::ScaleY(GetScale(w), SetScale(w), 0.7f, 1.0f);
    Step(0.5f);
    EXPECT_EQ(w.position, Vector3(5, -4, 5));
    Step(0.5f);
    EXPECT_EQ(w.position, Vector3(10, -4, 5));
    EXPECT_EQ(w.scale, Vector3(1, 0.7f, 1));

    Vector2 anchored{3, 4};
    // The same rule for a two-part vector: x stays at 3 while y goes to 35.
    Tweens::AnchorPosY([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, 35.0f, 0.7f);
    Step(0.7f);
    EXPECT_EQ(anchored, Vector2(3, 35));
}

TEST_F(TweenValueTest, FadeOnAColourTouchesOnlyAlpha) {
    Widget w;
    w.color = {1, 1, 1, 0};
    Tweens::Fade(GetColor(w), SetColor(w), 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    w.color.r = 0.2f;  // a tint set by someone else meanwhile
    // The fade has to read the colour again before writing. If it reused the colour from its
    // start, red would jump back to 1 here.
    Step(0.5f);
    EXPECT_EQ(w.color, Color(0.2f, 1, 1, 1));

    // A full colour tween, in contrast, owns all four channels and moves alpha along with the
    // rest.
    Tweens::Color(GetColor(w), SetColor(w), {0, 0.5f, 0, 0.5f}, 0.3f);
    Step(0.3f);
    EXPECT_EQ(w.color, Color(0, 0.5f, 0, 0.5f));
}

TEST_F(TweenValueTest, NewerTweenOnTheSameValueWinsWhileBothRun) {
    Widget w;
    Linear(w, 10.0f, 2.0f);  // a slow ramp
    Step(0.5f);
    EXPECT_FLOAT_EQ(w.value, 2.5f);
    // Its start is read on its first update, not here, where the value is still 2.5. The result
    // therefore depends on the older tween being updated first.
    Linear(w, 5.0f, 0.5f);  // a newer, faster ramp on the same value; the old one goes on
    Step(0.25f);
    // The old ramp wrote 3.75 first; the new one started from that and wrote last.
    EXPECT_FLOAT_EQ(w.value, 3.75f + (5.0f - 3.75f) * 0.5f);
    // Both ramps are at 5.0 now: the new one has ended and the old one is half way through its 2
    // s.
    Step(0.25f);
    EXPECT_FLOAT_EQ(w.value, 5.0f);
    // The old ramp is at 1.5 s of 2 s, hence 7.5. A newer tween covers an older one but neither
    // ends nor shifts it.
    Step(0.5f);  // the newer ramp has ended; the old one writes again
    EXPECT_FLOAT_EQ(w.value, 7.5f);
}

TEST_F(TweenValueTest, ScaledTweensStopAtTimeScaleZeroAndRealTimeOnesRunOn) {
    Widget scaled, real;
    Linear(scaled, 1.0f, 1.0f);
    Linear(real, 1.0f, 1.0f).SetUnscaled();
    bool called = false;
    Tweens::DelayedCall(0.5f, [&] { called = true; }).SetUnscaled();
    // The first argument is game time and the second real time. Thirty updates add up to 0.5 s of
    // real time and none of game time, and the small rounding of that sum is why the real value is
    // compared with a tolerance.
    for (int i = 0; i < 30; ++i) TweenManager::Main().Update(0.0f, 1.0f / 60.0f);
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_NEAR(real.value, 0.5f, 1e-4f);
    EXPECT_TRUE(called);
    TweenManager::Main().Update(0.25f, 0.0f);  // half speed in game time: only scaled moves
    EXPECT_FLOAT_EQ(scaled.value, 0.25f);
    EXPECT_NEAR(real.value, 0.5f, 1e-4f);
}

TEST_F(TweenValueTest, DelayedCallFiresOnTheFirstUpdateAtOrAfterItsTime) {
    int calls = 0;
    Tweens::DelayedCall(0.05f, [&] { ++calls; });
    Step(1.0f / 60.0f, 2);
    EXPECT_EQ(calls, 0);
    // Two updates made 0.033 s, short of the 0.05 s asked for. The third reaches it, and the call
    // has to come in this very update.
    Step(1.0f / 60.0f);
    EXPECT_EQ(calls, 1);
    // Three more seconds pass to show that the call is made once and not repeated.
    Step(1.0f, 3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenValueTest, KillStopsWithoutTheCompletionAndCompleteRunsIt) {
    // One way to end a tween, with the value and the number of completion calls expected
    // afterwards. The lambdas in the table capture nothing, so they convert to the plain function
    // pointer.
    struct Case {
        std::string name;
        void (*finish)(TweenHandle&);
        float value;
        int completions;
    };
    const Case cases[] = {
        {"kill", [](TweenHandle& h) { h.Kill(); }, 5.0f, 0},
        {"kill with completion", [](TweenHandle& h) { h.Kill(true); }, 10.0f, 1},
        {"complete", [](TweenHandle& h) { h.Complete(); }, 10.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Widget w;
        int completions = 0;
        TweenHandle h = Linear(w, 10.0f, 1.0f).OnComplete([&] { ++completions; });
        // Half way the value is 5. A plain kill leaves it there, while the other two endings move
        // it on to 10 and run the callback.
        Step(0.5f);
        c.finish(h);
        EXPECT_FALSE(h.IsActive());
        // The ended tween must ignore both further time and another Complete. In the kill row this
        // means the value stays 5 and the callback still has not run.
        Step(1.0f, 2);
        h.Complete();  // a second end of any kind does nothing
        EXPECT_FLOAT_EQ(w.value, c.value);
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenValueTest, CompleteBeforeTheStartStillReadsTheStartValue) {
    Widget w;
    w.value = 4.0f;
    TweenHandle h = Linear(w, 1.0f, 1.0f).SetRelative().SetDelay(3.0f);
    // No update has run yet, so the start value has not been read. Complete must read it before
    // applying the relative end: 4 + 1 = 5, where an unread start of 0 would give 1.
    h.Complete();
    EXPECT_EQ(w.value, 5.0f);
}

TEST_F(TweenValueTest, KillTargetEndsOnlyThatTargetsTweens) {
    Widget a, b;
    int completions = 0;
    Linear(a, 10.0f, 1.0f).SetTarget(&a).OnComplete([&] { ++completions; });
    Tweens::Scale(GetScale(a), SetScale(a), 2.0f, 1.0f).SetTarget(&a);
    Linear(b, 10.0f, 1.0f).SetTarget(&b);
    Step(0.5f);

    // The result counts the tweens ended: the value and the scale tween of a. The tween of b
    // carries another target and runs on to 10.
    EXPECT_EQ(Tweens::KillTarget(&a), 2);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.value, 5.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(b.value, 10.0f);
    EXPECT_EQ(Tweens::KillTarget(&a), 0);

    Linear(a, 10.0f, 1.0f).SetTarget(&a).OnComplete([&] { ++completions; });
    Step(0.1f);
    // With true, the tweens of the target are completed instead of dropped. The value jumps to 10
    // and the count becomes 1, as the earlier plain kill added nothing.
    EXPECT_EQ(Tweens::KillTarget(&a, true), 1);
    EXPECT_FLOAT_EQ(a.value, 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenValueTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        int loops;
        float at1_25;
        float end;
    };
    // At 1.25 s the tween is a quarter into its second loop. Restart begins again from 0 and gives
    // 2.5, yoyo comes back from 10 to 7.5, and incremental goes on from 10 to 12.5. An even number
    // of yoyo loops ends at the start, an odd one at the end, and three incremental loops add up
    // to 30.
    const Case cases[] = {
        {LoopType::Restart, 3, 2.5f, 10.0f},
        {LoopType::Yoyo, 3, 7.5f, 10.0f},
        {LoopType::Yoyo, 2, 7.5f, 0.0f},
        {LoopType::Incremental, 3, 12.5f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        Widget w;
        int completions = 0;
        TweenHandle h =
            Linear(w, 10.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        Step(1.25f);
        EXPECT_FLOAT_EQ(w.value, c.at1_25);
        // Elapsed counts within the current loop, so 1.25 s reads as one finished loop and 0.25 s.
        EXPECT_EQ(h.CompletedLoops(), 1);
        EXPECT_FLOAT_EQ(h.Elapsed(), 0.25f);
        // One large step crosses all the remaining loop ends at once. The completion must still
        // run once for the whole tween, not once per loop.
        Step(5.0f);
        EXPECT_FLOAT_EQ(w.value, c.end);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenValueTest, EndlessLoopsRunUntilKilled) {
    Widget w;
    int completions = 0;
    TweenHandle h =
        Linear(w, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // A count of -1 loops without end. These updates make 100 s, or 200 loops of 0.5 s, and
    // rounding over so many steps is why only the range of the value is checked.
    Step(1.0f / 60.0f, 6000);
    EXPECT_TRUE(h.IsActive());
    EXPECT_GE(w.value, 0.0f);
    EXPECT_LE(w.value, 1.0f);
    h.Kill();
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenValueTest, ElapsedDurationActiveAndPauseReport) {
    Widget w;
    TweenHandle h = Linear(w, 1.0f, 2.0f).SetDelay(0.5f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(h.Duration(), 2.0f);
    Step(0.25f);
    EXPECT_EQ(h.Elapsed(), 0.0f);  // still waiting
    // 0.75 s have passed since the start, but the delay is left out of Elapsed, just as it is left
    // out of the Duration of 2 above.
    Step(0.5f);
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.25f);

    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(h.IsActive());
    // A paused tween stays active and keeps its place, so these five seconds do not count and 1.75
    // s more complete the 2 s.
    Step(1.0f, 5);
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.25f);
    h.Play();
    Step(1.75f);
    EXPECT_FALSE(h.IsActive());
    // A handle whose tween has ended answers 0 for both times. Code that needs the duration has to
    // ask while the tween is active.
    EXPECT_EQ(h.Elapsed(), 0.0f);
    EXPECT_EQ(h.Duration(), 0.0f);
    EXPECT_EQ(w.value, 1.0f);

    TweenHandle none;  // a handle to nothing answers and ignores everything
    none.SetEase(Ease::OutBack).SetLoops(3).Pause().Play();
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Target(), nullptr);
}

TEST_F(TweenValueTest, PunchesComeBackExactlyToTheStart) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    // The rows include the edges: no vibrato at all, and no elasticity, which must not swing past
    // the start to the other side.
    const Case cases[] = {{0, 1.0f}, {2, 0.7f}, {10, 1.0f}, {7, 2.0f}, {3, 0.0f}};
    for (const Case& c : cases) {
        // Packs the row into one number for failure messages: vibrato 7 with elasticity 2 reads
        // 720.
        SCOPED_TRACE(c.vibrato * 100 + static_cast<int>(c.elasticity * 10));
        Widget w;
        w.scale = {1.0f, 1.0f, 1.0f};
        w.position = {3, -2, 0.5f};
        const Quaternion startRotation = Quaternion::AngleAxis(30.0f, {0, 0, 1});
        w.rotation = startRotation;
        Tweens::PunchScale(GetScale(w), SetScale(w), {0.5f, 0.5f, 0.5f}, 0.6f, c.vibrato,
                           c.elasticity);
        Tweens::PunchPosition(GetPosition(w), SetPosition(w), {10, 0, 0}, 1.0f, c.vibrato,
                              c.elasticity);
        Tweens::PunchRotation(GetRotation(w), SetRotation(w), {0, 0, 25}, 1.0f, c.vibrato,
                              c.elasticity);
        float highest = 1.0f;
        float lowest = 1.0f;
        // 70 updates make about 1.17 s, enough for the scale punch of 0.6 s and the two of 1 s to
        // end.
        for (int i = 0; i < 70; ++i) {
            Step(1.0f / 60.0f);
            highest = std::max(highest, w.scale.x);
            lowest = std::min(lowest, w.scale.x);
        }
        // The punch adds 0.5 to a scale of 1, but updates can step over the peak, so the limit is
        // set lower than 1.5.
        EXPECT_GT(highest, 1.3f);  // it did punch
        if (c.elasticity == 0.0f) {
            EXPECT_GE(lowest, 1.0f);
        } else if (c.vibrato > 0) {
            EXPECT_LT(lowest, 1.0f);
        }
        // Exact comparisons, as a tiny error left by one punch would add up over many punches on
        // the same object.
        EXPECT_EQ(w.scale, Vector3(1, 1, 1));
        EXPECT_EQ(w.position, Vector3(3, -2, 0.5f));
        EXPECT_EQ(w.rotation, startRotation);
    }
}

TEST_F(TweenValueTest, PunchLoopsEndlesslyAroundTheSameStart) {
    Widget w;
    TweenHandle h = Tweens::PunchRotation(GetRotation(w), SetRotation(w), {0, 0, 25}, 1.0f, 7, 2.0f)
                        .SetLoops(-1);
    Step(0.5f, 7);  // ends of loops 1, 2 and 3 fall on these updates
    EXPECT_TRUE(h.IsActive());
    // An endless tween has no last loop to jump to. Completing it must still bring the rotation
    // back to the start, not to an angle gathered over the loops.
    h.Complete();
    EXPECT_NEAR(w.rotation.ZDegrees(), 0.0f, 1e-4f);
}

TEST_F(TweenValueTest, JumpArcsToItsHeightAndLands) {
    Widget w;
    w.position = {1, 0, 0};
    // Two hops share the 1 s, so a hop lasts 0.5 s and peaks at 0.25 s. By then x has made a
    // quarter of the way from 1 to 3, which is 1.5.
    Tweens::Jump(GetPosition(w), SetPosition(w), {3, 0, 0}, 0.2f, 1.0f, 2).SetEase(Ease::Linear);
    Step(0.25f);  // top of the first hop
    EXPECT_FLOAT_EQ(w.position.x, 1.5f);
    EXPECT_FLOAT_EQ(w.position.y, 0.2f);
    Step(0.25f);  // between the hops
    EXPECT_NEAR(w.position.y, 0.0f, 1e-6f);
    Step(0.5f);
    EXPECT_EQ(w.position, Vector3(3, 0, 0));

    // A relative zero end jumps on the spot.
    Tweens::Jump(GetPosition(w), SetPosition(w), {}, 0.2f, 0.2f).SetRelative();
    // No ease is set here, so the default one applies and half time need not be the top of the
    // hop. The check asks only for more than half the height.
    Step(0.1f);
    EXPECT_GT(w.position.y, 0.1f);
    Step(0.1f);
    EXPECT_EQ(w.position, Vector3(3, 0, 0));
}

float ZAngle(const Widget& w) {
    return w.rotation.ZDegrees();
}

TEST_F(TweenValueTest, RotationsTakeTheirPath) {
    struct Case {
        std::string name;
        float startZ;
        float endZ;
        RotationPath path;
        bool relative;
        float quarter;  // angle a quarter of the way, linear
        float end;
    };
    // From 350 to 10 the short way is 20 degrees, so a quarter of it gives 355. Literal keeps both
    // turns, and a quarter of 720 is 180. A relative full turn must not shrink to nothing even
    // with Shortest: a quarter of it is 90, added to 30.
    const Case cases[] = {
        {"shortest way across zero", 350.0f, 10.0f, RotationPath::Shortest, false, 355.0f, 10.0f},
        {"literal two turns", 0.0f, 720.0f, RotationPath::Literal, false, 180.0f, 0.0f},
        {"relative full turn", 30.0f, 360.0f, RotationPath::Shortest, true, 120.0f, 30.0f},
        {"to a right angle", 0.0f, 90.0f, RotationPath::Shortest, false, 22.5f, 90.0f},
    };
    // Brings a difference into -180 to 180, so that 359.99 and 0 count as 0.01 apart and not as
    // almost a full turn.
    auto wrapped = [](float a) { return std::remainder(a, 360.0f); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Widget w;
        w.rotation = Quaternion::AngleAxis(c.startZ, {0, 0, 1});
        Tweens::Rotate(GetRotation(w), SetRotation(w), {0, 0, c.endZ}, 1.0f, c.path)
            .SetRelative(c.relative)
            .SetEase(Ease::Linear);
        Step(0.25f);
        EXPECT_NEAR(wrapped(ZAngle(w) - c.quarter), 0.0f, 1e-2f);
        Step(0.75f);
        EXPECT_NEAR(wrapped(ZAngle(w) - c.end), 0.0f, 1e-2f);
    }
}

TEST_F(TweenValueTest, RotationsAboutOtherAxesAndEndlessTurns) {
    Widget w;
    Tweens::LocalRotate(GetRotation(w), SetRotation(w), {0, 90, 0}, 0.5f);
    Step(0.5f);
    // A quarter turn about y carries the z axis onto x, which checks both the axis and the
    // direction of the turn.
    const Vector3 forward = w.rotation * Vector3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);

    Widget coin;
    // A full turn ends in the orientation it began with. The tween must therefore work from the
    // axis and the angle, since blending between two equal rotations would not move at all.
    TweenHandle spin =
        Tweens::RotateAround(GetRotation(coin), SetRotation(coin), {0, 1, 0}, 360.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    Step(0.25f, 9);  // two and a quarter turns
    const Vector3 facing = coin.rotation * Vector3(0, 0, 1);
    EXPECT_NEAR(facing.x, 1.0f, 1e-4f);
    EXPECT_TRUE(spin.IsActive());
}

}  // namespace
}  // namespace Velmora::Engine::Testing
