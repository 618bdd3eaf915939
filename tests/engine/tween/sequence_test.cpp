/*
 * Checks how a Sequence lays steps, intervals and callbacks on one time line and plays them back.
 * Tests build the sequence first, since it takes no further steps once running, then advance the
 * main manager with Step() and compare values or a log of calls. Much of it concerns large
 * updates: everything that falls due inside one must still run in time order, each step starting
 * from what the earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/tween/tween_fixture.hpp"

namespace Velmora::Engine::Testing {
namespace {

using SequenceTest = TweenFixture;

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceSteps) {
    Widget a, b, c, d;
    std::vector<std::string> log;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Linear(a, 1.0f, 1.0f))                 // 0 .. 1
        .Join(Linear(b, 1.0f, 0.5f))                  // 0 .. 0.5
        .AppendInterval(0.5f)                         // 1 .. 1.5
        .Append(Linear(c, 1.0f, 1.0f))                // 1.5 .. 2.5
        .Join(Linear(d, 1.0f, 0.5f).SetDelay(0.25f))  // 1.75 .. 2.25
        .Insert(0.25f, Linear(d, -1.0f, 0.25f))       // 0.25 .. 0.5
        .AppendCallback([&] { log.push_back("end"); });
    // The callback at the end takes no time, so the length is that of the latest step end, 2.5.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    Step(0.4f);
    EXPECT_FLOAT_EQ(a.value, 0.4f);
    EXPECT_FLOAT_EQ(b.value, 0.8f);
    // 0.15 s into the inserted step of 0.25 s, so 0.6 of the way from 0 to -1.
    EXPECT_FLOAT_EQ(d.value, -0.6f);
    EXPECT_EQ(c.value, 0.0f);
    Step(0.8f);  // 1.2: inside the interval
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(d.value, -1.0f);
    EXPECT_EQ(c.value, 0.0f);
    Step(0.7f);  // 1.9
    EXPECT_FLOAT_EQ(c.value, 0.4f);
    // The delayed step began at 1.75, so at 1.9 it is 0.15 / 0.5 = 0.3 along. Its start is the -1
    // left by the inserted step, not the 0 the widget had when the sequence was built.
    EXPECT_NEAR(d.value, -1.0f + 2.0f * 0.3f, 1e-5f);  // the joined step waits for its delay
    EXPECT_TRUE(log.empty());
    Step(0.6f);
    EXPECT_EQ(c.value, 1.0f);
    EXPECT_EQ(d.value, 1.0f);
    EXPECT_EQ(log, std::vector<std::string>{"end"});
    EXPECT_FALSE(seq.IsActive());
}

// Steps 0.01 s apart inside one 60 fps frame, or all of them inside one long frame.
TEST_F(SequenceTest, EveryStepWhoseTimeHasPassedRunsInTheSameUpdateInOrder) {
    for (float frame : {1.0f / 60.0f, 10.0f}) {
        SCOPED_TRACE(frame);
        std::vector<int> popped;
        bool finished = false;
        Sequence seq = Tweens::NewSequence();
        seq.AppendInterval(0.2f);
        for (int i = 0; i < 5; ++i) {
            // The callbacks fall at 0.20, 0.21 and so on to 0.24, with 99 at 0.25. `i` is captured
            // by value because the calls come after the loop has ended.
            seq.AppendCallback([&popped, i] { popped.push_back(i); }).AppendInterval(0.01f);
        }
        seq.AppendCallback([&] { popped.push_back(99); });
        seq.OnComplete([&] { finished = true; });
        std::vector<std::size_t> perFrame;
        // Ends when the sequence has completed and become inactive; the size difference tells how
        // many callbacks shared one update.
        while (seq.IsActive()) {
            const std::size_t before = popped.size();
            Step(frame);
            perFrame.push_back(popped.size() - before);
        }
        EXPECT_EQ(popped, (std::vector<int>{0, 1, 2, 3, 4, 99}));
        EXPECT_TRUE(finished);
        // Twelve frames reach 0.2 s; three frames then cover the 0.05 s of pops.
        if (frame < 1.0f) {
            // 0.25 s at 60 frames per second is 15 frames. A frame is longer than the 0.01 s
            // spacing, so some frame has to run two callbacks or more.
            EXPECT_EQ(perFrame.size(), 15u);
            EXPECT_GE(*std::max_element(perFrame.begin(), perFrame.end()), 2u);
        }
    }
}

TEST_F(SequenceTest, ACallbackRunsBeforeTheNextStepReadsItsStart) {
    // Like a countdown: fade out, then reset the value, then animate from the reset value.
    Widget w;
    float seenByCallback = -1.0f;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Linear(w, 1.0f, 0.1f))
        .AppendCallback([&] {
            seenByCallback = w.value;
            w.value = 5.0f;
        })
        .Append(Linear(w, 2.0f, 0.1f));
    Step(0.15f);  // the first step, the callback and half the second in one update
    EXPECT_EQ(seenByCallback, 1.0f);
    // The second step goes from 5 to 2 and is half done, giving 3.5. Had it read its start before
    // the callback ran, it would go from 1 to 2 and show 1.5.
    EXPECT_NEAR(w.value, 3.5f, 1e-5f);
}

TEST_F(SequenceTest, CompletionsAndCallbacksRunInTimeOrder) {
    Widget a, b;
    std::vector<std::string> log;
    // Builds a callback that owns its text but refers to `log`, which therefore has to outlive the
    // sequence.
    auto note = [&log](std::string s) { return [&log, s] { log.push_back(s); }; };
    Sequence seq = Tweens::NewSequence();
    seq.Append(Linear(a, 1.0f, 0.3f).OnComplete(note("a done")))
        .InsertCallback(0.1f, note("at 0.1"))
        .AppendCallback(note("after a"))
        .Append(Linear(b, 1.0f, 0.2f).OnComplete(note("b done")))
        .Join(Tweens::DelayedCall(0.05f, note("call")))
        .OnComplete(note("sequence done"));
    Step(5.0f);
    // "a done" and "after a" share the time 0.3, where the step's completion goes before the
    // callback placed after it. The joined call starts with b at 0.3 and fires at 0.35, ahead of
    // b's end at 0.5.
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.1", "a done", "after a", "call", "b done",
                                             "sequence done"}));
}

TEST_F(SequenceTest, WholeSequenceEaseRemapsItsTime) {
    Widget w;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Linear(w, 1.0f, 1.0f));
    seq.SetEase(Ease::OutQuad);
    Step(0.5f);
    // The ease bends the sequence's own time: out-quad turns 0.5 into 0.75, and the linear step
    // inside is then evaluated there.
    EXPECT_FLOAT_EQ(w.value, 0.75f);
}

TEST_F(SequenceTest, RestartLoopsReplayStepsAndCallbacks) {
    // A hint: grow and fade in, wait, move, shrink and fade out, wait; forever.
    Widget w;
    w.scale = {1.2f, 1.2f, 1.2f};
    w.color.a = 0.0f;
    int pauses = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Scale(GetScale(w), SetScale(w), 1.0f, 0.2f))
        .Join(Tweens::Fade(GetColor(w), SetColor(w), 1.0f, 0.2f))
        .AppendCallback([&] { ++pauses; })
        .AppendInterval(0.1f)
        .Append(Tweens::Move(GetPosition(w), SetPosition(w), {1, 0, 0}, 0.35f))
        .Append(Tweens::Scale(GetScale(w), SetScale(w), 1.2f, 0.2f))
        .Join(Tweens::Fade(GetColor(w), SetColor(w), 0.0f, 0.2f))
        .AppendInterval(0.1f);
    // Loops of -1 repeat without end. Unscaled time is the second argument of Update(), so the
    // updates below move the sequence although the scaled step is 0.
    seq.SetLoops(-1).SetUnscaled();
    // 0.2 + 0.1 + 0.35 + 0.2 + 0.1; the joined fades run alongside the scales and add nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.95f);

    for (int i = 0; i < 57; ++i) TweenManager::Main().Update(0.0f, 1.0f / 60.0f);  // 0.95 s
    EXPECT_EQ(pauses, 1);
    TweenManager::Main().Update(0.0f, 0.05f);  // early in the second loop: back at the start
    // A restart puts back the values the steps began with, so the position returns to the origin
    // although the move step is not yet due again.
    EXPECT_EQ(w.position, Vector3(0, 0, 0));
    EXPECT_GT(w.scale.x, 1.1f);
    EXPECT_LT(w.color.a, 0.5f);
    TweenManager::Main().Update(0.0f, 0.2f);
    // 0.25 s into the second loop, past the callback at 0.2.
    EXPECT_EQ(pauses, 2);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(SequenceTest, FiniteLoopsAndYoyo) {
    Widget w;
    int ticks = 0;
    int completions = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Linear(w, 1.0f, 0.5f)).AppendCallback([&] { ++ticks; });
    seq.SetLoops(3).OnComplete([&] { ++completions; });
    // Three loops of 0.5 s need 1.5 s. The callback runs once per loop, the completion once for
    // the whole sequence.
    Step(10.0f);  // every loop is caught up in one update
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(completions, 1);

    Widget y;
    Sequence yoyo = Tweens::NewSequence();
    yoyo.Append(Linear(y, 1.0f, 0.5f)).Append(Linear(y, 3.0f, 0.5f));
    yoyo.SetLoops(2, LoopType::Yoyo);
    Step(1.25f);  // a quarter back into the second loop
    // The second loop plays backwards, so 1.25 s maps to 0.75 s on the time line: halfway through
    // the step from 1 to 3, which is 2.
    EXPECT_FLOAT_EQ(y.value, 2.0f);
    Step(0.5f);
    // 1.75 s maps to 0.25 s, halfway through the first step. At 2 s the value is back at 0 and the
    // sequence ends.
    EXPECT_FLOAT_EQ(y.value, 0.5f);
    Step(0.25f);
    EXPECT_EQ(y.value, 0.0f);
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(SequenceTest, CompleteRunsWhatIsLeftAndKillRunsNothing) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete);
        Widget a, b;
        std::vector<std::string> log;
        Sequence seq = Tweens::NewSequence();
        seq.Append(Linear(a, 1.0f, 1.0f))
            .AppendCallback([&] { log.push_back("middle"); })
            .Append(Linear(b, 1.0f, 1.0f))
            .OnComplete([&] { log.push_back("done"); });
        Step(0.5f);
        // With true the rest is played out at once: values jump to their ends, and the callback
        // and the completion run. With false everything stays where it was, a at 0.5 and b
        // untouched.
        seq.Kill(complete);
        Step(3.0f);
        EXPECT_FALSE(seq.IsActive());
        if (complete) {
            EXPECT_EQ(log, (std::vector<std::string>{"middle", "done"}));
            EXPECT_EQ(a.value, 1.0f);
            EXPECT_EQ(b.value, 1.0f);
        } else {
            EXPECT_TRUE(log.empty());
            EXPECT_FLOAT_EQ(a.value, 0.5f);
            EXPECT_EQ(b.value, 0.0f);
        }
    }
}

TEST_F(SequenceTest, StepsBelongToTheirSequence) {
    Widget w;
    TweenHandle step = Linear(w, 1.0f, 1.0f).SetTarget(&w);
    Sequence seq = Tweens::NewSequence();
    seq.Append(step);
    // The sequence drives its steps: direct control and kill by target pass them by.
    step.Kill();
    step.Pause();
    // The step carries `w` as its target but is owned by the sequence, so the count is 0 and the
    // step stays active.
    EXPECT_EQ(Tweens::KillTarget(&w), 0);
    EXPECT_TRUE(step.IsActive());
    seq.Append(step);  // a step cannot be added twice
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(w.value, 0.5f);
    Step(0.5f);
    // The handle goes inactive together with the sequence that owned the step.
    EXPECT_FALSE(step.IsActive());

    // A running sequence takes no more steps.
    Sequence later = Tweens::NewSequence();
    later.AppendInterval(1.0f);
    Step(0.1f);
    // Both calls are ignored because the sequence has already advanced; otherwise the length would
    // have grown past 1.
    later.Append(Linear(w, 0.0f, 5.0f)).AppendInterval(4.0f);
    EXPECT_FLOAT_EQ(later.Duration(), 1.0f);
}

TEST_F(SequenceTest, SequencesNest) {
    Widget a, b;
    std::vector<std::string> log;
    Sequence inner = Tweens::NewSequence();
    inner.Append(Linear(a, 1.0f, 0.5f)).AppendCallback([&] { log.push_back("inner"); });
    // Loops count towards the space a nested sequence takes: 2 * 0.5 = 1 s, so the outer length is
    // 0.25 + 1 + 0.5 = 1.75.
    inner.SetLoops(2);
    Sequence outer = Tweens::NewSequence();
    outer.AppendInterval(0.25f).Append(inner).Append(Linear(b, 1.0f, 0.5f)).AppendCallback([&] {
        log.push_back("outer");
    });
    EXPECT_FLOAT_EQ(outer.Duration(), 1.75f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    Step(1.0f);
    // At 1.5 s the inner sequence, over at 1.25, has called back once per loop, and b is 0.25 s
    // into its 0.5 s.
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner"}));
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    Step(0.25f);
    EXPECT_EQ(log.back(), "outer");
}

}  // namespace
}  // namespace Velmora::Engine::Testing
