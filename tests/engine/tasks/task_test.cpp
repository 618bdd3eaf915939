/*
 * Covers the life of a Task: it runs eagerly to its first suspension, resumes with the scheduler's
 * frames, and passes its value or exception to whoever awaits or reads it. The small coroutines at
 * the top are building blocks that finish at once, after some frames, or with an error. Tests
 * combine them, step frames, and compare a Journal of what ran or the change in the error count.
 */
#include "engine/tasks/task.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tasks/awaitables.hpp"
#include "tests/engine/tasks/scheduler_fixture.hpp"

namespace Velmora::Engine {
namespace {

using Journal = std::vector<std::string>;

Task<int> Immediate(int value) {
    co_return value;
}

// With `frames` at 0 the loop never suspends and the task is done on return; otherwise it ends in
// the frame that satisfies the last wait.
Task<int> AfterFrames(int frames, int value) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return value;
}

// `text` is used after the suspension, so it is taken by value to live in the coroutine; a
// reference could dangle by then.
Task<std::unique_ptr<std::string>> MoveOnly(std::string text) {
    co_await NextFrame();
    auto result = std::make_unique<std::string>(std::move(text));
    co_return result;
}

// The journal is written again after the suspension, so it must outlive the coroutine even when
// the Task object is dropped.
Task<> Note(Journal& journal, std::string text) {
    journal.push_back(text + " started");
    co_await NextFrame();
    journal.push_back(text + " finished");
}

// Throws at `depth` 0 after a frame; each level above awaits the one below and adds its
// own record after the await, which must never run when the error passes through.
Task<int> FailingAt(int depth, Journal& journal) {
    if (depth == 0) {
        co_await NextFrame();
        throw std::runtime_error("lost connection");
    }
    // The call runs eagerly down to depth 0 before anything suspends, so a chain of any depth
    // waits for one frame only. The await rethrows the error from below, skipping the record.
    int below = co_await FailingAt(depth - 1, journal);
    journal.push_back("after level " + std::to_string(depth));
    co_return below;
}

Task<> FailsAtOnce() {
    throw std::runtime_error("at once");
    // Never reached, but its presence makes this function a coroutine. Without it the throw would
    // leave the call itself instead of being stored in the task.
    co_return;
}

Task<> AwaitFailing(Journal& journal) {
    co_await FailingAt(1, journal);
}

class TasksTask : public SchedulerTest {};

TEST_F(TasksTask, StartsEagerlyAndAwaitingAFinishedTaskGoesOnAtOnce) {
    Journal journal;
    Task<> note = Note(journal, "a");
    EXPECT_EQ(journal, Journal{"a started"});  // ran up to its first suspension
    EXPECT_FALSE(note.IsDone());

    auto sum = [](Journal& j) -> Task<int> {
        j.push_back("sum");
        co_return co_await Immediate(2) + co_await Immediate(3);
    };
    Task<int> total = sum(journal);
    ASSERT_TRUE(total.IsDone());  // no suspension anywhere
    EXPECT_EQ(total.Result(), 5);
}

TEST_F(TasksTask, AwaiterResumesWhenTheAwaitedTaskEnds) {
    // AfterFrames ends in the third frame and the outer task finishes in that same frame, giving 2
    // * 21 = 42; two frames are not enough.
    auto twice = []() -> Task<int> { co_return 2 * co_await AfterFrames(3, 21); };
    Task<int> task = twice();
    Frames(2);
    EXPECT_FALSE(task.IsDone());
    Frame();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 42);
}

TEST_F(TasksTask, CarriesMoveOnlyResults) {
    auto relay = []() -> Task<std::unique_ptr<std::string>> {
        auto inner = co_await MoveOnly("gem");
        *inner += "s";
        co_return inner;
    };
    Task<std::unique_ptr<std::string>> task = relay();
    Frame();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(*task.Result(), "gems");
}

TEST_F(TasksTask, ErrorTravelsThroughNestedAwaitsToTheFirstHandler) {
    Journal journal;
    auto handler = [](Journal& j) -> Task<std::string> {
        try {
            co_await FailingAt(3, j);
        } catch (const std::runtime_error& e) {
            co_return std::string("caught: ") + e.what();
        }
        co_return "nothing thrown";
    };
    const int errorsBefore = Log::ErrorCount();
    Task<std::string> task = handler(journal);
    // One frame carries the error from depth 0 through levels 1, 2 and 3 to the handler.
    Frame();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "caught: lost connection");
    EXPECT_TRUE(journal.empty()) << "code after a failed await ran";
    EXPECT_EQ(Log::ErrorCount(), errorsBefore) << "a handled error was logged";
}

TEST_F(TasksTask, ResultRethrowsTheErrorAndRefusesAnUnfinishedTask) {
    Journal journal;
    Task<int> failing = FailingAt(1, journal);
    // The exception type tells the cases apart: logic_error for reading a task that has no outcome
    // yet, runtime_error for the task's own failure.
    EXPECT_THROW(failing.Result(), std::logic_error);
    Frame();
    EXPECT_THROW(failing.Result(), std::runtime_error);

    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_THROW(empty.Result(), std::logic_error);
}

TEST_F(TasksTask, DroppedRunningTaskRunsOnByItself) {
    Journal journal;
    // The coroutine owns its progress, so destroying the Task here neither cancels it nor leaves
    // it pending after the next frame.
    Note(journal, "save");  // the Task object is gone at once
    EXPECT_EQ(journal, Journal{"save started"});
    Frame();
    EXPECT_EQ(journal, (Journal{"save started", "save finished"}));
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

// Each way a failure can end up with nobody to see it must reach the error log once; a
// failure somebody awaited or read must not.
TEST_F(TasksTask, UnseenFailuresAreLoggedOnce) {
    Journal journal;
    struct Case {
        const char* name;
        std::function<void()> run;
        int expectedErrors;
    };
    const std::vector<Case> cases = {
        {"dropped, fails later", [&] { FailingAt(0, journal); }, 1},
        {"spawned, fails later", [&] { Scheduler::Main().Spawn(AwaitFailing(journal)); }, 1},
        {"fails before its first suspension, dropped", [] { FailsAtOnce(); }, 1},
        {"fails before its first suspension, spawned",
         [] { Scheduler::Main().Spawn(FailsAtOnce()); }, 1},
        {"held, finished with an error, never read",
         [&] {
             // `kept` goes out of scope with its error unread, which has to count as unseen. The
             // next case differs only in calling Result(), and that alone brings the expected
             // count to 0.
             Task<int> kept = FailingAt(0, journal);
             Frame();
         },
         1},
        {"held and read",
         [&] {
             Task<int> kept = FailingAt(0, journal);
             Frame();
             EXPECT_THROW(kept.Result(), std::runtime_error);
         },
         0},
    };
    for (const Case& c : cases) {
        // The error count keeps running across cases, so each one is measured against its own
        // baseline. The extra frames let failures that come after a suspension happen before the
        // check.
        const int before = Log::ErrorCount();
        c.run();
        Frames(3);
        EXPECT_EQ(Log::ErrorCount() - before, c.expectedErrors) << c.name;
    }
}

}  // namespace
}  // namespace Velmora::Engine
