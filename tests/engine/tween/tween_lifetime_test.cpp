/*
 * Puts tweens through the changes that can happen while the manager is updating: targets
 * destroyed, tweens killed, completed or created, nested updates and exceptions, all started from
 * callbacks. The tweens hold references to widgets, so a target has to have its tweens killed
 * before it goes away. Handles may outlast their tweens, and calls through them must then have no
 * effect on others.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/engine/tween/tween_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

// These tests are about lifetimes; run them in the sanitizer build as well.
using TweenLifetimeTest = TweenFixture;

TEST_F(TweenLifetimeTest, TargetDestroyedInsideAnotherTweensCallbackIsNeverWrittenAgain) {
    // Both creation orders are tried, so the destroying callback is created once before and once
    // after the tweens it has to stop.
    for (bool destroyerFirst : {true, false}) {
        SCOPED_TRACE(destroyerFirst);
        auto victim = std::make_unique<Widget>();
        Widget* raw = victim.get();
        Widget clock;
        auto destroy = [&] {
            // The update callback keeps firing after the widget is gone, so later calls have to do
            // nothing.
            if (!victim) return;
            // The kill must come before the reset: getters, setters and the sequence's callback
            // all refer to the widget and would otherwise touch freed memory in this or a later
            // update.
            Tweens::KillTarget(raw);
            victim.reset();
        };
        auto makeVictimTweens = [&] {
            Tweens::To(GetValue(*raw), SetValue(*raw), 1.0f, 1.0f).SetTarget(raw);
            Tweens::Move(GetPosition(*raw), SetPosition(*raw), {1, 1, 1}, 1.0f).SetTarget(raw);
            Sequence seq = Tweens::NewSequence();
            seq.Append(Tweens::Scale(GetScale(*raw), SetScale(*raw), 2.0f, 0.5f))
                .AppendCallback([raw] { raw->value = -1.0f; });
            // Set on the sequence itself, because KillTarget() passes over steps that a sequence
            // owns.
            seq.SetTarget(raw);
        };
        if (destroyerFirst) {
            Linear(clock, 1.0f, 0.5f).OnUpdate([&] {
                if (clock.value > 0.2f) destroy();
            });
            makeVictimTweens();
        } else {
            makeVictimTweens();
            Linear(clock, 1.0f, 0.5f).OnUpdate([&] {
                if (clock.value > 0.2f) destroy();
            });
        }
        Step(0.1f, 10);  // the sanitizer build reports any write after the reset
        EXPECT_EQ(victim, nullptr);
        EXPECT_EQ(TweenManager::Main().ActiveCount(), 0);
    }
}

TEST_F(TweenLifetimeTest, CallbacksMayKillOrCompleteTheirOwnTweenAndOthers) {
    Widget w, other;
    int completions = 0;
    // Declared before it is assigned, so that the callback can capture the handle by reference and
    // find it filled in when the first update comes.
    TweenHandle self;
    self = Linear(w, 1.0f, 1.0f).OnUpdate([&] { self.Kill(); });
    TweenHandle completer = Linear(other, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    TweenHandle killer;
    killer = Linear(w, 1.0f, 1.0f).OnUpdate([&] {
        completer.Complete();  // completes another tween from inside an update
        killer.Complete();     // and itself: its completion runs once
    });
    killer.OnComplete([&] {
        ++completions;
        killer.Kill();
        TweenManager::Main().KillAll();
    });
    Step(0.1f, 3);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(killer.IsActive());
    // One completion comes from `completer` and one from `killer`. Killing from within the
    // completion, alone or through KillAll(), must not run it again.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(other.value, 1.0f);
}

TEST_F(TweenLifetimeTest, TweensCreatedInsideAnUpdateStartWithTheNextOne) {
    Widget w;
    // Sized in advance, since the tweens keep references to the elements and the vector must not
    // reallocate.
    std::vector<Widget> many(3000);
    bool spawned = false;
    Linear(w, 1.0f, 1.0f).OnUpdate([&] {
        if (spawned) return;
        spawned = true;
        // Enough new records to grow the storage while the update walks it.
        for (Widget& m : many) Linear(m, 1.0f, 1.0f);
    });
    Step(0.5f);
    // The new tweens skip the update that created them; the next step of 0.5 is their first.
    EXPECT_EQ(many.front().value, 0.0f);
    EXPECT_EQ(many.back().value, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(many.back().value, 0.5f);
    EXPECT_EQ(w.value, 1.0f);
}

TEST_F(TweenLifetimeTest, AStaleHandleNeverReachesTheTweenThatReusedItsPlace) {
    Widget a, b;
    TweenHandle old = Linear(a, 1.0f, 0.1f);
    Step(0.1f);  // ends and is reclaimed
    EXPECT_FALSE(old.IsActive());
    TweenHandle fresh = Linear(b, 1.0f, 1.0f);
    old.Kill();
    // Changes through a stale handle are dropped. If they reached `fresh`, the delay of 10 would
    // keep b from arriving at 1 below.
    old.SetLoops(-1).SetDelay(10.0f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(fresh == old);
    Step(1.0f);
    EXPECT_EQ(b.value, 1.0f);
}

TEST_F(TweenLifetimeTest, AnUpdateFromInsideACallbackIsRefused) {
    Widget w;
    int updates = 0;
    Linear(w, 1.0f, 1.0f).OnUpdate([&] {
        ++updates;
        // The nested call returns without advancing anything, so there is one callback and the
        // value stays at 0.1 instead of running to the end.
        TweenManager::Main().Update(1.0f, 1.0f);
    });
    Step(0.1f);
    EXPECT_EQ(updates, 1);
    EXPECT_FLOAT_EQ(w.value, 0.1f);
}

TEST_F(TweenLifetimeTest, KillingASequenceFromItsOwnCallbackStopsTheRest) {
    Widget w;
    std::vector<int> calls;
    Sequence seq = Tweens::NewSequence();
    seq.AppendCallback([&] { calls.push_back(1); })
        .AppendCallback([&] {
            calls.push_back(2);
            // All three callbacks are due at time 0 in the same update, yet the third is skipped
            // because the kill takes effect at once.
            seq.Kill();
        })
        .AppendCallback([&] { calls.push_back(3); })
        .Append(Linear(w, 1.0f, 1.0f));
    Step(5.0f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(w.value, 0.0f);
}

TEST_F(TweenLifetimeTest, AThrowingCallbackEndsOnlyItsTweenWithALoggedError) {
    Widget bad, good;
    const int errorsBefore = Log::ErrorCount();
    TweenHandle failing = Linear(bad, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("x"); });
    Linear(good, 1.0f, 1.0f);
    Tweens::To(Tweens::FloatGetter{}, Tweens::FloatSetter{}, 1.0f, 1.0f);  // nothing to drive
    Step(0.5f);
    EXPECT_FALSE(failing.IsActive());
    // Just one error is counted: the failing tween ended with its first throw, and the tween
    // without getter and setter logged nothing.
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
    EXPECT_FLOAT_EQ(good.value, 0.5f);

    Sequence seq = Tweens::NewSequence();
    seq.AppendCallback([] { throw 42; }).AppendInterval(1.0f);
    // The callback runs from Complete(), outside an update, and throws something not derived from
    // std::exception. That too is caught and logged, and the sequence ends.
    seq.Complete();
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 2);
}

TEST_F(TweenLifetimeTest, SeparateManagersKeepTheirOwnTweens) {
    Widget w;
    {
        TweenManager local;
        EXPECT_EQ(local.ActiveCount(), 0);
        local.Update(1.0f, 1.0f);
    }
    Linear(w, 1.0f, 1.0f);
    // Tweens made through Linear() go to the main manager, which is unaffected by the local one
    // having come and gone.
    EXPECT_EQ(TweenManager::Main().ActiveCount(), 1);
}

}  // namespace
}  // namespace Velmora::Engine::Testing
