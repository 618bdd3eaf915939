/*
 * Spawns coroutines under a Lifetime, ends or stops that owner at chosen moments and reads from a
 * journal how far they got. A Guard in a coroutine's frame writes "~name" when the frame is
 * destroyed, so the journal shows both the steps and the order of unwinding. Ending an owner takes
 * effect at the next resume point, within a frame, while StopAll unwinds suspended coroutines
 * inside the call and leaves the owner usable. Journals must outlive the coroutines that write to
 * them, which is why some tests end their owners and run one more frame before returning.
 */
#include "engine/tasks/lifetime.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tasks/task_completion_source.hpp"
#include "tests/engine/tasks/scheduler_fixture.hpp"

namespace Velmora::Engine {
namespace {

using Journal = std::vector<std::string>;

Task<> Inner(Journal& journal) {
    // Declared ahead of the wait, so "~inner" is written both when the task finishes and when it
    // is destroyed while waiting. The line after the wait tells the two apart.
    Guard guard{&journal, "inner"};
    co_await Seconds(1.0);
    journal.push_back("inner after wait");
}

// A component's sequence: three steps a frame apart, the middle one inside a nested task.
Task<> Sequence(Journal& journal) {
    Guard guard{&journal, "sequence"};
    journal.push_back("step 1");
    co_await NextFrame();
    journal.push_back("step 2");
    co_await Inner(journal);
    journal.push_back("step 3");
}

// The name is taken by value and lives in the coroutine's frame. A reference could dangle after
// the first suspension, when the caller's temporary is gone.
Task<> Forever(Journal& journal, std::string name) {
    Guard guard{&journal, name};
    while (true) co_await NextFrame();
}

class TasksOwnership : public SchedulerTest {};

TEST_F(TasksOwnership, EndingTheOwnerUnwindsTheSequenceAtItsNextResumePoint) {
    struct Case {
        const char* name;
        int framesBeforeEnd;
        Journal expected;
    };
    // The sequence runs up to its first wait without a frame, so "step 1" appears even with 0
    // frames. One frame takes it past that wait and into Inner, whose frame must then unwind
    // before the outer one.
    const std::vector<Case> cases = {
        {"waiting for the next frame", 0, {"step 1", "~sequence"}},
        {"inside a nested task", 1, {"step 1", "step 2", "~inner", "~sequence"}},
    };
    for (const Case& c : cases) {
        Journal journal;
        auto owner = std::make_unique<Lifetime>();
        Scheduler::Main().Spawn(Sequence(journal), *owner);
        Frames(c.framesBeforeEnd);
        owner.reset();  // the component is destroyed
        // 120 frames are 2 s, longer than the 1 s wait in Inner, so a sequence that had survived
        // its owner would have written more entries.
        Frames(120);
        EXPECT_EQ(journal, c.expected) << c.name;
        EXPECT_EQ(Scheduler::Main().PendingCount(), 0u) << c.name;
    }
}

TEST_F(TasksOwnership, AnOwnedSequenceRunsToItsEndWhileItsOwnerLives) {
    Journal journal;
    Lifetime owner;
    Scheduler::Main().Spawn(Sequence(journal), owner);
    // One frame for the first wait and 60 for the second in Inner, with one to spare.
    Frames(62);
    // "~inner" comes before "step 3": the nested frame's locals are gone by the time the awaiting
    // coroutine goes on.
    EXPECT_EQ(journal,
              (Journal{"step 1", "step 2", "inner after wait", "~inner", "step 3", "~sequence"}));
}

TEST_F(TasksOwnership, StopAllStopsTheOwnersCoroutinesAtOnceAndLeavesTheOwnerUsable) {
    Journal journal;
    Lifetime controller;
    Lifetime other;
    TaskCompletionSource<int> reply;
    auto awaitingReply = [](Journal& j, TaskCompletionSource<int> source) -> Task<> {
        Guard guard{&j, "reply"};
        co_await source;
        j.push_back("reply arrived");
    };
    Scheduler::Main().Spawn(Forever(journal, "a"), controller);
    Scheduler::Main().Spawn(Forever(journal, "b"), other);
    Scheduler::Main().Spawn(Sequence(journal), controller);
    Scheduler::Main().Spawn(awaitingReply(journal, reply), controller);
    Frames(2);  // the sequence is inside its nested task
    // Drops the entries of the first steps, so what follows is the work of StopAll alone.
    journal.clear();

    // No frame runs between this call and the check, so the unwinding must be complete when it
    // returns. "~b" has to be absent, as that coroutine belongs to the other owner.
    Scheduler::Main().StopAll(controller);
    // Each chain unwinds innermost frame first; which chain goes first is not promised.
    EXPECT_THAT(journal, ::testing::UnorderedElementsAre("~a", "~inner", "~sequence", "~reply"));
    EXPECT_LT(std::find(journal.begin(), journal.end(), "~inner") - journal.begin(),
              std::find(journal.begin(), journal.end(), "~sequence") - journal.begin());
    EXPECT_TRUE(controller.IsAlive());

    // The coroutine that awaited this reply is destroyed by now, so the value must not resume a
    // dead frame.
    reply.SetValue(1);
    Scheduler::Main().Spawn(Forever(journal, "after stop"), controller);
    Frames(3);
    controller.End();
    other.End();
    // Cleared after both owners have ended and before the frame runs, so the two entries expected
    // below must come from that frame and not from End itself.
    journal.clear();
    Frame();
    EXPECT_THAT(journal, ::testing::UnorderedElementsAre("~b", "~after stop"));
}

TEST_F(TasksOwnership, ACoroutineStoppingItsOwnOwnerEndsAtItsNextResumePoint) {
    Journal journal;
    Lifetime controller;
    // A coroutine that is running cannot have its frame destroyed under it. It therefore carries
    // on after StopAll and ends at its next wait, whereas "old" is suspended and unwinds at once.
    auto relaunch = [](Journal& j, Lifetime& self) -> Task<> {
        Guard guard{&j, "relaunch"};
        co_await NextFrame();
        Scheduler::Main().StopAll(self);
        j.push_back("stopped everything");
        // Spawned after the stop under the same owner, so it must not be swept away along with the
        // earlier ones.
        Scheduler::Main().Spawn(Forever(j, "fresh"), self);
        co_await NextFrame();
        j.push_back("relaunch went on");
    };
    Scheduler::Main().Spawn(Forever(journal, "old"), controller);
    Scheduler::Main().Spawn(relaunch(journal, controller), controller);
    Frames(3);
    EXPECT_EQ(journal, (Journal{"~old", "stopped everything", "~relaunch"}));
    // "fresh" would otherwise still be waiting when the local journal it writes to goes out of
    // scope.
    controller.End();
    Frame();
    EXPECT_EQ(journal.back(), "~fresh");
}

// A nested task that makes its component go away (a scene unload, say) and then returns
// must not hand control back to the sequence, which would go on inside a destroyed object.
TEST_F(TasksOwnership, AnOwnerEndedInsideANestedTaskStopsTheAwaitersAtTheReturn) {
    Journal journal;
    auto owner = std::make_unique<Lifetime>();
    // Takes the owner by reference, since it resets the very Lifetime that its awaiting coroutine
    // was spawned under.
    auto unload = [](Journal& j, std::unique_ptr<Lifetime>& component) -> Task<int> {
        co_await NextFrame();
        component.reset();
        j.push_back("unloaded");
        co_return 1;
    };
    // A lambda's captures live in the closure and not in the coroutine's frame. The closure is a
    // local of the test and outlives the run, while the other state is passed as parameters, which
    // the frame stores.
    auto sequence = [&unload](Journal& j, std::unique_ptr<Lifetime>& component) -> Task<> {
        Guard guard{&j, "sequence"};
        co_await unload(j, component);
        j.push_back("went on after the unload");
    };
    Scheduler::Main().Spawn(sequence(journal, owner), *owner);
    // One frame covers it: the nested task resumes, ends the owner and returns, and the sequence
    // is unwound at that return without waiting for another frame.
    Frame();
    EXPECT_EQ(journal, (Journal{"unloaded", "~sequence"}));
}

TEST_F(TasksOwnership, AConditionIsNeverCheckedOnceItsOwnerIsGone) {
    auto board = std::make_shared<int>(0);
    int checks = 0;
    // The coroutine holds the board weakly, so that the condition can detect being called after
    // the board is gone. It returns false every time, so the wait cannot end by itself.
    auto waitForBoard = [](std::weak_ptr<int> state, int& calls) -> Task<> {
        auto boardReady = [state, &calls] {
            ++calls;
            EXPECT_FALSE(state.expired()) << "checked a condition whose owner is gone";
            return false;
        };
        co_await Until(boardReady);
    };
    {
        Lifetime owner;
        Scheduler::Main().Spawn(waitForBoard(board, checks), owner);
        Frames(2);
        // Released just before the owner ends at the closing brace. No frame runs in between, so a
        // later check of the condition would find the pointer expired.
        board.reset();
    }
    const int before = checks;
    Frames(2);
    EXPECT_EQ(checks, before);
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

TEST_F(TasksOwnership, AnOwnedCoroutineWaitingForAReplyIsFreedWithinAFrameOfItsOwnerEnding) {
    Journal journal;
    TaskCompletionSource<std::string> reply;
    auto request = [](Journal& j, TaskCompletionSource<std::string> source) -> Task<> {
        Guard guard{&j, "request"};
        j.push_back(co_await source);
    };
    {
        Lifetime screen;
        Scheduler::Main().Spawn(request(journal, reply), screen);
    }
    // The coroutine is suspended on the reply and not on a frame or a timer, so the scheduler has
    // to find and free it without anything resuming it.
    Frame();
    EXPECT_EQ(journal, Journal{"~request"});
    EXPECT_TRUE(reply.SetValue("late reply"));  // nobody waits any more: nothing resumes
    Frame();
    EXPECT_EQ(journal, Journal{"~request"});
}

TEST_F(TasksOwnership, SpawnWithAnEndedOwnerDestroysTheCoroutineAtOnce) {
    Journal journal;
    Lifetime owner;
    owner.End();
    // The call runs Forever up to its first wait, so its guard exists before Spawn looks at the
    // owner. Spawn then destroys the frame itself, with no frame run in between.
    Scheduler::Main().Spawn(Forever(journal, "late"), owner);
    EXPECT_EQ(journal, Journal{"~late"});

    Lifetime moved;
    // The move hands the live state to the target and leaves the source ended, so a later Spawn
    // under the source behaves as it does after End.
    Lifetime target = std::move(moved);
    EXPECT_FALSE(moved.IsAlive());
    Scheduler::Main().Spawn(Forever(journal, "moved-from"), moved);
    EXPECT_EQ(journal.back(), "~moved-from");
    EXPECT_TRUE(target.IsAlive());
}

// What an owned coroutine starts without awaiting: a plain call stays with the owner, an
// unowned Spawn outlives it (a save request must finish after its screen has gone).
TEST_F(TasksOwnership, TasksStartedInsideAnOwnedCoroutineFollowHowTheyWereStarted) {
    Journal journal;
    auto finishesLater = [](Journal& j, std::string name) -> Task<> {
        Guard guard{&j, name};
        co_await NextFrame();
        co_await NextFrame();
        j.push_back(name + " finished");
    };
    auto screen = [&finishesLater](Journal& j) -> Task<> {
        co_await NextFrame();
        // The returned task is discarded, and the coroutine still belongs to the owner of the one
        // that called it.
        finishesLater(j, "dropped");
        Scheduler::Main().Spawn(finishesLater(j, "spawned"));
        co_await Seconds(10.0);
    };
    {
        Lifetime owner;
        Scheduler::Main().Spawn(screen(journal), owner);
        // Enough for the screen to pass its first wait and start both tasks, each of which needs
        // two more frames. The owner then ends before either can finish.
        Frames(1);
    }
    Frames(3);
    EXPECT_EQ(journal, (Journal{"~dropped", "spawned finished", "~spawned"}));
}

Task<> Load(Journal& journal, std::string name, double seconds) {
    Guard guard{&journal, name};
    co_await Seconds(seconds);
    journal.push_back(name + " loaded");
}

// Two loads started together, before the sequence's first suspension, and awaited one after
// the other: the one not yet awaited belongs to the sequence's owner as well.
TEST_F(TasksOwnership, TasksStartedBeforeTheFirstSuspensionStopWithTheSpawnedOwner) {
    Journal journal;
    auto parallel = [](Journal& j) -> Task<> {
        Guard guard{&j, "sequence"};
        // Both loads start when they are called and not when they are awaited, so their waits
        // overlap.
        Task<> slow = Load(j, "slow", 1.0);
        Task<> fast = Load(j, "fast", 0.5);
        co_await slow;
        co_await fast;
        j.push_back("both loaded");
    };
    auto owner = std::make_unique<Lifetime>();
    // The argument is evaluated first, so both loads are already waiting when Spawn receives the
    // owner. Ownership has to reach them afterwards.
    Scheduler::Main().Spawn(parallel(journal), *owner);
    Load(journal, "unrelated", 0.5);  // started afterwards at top level: not owned
    // 15 frames are 0.25 s, short of both waits. The 60 frames after the reset give the unrelated
    // load the time it still needs.
    Frames(15);
    owner.reset();
    Frames(60);
    EXPECT_THAT(journal, ::testing::UnorderedElementsAre("~slow", "~fast", "~sequence",
                                                         "unrelated loaded", "~unrelated"));
}

// A task started inside an owned coroutine but held elsewhere cannot be freed under its
// holder: it is stopped, awaiting it throws TaskStopped and releasing it unwinds its frame.
TEST_F(TasksOwnership, AHeldTaskWhoseOwnerEndedIsStoppedAndAwaitingItThrows) {
    Journal journal;
    std::optional<Task<int>> handedOut;
    auto load = [](Journal& j) -> Task<int> {
        Guard guard{&j, "load"};
        co_await Seconds(5.0);
        j.push_back("load finished");
        co_return 1;
    };
    auto starter = [&load](Journal& j, std::optional<Task<int>>& out) -> Task<> {
        // The task is moved out of the starter's frame, so unwinding the starter does not release
        // it.
        out.emplace(load(j));
        co_await Seconds(5.0);
    };
    {
        Lifetime owner;
        Scheduler::Main().Spawn(starter(journal, handedOut), owner);
    }
    // The starter is unwound in this frame. The held task neither counts as done nor loses its
    // frame, so its guard stays silent.
    Frame();
    ASSERT_TRUE(handedOut.has_value());
    EXPECT_FALSE(handedOut->IsDone());
    EXPECT_TRUE(journal.empty()) << "freed while still held";

    auto awaitIt = [](Task<int>& task) -> Task<std::string> {
        try {
            co_await task;
        } catch (const TaskStopped&) {
            co_return "stopped";
        }
        co_return "finished";
    };
    // Awaiting a stopped task throws without suspending, so the outcome is ready before another
    // frame has run.
    Task<std::string> outcome = awaitIt(*handedOut);
    ASSERT_TRUE(outcome.IsDone());
    EXPECT_EQ(outcome.Result(), "stopped");
    const int errorsBefore = Log::ErrorCount();
    // Giving up the last hold destroys the frame. Being stopped is an expected end, so the error
    // count must not move.
    handedOut.reset();
    EXPECT_EQ(journal, Journal{"~load"});
    EXPECT_EQ(Log::ErrorCount(), errorsBefore);
}

TEST_F(TasksOwnership, LifetimeRefSeesTheEnd) {
    // A reference that was never set and one whose owner has ended are both not alive. IsEmpty
    // tells them apart, and holding a reference does not keep the owner alive.
    LifetimeRef empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsAlive());
    LifetimeRef ref;
    {
        Lifetime owner;
        ref = owner;
        EXPECT_TRUE(ref.IsAlive());
        EXPECT_TRUE(ref.Refers(owner));
    }
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_FALSE(ref.IsEmpty());
}

}  // namespace
}  // namespace Velmora::Engine
